// Fills its object's text from the text table once, when it first becomes active.
#include "ui/TranslatedText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "tables/Texts.h"

namespace hexmerge {

void TranslatedText::Awake() {
    if (m_languageId <= 0) {
        return;
    }
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        text->text = Texts::Instance().GetContent(m_languageId);
    }
}

}  // namespace hexmerge
