#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::view {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A run placed on a line, `x` pixels from the line's start.
struct LinePiece {
    std::string text;
    Color color;
    int x = 0;
};

struct TextLine {
    std::vector<LinePiece> pieces;
    int width = 0;
};

// The pixel width of a string in the font being laid out.
using MeasureText = std::function<int(const std::string& text)>;

// Rich text as the window draws it: colour tags split the text into runs, runs are broken into
// lines where the Unicode line breaking rules allow (LineBreakOffsets) and at newlines.
class RichText {
public:
    // `<color=#rrggbb>` and `<color=#rrggbbaa>` open a colour until the matching `</color>`; tags
    // nest. A tag that does not parse, or any tag when `rich` is false, is text. A tag without
    // alpha keeps the base alpha.
    static std::vector<TextRun> Parse(const std::string& text, Color base, bool rich);
    // Lines no wider than `maxWidth` where the text allows a break (`maxWidth` 0: no limit);
    // a word wider than the limit gets a line of its own. Spaces at a line break are dropped.
    static std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, int maxWidth,
                                            const MeasureText& measure);
};

}  // namespace engine::view
