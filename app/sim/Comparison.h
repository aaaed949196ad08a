// Two sets of games measure by measure: the difference B minus A, its interval, and whether it
// is larger than the noise.
#pragma once

#include <nlohmann/json.hpp>

#include "RunData.h"

namespace hexmerge::sim {

// {"paired": bool, "measures": [{"key", "label", "mean_a", "mean_b", "difference": {value,
// low, high}, "median_difference": {...}, "beyond_noise", "line"}]}; "line" is the one line
// printed for the measure.
nlohmann::json CompareRuns(const RunData& a, const RunData& b);

}  // namespace hexmerge::sim
