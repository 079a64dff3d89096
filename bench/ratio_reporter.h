// Prints, after the usual table, each benchmark's CPU time as a ratio to the baseline of the
// same argument measured in the same run (machines are shared; only ratios mean something).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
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
            // In seconds, so that benchmarks shown in different units still divide right.
            const double time =
                r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // Of repetitions, the fastest: what other work on the machine adds is never less.
            auto [it, added] = fastest_.try_emplace(r.benchmark_name(), time, 0);
            if (!added) it->second.first = std::min(it->second.first, time);
            ++it->second.second;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> base;
        for (const auto& [name, fastest] : fastest_)
            if (Family(name) == baseline_) base[Argument(name)] = fastest.first;
        std::printf("\nratios against %s (same argument, CPU time, fastest of the repetitions):\n",
                    baseline_.c_str());
        for (const auto& [name, fastest] : fastest_) {
            if (Family(name) == baseline_) continue;
            auto it = base.find(Argument(name));
            if (it == base.end() || it->second <= 0) continue;
            std::printf("  %-40s %9.3gx  (%d runs)\n", name.c_str(), fastest.first / it->second,
                        fastest.second);
        }
    }

private:
    static std::string Family(const std::string& name) { return name.substr(0, name.find('/')); }
    static std::string Argument(const std::string& name) {
        auto slash = name.find('/');
        return slash == std::string::npos ? std::string() : name.substr(slash + 1);
    }

    std::string baseline_;
    std::map<std::string, std::pair<double, int>> fastest_;  // name -> seconds, repetitions
};

// Runs the registered benchmarks and prints the ratios against `baseline`. With repetitions
// (unless the command line asks otherwise) they run in shuffled turns, so that a burst of other
// work on the machine falls on the baseline as likely as on the rest.
inline void RunWithRatios(int& argc, char** argv, const std::string& baseline,
                          int repetitions = 1) {
    std::vector<char*> args(argv, argv + argc);
    const std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string shuffle = "--benchmark_enable_random_interleaving=true";
    const bool asked = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_repetitions");
    });
    if (repetitions > 1 && !asked) {
        args.push_back(const_cast<char*>(repeat.c_str()));
        args.push_back(shuffle.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace kandrel::bench
