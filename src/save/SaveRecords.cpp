// The text formats of the saved game's records: writing each one and reading it back.
#include "save/SaveRecords.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "board/Board.h"

namespace hexmerge {
namespace {

// Three single counters and three lists of pairs, in the order in which Format writes them.
constexpr std::size_t kStatisticsSections = 6;
constexpr std::size_t kFixedCellFields = 4;

// Does not depend on the locale and takes any char value, whereas std::isspace is undefined for
// negative ones.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the same text; one of white space alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts a field only when all of it is one number that fits T. " +7 " gives 7, while an empty
// field, "7x", "1 2" and, for 32 bits, "2147483648" give nothing.
template <typename T>
std::optional<T> ParseDecimal(std::string_view field) {
    field = Trim(field);
    // from_chars takes a leading "-" but not a "+".
    if (field.size() > 1 && field.front() == '+' && field[1] != '-') {
        // The test for a following "-" keeps "+-7" from being read as -7. A lone "+" is not cut
        // either, and from_chars refuses it.
        field.remove_prefix(1);
    }
    T value{};
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so `ptr`
    // has to be compared with the end.
    if (field.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A fault may quote a field of any length.
constexpr std::size_t kFaultLength = 200;

// A null `fault` means that the caller does not want the reason. The length limit holds for the
// whole message, not for the quoted field alone.
void SetFault(std::string* fault, std::string text) {
    if (fault != nullptr) {
        *fault =
            text.size() > kFaultLength ? SaveRecords::Excerpt(text, kFaultLength) : std::move(text);
    }
}

}  // namespace

std::string SaveRecords::Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t cut = limit;
    // `text[cut]` is the first byte to be left out. If it continues a character, the cut moves
    // back to that character's start. With "a" and a two-byte letter and a limit of 2, the cut
    // goes from 2 to 1, and the result is "a... (2 more bytes)". The index is valid because the
    // text is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // a continuation byte of a UTF-8 character
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

namespace {

std::string FieldCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

// Room for one field of any 64-bit value and its separator.
constexpr std::size_t kFieldRoom = 21;

// Decimal text straight into the record, without a temporary string per field.
void AppendInt(std::string& out, std::int64_t value) {
    // The longest value, the smallest 64-bit number, takes 20 characters with its sign, so
    // to_chars cannot run out of room and its error code need not be checked. It writes no
    // terminating zero, hence the explicit length.
    char digits[kFieldRoom];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

// Puts the separator between values only. A trailing one would come back from Split as an extra
// empty field.
template <typename Range>
void AppendJoined(std::string& out, const Range& values, char separator) {
    bool first = true;
    for (const auto& value : values) {
        if (!first) {
            out += separator;
        }
        first = false;
        AppendInt(out, value);
    }
}

// Ids and counts share one separator, so {3, 2} and {8, 1} become "3,2,8,1". Only the position
// tells them apart, which is why ToPairs insists on an even number of values.
void AppendPairs(std::string& out, const SaveRecords::Pairs& pairs) {
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendInt(out, key);
        out += ',';
        AppendInt(out, value);
    }
}

// The field order is the one ParseCell reads by position. The buff ids come last because their
// number varies and is not written down.
void AppendCell(std::string& out, const SavedCell& cell) {
    AppendInt(out, cell.m_cellTag);
    for (std::int64_t field : {std::int64_t{cell.m_pieceId}, std::int64_t{cell.m_placementStamp},
                               std::int64_t{cell.m_scoreCoefficient}}) {
        out += ',';
        AppendInt(out, field);
    }
    for (std::int32_t id : cell.m_buffIds) {
        out += ',';
        AppendInt(out, id);
    }
}

// `values` alternate key, value; every key once.
std::optional<SaveRecords::Pairs> ToPairs(const std::vector<std::int32_t>& values, std::size_t from,
                                          const std::string& what, std::string* fault) {
    // `from` must not be greater than the number of values, or the unsigned subtraction wraps
    // round. ParseBaseData makes sure of two values before it passes 2; the other caller passes 0.
    if ((values.size() - from) % 2 != 0) {
        SetFault(fault, what + " has an id without a count");
        return std::nullopt;
    }
    SaveRecords::Pairs pairs;
    std::set<int> seen;
    for (std::size_t i = from; i < values.size(); i += 2) {
        // A repeated id makes the whole record unreadable, as nothing tells which of the two
        // counts is right.
        if (!seen.insert(values[i]).second) {
            SetFault(fault, what + " lists the id " + std::to_string(values[i]) + " twice");
            return std::nullopt;
        }
        // The even number checked above keeps `i + 1` inside the vector.
        pairs.emplace_back(values[i], values[i + 1]);
    }
    return pairs;
}

std::optional<SaveRecords::Pairs> ParsePairSection(std::string_view section,
                                                   const std::string& what, std::string* fault) {
    // AppendPairs writes nothing for an empty list, so an empty section is valid. It has to be
    // caught before Split, which would return one empty field that ParseInts refuses.
    if (section.empty()) {
        return SaveRecords::Pairs{};
    }
    auto values = SaveRecords::ParseInts(SaveRecords::Split(section, ','), fault);
    if (!values) {
        // ParseInts counts the fields from the start of this section, so its message needs the
        // section's name in front to be of use.
        if (fault != nullptr) {
            *fault = what + ": " + *fault;
        }
        return std::nullopt;
    }
    return ToPairs(*values, 0, what, fault);
}

}  // namespace

// Returns one field more than there are separators, and so never an empty vector: "" gives one
// empty field and "1,,2" gives three fields, the middle one empty. The fields are views into
// `text`, which must outlive them.
std::vector<std::string_view> SaveRecords::Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Values beyond 32 bits are refused, not cut down.
std::optional<std::int32_t> SaveRecords::ParseInt(std::string_view field) {
    return ParseDecimal<std::int32_t>(field);
}

std::optional<std::int64_t> SaveRecords::ParseInt64(std::string_view field) {
    return ParseDecimal<std::int64_t>(field);
}

// All or nothing: the first bad field ends the reading, and the values read before it are not
// returned. The message counts fields from 1.
std::optional<std::vector<std::int32_t>> SaveRecords::ParseInts(
    const std::vector<std::string_view>& fields, std::string* fault) {
    std::vector<std::int32_t> values;
    values.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = ParseInt(fields[i]);
        if (!value) {
            SetFault(fault, "field " + std::to_string(i + 1) + " \"" + std::string(fields[i]) +
                                "\" is not a whole number");
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// ---- Writers ----------------------------------------------------------------------------------

// Each writer reserves the room its record can take and appends every field once.
std::string SaveRecords::Format(const BaseData& record) {
    std::string text;
    // Two fixed fields and two for each library item, each at its longest, so the text does not
    // have to grow while it is written.
    text.reserve(kFieldRoom * (2 + 2 * record.library.size()));
    AppendInt(text, record.score);
    text += ',';
    AppendInt(text, record.watch);
    // Without this test an empty library would leave a comma at the end, as in "10,5,", and
    // ParseBaseData would refuse the empty third field.
    if (!record.library.empty()) {
        text += ',';
        AppendPairs(text, record.library);
    }
    return text;
}

std::string SaveRecords::Format(const CurrentAndStoredPieces& record) {
    std::string text;
    text.reserve(2 * kFieldRoom);
    AppendInt(text, record.newPieceId);
    text += ',';
    AppendInt(text, record.savePieceId);
    return text;
}

std::string SaveRecords::Format(const std::vector<SavedCell>& cells) {
    std::size_t room = 0;
    for (const SavedCell& cell : cells) {
        room += kFieldRoom * (4 + cell.m_buffIds.size());
    }
    std::string text;
    text.reserve(room);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The semicolon goes in front of each cell but the first, so the record does not end in an
        // empty cell that ParseBoard would refuse.
        if (i > 0) {
            text += ';';
        }
        AppendCell(text, cells[i]);
    }
    return text;
}

std::string SaveRecords::Format(const Advert& record) {
    std::string text;
    text.reserve(kFieldRoom * (1 + record.buySkillList.size()));
    // Written as the exact character that ParseAdvert compares with, so the two must be changed
    // together.
    text += record.rescueUsed ? '1' : '0';
    for (int id : record.buySkillList) {
        text += ',';
        AppendInt(text, id);
    }
    return text;
}

std::string SaveRecords::Format(const StatisticsRecord& record) {
    std::string text;
    text.reserve(kFieldRoom * (3 + 2 * (record.drawnPieces.size() + record.piecesMade.size() +
                                        record.skillUses.size())));
    // The list type is spelled out because a template parameter cannot be deduced from bare
    // braces.
    AppendJoined(text,
                 std::initializer_list<std::int32_t>{record.rewardViews, record.stepsUsed,
                                                     record.mergeCount},
                 ';');
    // The semicolon is written even when a list is empty, which keeps the number of sections at
    // six. Counters 2, 40 and 9 without any pairs give "2;40;9;;;".
    for (const Pairs* pairs : {&record.drawnPieces, &record.piecesMade, &record.skillUses}) {
        text += ';';
        AppendPairs(text, *pairs);
    }
    return text;
}

std::string SaveRecords::FormatAddStepTime(std::int64_t seconds) {
    std::string text;
    AppendInt(text, seconds);
    return text;
}

// ---- Readers ----------------------------------------------------------------------------------

std::optional<SaveRecords::BaseData> SaveRecords::ParseBaseData(std::string_view text,
                                                                std::string* fault) {
    // "10,5,3,2" reads as score 10, watch 5 and two of item 3. Negative or huge values pass as
    // long as they fit 32 bits; SaveChecks is where they are brought into range.
    auto values = ParseInts(Split(text, ','), fault);
    if (!values) {
        return std::nullopt;
    }
    // Also guards the ToPairs call below, which starts at index 2.
    if (values->size() < 2) {
        SetFault(fault,
                 "it has " + FieldCount(values->size()) + ", the score and the watch " + "need 2");
        return std::nullopt;
    }
    auto library = ToPairs(*values, 2, "the item library", fault);
    if (!library) {
        return std::nullopt;
    }
    return BaseData{(*values)[0], (*values)[1], std::move(*library)};
}

std::optional<SaveRecords::CurrentAndStoredPieces> SaveRecords::ParseCurrentAndStored(
    std::string_view text, std::string* fault) {
    auto values = ParseInts(Split(text, ','), fault);
    if (!values) {
        return std::nullopt;
    }
    // The count must match exactly; extra fields are refused, not ignored.
    if (values->size() != 2) {
        SetFault(fault, "it has " + FieldCount(values->size()) + " instead of 2");
        return std::nullopt;
    }
    return CurrentAndStoredPieces{(*values)[0], (*values)[1]};
}

std::optional<std::vector<SavedCell>> SaveRecords::ParseBoard(std::string_view text,
                                                              std::string* fault) {
    // One bad cell refuses the whole board. The cells may come in any order and need not cover the
    // board, but an empty text is refused, since it splits into one empty cell record.
    std::vector<SavedCell> cells;
    std::set<int> seen;
    const std::vector<std::string_view> parts = Split(text, ';');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Collects ParseCell's reason separately, so that the number and text of the cell record
        // can be put in front of it.
        std::string cellFault;
        auto cell = ParseCell(parts[i], &cellFault);
        const std::string where =
            "cell record " + std::to_string(i + 1) + " \"" + std::string(parts[i]) + "\"";
        if (!cell) {
            SetFault(fault, where + ": " + cellFault);
            return std::nullopt;
        }
        // Cell tags run from 1 up to and including `Board::kCellCount`, so 0 is no cell.
        if (cell->m_cellTag < 1 || cell->m_cellTag > Board::kCellCount) {
            SetFault(fault, where + ": there is no cell " + std::to_string(cell->m_cellTag));
            return std::nullopt;
        }
        // Catches a tag that an earlier cell record already used; otherwise two records would
        // claim the same cell.
        if (!seen.insert(cell->m_cellTag).second) {
            SetFault(fault,
                     where + ": cell " + std::to_string(cell->m_cellTag) + " is saved twice");
            return std::nullopt;
        }
        cells.push_back(std::move(*cell));
    }
    return cells;
}

std::optional<SaveRecords::Advert> SaveRecords::ParseAdvert(std::string_view text,
                                                            std::string* fault) {
    // Split returns at least one field, so `fields[0]` and `values->begin() + 1` below are valid
    // even for a record without item ids. A flag such as "01" or "5" passes as a number but reads
    // as unused.
    const std::vector<std::string_view> fields = Split(text, ',');
    auto values = ParseInts(fields, fault);
    if (!values) {
        return std::nullopt;
    }
    // The flag is the exact text "1", as the writer puts it; the field is checked as a number
    // like every other.
    return Advert{fields[0] == "1", std::vector<int>(values->begin() + 1, values->end())};
}

std::optional<SaveRecords::StatisticsRecord> SaveRecords::ParseStatistics(std::string_view text,
                                                                          std::string* fault) {
    const std::vector<std::string_view> sections = Split(text, ';');
    // Has to come first, as the code below indexes the sections up to the sixth without further
    // checks.
    if (sections.size() != kStatisticsSections) {
        SetFault(fault, "it has " + std::to_string(sections.size()) + " sections instead of " +
                            std::to_string(kStatisticsSections));
        return std::nullopt;
    }
    // The three counters are the first three sections, so the field number in a fault is also the
    // section number.
    auto counters = ParseInts({sections[0], sections[1], sections[2]}, fault);
    if (!counters) {
        return std::nullopt;
    }
    StatisticsRecord record{(*counters)[0], (*counters)[1], (*counters)[2], {}, {}, {}};
    // These pointers lead into `record`, which must stay where it is until the loop is done. The
    // names count from 1, so `sections[3]` is "section 4".
    const std::pair<Pairs*, const char*> maps[] = {
        {&record.drawnPieces, "section 4 (new pieces drawn)"},
        {&record.piecesMade, "section 5 (pieces made)"},
        {&record.skillUses, "section 6 (items used)"},
    };
    for (std::size_t i = 0; i < std::size(maps); ++i) {
        auto pairs = ParsePairSection(sections[3 + i], maps[i].second, fault);
        if (!pairs) {
            return std::nullopt;
        }
        *maps[i].first = std::move(*pairs);
    }
    return record;
}

std::optional<std::int64_t> SaveRecords::ParseAddStepTime(std::string_view text,
                                                          std::string* fault) {
    auto seconds = ParseInt64(text);
    // A failed read leaves `seconds` empty, and that empty value is what the last line returns.
    if (!seconds) {
        SetFault(fault, "\"" + std::string(text) + "\" is not a whole number of seconds");
    }
    return seconds;
}

// Reads "7,12,3,100,1,2" as cell 7 with piece 12, stamp 3, coefficient 100 and the buffs 1 and 2.
// It does not check whether the cell exists; ParseBoard does that, so another caller has to do it
// too.
std::optional<SavedCell> SaveRecords::ParseCell(std::string_view str, std::string* fault) {
    auto values = ParseInts(Split(str, ','), fault);
    if (!values) {
        return std::nullopt;
    }
    // Must come before the lines below, which take the first four values by index and start the
    // buff ids behind them.
    if (values->size() < kFixedCellFields) {
        if (fault != nullptr) {
            *fault = "it has " + std::to_string(values->size()) +
                     " fields, tag, piece, stamp and coefficient need 4";
        }
        return std::nullopt;
    }
    SavedCell data;
    data.m_cellTag = (*values)[0];
    data.m_pieceId = (*values)[1];
    data.m_placementStamp = (*values)[2];
    data.m_scoreCoefficient = (*values)[3];
    data.m_buffIds.assign(values->begin() + kFixedCellFields, values->end());
    return data;
}

// Gives the same text as one cell of the board record, without a semicolon, so ParseCell can read
// it back.
std::string SaveRecords::FormatCell(const SavedCell& cell) {
    std::string text;
    text.reserve(kFieldRoom * (4 + cell.m_buffIds.size()));
    AppendCell(text, cell);
    return text;
}

}  // namespace hexmerge
