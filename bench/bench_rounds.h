// Rounds of a benchmark that compares two roads. On a machine shared with other work the load swings from one
// moment to the next: the two roads run in turns (A B A B ...), so that both see the same moments, and each
// side and the ratio of each pair of rounds is given as its minimum and median over the rounds.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace benchrounds {

// CPU time of the process in nanoseconds (all its threads, user and system): wall-clock time on a shared
// machine measures the load as much as the program.
inline double cpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct Spread {
    double min = 0;
    double median = 0;
};

// Minimum and median (of an even count, the mean of the middle two).
inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.min = values.front();
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return s;
}

// The rounds of the two roads and of their ratio, per round a over b.
struct Pairs {
    std::vector<double> a;
    std::vector<double> b;

    void add(double x, double y) {
        a.push_back(x);
        b.push_back(y);
    }
    std::vector<double> ratios() const {
        std::vector<double> r;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
        return r;
    }
};

// Runs `rounds` rounds of a then b (each returns its measure, or a negative value when it failed); false when a
// round failed.
inline bool interleave(int rounds, Pairs& pairs, const std::function<double()>& a, const std::function<double()>& b) {
    for (int r = 0; r < rounds; ++r) {
        const double x = a();
        if (x < 0)
            return false;
        const double y = b();
        if (y < 0)
            return false;
        pairs.add(x, y);
    }
    return true;
}

// "  label   min   median  unit" for a side; the values are printed as given (already scaled to the unit).
inline void printSide(const char* label, const std::vector<double>& values, const char* unit) {
    const Spread s = spreadOf(values);
    std::printf("  %-26s %12.2f %12.2f  %s\n", label, s.min, s.median, unit);
}

inline void printHeading(int rounds) {
    std::printf("  %-26s %12s %12s  (%d interleaved rounds)\n", "", "min", "median", rounds);
}

// Both sides and their ratio, with the goal after the ratio when there is one.
inline void printPairs(const char* labelA, const char* labelB, const Pairs& pairs, const char* unit,
                       const char* goal = nullptr) {
    printSide(labelA, pairs.a, unit);
    printSide(labelB, pairs.b, unit);
    const Spread r = spreadOf(pairs.ratios());
    std::printf("  %-26s %12.2f %12.2f  x%s%s\n", "ratio", r.min, r.median, goal ? "  " : "", goal ? goal : "");
}

} // namespace benchrounds
