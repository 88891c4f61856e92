#pragma once

#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <string>

// Prints, after the usual table, each benchmark's time as a multiple of its baseline: a benchmark named
// "<group>/<variant>" is compared with "<group>/raw".
class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << "\nratio to the raw baseline:\n";
        for (const auto& [name, time] : m_times) {
            // A measuring suffix ("/real_time", "/process_time") is kept: "a/b/real_time" is set beside
            // "a/raw/real_time".
            const auto slash = name.find('/');
            const auto suffix = slash == std::string::npos ? std::string::npos : name.find('/', slash + 1);
            const std::string tail = suffix == std::string::npos ? std::string() : name.substr(suffix);
            const auto baseline = m_times.find(name.substr(0, slash) + "/raw" + tail);
            if (slash == std::string::npos || baseline == m_times.end() || baseline->first == name)
                continue;
            std::cout << "  " << name << ": " << time / baseline->second << "x\n";
        }
    }

private:
    std::map<std::string, double> m_times;
};

#define PALVINE_BENCHMARK_MAIN_WITH_RATIOS()                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        BenchRatioReporter reporter;                                                                                   \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                                  \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
