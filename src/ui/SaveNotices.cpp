// The save store's notices as messages of the main screen.
#include "ui/SaveNotices.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {
namespace {

int ReasonText(engine::WriteFault fault) {
    switch (fault) {
        case engine::WriteFault::DiskFull:
            return kDiskFullText;
        case engine::WriteFault::ReadOnly:
            return kReadOnlyText;
        case engine::WriteFault::DiskError:
            return kDiskErrorText;
        // Faults without a text of their own share a general one, so there is a reason to show for
        // every value.
        default:
            return kOtherFaultText;
    }
}

}  // namespace

std::string SaveNotices::Content(const SaveStore::SaveNotice& notice) {
    const Texts& texts = Texts::Instance();
    switch (notice.kind) {
        case SaveStore::Notice::CannotSave:
            // Only this kind uses notice.fault; its message has two lines, the reason first.
            return texts.GetContent(ReasonText(notice.fault)) + "\n" +
                   texts.GetContent(kKeptInMemoryText);
        case SaveStore::Notice::SavingAgain:
            return texts.GetContent(kSavingAgainText);
        case SaveStore::Notice::PlayingWithoutSave:
            return texts.GetContent(kPlayingWithoutSaveText);
        case SaveStore::Notice::SetAside:
            return texts.GetContent(kSetAsideText);
    }
    // Reached only by a kind outside the four cases, which yields an empty message.
    return {};
}

bool SaveNotices::Show(const SaveStore::SaveNotice& notice) {
    MainScreen* screen = MainScreen::Instance;
    MessageBox* box = screen != nullptr ? screen->m_messageBox : nullptr;
    // The null test has to come first, as the second half dereferences the box. An active box
    // counts as busy. On false the notice is neither shown nor stored here, so offering it again
    // is left to the caller.
    if (box == nullptr || box->gameObject().activeSelf()) {
        return false;
    }
    box->ShowMessage1(Content(notice), {}, Texts::Instance().GetContent(kOkText));
    return true;
}

}  // namespace hexmerge
