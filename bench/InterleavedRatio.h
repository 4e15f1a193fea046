// Ratios of a measured path to its baseline, timed the honest way: both run
// alternately in this one process (the order swapped every round, so drifts
// of the machine fall on both alike), each round's clock stops when the work
// is done and before anything it made is freed, and the figure is the median
// of the rounds' ratios, printed with their spread (the middle half of the
// rounds' ratios, and the lowest and highest). Beside the wall clock, each
// run's processor time (every thread of the process) is taken alike: a
// loaded machine stretches the wall clock of the side it preempts, while
// processor time moves less.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
    // The spread of the rounds' ratios: quartiles, lowest and highest.
    double lowerQuartile = 0, upperQuartile = 0, lowest = 0, highest = 0;
    // The same of processor time (seconds, every thread of the process).
    double measuredProcessorMedian = 0;
    double baselineProcessorMedian = 0;
    double processorMedianRatio = 0;
    int rounds = 0;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value below which `share` of the values lie (linear between ranks).
// Kept out of line: inlined into its callers, GCC's optimizer takes the
// sorted copy's release for a release of a pointer into it.
[[gnu::noinline]] inline double Quantile(const std::vector<double>& values, double share)
{
    if (values.empty())
        return 0;
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    const double rank = share * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(rank);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (rank - static_cast<double>(below));
}

// Processor seconds of this process, every thread.
inline double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timed
{
    double wall = 0;      // seconds
    double processor = 0; // seconds
};

inline Timed TimeBoth(const TimedSide& side)
{
    const double processorBegin = ProcessorSeconds();
    const auto begin = std::chrono::steady_clock::now();
    side.run();
    const auto end = std::chrono::steady_clock::now();
    const double processorEnd = ProcessorSeconds();
    side.after();
    return {std::chrono::duration<double>(end - begin).count(), processorEnd - processorBegin};
}

inline double TimeOnce(const TimedSide& side)
{
    return TimeBoth(side).wall;
}

// `rounds` pairs of runs after one untimed warm-up pair.
inline RatioFigures Interleave(const TimedSide& measured, const TimedSide& baseline, int rounds)
{
    TimeOnce(measured);
    TimeOnce(baseline);
    std::vector<double> measuredTimes, baselineTimes, ratios;
    std::vector<double> measuredProcessor, baselineProcessor, processorRatios;
    for (int round = 0; round < rounds; ++round)
    {
        Timed m, b;
        if (round % 2 == 0)
        {
            m = TimeBoth(measured);
            b = TimeBoth(baseline);
        }
        else
        {
            b = TimeBoth(baseline);
            m = TimeBoth(measured);
        }
        measuredTimes.push_back(m.wall);
        baselineTimes.push_back(b.wall);
        ratios.push_back(b.wall > 0 ? m.wall / b.wall : 0);
        measuredProcessor.push_back(m.processor);
        baselineProcessor.push_back(b.processor);
        processorRatios.push_back(b.processor > 0 ? m.processor / b.processor : 0);
    }
    RatioFigures figures;
    figures.measuredMedian = Median(measuredTimes);
    figures.baselineMedian = Median(baselineTimes);
    figures.medianRatio = Median(ratios);
    figures.lowerQuartile = Quantile(ratios, 0.25);
    figures.upperQuartile = Quantile(ratios, 0.75);
    figures.lowest = Quantile(ratios, 0.0);
    figures.highest = Quantile(ratios, 1.0);
    figures.measuredProcessorMedian = Median(measuredProcessor);
    figures.baselineProcessorMedian = Median(baselineProcessor);
    figures.processorMedianRatio = Median(processorRatios);
    figures.rounds = rounds;
    return figures;
}

// The spread of the rounds' ratios, as printed after a figure.
inline void PrintSpread(const RatioFigures& figures)
{
    std::printf("  over %d rounds: middle half of the ratios %.2f-%.2f, lowest %.2f, highest %.2f; processor time "
                "%.3f ms / %.3f ms, median ratio %.2f\n",
                figures.rounds, figures.lowerQuartile, figures.upperQuartile, figures.lowest, figures.highest,
                figures.measuredProcessorMedian * 1e3, figures.baselineProcessorMedian * 1e3,
                figures.processorMedianRatio);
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
    PrintSpread(figures);
}

} // namespace bench
