// Rich text as drawn: colour tags split into runs, and runs broken into lines.
#include "engine/view/RichText.h"

#include "engine/view/LineBreaks.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::view {
namespace {

// Turns tagged text into lines of coloured pieces in two stages. Parse cuts the text at its colour
// tags into runs of one colour; BreakLines joins the runs again, keeping a colour for each byte,
// so that break offsets are found across colour changes. SplitUnits then cuts the joined text into
// words, spaces and newlines, and LineBuilder packs these greedily into lines. Units must be added
// in text order, and Take comes last because it closes the open line and gives the lines away.
constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Needs two characters, which ParseHexColor ensures by its length check. "80" gives 128 / 255,
// about 0.502.
std::optional<float> HexByte(std::string_view two) {
    const auto high = HexDigit(two[0]);
    const auto low = HexDigit(two[1]);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<float>(*high * 16 + *low) / 255.0f;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHexColor(std::string_view value, float baseAlpha) {
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') {
        return std::nullopt;
    }
    Color color{0, 0, 0, baseAlpha};
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    // Seven characters fill r, g and b and leave alpha at `baseAlpha`; nine also overwrite alpha.
    for (std::size_t i = 0; 1 + 2 * i < value.size(); ++i) {
        const auto byte = HexByte(value.substr(1 + 2 * i, 2));
        if (!byte) {
            return std::nullopt;
        }
        *channels[i] = *byte;
    }
    return color;
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) {
        return;
    }
    // Neighbouring runs of equal colour are merged, so a tag that repeats the current colour does
    // not split the text.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), color});
    }
}

// The pieces between which a line may break: a word (possibly of several colours, with any
// punctuation that must stay with it), one space, or a newline.
struct Token {
    std::string text;
    Color color;
};
struct Unit {
    std::vector<Token> tokens;
    bool space = false;
    bool newline = false;
};

// Adding byte by byte keeps UTF-8 characters whole, because Parse cuts runs only at the ASCII ends
// of tags.
void AppendToUnit(Unit& unit, char byte, Color color) {
    auto& tokens = unit.tokens;
    if (tokens.empty() || !(tokens.back().color == color)) {
        tokens.push_back({std::string(), color});
    }
    tokens.back().text += byte;
}

// The runs' text as one string, with the colour of every byte.
std::string Concatenate(const std::vector<TextRun>& runs, std::vector<Color>* colors) {
    std::string text;
    for (const TextRun& run : runs) {
        text += run.text;
        // One entry per byte keeps `colors` indexed by the same offsets that LineBreakOffsets
        // returns.
        colors->insert(colors->end(), run.text.size(), run.color);
    }
    return text;
}

std::vector<Unit> SplitUnits(const std::vector<TextRun>& runs) {
    std::vector<Color> colors;
    const std::string text = Concatenate(runs, &colors);
    const std::vector<std::size_t> breaks = LineBreakOffsets(text);
    std::vector<Unit> units;
    std::size_t nextBreak = 0;
    bool inWord = false;  // the last unit is a word that the next bytes continue
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The offsets ascend, so one cursor is enough. This test comes before the one for spaces
        // and newlines because an offset may fall on such a byte, as between two newlines; left
        // unconsumed, it would block all later offsets.
        if (nextBreak < breaks.size() && breaks[nextBreak] == i) {
            ++nextBreak;
            inWord = false;
        }
        if (text[i] == '\n' || text[i] == ' ') {
            Unit unit;
            // A newline's token is empty, so no control character is measured or drawn.
            unit.tokens.push_back({text[i] == ' ' ? std::string(" ") : std::string(), colors[i]});
            unit.space = text[i] == ' ';
            unit.newline = text[i] == '\n';
            units.push_back(std::move(unit));
            inWord = false;
            continue;
        }
        if (!inWord) {
            units.emplace_back();
            inWord = true;
        }
        AppendToUnit(units.back(), text[i], colors[i]);
    }
    return units;
}

class LineBuilder {
public:
    LineBuilder(int maxWidth, const MeasureText& measure)
        : m_maxWidth(maxWidth), m_measure(measure) {}

    // Places one unit on the open line, or closes that line first. Spaces at the start of any line
    // are dropped, also at the start of the text and after a newline.
    void Add(const Unit& unit) {
        if (unit.newline) {
            Finish();
            return;
        }
        if (unit.space && m_units.empty()) {
            return;  // a broken line starts at its first visible character
        }
        const int width = Width(unit);
        // With a limit of 100, a line of 60 and a pending space of 5, a word of 35 still fits at
        // exactly 100, while one of 36 starts a new line. The check that the line has units keeps
        // a word wider than the limit from leaving an empty line before it.
        if (m_maxWidth > 0 && !unit.space && !m_units.empty() &&
            m_width + m_pendingSpace + width > m_maxWidth) {
            Finish();
        }
        // A space is only held back here; its width counts once a word follows on the same line.
        if (unit.space) {
            m_pendingSpace += width;
            m_spaces.push_back(unit);
            return;
        }
        for (const Unit& space : m_spaces) {
            m_units.push_back(space);
        }
        m_spaces.clear();
        m_width += m_pendingSpace + width;
        m_pendingSpace = 0;
        m_units.push_back(unit);
    }

    std::vector<TextLine> Take() {
        // Empty text still yields one empty line. A newline at the very end adds no line after it,
        // while two in a row in the middle leave an empty line between.
        if (!m_units.empty() || m_lines.empty()) {
            Finish();
        }
        return std::move(m_lines);
    }

private:
    // Measures token by token, which serves the fitting test only; the final positions come from
    // Finish.
    int Width(const Unit& unit) const {
        int width = 0;
        for (const Token& token : unit.tokens) {
            width += m_measure(token.text);
        }
        return width;
    }

    // The line's units become pieces of one colour each, measured as a whole for kerning.
    void Finish() {
        TextLine line;
        for (const Unit& unit : m_units) {
            for (const Token& token : unit.tokens) {
                if (!line.pieces.empty() && line.pieces.back().color == token.color) {
                    line.pieces.back().text += token.text;
                } else {
                    line.pieces.push_back({token.text, token.color, 0});
                }
            }
        }
        // Pieces measuring 30 and 12 pixels start at 0 and 30 and give a line width of 42.
        int x = 0;
        for (LinePiece& piece : line.pieces) {
            piece.x = x;
            x += m_measure(piece.text);
        }
        line.width = x;
        m_lines.push_back(std::move(line));
        // Clearing the held spaces together with the units is what drops them at a break, and the
        // next word starts from width 0.
        m_units.clear();
        m_spaces.clear();
        m_width = 0;
        m_pendingSpace = 0;
    }

    // Zero or less turns off breaking by width, leaving only newlines.
    int m_maxWidth;
    // Held by reference, so the function must outlive the builder; BreakLines uses both within one
    // call.
    const MeasureText& m_measure;
    std::vector<TextLine> m_lines;
    std::vector<Unit> m_units;
    std::vector<Unit> m_spaces;  // spaces after the last word, kept only if a word follows
    // Width of `m_units` alone; the width of `m_spaces` is kept apart in `m_pendingSpace`.
    int m_width = 0;
    int m_pendingSpace = 0;
};

}  // namespace

// Scans for tags and appends the text before each one in the colour on top of the stack. In
// "a<color=#ff0000>b</color>c" the tags start at 1 and 17, giving "a" in the base colour, "b" in
// red and "c" in the base colour again. When `rich` is false the loop is skipped and the whole
// text becomes one run.
std::vector<TextRun> RichText::Parse(const std::string& text, Color base, bool rich) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::size_t start = 0;  // start of the text not yet appended
    std::size_t i = 0;
    while (rich && i < text.size()) {
        const std::string_view rest = std::string_view(text).substr(i);
        // The base colour at the bottom is never popped, so `stack.back()` is always valid; a
        // closing tag with nothing open stays as text.
        if (rest.starts_with(kCloseTag) && stack.size() > 1) {
            Append(runs, std::string_view(text).substr(start, i - start), stack.back());
            stack.pop_back();
            i += kCloseTag.size();
            start = i;
            continue;
        }
        if (rest.starts_with(kOpenTag)) {
            const std::size_t close = rest.find('>');
            const auto color =
                close != std::string_view::npos
                    ? ParseHexColor(rest.substr(kOpenTag.size(), close - kOpenTag.size()), base.a)
                    : std::nullopt;
            if (color) {
                Append(runs, std::string_view(text).substr(start, i - start), stack.back());
                stack.push_back(*color);
                i += close + 1;
                start = i;
                continue;
            }
        }
        // A failed tag is passed one byte at a time, so a proper tag starting inside it is still
        // found.
        ++i;
    }
    Append(runs, std::string_view(text).substr(start), stack.back());
    return runs;
}

std::vector<TextLine> RichText::BreakLines(const std::vector<TextRun>& runs, int maxWidth,
                                           const MeasureText& measure) {
    LineBuilder builder(maxWidth, measure);
    for (const Unit& unit : SplitUnits(runs)) {
        builder.Add(unit);
    }
    return builder.Take();
}

}  // namespace engine::view
