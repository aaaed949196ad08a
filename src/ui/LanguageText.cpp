/*
 * On waking, fills its object's text from the language table; an id of 0 or less leaves the text
 * alone.
 */
#include "ui/LanguageText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "tables/Data_Language.h"

namespace hexmerge {

void LanguageText::Awake() {
    if (m_languageId <= 0) {
        return;
    }
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        text->text = Data_Language::Instance().GetContent(m_languageId);
    }
}

}  // namespace hexmerge
