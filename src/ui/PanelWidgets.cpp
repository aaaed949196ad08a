// The button wiring shared by the statistics and odds panels.
#include "ui/PanelWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace hexmerge::panel {

void WireHideButton(engine::Button* button, engine::GameObject* panel,
                    const std::function<void()>* action) {
    button->onClick.Add([panel, action] {
        panel->SetActive(false);
        if (action != nullptr && *action) {
            (*action)();
        }
    });
}

}  // namespace hexmerge::panel
