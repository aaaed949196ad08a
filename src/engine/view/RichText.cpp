#include "engine/view/RichText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::view {
namespace {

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
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), color});
    }
}

// Decodes the UTF-8 sequence at `i`; malformed bytes count as one character each.
std::uint32_t CodePointAt(const std::string& text, std::size_t i, std::size_t* length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
    if (size == 1 || i + size > text.size()) {
        *length = 1;
        return lead;
    }
    std::uint32_t code = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    *length = size;
    return code;
}

// Characters of scripts written without spaces: a line may break before and after each.
bool BreaksAround(std::uint32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// The pieces between which a line may break: a word (possibly of several colours), one space,
// one Chinese character, or a newline.
struct Token {
    std::string text;
    Color color;
};
struct Unit {
    std::vector<Token> tokens;
    bool space = false;
    bool newline = false;
};

std::vector<Unit> SplitUnits(const std::vector<TextRun>& runs) {
    std::vector<Unit> units;
    bool inWord = false;  // the last unit is a word that the next letters continue
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            std::size_t length = 1;
            const std::uint32_t code = CodePointAt(run.text, i, &length);
            const std::string character = run.text.substr(i, length);
            i += length;
            if (code == '\n' || code == ' ' || BreaksAround(code)) {
                Unit unit;
                unit.tokens.push_back({code == '\n' ? std::string() : character, run.color});
                unit.space = code == ' ';
                unit.newline = code == '\n';
                units.push_back(std::move(unit));
                inWord = false;
                continue;
            }
            if (!inWord) {
                units.emplace_back();
                inWord = true;
            }
            auto& tokens = units.back().tokens;
            if (tokens.empty() || !(tokens.back().color == run.color)) {
                tokens.push_back({std::string(), run.color});
            }
            tokens.back().text += character;
        }
    }
    return units;
}

class LineBuilder {
public:
    LineBuilder(int maxWidth, const MeasureText& measure)
        : m_maxWidth(maxWidth), m_measure(measure) {}

    void Add(const Unit& unit) {
        if (unit.newline) {
            Finish();
            return;
        }
        if (unit.space && m_units.empty()) {
            return;  // a broken line starts at its first visible character
        }
        const int width = Width(unit);
        if (m_maxWidth > 0 && !unit.space && !m_units.empty() &&
            m_width + m_pendingSpace + width > m_maxWidth) {
            Finish();
        }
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
        if (!m_units.empty() || m_lines.empty()) {
            Finish();
        }
        return std::move(m_lines);
    }

private:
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
        int x = 0;
        for (LinePiece& piece : line.pieces) {
            piece.x = x;
            x += m_measure(piece.text);
        }
        line.width = x;
        m_lines.push_back(std::move(line));
        m_units.clear();
        m_spaces.clear();
        m_width = 0;
        m_pendingSpace = 0;
    }

    int m_maxWidth;
    const MeasureText& m_measure;
    std::vector<TextLine> m_lines;
    std::vector<Unit> m_units;
    std::vector<Unit> m_spaces;  // spaces after the last word, kept only if a word follows
    int m_width = 0;
    int m_pendingSpace = 0;
};

}  // namespace

std::vector<TextRun> RichText::Parse(const std::string& text, Color base, bool rich) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::size_t start = 0;  // start of the text not yet appended
    std::size_t i = 0;
    while (rich && i < text.size()) {
        const std::string_view rest = std::string_view(text).substr(i);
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
