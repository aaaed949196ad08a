// Student's t distribution from Boost.Math; sample variances with Bessel's correction.
#include "MeanDifferenceTest.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <boost/math/distributions/students_t.hpp>

namespace hexmerge::sim {
namespace {

struct Sample {
    double mean = 0;
    double variance = 0;
    double count = 0;
};

// Squared deviations are divided by one less than the count: 1, 2, 3, 4 have mean 2.5, squares
// summing to 5 and variance 5/3. A single value gets variance 0 instead of a division by zero.
Sample SampleOf(const std::vector<double>& values) {
    Sample sample;
    sample.count = static_cast<double>(values.size());
    if (values.empty()) {
        return sample;
    }
    sample.mean = std::accumulate(values.begin(), values.end(), 0.0) / sample.count;
    double squares = 0;
    for (double value : values) {
        squares += (value - sample.mean) * (value - sample.mean);
    }
    sample.variance = values.size() > 1 ? squares / (sample.count - 1) : 0;
    return sample;
}

// A difference with no spread at all is either exactly none or certain.
MeanDifference WithoutSpread(double difference) {
    // The interval shrinks to the difference itself, and the p value is 1 or 0.
    return {difference, difference, difference, difference == 0 ? 1.0 : 0.0};
}

MeanDifference FromT(double difference, double standardError, double freedom, double confidence) {
    if (standardError == 0 || !std::isfinite(standardError)) {
        return WithoutSpread(difference);
    }
    // The t distribution needs positive freedom. Written as a negation, the test also catches NaN.
    if (!(freedom > 0)) {
        return {difference, -HUGE_VAL, HUGE_VAL, 1.0};
    }
    const boost::math::students_t distribution(freedom);
    const double t = difference / standardError;
    // The upper tail is doubled for a two-sided test. Asking for the complement keeps precision
    // for a large t, where 1 - cdf would round to 0.
    const double p = 2 * boost::math::cdf(boost::math::complement(distribution, std::fabs(t)));
    // Half of what the confidence leaves over goes to each tail: 0.95 puts 0.025 in each.
    const double critical =
        boost::math::quantile(boost::math::complement(distribution, (1 - confidence) / 2));
    return {difference, difference - critical * standardError,
            difference + critical * standardError, std::min(1.0, p)};
}

// Entries at the same index must belong together. With a = 10, 12, 14 and b = 11, 14, 17 the
// differences are 1, 2, 3: mean 2, variance 1, freedom 2.
MeanDifference PairedTest(const std::vector<double>& a, const std::vector<double>& b,
                          double confidence) {
    std::vector<double> differences(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        differences[i] = b[i] - a[i];
    }
    const Sample sample = SampleOf(differences);
    return FromT(sample.mean, std::sqrt(sample.variance / sample.count), sample.count - 1,
                 confidence);
}

MeanDifference WelchTest(const std::vector<double>& a, const std::vector<double>& b,
                         double confidence) {
    const Sample sa = SampleOf(a);
    const Sample sb = SampleOf(b);
    const double shareA = sa.variance / sa.count;
    const double shareB = sb.variance / sb.count;
    const double standardError = std::sqrt(shareA + shareB);
    // Welch-Satterthwaite; a sample of one game carries no variance and no freedom.
    const double below = (sa.count > 1 ? shareA * shareA / (sa.count - 1) : 0) +
                         (sb.count > 1 ? shareB * shareB / (sb.count - 1) : 0);
    // Two samples of 10 with variance 4 have shares of 0.4, so freedom is 0.64 / (0.32 / 9) = 18.
    const double freedom = below > 0 ? (shareA + shareB) * (shareA + shareB) / below : 0;
    // With a single value on either side the difference is still reported, but with an unbounded
    // interval and p = 1.
    if (sa.count < 2 || sb.count < 2) {
        return {sb.mean - sa.mean, -HUGE_VAL, HUGE_VAL, 1.0};
    }
    return FromT(sb.mean - sa.mean, standardError, freedom, confidence);
}

}  // namespace

MeanDifference TestMeanDifference(const std::vector<double>& a, const std::vector<double>& b,
                                  bool paired, double confidence) {
    // Past this point both counts are at least 1, so the divisions by count are defined.
    if (a.empty() || b.empty()) {
        return {};
    }
    // Samples of unequal size cannot be matched up and go to Welch's test even when paired is set.
    if (paired && a.size() == b.size()) {
        return PairedTest(a, b, confidence);
    }
    return WelchTest(a, b, confidence);
}

// The smallest p is multiplied by the count, the next by one less, and so on, capped at 1. For
// 0.01, 0.04, 0.03 the sorted products are 0.03, 0.06, 0.04.
std::vector<double> HolmAdjusted(const std::vector<double>& pValues) {
    const std::size_t count = pValues.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return pValues[x] < pValues[y]; });
    std::vector<double> adjusted(count);
    double running = 0;
    for (std::size_t rank = 0; rank < count; ++rank) {
        const double scaled = static_cast<double>(count - rank) * pValues[order[rank]];
        // The running maximum stops a larger p from ending up below a smaller one: the 0.04 above
        // is raised to 0.06.
        running = std::max(running, std::min(1.0, scaled));
        // Results go back to input positions, here 0.03, 0.06, 0.06.
        adjusted[order[rank]] = running;
    }
    return adjusted;
}

}  // namespace hexmerge::sim
