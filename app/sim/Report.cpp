// The report's data sets, its Vega-Lite charts and the page around them.
#include "Report.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/Bootstrap.h"

namespace hexmerge::sim {
namespace {

using nlohmann::json;

// WriteReport inlines the files in this order, and it matters: Vega-Lite builds on Vega, and
// vega-embed needs both loaded before it.
constexpr const char* kLibraryFiles[] = {"vega.min.js", "vega-lite.min.js", "vega-embed.min.js"};

// A folder counts only when it holds the complete set; a missing folder or a single missing file
// gives false.
bool HoldsLibraries(const std::filesystem::path& folder) {
    return std::all_of(std::begin(kLibraryFiles), std::end(kLibraryFiles), [&](const char* name) {
        return std::filesystem::is_regular_file(folder / name);
    });
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes text fit for the content of an element. Quotes pass through unchanged, so the result does
// not belong inside an attribute value. Working character by character means the ampersands it
// writes are not escaped a second time.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// JSON inside a script element must not close it.
std::string ScriptSafe(const json& value) {
    std::string text = value.dump();
    // A backslash goes before the slash; JavaScript reads the pair as a plain slash, so the data
    // keeps its value. Stepping on by 3 skips the three characters just written.
    for (std::size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) {
        text.replace(at, 2, "<\\/");
    }
    return text;
}

// The id stays in the label so that two pieces of the same name remain separate entries in the
// charts, which group by this text.
std::string PieceName(const RunData& run, int id) {
    auto it = run.pieceNames.find(id);
    return it != run.pieceNames.end() ? it->second + " (" + std::to_string(id) + ")"
                                      : "piece " + std::to_string(id);
}

// One row a game, not yet counted: the score chart does its own binning and counting.
json ScoreRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        for (const GameRecord& game : run.games) {
            rows.push_back({{"set", run.label}, {"score", game.score}});
        }
    }
    return rows;
}

// The share of games still going at each turn.
json SurvivalRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        // Number of games by their last turn. A game counts as still going on the turn it ends,
        // and leaves the count after it. With games of 3, 5 and 5 turns, the share is 1 up to turn
        // 3 and 2/3 at turns 4 and 5.
        std::map<int, int> endedAt;
        int longest = 0;
        for (const GameRecord& game : run.games) {
            ++endedAt[game.turns];
            longest = std::max(longest, game.turns);
        }
        // At least 1, so that a run without games divides 0 by 1 and gives a single row with share
        // 0 at turn 0.
        const double total = static_cast<double>(std::max<std::size_t>(run.games.size(), 1));
        int going = static_cast<int>(run.games.size());
        // Thins out long runs: a longest game of 1000 turns gives a step of 5, while anything
        // below 400 keeps each turn. Turns on which a game ended are kept whatever the step.
        const int step = std::max(1, longest / 200);
        for (int turn = 0; turn <= longest; ++turn) {
            if (turn % step == 0 || endedAt.count(turn) != 0) {
                rows.push_back({{"set", run.label}, {"turn", turn}, {"share", going / total}});
            }
            // The subtraction must follow the row, or games would vanish on their own last turn.
            // It must also follow the count() test, because operator[] inserts a zero entry for a
            // turn on which nothing ended.
            going -= endedAt[turn];
        }
    }
    return rows;
}

json HighestRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        // Counts games by kind of piece and highest level. The share is taken over all games of
        // the run, so if some games have no entry for a kind, its shares add up to less than 1. A
        // run without games has no counts, so the division below is never reached with zero games.
        std::map<std::pair<std::string, int>, int> counts;
        for (const GameRecord& game : run.games) {
            for (const auto& [kind, level] : game.highestLevel) {
                ++counts[{kind, level}];
            }
        }
        for (const auto& [key, count] : counts) {
            rows.push_back({{"set", run.label},
                            {"kind", key.first},
                            {"level", key.second},
                            {"share", static_cast<double>(count) / run.games.size()}});
        }
    }
    return rows;
}

// The shares arrive already computed for each window of turns; this adds the set's label and turns
// piece ids into names.
json DrawRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        for (const json& row : run.drawShares) {
            rows.push_back({{"set", run.label},
                            {"turn", row["turn"]},
                            {"piece", PieceName(run, row["piece"].get<int>())},
                            {"share", row["share"]}});
        }
    }
    return rows;
}

json ItemRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        // Totals over the run, divided below by the number of games, including those that never
        // used the item: 3 uses in 4 games give 0.75.
        std::map<int, int> used;
        for (const GameRecord& game : run.games) {
            for (const auto& [id, count] : game.itemsUsed) {
                used[id] += count;
            }
        }
        for (const auto& [id, count] : used) {
            rows.push_back({{"set", run.label},
                            {"item", PieceName(run, id)},
                            {"perGame", static_cast<double>(count) / run.games.size()}});
        }
    }
    return rows;
}

json EndRows(const std::vector<RunData>& runs) {
    json rows = json::array();
    for (const RunData& run : runs) {
        // A game has exactly one end reason, so the shares of a set add up to 1, apart from
        // rounding.
        std::map<std::string, int> counts;
        for (const GameRecord& game : run.games) {
            ++counts[game.endReason];
        }
        for (const auto& [reason, count] : counts) {
            rows.push_back({{"set", run.label},
                            {"reason", reason},
                            {"share", static_cast<double>(count) / run.games.size()}});
        }
    }
    return rows;
}

// Tableau's twenty, then hues a golden angle apart: no two pieces of a set share a colour.
std::string PieceColour(std::size_t index) {
    static const char* const kFirst[] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
                                         "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac",
                                         "#a0cbe8", "#ffbe7d", "#ff9d9a", "#86bcb6", "#8cd17d",
                                         "#f1ce63", "#d4a6c8", "#fabfd2", "#d7b5a6", "#79706e"};
    if (index < std::size(kFirst)) {
        return kFirst[index];
    }
    // The cast cuts the product to a whole number before the remainder is taken. Index 20 gives
    // 2750.16, cut to 2750, hue 230; it is even, so lightness 40. Index 21 gives 2887, hue 7,
    // lightness 65. Alternating the lightness helps to tell neighbours apart.
    const int hue = static_cast<int>(index * 137.508) % 360;
    const int lightness = index % 2 == 0 ? 40 : 65;
    return "hsl(" + std::to_string(hue) + ",70%," + std::to_string(lightness) + "%)";
}

// Fixes one colour for each piece across the table sets, so the side-by-side charts can be
// compared. Domain and range are matched by position and must stay equally long. Colours follow
// the sorted names, so a further piece shifts the colours of those sorted after it.
json PieceColours(const json& drawRows) {
    std::vector<std::string> pieces;
    for (const json& row : drawRows) {
        const std::string piece = row["piece"].get<std::string>();
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) {
            pieces.push_back(piece);
        }
    }
    std::sort(pieces.begin(), pieces.end());
    json range = json::array();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        range.push_back(PieceColour(i));
    }
    return {{"field", "piece"},
            {"type", "nominal"},
            {"title", "Piece"},
            {"scale", {{"domain", pieces}, {"range", range}}}};
}

json SetColor() {
    return {{"field", "set"}, {"type", "nominal"}, {"title", "Table set"}};
}

// One small chart a table set, side by side.
json SetColumns() {
    return {{"field", "set"}, {"title", "Table set"}};
}

// A vertical axis of shares, shown as percentages.
json ShareAxis(const std::string& title) {
    // Expects shares from 0 to 1, since the percent format multiplies by 100: 0.25 is shown as
    // 25%.
    return {{"field", "share"},
            {"type", "quantitative"},
            {"title", title},
            {"axis", {{"format", "%"}}}};
}

// The same for shares that stack up to the whole.
json StackedShareAxis(const std::string& title) {
    json axis = ShareAxis(title);
    axis["stack"] = "normalize";
    return axis;
}

// Completes a chart whose `body` brings the drawing part: mark and encoding, or a facet with its
// spec. The schema, title and data set here replace any such keys in the body. The rows are
// embedded in the chart, so the page has no data file to fetch.
json Chart(const std::string& title, const std::string& description, json data, json body) {
    json chart = std::move(body);
    chart["$schema"] = "https://vega.github.io/schema/vega-lite/v6.json";
    chart["title"] = {{"text", title}, {"subtitle", description}};
    chart["data"] = {{"values", std::move(data)}};
    return chart;
}

// The position in this array is the chart's identity: WriteReport makes an element "plot0",
// "plot1" and so on for each entry and embeds by the same index. A chart added here therefore
// appears without changes elsewhere.
json Plots(const std::vector<RunData>& runs) {
    json plots = json::array();
    plots.push_back(
        Chart("Score", "How many games ended with each score", ScoreRows(runs),
              {{"mark", "bar"},
               {"width", 360},
               {"encoding",
                {{"x", {{"field", "score"}, {"bin", {{"maxbins", 40}}}, {"title", "Final score"}}},
                 {"y", {{"aggregate", "count"}, {"title", "Games"}}},
                 {"color", SetColor()},
                 {"column", SetColumns()}}}}));
    // The step-after line holds each share until the next row, so a drop shows at the first row
    // after the turn on which games ended, without a slope that would suggest a gradual loss.
    plots.push_back(
        Chart("Game length", "Share of games still going after each turn (a survival curve)",
              SurvivalRows(runs),
              {{"mark", {{"type", "line"}, {"interpolate", "step-after"}}},
               {"width", 560},
               {"encoding",
                {{"x", {{"field", "turn"}, {"type", "quantitative"}, {"title", "Turn"}}},
                 {"y", ShareAxis("Games still going")},
                 {"color", SetColor()}}}}));
    // The x offset puts the bars of the table sets next to each other within a level instead of
    // stacking them.
    plots.push_back(
        Chart("Highest piece reached",
              "Share of games whose highest piece of a kind had each level", HighestRows(runs),
              {{"mark", "bar"},
               {"width", 220},
               {"encoding",
                {{"x", {{"field", "level"}, {"type", "ordinal"}, {"title", "Highest level"}}},
                 {"xOffset", {{"field", "set"}}},
                 {"y", ShareAxis("Share of games")},
                 {"color", SetColor()},
                 {"column", {{"field", "kind"}, {"title", "Kind of piece"}}}}}}));
    // Kept in a variable because the chart needs the rows twice: as its data and as the source of
    // the colour scale, whose names must match.
    const json drawRows = DrawRows(runs);
    plots.push_back(
        Chart("Pieces drawn over the game",
              "Share of each piece among the current pieces, in windows of " +
                  std::to_string(kDrawWindow) + " turns",
              drawRows,
              {{"mark", "area"},
               {"width", 360},
               {"encoding",
                {{"x", {{"field", "turn"}, {"type", "quantitative"}, {"title", "Turn"}}},
                 {"y", StackedShareAxis("Share of draws")},
                 {"color", PieceColours(drawRows)},
                 {"column", SetColumns()}}}}));
    // Uses a plain axis rather than ShareAxis: uses per game are averages and can exceed 1.
    plots.push_back(Chart(
        "Items used", "How often a game uses each item, on average", ItemRows(runs),
        {{"mark", "bar"},
         {"width", 420},
         {"encoding",
          {{"x", {{"field", "item"}, {"type", "nominal"}, {"title", "Item"}}},
           {"xOffset", {{"field", "set"}}},
           {"y", {{"field", "perGame"}, {"type", "quantitative"}, {"title", "Uses per game"}}},
           {"color", SetColor()}}}}));
    plots.push_back(Chart("Why games ended", "Share of games by the way they ended", EndRows(runs),
                          {{"mark", "bar"},
                           {"width", 300},
                           {"encoding",
                            {{"x", {{"field", "reason"}, {"type", "nominal"}, {"title", "End"}}},
                             {"xOffset", {{"field", "set"}}},
                             {"y", ShareAxis("Share of games")},
                             {"color", SetColor()}}}}));
    return plots;
}

std::string Number(double value) {
    std::ostringstream out;
    // Whole numbers get no decimals, others two: 12 gives "12" and 0.5 gives "0.50". The cast
    // needs a finite value within the range of long long.
    out.precision(value == static_cast<long long>(value) ? 0 : 2);
    out << std::fixed << value;
    return out.str();
}

// Takes an object with the numbers "value", "low" and "high". The result holds markup, so it must
// not go through Escape.
std::string WithInterval(const json& estimate) {
    return Number(estimate["value"]) + " <small>(" + Number(estimate["low"]) + " to " +
           Number(estimate["high"]) + ")</small>";
}

std::string SummaryTable(const RunData& run) {
    const json summary = SummaryOf(run);
    std::ostringstream out;
    out << "<h3>" << Escape(run.label) << ": " << run.games.size() << " games</h3>\n"
        << "<table><tr><th>Measure</th><th>Mean</th><th>Median</th><th>5 %</th><th>25 %</th>"
           "<th>75 %</th><th>95 %</th></tr>\n";
    // nlohmann::json keeps object keys sorted, so the rows come in alphabetical order of the
    // measures' keys, not in the order they were added.
    for (const auto& [key, measure] : summary["measures"].items()) {
        out << "<tr><td>" << Escape(measure["label"].get<std::string>()) << "</td>";
        // These keys must stay in the order of the column headings above; nothing else ties a
        // number to its heading.
        for (const char* statistic : {"mean", "median", "p5", "p25", "p75", "p95"}) {
            out << "<td>" << WithInterval(measure[statistic]) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n";
    return out.str();
}

std::string SettingsLine(const RunData& run) {
    std::ostringstream out;
    out << "<p class=\"settings\"><b>" << Escape(run.label) << "</b>: ";
    for (const auto& [key, value] : run.settings.items()) {
        // dump() would put quotes around a string, so strings are taken out directly; numbers,
        // booleans and nested values go through dump().
        out << Escape(key) << " "
            << Escape(value.is_string() ? value.get<std::string>() : value.dump()) << "; ";
    }
    out << run.games.size() << " games";
    if (run.interrupted) {
        out << " of " << run.gamesAsked << " asked (stopped by Ctrl-C)";
    }
    // Games cut at the limit did not come to an end of their own, so the reader is told that their
    // score and length are those at the cut.
    const int cut = CountEndedBy(run.games, kEndTurnLimit);
    if (cut > 0) {
        out << "; " << cut << " cut at the turn limit, their score and length where it cut them";
    }
    out << "</p>\n";
    return out.str();
}

// Each measure on a scale of its own: the units differ from score to turns to shares.
json DifferencePlot(const json& comparison) {
    json rows = json::array();
    for (const json& line : comparison["measures"]) {
        const json& difference = line["difference"];
        // The verdict is read from the comparison, not worked out from the interval. A secondary
        // measure whose own interval leaves out zero can still be within the noise once the
        // correction is applied.
        const bool beyond = line["beyond_noise"].get<bool>();
        // The size before the row is added serves as a running number 0, 1, 2, which the facet
        // sorts by. Without it the rows would be sorted by the measures' names.
        rows.push_back({{"order", rows.size()},
                        {"measure", line["label"].get<std::string>() + " (" +
                                        line["role"].get<std::string>() + ")"},
                        {"difference", difference["value"]},
                        {"low", difference["low"]},
                        {"high", difference["high"]},
                        {"verdict", beyond ? "beyond the noise" : "within the noise"}});
    }
    // Shared by the points and the intervals. Including zero in the scale keeps the dashed line of
    // no difference in view, even when an interval lies far from it.
    const json x = {{"type", "quantitative"}, {"title", nullptr}, {"scale", {{"zero", true}}}};
    // Domain and range pair up by position: red for beyond the noise, grey for within. The two
    // texts must equal the verdicts written in the loop above, or the points lose their colours.
    json point = {{"mark", {{"type", "point"}, {"filled", true}, {"size", 60}}},
                  {"encoding",
                   {{"x", {{"field", "difference"}}},
                    {"color",
                     {{"field", "verdict"},
                      {"type", "nominal"},
                      {"title", "After the correction"},
                      {"scale",
                       {{"domain", {"beyond the noise", "within the noise"}},
                        {"range", {"#d62728", "#7f7f7f"}}}}}}}}};
    // update() adds the type, title and scale and leaves the field name already there.
    point["encoding"]["x"].update(x);
    // Gives no colours of its own: the layers of a chart share their colour scale, so the one set
    // for the points applies here too.
    json interval = {{"mark", "rule"},
                     {"encoding",
                      {{"x", {{"field", "low"}}},
                       {"x2", {{"field", "high"}}},
                       {"color", {{"field", "verdict"}, {"type", "nominal"}}}}}};
    interval["encoding"]["x"].update(x);
    const json zero = {{"mark", {{"type", "rule"}, {"strokeDash", {4, 4}}}},
                       {"encoding", {{"x", {{"datum", 0}, {"type", "quantitative"}}}}}};
    // Layers are painted in the order listed in the spec, so the point lies on top of its
    // interval.
    json chart =
        Chart("Differences, B minus A",
              "Each measure's mean difference with its 95 % interval (dashed: no "
              "difference); each row has its own scale",
              rows,
              {{"facet",
                {{"row",
                  {{"field", "measure"},
                   {"type", "nominal"},
                   {"sort", {{"field", "order"}, {"op", "min"}}},
                   {"title", nullptr},
                   {"header", {{"labelAngle", 0}, {"labelAlign", "left"}, {"labelLimit", 320}}}}}}},
               // Vega-Lite's name for the chart drawn in each row of the facet.
               {"spec", {{"width", 420}, {"height", 18}, {"layer", {interval, point, zero}}}},
               {"resolve", {{"scale", {{"x", "independent"}}}}}});
    return chart;
}

std::string ComparisonSection(const json& comparison) {
    std::ostringstream out;
    out << "<h2>What the change does</h2>\n<p>Each line: B minus A, the mean difference with its "
           "95 % interval (Student's t";
    // A comparison without the "paired" key is described as unpaired.
    out << (comparison.value("paired", false) ? ", game by game on the same seeds" : "")
        << "). The primary measure is judged on its own at 95 %; the secondary ones are "
           "corrected together by Holm's method, so that all of them together claim a "
           "difference that is not there at most one time in twenty.</p>\n"
           "<ul class=\"verdicts\">\n";
    for (const json& line : comparison["measures"]) {
        // The class names "change" and "noise" are styled in WriteReport, which sets the first in
        // bold.
        out << "<li class=\"" << (line["beyond_noise"].get<bool>() ? "change" : "noise") << "\">"
            << Escape(line["line"].get<std::string>()) << "</li>\n";
    }
    // Only an empty place for the chart: the script at the end of the page fills it and finds it
    // by this id.
    out << "</ul>\n<div class=\"plot\" id=\"differences\"></div>\n";
    return out.str();
}

}  // namespace

// Tries the folder from the environment first, then the build folder, then the install folder, and
// takes the first complete one. An environment folder that lacks a file is passed over without an
// error. An empty result means that none will do.
std::string FindReportLibraries() {
    std::vector<std::filesystem::path> candidates;
    if (const char* folder = std::getenv("HEXMERGE_SIM_REPORT_LIBS")) {
        candidates.emplace_back(folder);
    }
    candidates.emplace_back(HEXMERGE_SIM_BUILD_REPORT_LIBS);
    candidates.emplace_back(HEXMERGE_SIM_INSTALL_REPORT_LIBS);
    for (const auto& folder : candidates) {
        if (HoldsLibraries(folder)) {
            return folder.string();
        }
    }
    return {};
}

bool WriteReport(const std::string& path, const std::vector<RunData>& runs, const json& comparison,
                 std::string* error) {
    // Looked up before the output is opened, so that missing libraries leave an existing report as
    // it was. `error` must not be null: both failure paths write to it.
    const std::string libraries = FindReportLibraries();
    if (libraries.empty()) {
        *error =
            "the plotting libraries for report.html are missing (vega, vega-lite and "
            "vega-embed; scripts/install-deps.sh installs them)";
        return false;
    }
    std::ofstream out(path);
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>hexmerge: simulated games</title>\n<style>\n"
        << "body{font-family:sans-serif;margin:24px;color:#222;max-width:1400px}"
           "table{border-collapse:collapse;margin-bottom:16px}"
           "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
           "td:first-child,th:first-child{text-align:left}small{color:#777}"
           ".plot{display:inline-block;margin:12px 24px 12px 0;vertical-align:top}"
           ".change{font-weight:bold}.noise{color:#555}.settings{color:#555}\n"
        << "</style>\n";
    // The libraries are copied into the page itself, so the report can be moved or opened offline
    // as a single file.
    for (const char* name : kLibraryFiles) {
        out << "<script>" << ReadFile(std::filesystem::path(libraries) / name) << "</script>\n";
    }
    out << "</head><body>\n<h1>hexmerge: simulated games</h1>\n";
    for (const RunData& run : runs) {
        out << SettingsLine(run);
    }
    // A null comparison means there is nothing to compare. The same test guards the embed call
    // further down, and the two must agree, because that call needs the element this section
    // writes.
    if (!comparison.is_null()) {
        out << ComparisonSection(comparison);
    }
    const json plots = Plots(runs);
    out << "<h2>Plots</h2>\n";
    for (std::size_t i = 0; i < plots.size(); ++i) {
        out << "<div class=\"plot\" id=\"plot" << i << "\"></div>\n";
    }
    out << "<h2>Measures</h2>\n<p>Each value with its bootstrap 95 % interval.</p>\n";
    for (const RunData& run : runs) {
        out << SummaryTable(run);
    }
    // The script stands at the end of the body because the elements it draws into must exist by
    // then. ScriptSafe is needed for the labels and names within the data.
    out << "<script>\nconst plots = " << ScriptSafe(plots) << ";\n"
        << "plots.forEach((chart, i) => vegaEmbed('#plot' + i, chart, "
           "{actions: false, renderer: 'svg'}));\n";
    if (!comparison.is_null()) {
        out << "vegaEmbed('#differences', " << ScriptSafe(DifferencePlot(comparison))
            << ", {actions: false, renderer: 'svg'});\n";
    }
    out << "</script>\n</body></html>\n";
    // A stream stays in its failed state, so this single test also catches a file that could not
    // be opened and earlier writes that failed.
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace hexmerge::sim
