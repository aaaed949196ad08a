#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::view {

// Where a line of UTF-8 text may break, by the Unicode line breaking rules (UAX #14) as ICU
// implements them: between words, between Chinese characters, but never before "。", "，",
// "！", a closing bracket or quote, nor after an opening one. The answer lists the byte offsets
// at which a new line may start, in ascending order, without 0 and without the text's end.
std::vector<std::size_t> LineBreakOffsets(const std::string& utf8);

}  // namespace engine::view
