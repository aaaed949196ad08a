// A save that cannot be read, in a store kept as one text (the browser's local storage): copied
// aside before it is cleared and told, or, when no copy can be made, left as it is and told.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SlotPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "save/SaveStore.h"
#include "support/GameFixture.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {
namespace {

using Entry = engine::PreferencesStore::Entry;

// Held by both the test and the storage slot through a shared pointer, so the test can set it up
// before boot and still read it after the store is gone. An empty stored value means nothing was
// ever saved.
struct Slot {
    std::optional<std::string> stored;
    std::vector<std::string> writes;
    std::vector<std::string> keptAside;
    bool refuseAside = false;
};

class SharedSlot final : public engine::StorageSlot {
public:
    explicit SharedSlot(std::shared_ptr<Slot> slot) : m_slot(std::move(slot)) {}
    // An empty slot is a successful read without a text, not a failure.
    bool Read(std::optional<std::string>* text, std::string*) override {
        *text = m_slot->stored;
        return true;
    }
    // Keeps every text as well as the latest one, so a test can show that nothing was written,
    // even if the final content would look unchanged.
    bool Write(const std::string& text, std::string*) override {
        m_slot->writes.push_back(text);
        m_slot->stored = text;
        return true;
    }
    // On success it returns a description of where the copy lies; on refusal it returns nothing
    // and fills in the error.
    std::optional<std::string> KeepAside(const std::string& text, std::string* error) override {
        if (m_slot->refuseAside) {
            *error = "QuotaExceededError: the quota has been exceeded";
            return std::nullopt;
        }
        m_slot->keptAside.push_back(text);
        return "local storage key hexmerge.prefs.damaged-1";
    }
    std::string Describe() const override { return "local storage key hexmerge.prefs"; }

private:
    std::shared_ptr<Slot> m_slot;
};

class SetAsideTest : public testing::GameFixture {
protected:
    void BootOn(const std::shared_ptr<Slot>& slot) {
        m_prefs = engine::OpenSlotPreferences(std::make_unique<SharedSlot>(slot)).store;
        BootToMainScreen();
    }

    // Gives an empty text while the box is hidden, so comparing with the expected message also
    // checks that the box is open.
    static std::string ShownMessage() {
        const MessageBox* box = MainScreen::Instance->m_messageBox;
        return box->gameObject().activeSelf() ? box->m_content->text : std::string();
    }
};

// Uses the store's own encoding, so whole texts can be compared exactly.
std::string Saved(const std::vector<Entry>& entries) {
    return engine::EncodePreferences(entries);
}

// Well-formed records, but version 2, which is not the current one.
const std::vector<Entry> kOtherVersion = {
    {"BaseData", false, 0, "5000,0,605,1"},
    {"HasData", true, 1, {}},
    {"IsNewPlayer", true, 0, {}},
    {"SetKeyList", false, 0, "HasData,BaseData"},
    {"Version", true, 2, {}},
};
// The version is the current one; here the board record is what cannot be read.
const std::vector<Entry> kDamagedRecord = {
    {"Checkerboard", false, 0, "not,a,board"},
    {"HasData", true, 1, {}},
    {"IsNewPlayer", true, 0, {}},
    {"SetKeyList", false, 0, "HasData,Checkerboard"},
    {"Version", true, 1, {}},
};

TEST_F(SetAsideTest, AnUnreadableSaveIsCopiedAsideBeforeANewGameAndThePlayerIsTold) {
    for (const auto* save : {&kOtherVersion, &kDamagedRecord}) {
        auto slot = std::make_shared<Slot>();
        slot->stored = Saved(*save);
        ASSERT_NO_FATAL_FAILURE(BootOn(slot));
        ASSERT_EQ(slot->keptAside.size(), 1u);
        EXPECT_EQ(slot->keptAside[0], Saved(*save)) << "the copy is the save as it was";
        EXPECT_EQ(ShownMessage(), Texts::Instance().GetContent(kSetAsideText));
        EXPECT_NE(slot->stored->find("i\tVersion\t1\n"), std::string::npos) << *slot->stored;
        EXPECT_EQ(slot->stored->find("5000"), std::string::npos) << "a new game starts";
        // Each pass boots the game again, so the previous one has to be shut down first.
        GameBoot::Shutdown();
    }
}

TEST_F(SetAsideTest, AnUnreadableSaveWithoutACopyIsLeftAsItIsAndThePlayerIsTold) {
    for (const auto* save : {&kOtherVersion, &kDamagedRecord}) {
        auto slot = std::make_shared<Slot>();
        slot->stored = Saved(*save);
        slot->refuseAside = true;
        ASSERT_NO_FATAL_FAILURE(BootOn(slot));
        EXPECT_EQ(ShownMessage(), Texts::Instance().GetContent(kPlayingWithoutSaveText));
        EXPECT_TRUE(engine::Preferences::IsThrowAwayCopy());
        // A click and 300 frames of play give the game an opportunity to save, and none of it may
        // reach the slot.
        Cell(1).OnClick.Fire(&Cell(1));
        Frames(300);
        // The streamed text is evaluated only when the check fails, and then there is a first
        // write to show.
        EXPECT_TRUE(slot->writes.empty()) << slot->writes.front();
        EXPECT_EQ(slot->stored, Saved(*save));
        GameBoot::Shutdown();
    }
}

}  // namespace
}  // namespace hexmerge
