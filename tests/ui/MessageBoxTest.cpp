// Tests of the message box: one-button and yes/no messages, replacing and chaining them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/MessageBox.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {

using testing::Lines;

// Each test gets its own message box, built hidden on the fixture's screen. Callbacks made by
// RecordAnswer and RecordOk log a name, the answer and whether the box was open at that moment, so
// one string shows both that a callback ran and when.
class MessageBoxTest : public testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        box = BuildMessageBox(m_screen);
    }

    // What a callback saw: its answer and whether the box was still open when it ran.
    std::function<void(bool)> RecordAnswer(const std::string& name) {
        // `name` is captured by copy because the callback runs at a later tap, when the string
        // passed in may be gone.
        return [this, name](bool answer) {
            calls.push_back(name + (answer ? ":yes" : ":no") + (Open() ? " open" : " closed"));
        };
    }
    std::function<void()> RecordOk(const std::string& name) {
        return [this, name] { calls.push_back(name + ":ok" + (Open() ? " open" : " closed")); };
    }
    bool Open() const { return box->gameObject().activeSelf(); }
    static std::string Label(const engine::Button* button) {
        return WidgetFactory::LabelOf(button)->text;
    }

    MessageBox* box = nullptr;
    Lines calls;
};

TEST_F(MessageBoxTest, StartsHidden) {
    EXPECT_FALSE(Open());
    EXPECT_EQ(box->gameObject().name(), "MessageBox");
}

TEST_F(MessageBoxTest, OneButtonMessageClosesBeforeItsCallback) {
    // The log must read "closed": if the box hid itself only after the callback, it would also
    // hide any message that the callback had just opened.
    box->ShowMessage1("Refilled already", RecordOk("first"), "OK");
    EXPECT_TRUE(Open());
    EXPECT_EQ(box->m_content->text, "Refilled already");
    EXPECT_EQ(Label(box->m_okButton), "OK");
    EXPECT_TRUE(Shown(box->m_okButton));
    EXPECT_FALSE(Shown(box->m_yesButton));
    EXPECT_FALSE(Shown(box->m_noButton));

    EXPECT_TRUE(Tap(box->m_okButton));
    EXPECT_EQ(calls, (Lines{"first:ok closed"}));
    EXPECT_FALSE(Open());
}

TEST_F(MessageBoxTest, OneButtonMessageWithoutCallbackSimplyCloses) {
    // A message that only informs has no callback; the tap must still be accepted and close the
    // box.
    box->ShowMessage1("Notice", nullptr, "OK");
    EXPECT_TRUE(Tap(box->m_okButton));
    EXPECT_FALSE(Open());
}

TEST_F(MessageBoxTest, YesOrNoReportsTheAnswerAfterClosing) {
    struct Case {
        bool tapYes;
        Lines expected;
    };
    const Case cases[] = {{true, {"ask:yes closed"}}, {false, {"ask:no closed"}}};
    for (const Case& c : cases) {
        // Both answers go through the same box, so the log is emptied and the second round also
        // shows that a closed box can ask again.
        calls.clear();
        box->ShowMessage2("Refill?", RecordAnswer("ask"), "Yes", "No");
        EXPECT_EQ(Label(box->m_yesButton), "Yes");
        EXPECT_EQ(Label(box->m_noButton), "No");
        EXPECT_FALSE(Shown(box->m_okButton));
        EXPECT_TRUE(Tap(c.tapYes ? box->m_yesButton : box->m_noButton));
        EXPECT_EQ(calls, c.expected);
        EXPECT_FALSE(Open());
    }
}

TEST_F(MessageBoxTest, ASecondMessageReplacesTheFirstWhoseCallbackNeverRuns) {
    box->ShowMessage2("first", RecordAnswer("first"), "Yes", "No");
    // Shown while the first message is still open, with no tap in between. The box holds one
    // message at a time and does not queue them.
    box->ShowMessage1("second", RecordOk("second"), "OK");
    EXPECT_EQ(box->m_content->text, "second");
    // Tap returns false when the button cannot be tapped, so the first question can no longer be
    // answered.
    EXPECT_FALSE(Tap(box->m_yesButton)) << "the yes/no pair is gone";
    EXPECT_TRUE(Tap(box->m_okButton));

    // The same replacement the other way round: a one-button message gives way to a yes/no
    // question, and now the OK button must be gone.
    box->ShowMessage1("third", RecordOk("third"), "OK");
    box->ShowMessage2("fourth", RecordAnswer("fourth"), "Yes", "No");
    EXPECT_FALSE(Tap(box->m_okButton));
    EXPECT_TRUE(Tap(box->m_noButton));
    // Four messages were shown but only the two that were answered appear; "first" and "third"
    // were dropped without a call.
    EXPECT_EQ(calls, (Lines{"second:ok closed", "fourth:no closed"}));
}

TEST_F(MessageBoxTest, ACallbackMayOpenTheNextMessageAtOnce) {
    box->ShowMessage2(
        "Board full. Clear five cells?",
        [this](bool answer) {
            // The question has already closed when this runs, so showing a message here opens the
            // box again from within the tap on No.
            if (!answer) {
                box->ShowMessage1("Game over", RecordOk("over"), "OK");
            }
        },
        "Clear", "End");
    EXPECT_TRUE(Tap(box->m_noButton));
    // Still open after the tap has returned, so nothing that follows the callback hides the new
    // message.
    EXPECT_TRUE(Open());
    EXPECT_EQ(box->m_content->text, "Game over");
    EXPECT_TRUE(Tap(box->m_okButton));
    // The question's own callback logs nothing, so the single entry comes from the second message.
    EXPECT_EQ(calls, (Lines{"over:ok closed"}));
}

TEST_F(MessageBoxTest, TheMaskSwallowsTapsAndTheButtonsClick) {
    box->ShowMessage1("Notice", nullptr, "OK");
    Frames(1);
    engine::GameObject* mask = box->gameObject().FindChild("Mask");
    ASSERT_NE(mask, nullptr);
    // Tapped on the button component itself. True means that the mask took the tap, yet the box
    // stays open, so a tap beside the buttons does not dismiss the message.
    EXPECT_TRUE(mask->GetComponent<engine::Button>()->Tap());
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Tap(box->m_okButton));
    // Two taps but one click: the mask is silent and the OK button makes the sound.
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Btn_default once"}));
}

}  // namespace
}  // namespace hexmerge
