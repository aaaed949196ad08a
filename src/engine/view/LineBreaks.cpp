// Line break opportunities from ICU's line break iterator.
#include "engine/view/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace engine::view {

std::vector<std::size_t> LineBreakOffsets(const std::string& utf8) {
    std::vector<std::size_t> offsets;
    if (utf8.empty()) {
        return offsets;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || iterator == nullptr) {
        return offsets;
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    iterator->setText(text);
    // ICU counts in UTF-16 units; walk the UTF-8 bytes alongside to answer byte offsets.
    std::size_t byte = 0;
    int32_t unit = 0;
    for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE && next < text.length();
         next = iterator->next()) {
        while (unit < next && byte < utf8.size()) {
            const UChar32 code = text.char32At(unit);
            unit += U16_LENGTH(code);
            byte += static_cast<std::size_t>(U8_LENGTH(code));
        }
        offsets.push_back(byte);
    }
    return offsets;
}

}  // namespace engine::view
