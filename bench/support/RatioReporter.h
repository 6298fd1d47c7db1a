#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tn::bench {

// Keeps each run's time so that a program can print its ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.error_occurred)
                failed = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of a repeated case, else its single run; 0 when it did not run.
    double Time(const std::string& name) const
    {
        for (const std::string& n : { name + "/repeats:5_median", name }) {
            auto it = times.find(n);
            if (it != times.end())
                return it->second;
        }
        return 0.0;
    }
    std::map<std::string, double> times;
    // Whether a case ended with an error (SkipWithError): the program then
    // exits non-zero.
    bool failed = false;
};

}
