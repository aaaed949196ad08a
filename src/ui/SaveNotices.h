// Tells the player in the message box what happens to the saved game.
#pragma once

#include "save/SaveStore.h"

namespace hexmerge {

class SaveNotices {
public:
    // Shows `notice` in the main screen's message box; false when there is no screen yet or
    // the box already shows a question, which a notice must never replace.
    static bool Show(const SaveStore::SaveNotice& notice);
    // The message for `notice`, from the text table.
    static std::string Content(const SaveStore::SaveNotice& notice);
};

}  // namespace hexmerge
