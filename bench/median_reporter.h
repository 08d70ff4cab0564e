// Prints Google Benchmark's table and keeps each benchmark's medians (wall, CPU and counters),
// so a benchmark program can print its figures against their goals afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                const std::string& name = run.run_name.function_name;
                medians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
                for (const auto& [counter, value] : run.counters) {
                    counters[name][counter] = value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
    std::map<std::string, double> cpuMedians;
    std::map<std::string, std::map<std::string, double>> counters;
};
