#pragma once

#include "engine/scene/Component.h"

namespace hexmerge {

// Fills the text widget of its object from the text table, once, when it first becomes active.
// An id of 0 or below leaves the text as the scene set it. Put it under an inactive parent when
// the scene is built before the text table is read.
class TranslatedText : public engine::ComponentOf<TranslatedText> {
public:
    TranslatedText() = default;
    explicit TranslatedText(int languageId) : m_languageId(languageId) {}

    int m_languageId = 0;

protected:
    void Awake() override;
};

}  // namespace hexmerge
