// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_BENCH_RATIOREPORTER_H
#define SELVARO_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints, after the usual console table, the ratio of pairs of benchmarks
// measured in the same run, so that the machine's own speed cancels out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string numerator;
        std::string denominator;
        double goal; // the ratio must not exceed this; 0 for none
    };

    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark.
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration && !times_.count(r.run_name.str()))
                times_[r.run_name.str()] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, t] : medians_)
            times_[name] = t;
        for (const Pair &p : pairs_) {
            const auto n = times_.find(p.numerator);
            const auto d = times_.find(p.denominator);
            if (n == times_.end() || d == times_.end() || d->second <= 0)
                continue;
            const double ratio = n->second / d->second;
            char line[512];
            std::snprintf(line, sizeof line, "ratio %s / %s = %.3f", p.numerator.c_str(),
                          p.denominator.c_str(), ratio);
            GetOutputStream() << line;
            if (p.goal > 0) {
                std::snprintf(line, sizeof line, "  (goal <= %.2f: %s)", p.goal, ratio <= p.goal ? "met" : "MISSED");
                GetOutputStream() << line;
            }
            GetOutputStream() << '\n';
        }
    }

    // Runs the registered benchmarks with this reporter, as a main() would.
    static int run(int argc, char **argv, std::vector<Pair> pairs)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        RatioReporter reporter(std::move(pairs));
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

#endif
