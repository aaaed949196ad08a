#include "ui/UI.h"

namespace hexmerge {

UI::~UI() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UI::Start() {
    Instance = this;
}

}  // namespace hexmerge
