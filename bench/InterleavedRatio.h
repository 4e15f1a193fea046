// Ratios of a measured path to its baseline, timed the honest way: both run
// alternately in this one process (the order swapped every round, so drifts
// of the machine fall on both alike), each round's clock stops when the work
// is done and before anything it made is freed, and the figure is the median
// of the rounds' ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

struct TimedSide
{
    // The timed work.
    std::function<void()> run;
    // Untimed, after each run: frees what it made.
    std::function<void()> after = [] {};
};

struct RatioFigures
{
    double measuredMedian = 0; // seconds
    double baselineMedian = 0; // seconds
    double medianRatio = 0;    // median over the rounds of measured / baseline
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double TimeOnce(const TimedSide& side)
{
    const auto begin = std::chrono::steady_clock::now();
    side.run();
    const auto end = std::chrono::steady_clock::now();
    side.after();
    return std::chrono::duration<double>(end - begin).count();
}

// `rounds` pairs of runs after one untimed warm-up pair.
inline RatioFigures Interleave(const TimedSide& measured, const TimedSide& baseline, int rounds)
{
    TimeOnce(measured);
    TimeOnce(baseline);
    std::vector<double> measuredTimes, baselineTimes, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        double m = 0, b = 0;
        if (round % 2 == 0)
        {
            m = TimeOnce(measured);
            b = TimeOnce(baseline);
        }
        else
        {
            b = TimeOnce(baseline);
            m = TimeOnce(measured);
        }
        measuredTimes.push_back(m);
        baselineTimes.push_back(b);
        ratios.push_back(b > 0 ? m / b : 0);
    }
    return {Median(measuredTimes), Median(baselineTimes), Median(ratios)};
}

// The machine's load average over 1, 5 and 15 minutes, as one line: the
// figures of a loaded machine are read beside it.
inline void PrintLoadAverage(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
    else
        std::printf("load average %s: unknown\n", when);
}

inline void PrintRatio(const char* label, const RatioFigures& figures, double goal)
{
    std::printf("%s: %.3f ms / %.3f ms, median ratio %.2f (goal <= %.2f: %s)\n", label,
                figures.measuredMedian * 1e3, figures.baselineMedian * 1e3, figures.medianRatio, goal,
                figures.medianRatio <= goal ? "met" : "missed");
}

} // namespace bench
