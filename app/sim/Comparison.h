// Two sets of games measure by measure: the difference B minus A, its interval, and whether it
// is larger than the noise once the number of measures looked at is allowed for.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunData.h"

namespace hexmerge::sim {

struct ComparisonOptions {
    std::string primary = "score";  // the key of the measure judged on its own at 95 %
    double alpha = 0.05;            // the false-claim rate of the primary, and of the others
                                    // together
};

// {"paired", "primary", "alpha", "correction", "a", "b", "measures": [{"key", "label", "role"
// (primary or secondary), "mean_a", "mean_b", "difference": {value, low, high},
// "median_difference": {...}, "p_value", "adjusted_p_value", "beyond_noise", "line"}]}; "line"
// is the one line printed for the measure.
nlohmann::json CompareRuns(const RunData& a, const RunData& b,
                           const ComparisonOptions& options = {});

// The keys of the measures two sets compare on, in the order they are printed.
std::vector<std::string> MeasureKeys(const RunData& a, const RunData& b);

// What makes two sets unfit to compare game by game: a different policy, turn limit or number
// of games. One plain sentence per difference, empty when they agree.
std::vector<std::string> SettingsDifferences(const RunData& a, const RunData& b);

// How many measures of a comparison differ beyond the noise, the primary and the others.
struct Claims {
    int primary = 0;
    int secondary = 0;
};
Claims ClaimsOf(const nlohmann::json& comparison);

}  // namespace hexmerge::sim
