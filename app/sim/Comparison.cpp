// Paired bootstrap when both sets were played on the same seeds, unpaired otherwise.
#include "Comparison.h"

#include <cstdio>
#include <numeric>

#include "cli/Bootstrap.h"

namespace hexmerge::sim {
namespace {

constexpr std::uint64_t kCompareSeed = 20240202;

bool SameSeeds(const RunData& a, const RunData& b) {
    if (a.games.size() != b.games.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.games.size(); ++i) {
        if (a.games[i].seed != b.games[i].seed) {
            return false;
        }
    }
    return true;
}

double Mean(const std::vector<double>& values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

std::string VerdictLine(const std::string& label, double meanA, double meanB,
                        const cli::Difference& difference) {
    if (difference.mean.value == 0 && difference.mean.low == 0 && difference.mean.high == 0) {
        return label + ": no difference (mean " + Format("%.2f", meanA) + " in both)";
    }
    return label + ": " +
           Format("mean %.2f -> %.2f, %+.2f (95 %% interval %+.2f", meanA, meanB,
                  difference.mean.value, difference.mean.low) +
           Format(" to %+.2f): ", difference.mean.high) +
           (difference.BeyondNoise() ? "larger than the noise" : "within the noise");
}

nlohmann::json EstimateJson(const cli::Estimate& estimate) {
    return {{"value", estimate.value}, {"low", estimate.low}, {"high", estimate.high}};
}

}  // namespace

nlohmann::json CompareRuns(const RunData& a, const RunData& b) {
    const bool paired = SameSeeds(a, b);
    const std::vector<Measure> measuresA = MeasuresOf(a.games, b.games);
    const std::vector<Measure> measuresB = MeasuresOf(b.games, a.games);
    nlohmann::json lines = nlohmann::json::array();
    std::uint64_t seed = kCompareSeed;
    for (std::size_t i = 0; i < measuresA.size() && i < measuresB.size(); ++i) {
        const Measure& measureA = measuresA[i];
        const Measure& measureB = measuresB[i];
        const cli::Difference difference =
            cli::Compare(measureA.values, measureB.values, paired, seed++);
        const double meanA = Mean(measureA.values);
        const double meanB = Mean(measureB.values);
        lines.push_back({{"key", measureA.key},
                         {"label", measureA.label},
                         {"mean_a", meanA},
                         {"mean_b", meanB},
                         {"difference", EstimateJson(difference.mean)},
                         {"median_difference", EstimateJson(difference.median)},
                         {"beyond_noise", difference.BeyondNoise()},
                         {"line", VerdictLine(measureA.label, meanA, meanB, difference)}});
    }
    return {{"paired", paired}, {"measures", lines}};
}

}  // namespace hexmerge::sim
