/*
 * Turns a play state into lines of text and back. The writer puts out a header, a line for each
 * cell and then named lines in a fixed order; the reader asks for the same names in the same
 * order, so a change to a line must be made on both sides. LineReader hands out one line at a time
 * and keeps the first error, and after a failure the remaining reads are skipped. A state is
 * returned only once the whole text has been used up and the question is in range.
 */
#include "model/StateText.h"

#include <sstream>
#include <utility>
#include <vector>

namespace hexmerge::model {

namespace {

constexpr const char* kHeader = "hexmerge-state 1";

// The count goes before the pairs so the reader can size its list first: (605, 3) and (606, 1)
// under "library" become "library 2 605 3 606 1".
void WritePairs(std::ostream& out, const char* name,
                const std::vector<std::pair<int, std::int32_t>>& pairs) {
    out << name << ' ' << pairs.size();
    for (const auto& [id, count] : pairs) {
        out << ' ' << id << ' ' << count;
    }
    out << '\n';
}

// An untouched cell is written as "cell 0 0 100 0": no piece, no stamp, 100 percent, no buffs.
void WriteCell(std::ostream& out, const CellState& cell) {
    out << "cell " << cell.pieceId << ' ' << cell.stamp << ' ' << cell.coefficient << ' '
        << cell.buffs.size();
    for (const BuffState& buff : cell.buffs) {
        out << ' ' << buff.id << ' ' << buff.triggerCount;
    }
    out << '\n';
}

// Reads the lines in order; each must start with the expected name.
class LineReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit LineReader(std::string_view text) : m_text(text) {}

    // The rest of the next line after `name`, or null (with the error noted).
    std::istringstream* Next(const char* name) {
        // Once a line has failed, nothing more is read and the first error stays.
        if (m_failed) {
            return nullptr;
        }
        // Each line must end in a newline, the last one too; an unterminated line counts as
        // missing.
        const std::size_t end = m_text.find('\n');
        if (end == std::string_view::npos) {
            ++m_lineNumber;
            return Fail(std::string("missing the line \"") + name + "\"");
        }
        ++m_lineNumber;
        std::string line(m_text.substr(0, end));
        m_text.remove_prefix(end + 1);
        // The space is part of the match, so "cells 1" is not taken for a "cell" line.
        const std::string prefix = std::string(name) + ' ';
        if (line.rfind(prefix, 0) != 0) {
            return Fail(std::string("expected \"") + name + "\"");
        }
        // str() leaves the stream's flags alone. Without clear(), the end-of-input flag from the
        // previous line would make the reads of this one fail.
        m_line.clear();
        m_line.str(line.substr(prefix.size()));
        return &m_line;
    }

    // Checks that what was read from the line read whole.
    bool Done() {
        if (m_failed) {
            return false;
        }
        std::string rest;
        // Refuses a line with too few or unreadable values, and, through the extra read, one with
        // anything left over.
        if (m_line.fail() || (m_line >> rest)) {
            Fail("a malformed value");
            return false;
        }
        return true;
    }

    // Refuses the line just read.
    bool Reject(const std::string& what) {
        // Keeps a more exact error, such as a missing line, from being replaced by the caller's
        // general one.
        if (!m_failed) {
            Fail(what);
        }
        return false;
    }

    std::string Error() const { return m_error; }
    std::string_view Rest() const { return m_text; }

private:
    std::istringstream* Fail(const std::string& what) {
        m_failed = true;
        m_error = "line " + std::to_string(m_lineNumber) + ": " + what;
        return nullptr;
    }

    std::string_view m_text;
    std::istringstream m_line;
    int m_lineNumber = 1;
    bool m_failed = false;
    std::string m_error;
};

// Counts are bounded so that damaged text cannot ask for a huge list.
constexpr std::size_t kMaxListLength = 10'000;

bool ReadPairs(LineReader& reader, const char* name,
               std::vector<std::pair<int, std::int32_t>>& pairs) {
    std::istringstream* line = reader.Next(name);
    std::size_t count = 0;
    if (line == nullptr || !(*line >> count) || count > kMaxListLength) {
        return reader.Reject("a malformed or too long list");
    }
    pairs.resize(count);
    // Single reads go unchecked: after one fails the stream stays failed, and Done reports it.
    for (auto& [id, value] : pairs) {
        *line >> id >> value;
    }
    return reader.Done();
}

bool ReadInts(LineReader& reader, const char* name, std::vector<int>& values) {
    std::istringstream* line = reader.Next(name);
    std::size_t count = 0;
    if (line == nullptr || !(*line >> count) || count > kMaxListLength) {
        return reader.Reject("a malformed or too long list");
    }
    values.resize(count);
    for (int& value : values) {
        *line >> value;
    }
    return reader.Done();
}

bool ReadCell(LineReader& reader, CellState& cell) {
    std::istringstream* line = reader.Next("cell");
    std::size_t buffs = 0;
    if (line == nullptr || !(*line >> cell.pieceId >> cell.stamp >> cell.coefficient >> buffs) ||
        buffs > kMaxListLength) {
        return reader.Reject("a malformed cell");
    }
    cell.buffs.resize(buffs);
    for (BuffState& buff : cell.buffs) {
        *line >> buff.id >> buff.triggerCount;
    }
    return reader.Done();
}

// Reads the values from left to right, so the arguments must stand in the order the writer used. A
// bool is accepted only as 0 or 1; other numbers fail the stream and Done refuses the line.
template <typename... Values>
bool ReadLine(LineReader& reader, const char* name, Values&... values) {
    std::istringstream* line = reader.Next(name);
    if (line == nullptr) {
        return false;
    }
    (*line >> ... >> values);
    return reader.Done();
}

}  // namespace

std::string WriteStateText(const PlayState& state) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const CellState& cell : state.cells) {
        WriteCell(out, cell);
    }
    out << "pieces " << state.currentPiece << ' ' << state.storedPiece << ' ' << state.chosenItem
        << ' ' << state.readyPiece << '\n';
    WritePairs(out, "library", state.library);
    out << "counters " << state.score << ' ' << state.step << ' ' << state.watch << ' '
        << state.lastAddStepTime << ' ' << state.rescueUsed << '\n';
    out << "refilled " << state.refilledItems.size();
    for (int item : state.refilledItems) {
        out << ' ' << item;
    }
    out << '\n';
    const Statistics& stats = state.statistics;
    out << "statistics " << stats.rewardViews << ' ' << stats.stepsUsed << ' ' << stats.mergeCount
        << '\n';
    WritePairs(out, "drawn", stats.drawnPieces);
    WritePairs(out, "made", stats.piecesMade);
    WritePairs(out, "uses", stats.skillUses);
    out << "turn " << state.turnNumber << ' ' << state.nextStamp << ' ' << state.inputEnabled << ' '
        << static_cast<int>(state.question) << ' ' << state.questionItem << ' ' << state.gameOver
        << ' ' << state.stepClockStopped << '\n';
    out << "random " << state.random << '\n';
    return out.str();
}

std::optional<PlayState> ReadStateText(std::string_view text, std::string* error) {
    const std::string header = std::string(kHeader) + '\n';
    if (text.substr(0, header.size()) != header) {
        if (error != nullptr) {
            *error = "line 1: not a hexmerge game state of version 1";
        }
        return std::nullopt;
    }
    LineReader reader(text.substr(header.size()));
    PlayState state;
    // Read as a plain number so that its range can be checked before it becomes a Question.
    int question = 0;
    bool ok = true;
    for (CellState& cell : state.cells) {
        // The && stops at the first failure: later cells and lines are not read, and the reader's
        // error still names the line that went wrong.
        ok = ok && ReadCell(reader, cell);
    }
    ok = ok && ReadLine(reader, "pieces", state.currentPiece, state.storedPiece, state.chosenItem,
                        state.readyPiece);
    ok = ok && ReadPairs(reader, "library", state.library);
    ok = ok && ReadLine(reader, "counters", state.score, state.step, state.watch,
                        state.lastAddStepTime, state.rescueUsed);
    ok = ok && ReadInts(reader, "refilled", state.refilledItems);
    Statistics& stats = state.statistics;
    ok = ok && ReadLine(reader, "statistics", stats.rewardViews, stats.stepsUsed, stats.mergeCount);
    ok = ok && ReadPairs(reader, "drawn", stats.drawnPieces);
    ok = ok && ReadPairs(reader, "made", stats.piecesMade);
    ok = ok && ReadPairs(reader, "uses", stats.skillUses);
    ok = ok && ReadLine(reader, "turn", state.turnNumber, state.nextStamp, state.inputEnabled,
                        question, state.questionItem, state.gameOver, state.stepClockStopped);
    ok = ok && ReadLine(reader, "random", state.random);
    // Even one extra blank line after the "random" line is refused.
    if (ok && !reader.Rest().empty()) {
        ok = false;
        if (error != nullptr) {
            *error = "text after the last line";
        }
        return std::nullopt;
    }
    // Accepts 0 to 8. The upper bound is the last enumerator, so a question added after
    // AlreadyRefilled must take its place here.
    if (ok && (question < 0 || question > static_cast<int>(Question::AlreadyRefilled))) {
        if (error != nullptr) {
            *error = "an unknown question " + std::to_string(question);
        }
        return std::nullopt;
    }
    if (!ok) {
        if (error != nullptr) {
            *error = reader.Error();
        }
        return std::nullopt;
    }
    state.question = static_cast<Question>(question);
    return state;
}

}  // namespace hexmerge::model
