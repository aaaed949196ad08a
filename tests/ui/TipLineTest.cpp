// Tests of the tip line: kept and temporary tips, the one-second timer and the pop-in.
#include <gtest/gtest.h>

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"
#include "ui/TipLine.h"

namespace hexmerge {
namespace {

// Frames of kDt (0.25 s) that make up the one second of a temporary tip.
constexpr int kSecondFrames = 4;

// Each test gets a tip line built on the test screen, drives it with ShowTips and
// ShowTemporaryTips, lets time pass with Frames and then reads the shown text, the kept content,
// the timer and the pop-in handle. The kept tip lives in m_content while m_contentText holds
// whatever was shown last, so the two differ while a temporary tip is up.
class TipLineTest : public testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        tips = BuildTipLine(m_screen);
    }
    bool LineShown() const { return tips->gameObject().activeSelf(); }
    const std::string& Showing() const { return tips->m_contentText->text; }

    TipLine* tips = nullptr;
};

TEST_F(TipLineTest, KeptTipShowsAndNoContentHidesTheLine) {
    EXPECT_FALSE(LineShown());
    tips->ShowTips("Tap a cell to use the axe");
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(Showing(), "Tap a cell to use the axe");
    EXPECT_EQ(tips->m_content, "Tap a cell to use the axe");
    tips->ShowTips("");
    EXPECT_FALSE(LineShown());
    EXPECT_EQ(tips->m_content, "");
}

TEST_F(TipLineTest, TemporaryTipLastsOneSecondThenTheKeptTipReturns) {
    struct Case {
        std::string kept;
        bool shownAfterwards;
    };
    const Case cases[] = {{"kept tip", true}, {"", false}};
    for (const Case& c : cases) {
        // Both cases use the same line, so the second begins with "kept tip" still showing.
        // ShowTips with an empty text clears and hides it, and the temporary tip then has to bring
        // the line back.
        tips->ShowTips(c.kept);
        tips->ShowTemporaryTips("nothing to cut");
        EXPECT_TRUE(LineShown());
        // Three frames make 0.75 s, so the temporary tip must still be up; the single frame
        // further down completes the second.
        Frames(kSecondFrames - 1);
        EXPECT_EQ(Showing(), "nothing to cut") << "kept '" << c.kept << "'";
        EXPECT_TRUE(LineShown());
        Frames(1);
        EXPECT_EQ(LineShown(), c.shownAfterwards) << "kept '" << c.kept << "'";
        EXPECT_FALSE(tips->HasPendingTimer());
        if (c.shownAfterwards) {
            EXPECT_EQ(Showing(), c.kept);
        }
        EXPECT_EQ(tips->m_content, c.kept) << "a temporary tip never becomes the kept one";
    }
}

TEST_F(TipLineTest, AKeptTipSetDuringATemporaryOneCancelsTheTimer) {
    tips->ShowTemporaryTips("temporary");
    Frames(1);
    tips->ShowTips("new kept");
    EXPECT_FALSE(tips->HasPendingTimer());
    // Taken after ShowTips, so this handle belongs to the pop-in of "new kept". A surviving timer
    // would fire within the two seconds below and start another pop-in with a different handle.
    const engine::RoutineHandle popIn = tips->PopInHandle();
    Frames(2 * kSecondFrames);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(Showing(), "new kept");
    EXPECT_EQ(tips->PopInHandle(), popIn) << "no timer came back to pop the text in again";
}

TEST_F(TipLineTest, TemporaryTipWithoutContentChangesNothing) {
    tips->ShowTemporaryTips("");
    EXPECT_FALSE(LineShown());

    tips->ShowTips("kept");
    tips->ShowTemporaryTips("first");
    Frames(2);
    tips->ShowTemporaryTips("");
    EXPECT_EQ(Showing(), "first");
    EXPECT_TRUE(tips->HasPendingTimer());
    // Two frames ran before the empty call and two follow: 4 x 0.25 s is one second counted from
    // "first".
    Frames(kSecondFrames - 2);
    EXPECT_EQ(Showing(), "kept") << "the running second was not restarted";
}

TEST_F(TipLineTest, ALaterTemporaryTipRestartsTheSecond) {
    tips->ShowTips("kept");
    tips->ShowTemporaryTips("first");
    Frames(2);
    tips->ShowTemporaryTips("second");
    // Five frames have now passed since "first", more than its second, so "second" can still show
    // only because the timer started over.
    Frames(kSecondFrames - 1);
    EXPECT_EQ(Showing(), "second");
    Frames(1);
    EXPECT_EQ(Showing(), "kept");
}

TEST_F(TipLineTest, HidingTheLineEndsTheTimer) {
    tips->ShowTemporaryTips("temporary");
    tips->gameObject().SetActive(false);
    EXPECT_FALSE(tips->HasPendingTimer());
    Frames(2 * kSecondFrames);
    EXPECT_EQ(Showing(), "temporary");
}

TEST_F(TipLineTest, EveryNewTextPopsInAndStopsTheEarlierPopIn) {
    tips->ShowTips("one");
    engine::GameObject& text = tips->m_contentText->gameObject();
    const engine::RoutineHandle first = tips->PopInHandle();
    // A frame of 0.01 s instead of 0.25 s catches the pop-in part way, with the scale strictly
    // between 0 and 1.
    Frames(1, 0.01f);
    const float grown = text.localScale();
    EXPECT_GT(grown, 0.0f);
    EXPECT_LT(grown, 1.0f);
    // The check further down that this routine has stopped means something only if it was running
    // here.
    ASSERT_TRUE(engine::RoutineScheduler::IsRunning(first));

    tips->SetTipsContent("two");
    EXPECT_EQ(Showing(), "two");
    EXPECT_FALSE(engine::RoutineScheduler::IsRunning(first));
    EXPECT_LT(text.localScale(), grown) << "the new pop-in starts again from nothing";
    Frames(10);
    EXPECT_FLOAT_EQ(text.localScale(), 1.0f);
}

}  // namespace
}  // namespace hexmerge
