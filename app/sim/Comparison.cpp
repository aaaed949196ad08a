// The primary measure is judged at the chosen level alone; the secondary ones share that level
// through Holm's step-down correction. Holm rather than Benjamini-Hochberg: a designer acts on a
// single claimed difference, so the chance of any false claim among the secondary measures is
// what must stay at the level, and Holm holds it whatever the measures' dependence (score,
// length, tier and items move together), where Benjamini-Hochberg bounds only the share of
// false claims and needs positive dependence to do so.
#include "Comparison.h"

#include <cmath>
#include <cstdio>

#include "MeanDifferenceTest.h"
#include "cli/Bootstrap.h"

namespace hexmerge::sim {
namespace {

// Fixed, so comparing the same two sets again gives the same bootstrap intervals.
constexpr std::uint64_t kCompareSeed = 20240202;

// Game i of A must have the seed of game i of B. The same seeds in another order do not count,
// because pairing matches games by position.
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

// `format` must take exactly one double. Longer output is cut to the 63 characters that fit the
// buffer.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Four decimals would print 0.00004 as "0.0000", which reads as an impossible zero.
std::string PValueText(double p) {
    return p < 0.0001 ? std::string("< 0.0001") : Format("%.4f", p);
}

// `adjustedP` is what the verdict is judged by: the plain p-value for the primary measure, the
// Holm-adjusted one for the others. `secondaryCount` stays 0 on the primary, whose line does not
// print it.
struct Verdict {
    std::string label;
    bool primary = false;
    double meanA = 0;
    double meanB = 0;
    MeanDifference difference;
    double adjustedP = 1;
    int secondaryCount = 0;
};

std::string VerdictLine(const Verdict& v, double alpha) {
    const std::string role = v.primary ? " [primary]" : " [secondary]";
    const MeanDifference& d = v.difference;
    // An interval shrunk to zero around a zero difference gets a plain sentence without a p-value.
    // A zero difference with a wider interval still goes through the full line.
    if (d.value == 0 && d.low == 0 && d.high == 0) {
        return v.label + role + ": no difference between A and B (mean " + Format("%.2f", v.meanA) +
               " in both)";
    }
    // An alpha of 0.05 prints as "95", and %g keeps a fraction where there is one: 0.025 prints as
    // "97.5".
    const std::string level = Format("%g", 100 * (1 - alpha));
    std::string line = v.label + role + ": A " + Format("%.2f", v.meanA) + ", B " +
                       Format("%.2f", v.meanB) + ", B - A " + Format("%+.2f", d.value) + " (" +
                       level + " % interval " + Format("%+.2f", d.low) + " to " +
                       Format("%+.2f", d.high) + ", ";
    if (v.primary) {
        line += "p " + PValueText(d.pValue) + ")";
    } else {
        line += "Holm-adjusted p " + PValueText(v.adjustedP) + " over " +
                std::to_string(v.secondaryCount) + " secondary measures)";
    }
    // Strictly below: an adjusted p equal to alpha is still within the noise. CompareRuns uses the
    // same test for "beyond_noise", and the two must change together.
    const bool beyond = v.adjustedP < alpha;
    return line + (beyond ? ": B differs from A beyond the noise" : ": within the noise");
}

nlohmann::json EstimateJson(double value, double low, double high) {
    return {{"value", value}, {"low", low}, {"high", high}};
}

double Mean(const std::vector<double>& values) {
    double total = 0;
    for (double value : values) {
        total += value;
    }
    return values.empty() ? 0 : total / static_cast<double>(values.size());
}

std::string SettingText(const nlohmann::json& settings, const char* key) {
    // Reading a missing key through a const json object is undefined, so the key is checked first.
    // Strings are shown without the quotes that dump would add.
    if (!settings.contains(key)) {
        return "(not recorded)";
    }
    const nlohmann::json& value = settings[key];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::vector<std::string> MeasureKeys(const RunData& a, const RunData& b) {
    std::vector<std::string> keys;
    for (const Measure& measure : MeasuresOf(a.games, b.games)) {
        keys.push_back(measure.key);
    }
    return keys;
}

std::vector<std::string> SettingsDifferences(const RunData& a, const RunData& b) {
    std::vector<std::string> differences;
    // A setting recorded in neither set reads "(not recorded)" on both sides and is no difference;
    // one recorded in a single set is reported.
    for (const auto& [key, name] : {std::pair{"policy", "policy"}, {"max_turns", "turn limit"}}) {
        const std::string inA = SettingText(a.settings, key);
        const std::string inB = SettingText(b.settings, key);
        if (inA != inB) {
            differences.push_back(std::string("the ") + name + " differs: A " + inA + ", B " + inB);
        }
    }
    if (a.games.size() != b.games.size()) {
        differences.push_back("the number of games differs: A " + std::to_string(a.games.size()) +
                              ", B " + std::to_string(b.games.size()));
    }
    return differences;
}

// Works in three passes: test each measure, correct the secondary p-values together, then build
// the lines. The correction needs all secondary p-values at once, so no verdict can be written
// during the first pass.
nlohmann::json CompareRuns(const RunData& a, const RunData& b, const ComparisonOptions& options) {
    const bool paired = SameSeeds(a, b);
    std::map<int, std::string> names = b.pieceNames;
    for (const auto& [id, name] : a.pieceNames) {
        // Where both sets name the same piece, A's name replaces B's, so both measure lists are
        // built with the same names.
        names[id] = name;
    }
    // Each call passes the other set's games as well, and the two lists are then matched by index,
    // with keys and labels taken from A's list.
    const std::vector<Measure> measuresA = MeasuresOf(a.games, b.games, names);
    const std::vector<Measure> measuresB = MeasuresOf(b.games, a.games, names);
    const std::size_t count = std::min(measuresA.size(), measuresB.size());
    std::vector<Verdict> verdicts(count);
    std::vector<double> secondaryP;
    for (std::size_t i = 0; i < count; ++i) {
        Verdict& v = verdicts[i];
        v.label = measuresA[i].label;
        // If `options.primary` matches no key, every measure is secondary and takes part in the
        // correction.
        v.primary = measuresA[i].key == options.primary;
        v.meanA = Mean(measuresA[i].values);
        v.meanB = Mean(measuresB[i].values);
        v.difference =
            TestMeanDifference(measuresA[i].values, measuresB[i].values, paired, 1 - options.alpha);
        v.adjustedP = v.difference.pValue;
        if (!v.primary) {
            secondaryP.push_back(v.difference.pValue);
        }
    }
    const std::vector<double> adjusted = HolmAdjusted(secondaryP);
    // `secondaryP` was filled in measure order, so `next` moves on only at secondary measures. By
    // Holm's method, p-values 0.01, 0.04 and 0.03 become 0.03, 0.06 and 0.06, and at alpha 0.05
    // just the first remains a claim.
    for (std::size_t i = 0, next = 0; i < count; ++i) {
        if (!verdicts[i].primary) {
            verdicts[i].adjustedP = adjusted[next++];
            verdicts[i].secondaryCount = static_cast<int>(secondaryP.size());
        }
    }
    nlohmann::json lines = nlohmann::json::array();
    std::uint64_t seed = kCompareSeed;
    for (std::size_t i = 0; i < count; ++i) {
        const Verdict& v = verdicts[i];
        // The bootstrap supplies the median difference alone; the mean's interval and the verdict
        // come from the earlier test. Each measure gets the next seed, so adding or moving a
        // measure shifts the seeds of those after it.
        const cli::Difference bootstrap =
            cli::Compare(measuresA[i].values, measuresB[i].values, paired, seed++);
        const MeanDifference& d = v.difference;
        lines.push_back(
            {{"key", measuresA[i].key},
             {"label", v.label},
             {"role", v.primary ? "primary" : "secondary"},
             {"mean_a", v.meanA},
             {"mean_b", v.meanB},
             {"difference", EstimateJson(d.value, d.low, d.high)},
             {"median_difference",
              EstimateJson(bootstrap.median.value, bootstrap.median.low, bootstrap.median.high)},
             {"p_value", d.pValue},
             {"adjusted_p_value", v.adjustedP},
             {"beyond_noise", v.adjustedP < options.alpha},
             {"line", VerdictLine(v, options.alpha)}});
    }
    return {{"paired", paired},       {"primary", options.primary},
            {"alpha", options.alpha}, {"correction", "Holm"},
            {"a", a.label},           {"b", b.label},
            {"measures", lines}};
}

// Takes the object CompareRuns returns and counts its stored "beyond_noise" flags, so the counts
// agree with the printed lines without testing anything again.
Claims ClaimsOf(const nlohmann::json& comparison) {
    Claims claims;
    for (const nlohmann::json& line : comparison["measures"]) {
        if (line["beyond_noise"].get<bool>()) {
            ++(line["role"] == "primary" ? claims.primary : claims.secondary);
        }
    }
    return claims;
}

}  // namespace hexmerge::sim
