// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_BENCH_RATIOREPORTER_H
#define SELVARO_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Google Benchmark's own display, as its flags choose it, followed by a line
// for each figure that a benchmark reported as a counter, against its goal:
//
//     ratio BM_A / BM_B = 1.234  (goal <= 1.50: met)
//
// Each benchmark divides two figures measured in the same run itself, so that
// the machine's own speed cancels out; this only prints the results.
// A goal's bound with the decimals it is given in, at least two, at most six.
inline std::string goalText(double value)
{
    char text[32];
    for (int decimals = 2; decimals < 6; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value)
            return text;
    }
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

class RatioReporter : public benchmark::BenchmarkReporter {
public:
    struct Bound {
        enum Direction { AtMost, AtLeast };
        Direction direction;
        double value;
    };
    static Bound atMost(double value) { return {Bound::AtMost, value}; }
    static Bound atLeast(double value) { return {Bound::AtLeast, value}; }

    struct Goal {
        // As named in the table, or without the suffixes that Google
        // Benchmark adds ("/iterations:1/manual_time").
        std::string benchmark;
        std::string counter;
        // How the line names the figure.
        std::string figure;
        // None: the figure is only shown.
        std::optional<Bound> bound;
    };

    // The counter "ratio" of a benchmark, named by what it divides.
    static Goal ratio(std::string benchmark, const std::string &numerator, const std::string &denominator,
                      std::optional<Bound> bound)
    {
        return {std::move(benchmark), "ratio", "ratio " + numerator + " / " + denominator, bound};
    }

    // One counter of a benchmark as it stands.
    static Goal value(const std::string &benchmark, const std::string &counter, std::optional<Bound> bound)
    {
        return {benchmark, counter, "value " + benchmark + ' ' + counter, bound};
    }

    // The library keeps the display it creates, so it is not ours to delete.
    explicit RatioReporter(std::vector<Goal> goals)
        : display_(benchmark::CreateDefaultDisplayReporter()),
          goals_(std::move(goals))
    { }

    bool ReportContext(const Context &context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        display_->ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            // With repetitions, the median stands for the benchmark; it comes
            // after the repetitions themselves.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            for (const std::string &name : namesOf(r)) {
                for (const auto &[counter, c] : r.counters) {
                    if (median)
                        figures_[{name, counter}] = c.value;
                    else
                        figures_.try_emplace({name, counter}, c.value);
                }
            }
        }
    }

    void Finalize() override
    {
        display_->Finalize();
        // After a table, the lines read as its summary; after JSON or CSV
        // they would make the output unreadable to a program.
        std::ostream &out = dynamic_cast<benchmark::ConsoleReporter *>(display_) ? display_->GetOutputStream()
                                                                                 : display_->GetErrorStream();
        char line[768];
        for (const Goal &g : goals_) {
            const auto f = figures_.find({g.benchmark, g.counter});
            if (f == figures_.end())
                continue;
            const double v = f->second;
            std::snprintf(line, sizeof line, "%s = %.3f", g.figure.c_str(), v);
            out << line;
            if (g.bound) {
                const bool atLeast = g.bound->direction == Bound::AtLeast;
                const bool met = atLeast ? v >= g.bound->value : v <= g.bound->value;
                // As many decimals as the goal has (0.995, not 0.99), at least two.
                std::snprintf(line, sizeof line, "  (goal %s %s: %s)",
                              atLeast ? ">=" : "<=", goalText(g.bound->value).c_str(), met ? "met" : "MISSED");
                out << line;
            }
            out << '\n';
        }
        out.flush();
    }

    // Runs the registered benchmarks with this reporter, as a main() would.
    static int run(int argc, char **argv, std::vector<Goal> goals)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        RatioReporter reporter(std::move(goals));
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    static std::vector<std::string> namesOf(const Run &r)
    {
        std::string shortName = r.run_name.function_name;
        if (!r.run_name.args.empty())
            shortName += '/' + r.run_name.args;
        std::vector<std::string> names{r.run_name.str()};
        if (shortName != names.front())
            names.push_back(shortName);
        return names;
    }

    benchmark::BenchmarkReporter *display_;
    std::vector<Goal> goals_;
    std::map<std::pair<std::string, std::string>, double> figures_;
};

#endif
