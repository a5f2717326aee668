// SPDX-License-Identifier: MIT
#pragma once

// Per-frame timings of a benchmark loop. Google Benchmark's own "Time" is the mean over the
// iterations of a repetition, which one descheduled frame on a busy machine pulls up; the median
// frame of a repetition is not moved by a few such frames, so the frame benchmarks report it as
// the counter p50_us (and its neighbours), and the report compares those.
//
// Wall time comes from the steady clock (about 30 ns to read); this thread's CPU time is read
// only when asked for, since that clock is a system call (about 1 us on a virtual machine).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <vector>

namespace bench {

class FrameSamples {
public:
    // Room for every frame of the run, so that no frame pays for growing the lists.
    explicit FrameSamples(const benchmark::State& state, bool withCpu = false) : withCpu_(withCpu) {
        wall_.reserve(static_cast<std::size_t>(state.max_iterations));
        if (withCpu_) cpu_.reserve(static_cast<std::size_t>(state.max_iterations));
    }

    // Runs one frame and records its wall time (and CPU time when asked for); returns the wall
    // time in seconds, for State::SetIterationTime.
    template <class Frame>
    double Time(Frame&& frame) {
        const double cpuStart = withCpu_ ? ThreadCpuMicros() : 0.0;
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        wall_.push_back(took.count());
        if (withCpu_) cpu_.push_back(ThreadCpuMicros() - cpuStart);
        return took.count() * 1e-6;
    }

    const std::vector<double>& wall() const { return wall_; }
    const std::vector<double>& cpu() const { return cpu_; }

    // The q-quantile (0..1) of `values`, nearest rank; 0 for none.
    static double Percentile(std::vector<double> values, double q) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(i, values.size() - 1)];
    }

    // Microseconds of CPU time this thread has used.
    static double ThreadCpuMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    }

    // p50_us, p90_us, p99_us and max_us of the wall times; cpu_p50_us and cpu_p99_us when CPU
    // time was taken.
    void Report(benchmark::State& state) const {
        state.counters["p50_us"] = Percentile(wall_, 0.50);
        state.counters["p90_us"] = Percentile(wall_, 0.90);
        state.counters["p99_us"] = Percentile(wall_, 0.99);
        state.counters["max_us"] = Percentile(wall_, 1.0);
        if (withCpu_) {
            state.counters["cpu_p50_us"] = Percentile(cpu_, 0.50);
            state.counters["cpu_p99_us"] = Percentile(cpu_, 0.99);
        }
    }

private:
    bool withCpu_;
    std::vector<double> wall_;
    std::vector<double> cpu_;
};

}  // namespace bench
