#pragma once
// The simulator's only source of chance. Every choice comes from a generator seeded from the run's
// seed and the thing being decided (a day, an agency, a ticket), so the same seed and parameters give
// the same rows whatever order the work is done in. The arithmetic is our own (no standard
// distribution, whose results differ between libraries).
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace gvb::sim {

// SplitMix64 step: spreads a seed and a key into a new seed.
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline std::uint64_t hashText(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;   // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

class Rng {
public:
    explicit Rng(std::uint64_t seed) : g_(seed) {}
    std::uint64_t next() { return g_(); }
    // Uniform in [0, n) without bias; 0 when n is 0.
    std::uint64_t below(std::uint64_t n) {
        if (n == 0) return 0;
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
        std::uint64_t v;
        do v = g_(); while (v >= limit);
        return v % n;
    }
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo + 1))); }
    // True with probability perMille / 1000.
    bool perMille(int p) { return static_cast<int>(below(1000)) < p; }
    bool percent(int p) { return static_cast<int>(below(100)) < p; }
    // An index drawn with the given weights (none positive: 0).
    std::size_t pick(const std::vector<int>& weights) {
        long long total = 0;
        for (int w : weights) total += w > 0 ? w : 0;
        if (total <= 0) return 0;
        long long r = static_cast<long long>(below(static_cast<std::uint64_t>(total)));
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] <= 0) continue;
            if (r < weights[i]) return i;
            r -= weights[i];
        }
        return weights.size() - 1;
    }

private:
    std::mt19937_64 g_;
};

}  // namespace gvb::sim
