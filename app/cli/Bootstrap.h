// Summaries of samples with bootstrap 95 % intervals, and the difference of two samples.
#pragma once

#include <cstdint>
#include <vector>

namespace hexmerge::cli {

struct Estimate {
    double value = 0;
    double low = 0;   // 2.5 % of the bootstrap estimates
    double high = 0;  // 97.5 % of the bootstrap estimates
};

// Mean, median and percentiles 5, 25, 75, 95 of a sample, each with its interval.
struct Distribution {
    std::size_t count = 0;
    Estimate mean, median, p5, p25, p75, p95;
};

// The same measure in two samples: B minus A.
struct Difference {
    Estimate mean;
    Estimate median;
    bool paired = false;  // game i of A and of B were played with the same seed
    // The interval of the mean difference leaves out 0: the change is larger than the noise.
    bool BeyondNoise() const { return mean.low > 0 || mean.high < 0; }
};

constexpr int kBootstrapResamples = 1000;

// Resampling draws from a generator seeded with `seed`, so a summary repeats exactly.
Distribution Describe(const std::vector<double>& values, std::uint64_t seed,
                      int resamples = kBootstrapResamples);
// Paired when both samples have the same size and `paired` is asked for: the games are
// resampled together.
Difference Compare(const std::vector<double>& a, const std::vector<double>& b, bool paired,
                   std::uint64_t seed, int resamples = kBootstrapResamples);

}  // namespace hexmerge::cli
