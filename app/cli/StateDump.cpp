// The driver's dumps as JSON or text: the state, the board, the preferences and quoted input.
#include "StateDump.h"

#include "common/ScreenControls.h"

#include <array>
#include <sstream>

#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesController.h"
#include "shell/Startup.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"

namespace hexmerge::cli {
namespace {

// Cell positions: x in units of (sqrt 3 / 2) cell diameters, y in half diameters, y upward.
constexpr std::array<std::array<int, 2>, 37> kCellPositions{{
    {0, 0},  {0, -2},  {1, -1}, {1, 1},   {0, 2},  {-1, 1},  {-1, -1}, {0, -4}, {1, -3},  {-1, -3},
    {2, -2}, {2, 0},   {2, 2},  {1, 3},   {0, 4},  {-1, 3},  {-2, 2},  {-2, 0}, {-2, -2}, {0, -6},
    {1, -5}, {-1, -5}, {2, -4}, {-2, -4}, {3, -3}, {3, -1},  {3, 1},   {3, 3},  {2, 4},   {1, 5},
    {0, 6},  {-1, 5},  {-2, 4}, {-3, 3},  {-3, 1}, {-3, -1}, {-3, -3},
}};
// In characters. Cells in one row differ in x by at least 2, so neighbouring labels start 16
// characters apart and a label of up to 15 leaves a gap.
constexpr int kColumnWidth = 8;

// Null until both Startup and its rules exist. The pointer is to the live cell list, not a copy.
const std::vector<BoardCell*>* BoardCells() {
    const Startup* main = Startup::Instance;
    if (main == nullptr || main->m_rules == nullptr) {
        return nullptr;
    }
    return &main->m_rules->m_cells;
}

// With no default case, a value outside the enumerators listed falls out of the switch and shows
// as "?".
std::string KindLetter(PieceType type) {
    switch (type) {
        case PieceType::Basics:
            return "B";
        case PieceType::Animal:
            return "A";
        case PieceType::Bird:
            return "W";
        case PieceType::Tomb:
            return "T";
        case PieceType::Stone:
            return "S";
        case PieceType::Skill:
            return "*";
        case PieceType::Special:
            return "X";
    }
    return "?";
}

// A piece hides any buff on its cell: the buff icon shows, after "^", only when the cell has no
// piece. Skill pieces are told apart by id and the others by level, so a skill with id 12 reads
// "*12" and a Basics piece of level 3 reads "B3".
std::string CellCode(const BoardCell& cell) {
    if (cell.m_pieceData == nullptr) {
        return cell.m_buffIcon.empty() ? "." : "^" + cell.m_buffIcon;
    }
    const PieceData& piece = *cell.m_pieceData;
    if (piece.m_type == PieceType::Skill) {
        return "*" + std::to_string(piece.m_id);
    }
    return KindLetter(piece.m_type) + std::to_string(piece.m_level);
}

// 0 stands for "no piece" in the dump; the cells in DumpState use the same convention.
int IdOf(const PieceData* piece) {
    return piece != nullptr ? piece->m_id : 0;
}

// Each pair becomes a two-number array such as [4, 2], id first. The list keeps the order of the
// source and can repeat an id.
nlohmann::ordered_json Pairs(const std::vector<std::pair<int, std::int32_t>>& pairs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, count] : pairs) {
        list.push_back({id, count});
    }
    return list;
}

nlohmann::ordered_json DumpStats() {
    const PlayStatistics& statistics = PlayStatistics::Instance();
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    stats["lookAdvert"] = statistics.m_rewardViews;
    stats["useStep"] = statistics.m_stepsUsed;
    stats["fitCheck"] = statistics.m_mergeCount;
    stats["newPieces"] = Pairs(statistics.m_drawnPieces);
    stats["evolution"] = Pairs(statistics.m_piecesMade);
    stats["castSkill"] = Pairs(statistics.m_skillUses);
    return stats;
}

// Adds its keys to the caller's object rather than returning one of its own. The ordered JSON type
// keeps insertion order, so they follow "stepNum" in the output.
void DumpStore(nlohmann::ordered_json& state) {
    const GameState& data = GameState::Instance();
    state["score"] = data.m_score;
    state["step"] = data.m_step;
    state["watch"] = data.m_watch;
    state["newPiece"] = IdOf(data.m_currentPiece);
    state["savePiece"] = IdOf(data.m_storedPiece);
    state["readyPiece"] = IdOf(data.m_readyPiece);
    state["libPiece"] = IdOf(data.m_chosenItem);
    nlohmann::ordered_json lib = nlohmann::ordered_json::array();
    for (const auto& [id, count] : data.m_itemLibrary) {
        lib.push_back({id, count});
    }
    state["lib"] = lib;
}

// Writes null for an absent message or tip instead of dropping the key, so all three keys are
// present whenever this has run.
void DumpScreen(nlohmann::ordered_json& state) {
    if (auto message = CurrentMessage()) {
        state["message"] = {{"content", message->content}, {"buttons", message->buttons}};
    } else {
        state["message"] = nullptr;
    }
    if (auto tip = CurrentTip()) {
        state["tip"] = *tip;
    } else {
        state["tip"] = nullptr;
    }
    state["panels"] = ShownPanels();
}

}  // namespace

// Loading, cells and log are written in any case; the other keys appear only once the game has
// been entered, so a reader must allow for their absence. The order of the blocks is the order of
// the keys in the output.
nlohmann::ordered_json DumpState(std::vector<LogLine>& log) {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    const Startup* main = Startup::Instance;
    state["loading"] =
        main != nullptr && main->m_loading != nullptr && main->m_loading->activeInHierarchy();
    const bool entered = main != nullptr && main->Entered();
    if (entered) {
        state["handleEnable"] = main->m_rules->m_inputEnabled;
        state["stepNum"] = main->m_rules->m_turnNumber;
        DumpStore(state);
    }
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    if (const auto* board = BoardCells()) {
        for (const BoardCell* cell : *board) {
            nlohmann::ordered_json buffs = nlohmann::ordered_json::array();
            for (const auto& buff : cell->m_buffs) {
                buffs.push_back(buff->m_id);
            }
            // The entry is read by position: tag, piece id or 0, placement stamp, score
            // coefficient, then the list of buff ids. A new value in the middle would shift the
            // later ones for whoever reads the dump.
            cells.push_back({cell->m_tag, cell->m_pieceData ? cell->m_pieceData->m_id : 0,
                             cell->m_placementStamp, cell->m_scoreCoefficient, buffs});
        }
    }
    state["cells"] = cells;
    if (entered) {
        state["buyFiveEmptyChecker"] = GameState::Instance().m_rescueUsed;
        state["buySkillList"] = GameState::Instance().m_refilledItems;
        state["stats"] = DumpStats();
        DumpScreen(state);
    }
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // Two plain strings in braces make a two-element array here, not an object, so a line reads
    // ["error", "text"].
    for (const LogLine& line : log) {
        lines.push_back({line.error ? "error" : "info", line.text});
    }
    // Cleared once the lines are copied, so a log line appears in one dump and not again in the
    // next.
    log.clear();
    state["log"] = lines;
    return state;
}

std::string ShowBoard() {
    const auto* board = BoardCells();
    // The cell's index is used to look up kCellPositions, so a board of another size cannot be
    // laid out and is reported as missing.
    if (board == nullptr || board->size() != kCellPositions.size()) {
        return "(no board)\n";
    }
    // y runs from 6 down to -6, which makes 13 rows, and x from -3 to 3, which makes 7 columns.
    constexpr int kRows = 13;
    constexpr int kWidth = 7 * kColumnWidth;
    std::vector<std::string> rows(kRows, std::string(kWidth, ' '));
    for (std::size_t i = 0; i < board->size(); ++i) {
        const auto [x, y] = kCellPositions[i];
        // The number shown is the cell's place in the list counted from 1, not its index.
        const std::string label = std::to_string(i + 1) + " " + CellCode(*(*board)[i]);
        // Row 0 is the top line while y grows upward, hence the subtraction. The cell at index 7
        // sits at {0, -4}: it is labelled 8 and goes to row 10, column (0 + 3) * 8 = 24.
        std::string& row = rows[6 - y];
        const int column = (x + 3) * kColumnWidth;
        // Overwrites blanks in place, so the labels further right keep their columns. At the end
        // of a row replace takes only the characters left, and a long label lengthens the row.
        row.replace(column, label.size(), label);
    }
    std::ostringstream out;
    for (std::string& row : rows) {
        // Trims the padding on the right. For an all-blank row find_last_not_of gives npos, and
        // npos + 1 wraps to 0, which empties the row.
        row.erase(row.find_last_not_of(' ') + 1);
        out << row << '\n';
    }
    if (auto tip = CurrentTip()) {
        // Markup is stripped for the terminal, whereas DumpState passes the text on as it stands.
        out << "tip: " << engine::Text::StripTags(*tip) << '\n';
    }
    if (auto message = CurrentMessage()) {
        out << "message: " << engine::Text::StripTags(message->content) << '\n';
        out << "  press:";
        for (std::size_t i = 0; i < message->buttons.size(); ++i) {
            out << " " << message->controls[i] << " [" << message->buttons[i] << "]";
        }
        out << '\n';
    }
    return out.str();
}

std::string OneLine(const nlohmann::ordered_json& value) {
    // Indent -1 keeps the output on one line and false leaves non-ASCII characters unescaped. The
    // default error handler would throw on bytes that are not UTF-8.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Excerpt(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    // text[cut] is the first byte to be dropped. With limit 80 and a three-byte character at bytes
    // 79 to 81, byte 80 is a continuation byte, so cut moves to 79 and the character goes as a
    // whole. The note about the length comes on top of the limit.
    std::size_t cut = limit;
    // Back off over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

nlohmann::ordered_json DumpPrefs() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& entry : engine::Preferences::Instance().Entries()) {
        if (entry.isInt) {
            prefs[entry.key] = entry.intValue;
        } else {
            prefs[entry.key] = entry.text;
        }
    }
    return prefs;
}

}  // namespace hexmerge::cli
