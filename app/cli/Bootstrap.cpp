// Bootstrap by resampling counts over the sorted sample, so that a resample's quantiles need no
// sort of their own.
#include "Bootstrap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace hexmerge::cli {
namespace {

// Position in this array is the key that ties the rest together: Describe uses the same index q
// for the pair of ranks, for the bootstrap estimates and for the target field, so a changed or
// added quantile needs a matching change in `targets`.
constexpr std::array<double, 5> kQuantiles{0.05, 0.25, 0.5, 0.75, 0.95};

// Interpolates linearly at the fractional position q * (n - 1), so the input must already be in
// ascending order. For {10, 20, 30, 40} and q = 0.25 the position is 0.75, which gives 10 + 0.75 *
// 10 = 17.5. An empty input gives 0.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    const double h = q * static_cast<double>(sorted.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(h));
    // At q = 1, or with a single value, `lo` is already the last index; the clamp keeps the read
    // inside the vector, and the fraction is 0 there.
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

// Percentile interval around a value measured on the original sample. It sorts the caller's vector
// in place. With 1000 estimates the low end sits at position 24.975, between the 25th and 26th
// smallest; with no estimates both ends are 0.
Estimate WithInterval(double value, std::vector<double>& estimates) {
    std::sort(estimates.begin(), estimates.end());
    return {value, Quantile(estimates, 0.025), Quantile(estimates, 0.975)};
}

// The k-th smallest values of a resample given by `counts` over the sorted sample, for the
// ascending ranks `ranks`.
std::array<double, 2 * kQuantiles.size()> RankedValues(
    const std::vector<double>& sorted, const std::vector<std::uint32_t>& counts,
    const std::array<std::size_t, 2 * kQuantiles.size()>& ranks) {
    std::array<double, 2 * kQuantiles.size()> values{};
    std::size_t seen = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < sorted.size() && next < ranks.size(); ++i) {
        // `seen` counts the members of the resample up to and including sorted[i]. Counts {2, 0,
        // 1} over {10, 20, 30} stand for 10, 10, 30: zero-based rank 1 belongs to 10 because 1 <
        // 2, and rank 2 has to wait for 30, where `seen` reaches 3.
        seen += counts[i];
        while (next < ranks.size() && ranks[next] < seen) {
            values[next++] = sorted[i];
        }
    }
    return values;
}

// The median by selection, for resamples where a sort would cost too much.
double Median(std::vector<double>& values) {
    // Index of the lower middle: 1 for four values, 2 for five. The vector must not be empty,
    // since size() - 1 would wrap around; Compare returns early for that case. The selection
    // reorders the vector.
    const std::size_t middle = (values.size() - 1) / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double lower = values[middle];
    if (values.size() % 2 == 1) {
        return lower;
    }
    // After the selection nothing to the right of `middle` is smaller than it, so the upper middle
    // is the minimum of that part. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    return (lower + *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(middle) + 1,
                                      values.end())) /
           2;
}

double Mean(const std::vector<double>& values) {
    return values.empty() ? 0
                          : std::accumulate(values.begin(), values.end(), 0.0) /
                                static_cast<double>(values.size());
}

}  // namespace

Distribution Describe(const std::vector<double>& values, std::uint64_t seed, int resamples) {
    Distribution result;
    result.count = values.size();
    if (values.empty()) {
        return result;
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Each quantile interpolates between two ranks of the resample.
    std::array<std::size_t, 2 * kQuantiles.size()> ranks{};
    for (std::size_t q = 0; q < kQuantiles.size(); ++q) {
        // The position depends on n alone, so the ranks are worked out once for all resamples.
        // With n = 11 and q = 0.25 it is 2.5, which asks for ranks 2 and 3.
        const double h = kQuantiles[q] * static_cast<double>(n - 1);
        ranks[2 * q] = static_cast<std::size_t>(std::floor(h));
        ranks[2 * q + 1] = std::min(ranks[2 * q] + 1, n - 1);
    }
    std::mt19937_64 rng(seed);
    // Both bounds are inclusive, hence n - 1; the early return for an empty sample keeps that from
    // wrapping.
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::vector<std::uint32_t> counts(n);
    std::vector<double> means;
    std::array<std::vector<double>, kQuantiles.size()> quantiles;
    for (int r = 0; r < resamples; ++r) {
        // The counts are reused, so they must be cleared before each resample. The sum is built in
        // the same pass because the drawn values themselves are not kept.
        std::fill(counts.begin(), counts.end(), 0);
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t index = pick(rng);
            ++counts[index];
            sum += sorted[index];
        }
        means.push_back(sum / static_cast<double>(n));
        const auto ranked = RankedValues(sorted, counts, ranks);
        for (std::size_t q = 0; q < kQuantiles.size(); ++q) {
            const double h = kQuantiles[q] * static_cast<double>(n - 1);
            const double fraction = h - std::floor(h);
            quantiles[q].push_back(ranked[2 * q] + fraction * (ranked[2 * q + 1] - ranked[2 * q]));
        }
    }
    result.mean = WithInterval(Mean(sorted), means);
    Estimate* targets[] = {&result.p5, &result.p25, &result.median, &result.p75, &result.p95};
    for (std::size_t q = 0; q < kQuantiles.size(); ++q) {
        *targets[q] = WithInterval(Quantile(sorted, kQuantiles[q]), quantiles[q]);
    }
    return result;
}

Difference Compare(const std::vector<double>& a, const std::vector<double>& b, bool paired,
                   std::uint64_t seed, int resamples) {
    Difference result;
    if (a.empty() || b.empty()) {
        return result;
    }
    // Samples of different size fall back to independent resampling, and the result reports which
    // way was used.
    result.paired = paired && a.size() == b.size();
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<std::size_t> pickA(0, a.size() - 1);
    std::uniform_int_distribution<std::size_t> pickB(0, b.size() - 1);
    std::vector<double> resampleA(a.size());
    std::vector<double> resampleB(b.size());
    std::vector<double> means;
    std::vector<double> medians;
    for (int r = 0; r < resamples; ++r) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // One index serves both samples when paired, so whatever the two members of a pair
            // share cancels in the difference.
            const std::size_t index = pickA(rng);
            resampleA[i] = a[index];
            if (result.paired) {
                resampleB[i] = b[index];
            }
        }
        if (!result.paired) {
            for (double& value : resampleB) {
                value = b[pickB(rng)];
            }
        }
        means.push_back(Mean(resampleB) - Mean(resampleA));
        medians.push_back(Median(resampleB) - Median(resampleA));
    }
    // Median reorders its argument, so the const inputs are copied first.
    std::vector<double> copyA = a;
    std::vector<double> copyB = b;
    result.mean = WithInterval(Mean(b) - Mean(a), means);
    result.median = WithInterval(Median(copyB) - Median(copyA), medians);
    return result;
}

}  // namespace hexmerge::cli
