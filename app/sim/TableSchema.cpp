// Each table is read again as plain XML beside the game's own reading, so that what the game
// skips (an element it does not ask for, an attribute it never looks up) is seen.
#include "TableSchema.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "engine/resources/Resources.h"
#include "engine/xml/Xml.h"
#include "tables/Constants.h"

namespace hexmerge::sim {
namespace {

// What an element may hold: its attributes and the elements within it (by name, each with its
// own shape). An element with text, as the constants are, has neither.
struct Shape {
    // Names are compared letter for letter, so a difference in case is a finding too.
    std::vector<std::string> attributes;
    std::map<std::string, Shape> children;
};

struct TableShape {
    const char* path;
    Shape root;
};

// The spellings must match those in the tables, odd ones included; correcting one here would
// report each use of it. The list is built on the first call and kept, so the returned reference
// stays valid.
const std::vector<TableShape>& TableShapes() {
    static const std::vector<TableShape> shapes = [] {
        // Takes nothing, so an attribute on a constant, or an element inside it, is reported.
        const Shape plain;
        Shape constants;
        for (const char* name :
             {"step", "maxStep", "addStepTime", "maxLvBasicsScoreCoeff", "maxLvTombScoreCoeff",
              "lookAdverrAddStep", "useWatchAddStep", "lookAdvertAddTrap", "lookAdvertAddWatch",
              "lookAdvertAddBomb", "lookAdvertAddRefresh"}) {
            constants.children[name] = plain;
        }
        // Each shape is a pair of braces: attributes first, then the elements within. Shapes hang
        // under their parent because one name can differ by place: `piece` has nine attributes in
        // Configer/Config but just id and weight in Configer/RamdomWeight.
        return std::vector<TableShape>{
            {"Configer/Config",
             {{},
              {{"skill", {{"id", "name", "selectTips", "castFailTips"}, {}}},
               {"pieceType", {{"value", "icoFolder", "backGround"}, {}}},
               {"piece",
                {{"type", "id", "name", "score", "ico", "fitEnable", "ramdomWeight", "skill",
                  "drop"},
                 {}}}}}},
            {"Configer/RamdomWeight",
             {{}, {{"random", {{"score"}, {{"piece", {{"id", "weight"}, {}}}}}}}}},
            {"Configer/Drop",
             {{},
              {{"drop",
                {{"id"},
                 {{"group",
                   {{"probabily", "times"},
                    {{"item", {{"type", "id", "num", "weight"}, {}}}}}}}}}}}},
            {"Configer/Constant", constants},
            {"Configer/Language",
             {{}, {{"language", {{"id"}, {{"text", {{"id", "content"}, {}}}}}}}}},
            {"Configer/Advert",
             {{"production"},
              {{"ids", {{"set", "appId", "banner", "interstitial", "rewarded"}, {}}}}}},
        };
    }();
    return shapes;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for most negative values, which bytes of non-ASCII text can be as
        // plain char, so the cast comes first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// "did you mean X?" for a name close to a known one, else the list of known names.
std::string NearestKnown(const std::string& name, const std::vector<std::string>& known) {
    // min_element on an empty list would return end(), which the code below dereferences.
    if (known.empty()) {
        return "this element takes none";
    }
    const auto nearest = std::min_element(known.begin(), known.end(),
                                          [&](const std::string& x, const std::string& y) {
                                              return NameDistance(name, x) < NameDistance(name, y);
                                          });
    const int distance = NameDistance(name, *nearest);
    // Long names may differ by more than short ones: for score, 5 / 3 = 1 is raised to 2 edits,
    // while the 21 letters of maxLvBasicsScoreCoeff allow 7. Beyond that a guess would mislead, so
    // the whole list is given.
    if (distance <= std::max<int>(2, static_cast<int>(nearest->size()) / 3)) {
        return "did you mean " + *nearest + "?";
    }
    std::string list;
    for (const std::string& candidate : known) {
        list += (list.empty() ? "" : ", ") + candidate;
    }
    return "the known ones are " + list;
}

std::vector<std::string> Keys(const std::map<std::string, Shape>& children) {
    std::vector<std::string> keys;
    for (const auto& [name, shape] : children) {
        keys.push_back(name);
    }
    return keys;
}

std::string Where(const char* path, const engine::XmlNode& node) {
    return std::string(path) + " line " + std::to_string(node.Line());
}

void CheckElement(const char* path, const engine::XmlNode& node, const Shape& shape,
                  std::vector<std::string>& findings) {
    // The id goes into the message because many elements of a table share a name; one without an
    // id is shown by name alone.
    const auto id = node.Attribute("id");
    const std::string element = "<" + std::string(node.Name()) +
                                (id ? " id=\"" + std::string(*id) + "\"" : std::string()) + ">";
    for (const std::string_view name : node.AttributeNames()) {
        const std::string attribute(name);
        if (std::find(shape.attributes.begin(), shape.attributes.end(), attribute) ==
            shape.attributes.end()) {
            findings.push_back(Where(path, node) + ": " + element +
                               " has an attribute the game never reads: " + attribute + ": " +
                               NearestKnown(attribute, shape.attributes));
        }
    }
    for (const engine::XmlNode& child : node.Children()) {
        const std::string name(child.Name());
        const auto known = shape.children.find(name);
        if (known == shape.children.end()) {
            findings.push_back(Where(path, child) + ": " + element +
                               " holds an element the game never reads: " + name + ": " +
                               NearestKnown(name, Keys(shape.children)));
            // An unknown element is reported once; with no shape to compare, its contents are left
            // alone.
            continue;
        }
        CheckElement(path, child, known->second, findings);
    }
}

std::unique_ptr<engine::XmlDocument> LoadTable(const char* path, const std::string** text) {
    *text = engine::Resources::Instance().LoadText(path);
    std::string error;
    // Null stands for both a table that is not there and one that does not parse; the parser's
    // message is dropped.
    return *text != nullptr ? engine::XmlDocument::Parse(**text, &error) : nullptr;
}

std::optional<double> NumberOf(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, fault] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the whole text: "0.5" gives 0.5, while "0.5x", " 0.5" and an empty text
    // give nothing. from_chars skips no spaces and ignores the locale.
    return fault == std::errc() && end == text->data() + text->size() ? std::optional(value)
                                                                      : std::nullopt;
}

void CheckRepeatedPieces(const engine::XmlNode& root, std::vector<std::string>& findings) {
    // Tiers of the same threshold are one tier to the game: the first one's place, every piece.
    std::vector<std::string> thresholds;
    std::map<std::string, std::map<std::string, int>> firstLine;  // threshold -> piece -> line
    for (const engine::XmlNode& tier : root.Children("random")) {
        const std::string threshold(tier.Attribute("score").value_or(""));
        if (std::find(thresholds.begin(), thresholds.end(), threshold) == thresholds.end()) {
            thresholds.push_back(threshold);
        }
        // Numbers the distinct thresholds from 1 in order of first sight, not the elements: for
        // 100, 500, 100 the third element is tier 1 again.
        const std::size_t number =
            std::find(thresholds.begin(), thresholds.end(), threshold) - thresholds.begin() + 1;
        for (const engine::XmlNode& piece : tier.Children("piece")) {
            const std::string id(piece.Attribute("id").value_or(""));
            const auto [seen, fresh] = firstLine[threshold].emplace(id, piece.Line());
            if (!fresh) {
                findings.push_back("Configer/RamdomWeight line " + std::to_string(piece.Line()) +
                                   ": weight tier " + std::to_string(number) + " (scores up to " +
                                   threshold + ") lists piece " + id + " again (first on line " +
                                   std::to_string(seen->second) +
                                   "): the game adds the weights up");
            }
        }
    }
}

void CheckChances(const engine::XmlNode& root, std::vector<std::string>& findings) {
    for (const engine::XmlNode& drop : root.Children("drop")) {
        for (const engine::XmlNode& group : drop.Children("group")) {
            const auto text = group.Attribute("probabily");
            const std::optional<double> chance = NumberOf(text);
            // A missing or unreadable chance is passed over here, and 0 and 1 themselves are
            // allowed. A value in `chance` implies that `text` is set, which the message relies
            // on.
            if (chance && (*chance < 0 || *chance > 1)) {
                findings.push_back(
                    "Configer/Drop line " + std::to_string(group.Line()) + ": a group of drop " +
                    std::string(drop.Attribute("id").value_or("?")) +
                    " has the chance probabily=\"" + std::string(*text) + "\", outside 0 to 1");
            }
        }
    }
}

std::vector<std::string> StepDrops(const engine::XmlNode& root) {
    std::vector<std::string> drops;
    for (const engine::XmlNode& drop : root.Children("drop")) {
        bool givesSteps = false;
        for (const engine::XmlNode& group : drop.Children("group")) {
            for (const engine::XmlNode& item : group.Children("item")) {
                // Type 1 is steps. A missing type compares unequal, and once true the flag stays
                // true, so a drop with several such items is listed once.
                givesSteps = givesSteps || item.Attribute("type") == "1";
            }
        }
        if (givesSteps) {
            drops.push_back(std::string(drop.Attribute("id").value_or("?")));
        }
    }
    return drops;
}

std::string JoinedList(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Gives "4", "4 and 7" or "4, 7 and 9"; an empty list gives an empty text.
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

}  // namespace

// Edit distance that ignores case and counts a swap of two neighbouring letters as one edit, like
// a letter added, dropped or changed. So Score and score are 0 apart, and scroe and score are 1
// apart instead of 2.
int NameDistance(const std::string& a, const std::string& b) {
    const std::string x = Lower(a);
    const std::string y = Lower(b);
    // d[i][j] is the least number of edits between the first i letters of x and the first j of y.
    // The extra row and column stand for an empty beginning, which is i or j edits away from the
    // other.
    std::vector<std::vector<int>> d(x.size() + 1, std::vector<int>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) {
        d[i][0] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= y.size(); ++j) {
        d[0][j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int change = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Needs two letters on each side, hence the tests on i and j before x[i - 2] and y[j -
            // 2] are read.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[x.size()][y.size()];
}

void CheckTableSchemas(std::vector<std::string>& findings) {
    for (const TableShape& table : TableShapes()) {
        const std::string* text = nullptr;
        const auto document = LoadTable(table.path, &text);
        if (document == nullptr) {
            continue;  // the game's own reading has said why already
        }
        CheckElement(table.path, document->Root(), table.root, findings);
        // The path is a char pointer, so == without the std::string would compare addresses.
        if (std::string(table.path) == "Configer/RamdomWeight") {
            CheckRepeatedPieces(document->Root(), findings);
        }
        if (std::string(table.path) == "Configer/Drop") {
            CheckChances(document->Root(), findings);
        }
    }
}

void CheckSettingsWithoutEffect(std::vector<std::string>& findings) {
    // Reads the constants the game has loaded, so it must run after the session has started.
    const Constants& constants = Constants::Instance();
    const std::string held = ": the step counter is held at maxStep (" +
                             std::to_string(constants.m_maxStep) + ") whatever is written to it";
    // Warns only when the two differ; with equal values the setting agrees with what the game
    // does.
    if (constants.m_step != constants.m_maxStep) {
        findings.push_back(std::string(kWarningPrefix) + "Configer/Constant step (" +
                           std::to_string(constants.m_step) +
                           ") has no effect: a new game starts with maxStep" + held);
    }
    // Added whatever the value is, as is the next one, since the reason given does not depend on
    // it.
    findings.push_back(std::string(kWarningPrefix) + "Configer/Constant addStepTime (" +
                       std::to_string(constants.m_secondsPerStep) +
                       ") has no effect: the steps the clock credits change nothing" + held);
    findings.push_back(std::string(kWarningPrefix) + "Configer/Constant lookAdverrAddStep (" +
                       std::to_string(constants.m_rescueSteps) +
                       ") has no effect: no game ever runs out of steps" + held);
    const std::string* text = nullptr;
    const auto drops = LoadTable("Configer/Drop", &text);
    // A drop table that cannot be loaded gives an empty list and so no finding here.
    const std::vector<std::string> stepDrops =
        drops != nullptr ? StepDrops(drops->Root()) : std::vector<std::string>{};
    if (!stepDrops.empty()) {
        findings.push_back(std::string(kWarningPrefix) + "Configer/Drop: the steps (type 1) of " +
                           (stepDrops.size() == 1 ? "drop " : "drops ") + JoinedList(stepDrops) +
                           " have no effect" + held);
    }
}

}  // namespace hexmerge::sim
