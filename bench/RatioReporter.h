// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_BENCH_RATIOREPORTER_H
#define SELVARO_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// Prints, after the usual console table, the ratio of pairs of benchmarks
// measured in the same run, so that the machine's own speed cancels out, and
// any figures that must reach a fixed level.
//
// A benchmark is named as in the table, or without the suffixes that Google
// Benchmark adds ("/iterations:1/manual_time"). Benchmarks timed by the wall
// clock or by hand are compared by real time, all others by CPU time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string numerator;
        std::string denominator;
        double goal; // the ratio must not exceed this; 0 for none
        // Compare this user counter of the two runs instead of their times.
        std::string counter = {};
        // The denominator's counter, when it has another name.
        std::string denominatorCounter = {};
        // The ratio must reach the goal instead.
        bool atLeast = false;
    };

    // One counter of one benchmark against a fixed bound; 0 for none.
    struct Level {
        std::string benchmark;
        std::string counter;
        double goal;
        bool atLeast = false;
    };

    explicit RatioReporter(std::vector<Pair> pairs, std::vector<Level> levels = {})
        : pairs_(std::move(pairs)), levels_(std::move(levels))
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark.
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration) {
                for (const std::string &name : namesOf(r))
                    firsts_.try_emplace(name, figuresOf(r));
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                for (const std::string &name : namesOf(r))
                    medians_[name] = figuresOf(r);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, f] : medians_)
            firsts_[name] = f;
        char line[768];
        for (const Pair &p : pairs_) {
            const std::string &dc = p.denominatorCounter.empty() ? p.counter : p.denominatorCounter;
            double n = 0, d = 0;
            if (!figure(p.numerator, p.counter, n) || !figure(p.denominator, dc, d) || d <= 0)
                continue;
            const double ratio = n / d;
            std::snprintf(line, sizeof line, "ratio %s / %s = %.3f", label(p.numerator, p.counter).c_str(),
                          label(p.denominator, dc).c_str(), ratio);
            GetOutputStream() << line;
            if (p.goal > 0)
                GetOutputStream() << verdict(ratio, p.goal, p.atLeast);
            GetOutputStream() << '\n';
        }
        for (const Level &l : levels_) {
            double v = 0;
            if (!figure(l.benchmark, l.counter, v))
                continue;
            std::snprintf(line, sizeof line, "value %s = %.3f", label(l.benchmark, l.counter).c_str(), v);
            GetOutputStream() << line;
            if (l.goal > 0)
                GetOutputStream() << verdict(v, l.goal, l.atLeast);
            GetOutputStream() << '\n';
        }
    }

    // Runs the registered benchmarks with this reporter, as a main() would.
    static int run(int argc, char **argv, std::vector<Pair> pairs, std::vector<Level> levels = {})
    {
        const bool color = wantsColor(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        RatioReporter reporter(std::move(pairs), std::move(levels));
        reporter.output_options_ = color ? OO_ColorTabular : OO_Tabular;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

    // As Google Benchmark's own reporter decides it: --benchmark_color, by
    // default only on a terminal.
    static bool wantsColor(int argc, char **argv)
    {
        std::string choice = "auto";
        const std::string flag = "--benchmark_color=";
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind(flag, 0) == 0)
                choice = argv[i] + flag.size();
        if (choice == "auto")
            return isatty(fileno(stdout)) && std::getenv("TERM") && std::string(std::getenv("TERM")) != "dumb";
        return choice == "true" || choice == "yes" || choice == "1";
    }

private:
    struct Figures {
        double time = 0;
        std::map<std::string, double> counters;
    };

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

    static Figures figuresOf(const Run &r)
    {
        Figures f;
        f.time = r.run_name.time_type.empty() ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
        for (const auto &[name, c] : r.counters)
            f.counters[name] = c.value;
        return f;
    }

    bool figure(const std::string &benchmark, const std::string &counter, double &value) const
    {
        const auto f = firsts_.find(benchmark);
        if (f == firsts_.end())
            return false;
        if (counter.empty()) {
            value = f->second.time;
            return true;
        }
        const auto c = f->second.counters.find(counter);
        if (c == f->second.counters.end())
            return false;
        value = c->second;
        return true;
    }

    static std::string label(const std::string &benchmark, const std::string &counter)
    {
        return counter.empty() ? benchmark : benchmark + ' ' + counter;
    }

    static std::string verdict(double value, double goal, bool atLeast)
    {
        char text[96];
        const bool met = atLeast ? value >= goal : value <= goal;
        std::snprintf(text, sizeof text, "  (goal %s %.2f: %s)", atLeast ? ">=" : "<=", goal, met ? "met" : "MISSED");
        return text;
    }

    std::vector<Pair> pairs_;
    std::vector<Level> levels_;
    std::map<std::string, Figures> firsts_;
    std::map<std::string, Figures> medians_;
};

#endif
