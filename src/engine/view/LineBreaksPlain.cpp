// Line break opportunities for the browser build, which has no ICU: after spaces, after the
// hyphen of a hyphenated word and around Chinese characters, never before closing punctuation
// nor after opening punctuation.
#include "engine/view/LineBreaks.h"

#include <cstdint>

namespace engine::view {
namespace {

std::uint32_t DecodeAt(const std::string& text, std::size_t i, std::size_t* length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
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

bool Wide(std::uint32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

bool Closing(std::uint32_t code) {
    for (std::uint32_t c : {0x3002u, 0xFF0Cu, 0x3001u, 0xFF01u, 0xFF1Fu, 0xFF1Bu, 0xFF1Au, 0xFF09u,
                            0x300Du, 0x300Fu, 0x3011u, 0x201Du, 0x2019u, 0x300Bu}) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

bool Opening(std::uint32_t code) {
    for (std::uint32_t c : {0xFF08u, 0x300Cu, 0x300Eu, 0x3010u, 0x201Cu, 0x2018u, 0x300Au}) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

bool Letter(std::uint32_t code) {
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

}  // namespace

std::vector<std::size_t> LineBreakOffsets(const std::string& utf8) {
    std::vector<std::size_t> offsets;
    std::uint32_t previous = 0;
    std::uint32_t beforePrevious = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        const std::uint32_t code = DecodeAt(utf8, i, &length);
        // "seed-pouch" may break as "seed-" and "pouch"; a minus sign stays with its number.
        const bool afterHyphen = previous == '-' && Letter(beforePrevious) && Letter(code);
        const bool allowed =
            i > 0 && !Closing(code) && !Opening(previous) && code != ' ' &&
            (previous == ' ' || previous == '\n' || afterHyphen || Wide(code) || Wide(previous));
        if (allowed) {
            offsets.push_back(i);
        }
        beforePrevious = previous;
        previous = code;
        i += length;
    }
    return offsets;
}

}  // namespace engine::view
