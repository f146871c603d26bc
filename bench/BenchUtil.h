#pragma once
// Measuring helpers shared by the benchmarks (Linux).
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace gvb::bench {

// A smoke run (GVB_BENCH_SMOKE=1, what ./test runs through bench/smoke): each benchmark once, small,
// to its end; a missed timing goal does not count, wrong rows and failed checks still do.
inline bool smoke() {
    const char* s = std::getenv("GVB_BENCH_SMOKE");
    return s && s[0] == '1';
}

// A field of /proc/self/status in kB (VmRSS, VmHWM, ...); -1 when missing.
inline long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Resets the peak resident size to the current one.
inline void resetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

// Processor time of this process, in seconds: the machine may be busy with other work.
inline double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// One measured run: processor and wall time, and the peak resident size above what the process
// held before (baseKb).
struct Run {
    double seconds = 0;
    double wall = 0;
    long extraPeakKb = 0;
    long baseKb = 0;
};

template <typename F>
Run measure(F&& f) {
    resetPeak();
    const long before = statusKb("VmRSS");
    const double c0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return {cpuSeconds() - c0, std::chrono::duration<double>(t1 - t0).count(), statusKb("VmHWM") - before, before};
}

}  // namespace gvb::bench
