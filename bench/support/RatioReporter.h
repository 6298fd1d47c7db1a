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
            // By the case alone (function and arguments), whatever its run
            // settings: a repeated case's median, else its run.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : !medians.count(name))
                byCase[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of a repeated case, else its single run; 0 when it did not
    // run. The name may carry run settings (iterations:3, repeats:5,
    // real_time), which a quick run sets otherwise: those of a run with
    // other settings are taken when none has these.
    double Time(const std::string& name) const
    {
        for (const std::string& n : { name + "/repeats:5_median", name }) {
            auto it = times.find(n);
            if (it != times.end())
                return it->second;
        }
        auto it = byCase.find(CaseName(name));
        return it != byCase.end() ? it->second : 0.0;
    }
    // A name without its run settings.
    static std::string CaseName(const std::string& name)
    {
        std::string out;
        size_t at = 0;
        while (at <= name.size()) {
            size_t end = name.find('/', at);
            if (end == std::string::npos)
                end = name.size();
            const std::string part = name.substr(at, end - at);
            const bool setting = part.find(':') != std::string::npos || part == "real_time" || part == "process_time"
                || part == "manual_time";
            if (!setting && !part.empty())
                out += (out.empty() ? "" : "/") + part;
            at = end + 1;
        }
        return out;
    }
    std::map<std::string, double> times;
    // Whether a case ended with an error (SkipWithError): the program then
    // exits non-zero.
    bool failed = false;

private:
    std::map<std::string, double> byCase;
    std::map<std::string, bool> medians;
};

}
