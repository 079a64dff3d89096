// Prints, after the usual table, each benchmark's CPU time as a ratio to the baseline of the
// same argument measured in the same run (machines are shared; only ratios mean something).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kandrel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // baseline: the benchmark family name (without "/arg") the others are divided by.
    explicit RatioReporter(std::string baseline) : baseline_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name();
            // In seconds, so that benchmarks shown in different units still divide right.
            results_.push_back(
                {name, r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit)});
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> base;
        for (const auto& [name, time] : results_)
            if (Family(name) == baseline_) base[Argument(name)] = time;
        std::printf("\nratios against %s (same argument, CPU time):\n", baseline_.c_str());
        for (const auto& [name, time] : results_) {
            if (Family(name) == baseline_) continue;
            auto it = base.find(Argument(name));
            if (it == base.end() || it->second <= 0) continue;
            std::printf("  %-40s %9.3gx\n", name.c_str(), time / it->second);
        }
    }

private:
    static std::string Family(const std::string& name) { return name.substr(0, name.find('/')); }
    static std::string Argument(const std::string& name) {
        auto slash = name.find('/');
        return slash == std::string::npos ? std::string() : name.substr(slash + 1);
    }

    std::string baseline_;
    std::vector<std::pair<std::string, double>> results_;
};

// Runs the registered benchmarks and prints the ratios against `baseline`.
inline void RunWithRatios(int& argc, char** argv, const std::string& baseline) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace kandrel::bench
