// Tests of the menu: the music and sound switches, its entries and their captions.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/MenuPanel.h"

namespace hexmerge {
namespace {

using testing::Lines;

// Each test gets its own menu, built but not yet opened, whose three panel actions write a line
// into `actions` instead of opening a panel. Tests tap the menu's buttons directly and then
// compare that log, the stored preferences and the sounds played.
class MenuPanelTest : public testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        MenuActions actions;
        actions.showEndOfGamePanel = [this] { Record("statistics"); };
        actions.showOddsPanel = [this] { Record("weight"); };
        actions.showGuidePanel = [this] { Record("guide"); };
        // The actions capture `this` and read `menu` only when they run, so they can be written
        // before this assignment. Running one earlier would dereference a null `menu` in Record.
        menu = BuildMenuPanel(m_screen, actions);
    }
    void Open() {
        menu->gameObject().SetActive(true);
        Frames(1);
    }
    // An action and whether the menu was still open when it ran.
    void Record(const std::string& action) {
        actions.push_back(action + (menu->gameObject().activeSelf() ? " (menu open)" : ""));
    }

    struct SwitchView {
        bool offMarkShown;
        std::string label;
    };
    // Reads what the player would see from the button's child objects, not from the stored switch.
    // The lookups are not checked for null, so both child names must match those the menu is built
    // with.
    static SwitchView View(const engine::Button* button, const char* labelName) {
        engine::GameObject& object = button->gameObject();
        return {object.FindChild("Off_img")->activeSelf(),
                object.FindChild(labelName)->GetComponent<engine::Text>()->text};
    }
    SwitchView Music() const { return View(menu->m_musicButton, "Music_txt"); }
    SwitchView Sound() const { return View(menu->m_soundButton, "Soundeffect_txt"); }

    MenuPanel* menu = nullptr;
    Lines actions;
};

TEST_F(MenuPanelTest, OpeningDrawsBothSwitchesFromTheStore) {
    // Were the caption missing, a label left blank would compare equal to it and the checks below
    // would prove nothing.
    ASSERT_NE(Text(514), "") << "the test texts hold the switch captions";
    // Stored before opening, since the switches are drawn then. Only music is written here, so the
    // sound switch also covers a switch this test never stored, expected to show as on.
    Prefs().SetInt(AudioManager::kMusicSwitchKey, 0);
    Open();
    EXPECT_TRUE(Music().offMarkShown);
    EXPECT_EQ(Music().label, Text(514));
    EXPECT_FALSE(Sound().offMarkShown);
    EXPECT_EQ(Sound().label, Text(515));
}

TEST_F(MenuPanelTest, EachSwitchTogglesItsStoredStateLabelAndMarkBackAndForth) {
    struct Case {
        const char* name;
        const char* key;
        int onText;
        int offText;
    };
    const Case cases[] = {{"music", AudioManager::kMusicSwitchKey, 513, 514},
                          {"sound", AudioManager::kSoundSwitchKey, 515, 516}};
    // The menu is opened once for both cases, so each tap has to redraw its switch on the open
    // menu.
    Open();
    for (const Case& c : cases) {
        const bool music = std::string(c.name) == "music";
        engine::Button* button = music ? menu->m_musicButton : menu->m_soundButton;
        const auto view = [&] { return music ? Music() : Sound(); };
        EXPECT_EQ(view().label, Text(c.onText)) << c.name;

        ASSERT_TRUE(button->Tap());
        // The fallback of -1 makes a key that was never written fail here, where a fallback of 0
        // would pass unnoticed.
        EXPECT_EQ(Prefs().GetInt(c.key, -1), 0) << c.name;
        EXPECT_TRUE(view().offMarkShown) << c.name;
        EXPECT_EQ(view().label, Text(c.offText)) << c.name;

        ASSERT_TRUE(button->Tap());
        EXPECT_EQ(Prefs().GetInt(c.key, -1), 1) << c.name;
        EXPECT_FALSE(view().offMarkShown) << c.name;
        EXPECT_EQ(view().label, Text(c.onText)) << c.name;
    }
}

TEST_F(MenuPanelTest, TheMusicSwitchStopsAndRestartsTheMusic) {
    // Music has to be playing first: this call gives the first logged play, the first tap the
    // stop, and the second tap the same track looping again.
    AudioManager::Instance()->PlayMusic("Sound/BGM");
    Open();
    menu->m_musicButton->Tap();
    menu->m_musicButton->Tap();
    EXPECT_EQ(MusicEvents(), (Lines{"play Sound/BGM loop", "stop", "play Sound/BGM loop"}));
    // The switch's own click is heard only while sound is on.
    menu->m_soundButton->Tap();
    menu->m_soundButton->Tap();
    // Four taps give three clicks. Both music taps click, switching sound off logs only the stop,
    // and switching it on clicks again, so the switch takes effect before its click is played.
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Btn_default once", "play Sound/Btn_default once",
                                    "stop", "play Sound/Btn_default once"}));
}

TEST_F(MenuPanelTest, EntriesOpenTheirPanelsAndCloseTheMenuWhereTheyShould) {
    struct Case {
        const char* name;
        // A pointer to member, so the table names a button without holding one; it is applied to
        // the fixture's menu at the tap.
        engine::Button* MenuPanel::*button;
        Lines expected;
        bool menuStaysOpen;
    };
    // New game and guide both end with the menu closed but in opposite order: new game runs its
    // action while the menu is open, guide after it has closed. New game and statistics share one
    // action, and return runs none.
    const Case cases[] = {
        {"new game", &MenuPanel::m_newGameButton, {"statistics (menu open)"}, false},
        {"guide", &MenuPanel::m_guideButton, {"guide"}, false},
        {"return", &MenuPanel::m_returnButton, {}, false},
        {"statistics", &MenuPanel::m_statisticsButton, {"statistics (menu open)"}, true},
        {"weight", &MenuPanel::m_oddsButton, {"weight (menu open)"}, true},
    };
    for (const Case& c : cases) {
        // The log would otherwise carry over from the case before, and the menu may have been
        // closed by it, so each case clears the one and reopens the other.
        actions.clear();
        Open();
        EXPECT_TRUE((menu->*c.button)->Tap()) << c.name;
        EXPECT_EQ(actions, c.expected) << c.name;
        EXPECT_EQ(menu->gameObject().activeSelf(), c.menuStaysOpen) << c.name;
    }
}

TEST_F(MenuPanelTest, EntriesCarryTheirCaptionsFromTheTextTable) {
    // Changed after SetUp has built the menu and before it opens, so captions copied at build time
    // would fail.
    Texts::Instance().m_textsById[MenuTexts::kNewGame] = "New game";
    Texts::Instance().m_textsById[MenuTexts::kReturn] = "Back to the game";
    Open();
    const auto caption = [](const engine::Button* button) {
        return button->gameObject().FindChild("Text")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(caption(menu->m_newGameButton), "New game");
    EXPECT_EQ(caption(menu->m_returnButton), "Back to the game");
}

}  // namespace
}  // namespace hexmerge
