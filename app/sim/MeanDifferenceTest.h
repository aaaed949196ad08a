// The t test of a difference of means, and Holm's correction for testing many measures at once.
#pragma once

#include <vector>

namespace hexmerge::sim {

struct MeanDifference {
    double value = 0;  // mean of B minus mean of A
    double low = 0;    // the confidence interval of the difference
    double high = 0;
    double pValue = 1;  // two-sided, against no difference
};

// Paired (game i of A against game i of B) when `paired` and the sizes agree, else Welch's test
// for unequal variances. `confidence` sets the interval, 0.95 for a 95 % interval.
MeanDifference TestMeanDifference(const std::vector<double>& a, const std::vector<double>& b,
                                  bool paired, double confidence = 0.95);

// Holm's step-down adjusted p values, in the order given: a measure differs at level alpha
// exactly when its adjusted p value is below alpha.
std::vector<double> HolmAdjusted(const std::vector<double>& pValues);

}  // namespace hexmerge::sim
