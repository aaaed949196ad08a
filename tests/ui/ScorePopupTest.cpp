// Tests of the score popup: where labels show and stack, their second and their reuse.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "motion/RoutineHost.h"
#include "support/GameFixture.h"
#include "ui/MainScreen.h"
#include "ui/ScorePopup.h"

namespace hexmerge {
namespace {

// Runs the popup on the main screen of a booted game. Shown labels wait in `m_popupPool`, oldest
// at the front and newest at the back; once their second is over they move to `m_pool`, from which
// Play takes them again. Tests follow labels through these two lists as frames pass.
class ScorePopupTest : public testing::GameFixture {
protected:
    void SetUp() override {
        // A failed ASSERT inside a called function only leaves that function. This macro makes
        // SetUp stop as well, before `MainScreen::Instance` is used.
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        m_popup = BuildScorePopup(&MainScreen::Instance->gameObject());
    }

    static std::string TextOf(const engine::GameObject* label) {
        return label->FindChild("Text")->GetComponent<engine::Text>()->text;
    }
    // Counts shown and retired labels alike, since both remain children of the popup; the one
    // subtracted is the template.
    int LabelCount() const { return m_popup->gameObject().childCount() - 1; }

    ScorePopup* m_popup = nullptr;
};

TEST_F(ScorePopupTest, TheBuilderMakesAHiddenTemplateWithATextChild) {
    ASSERT_NE(m_popup->m_popupTemplate, nullptr);
    EXPECT_FALSE(m_popup->m_popupTemplate->activeSelf());
    EXPECT_EQ(m_popup->m_popupTemplate->parent(), &m_popup->gameObject());
    EXPECT_EQ(m_popup->gameObject().parent(), &MainScreen::Instance->gameObject());
    ASSERT_NE(m_popup->m_popupTemplate->FindChild("Text"), nullptr);
    EXPECT_NE(m_popup->m_popupTemplate->FindChild("Text")->GetComponent<engine::Text>(), nullptr);
}

// Labels that share a spot stack upwards one label's height apart, so none prints over another.
constexpr float kStackLift = ScorePopup::kStackStep / engine::kLayoutUnitsPerWorldUnit;

TEST_F(ScorePopupTest, ShowsPlusAndThePointsWhereTheMergeScoredStackedOverEarlierOnes) {
    const engine::Vec3 where{1.25f, -0.5f, 0};
    int level = 0;
    // Zero still prints as "+0", and 1234567 prints without separators. All three are played at
    // one spot within the same frame, so none has retired and `level` equals the labels already
    // there: y is -0.5, then one lift higher, then two.
    for (int score : {60, 0, 1234567}) {
        m_popup->Play(score, where);
        engine::GameObject* label = m_popup->m_popupPool.back();
        EXPECT_EQ(TextOf(label), "+" + std::to_string(score));
        EXPECT_TRUE(label->activeSelf());
        EXPECT_NE(label, m_popup->m_popupTemplate);
        const engine::Vec3 expected{where.x, where.y + kStackLift * static_cast<float>(level), 0};
        // Positions are floats that went through a change of units, so the distance to the
        // expected point is compared with a small tolerance.
        EXPECT_LT((label->worldPosition() - expected).Length(), 1e-4f) << "+" << score;
        ++level;
    }
    // Three labels are still showing elsewhere, so a lift that counted all labels instead of those
    // at the same spot would fail here.
    const engine::Vec3 elsewhere{-1.25f, 0.5f, 0};
    m_popup->Play(5, elsewhere);
    EXPECT_LT((m_popup->m_popupPool.back()->worldPosition() - elsewhere).Length(), 1e-4f)
        << "another cell's label is not lifted";
    EXPECT_FALSE(m_popup->m_popupTemplate->activeSelf()) << "the template itself is never shown";
}

TEST_F(ScorePopupTest, ALabelAfterTheLowestRetiredStillGoesAboveTheOnesLeft) {
    const engine::Vec3 where{0, 0, 0};
    m_popup->Play(10, where);
    // The half-second or so between the two labels leaves a stretch in which the first has gone
    // and the second still shows.
    Frames(30);
    m_popup->Play(20, where);  // one up
    while (m_popup->m_popupPool.size() == 2) {
        Frames(1);  // the first retires, the second stays
    }
    m_popup->Play(30, where);
    // One label is left, at level 1. Taking the number of labels as the level would give 1 again
    // and print over it; going above the highest one gives level 2.
    EXPECT_NEAR(m_popup->m_popupPool.back()->worldPosition().y, 2 * kStackLift, 1e-4f);
}

TEST_F(ScorePopupTest, ALabelIsShownForOneSecondOfGameTime) {
    m_popup->Play(10, {});
    engine::GameObject* label = m_popup->m_popupPool.back();
    const double shownAt = engine::Time::time();
    int frames = 0;
    // The frame limit ends the loop should the label never retire.
    while (label->activeSelf() && frames < 1000) {
        Frames(1);
        ++frames;
        const bool secondOver = engine::Time::time() - shownAt >= ScorePopup::kShowSeconds;
        // Checked after every frame, so the label must go on the very frame that completes its
        // second, neither one sooner nor one later.
        ASSERT_EQ(label->activeSelf(), !secondOver) << "after " << frames << " frames";
    }
    // Shows that the check above ran over many small steps, not once across a single long one.
    EXPECT_GE(frames, 59);
    // The shown labels and their times empty together, and the label is kept for reuse instead of
    // being destroyed.
    EXPECT_TRUE(m_popup->m_popupPool.empty());
    EXPECT_TRUE(m_popup->m_timeList.empty());
    EXPECT_EQ(m_popup->m_pool.size(), 1u);
}

TEST_F(ScorePopupTest, LabelsRetireOldestFirstOneAFrame) {
    m_popup->Play(1, {});
    m_popup->Play(2, {});
    m_popup->Play(3, {});
    // Copied because the popup removes entries from its list as labels retire, while the checks
    // below still need all three.
    const std::vector<engine::GameObject*> shown(m_popup->m_popupPool.begin(),
                                                 m_popup->m_popupPool.end());
    const double shownAt = engine::Time::time();
    Frames(1);
    while (engine::Time::time() - shownAt < ScorePopup::kShowSeconds) {
        ASSERT_EQ(m_popup->m_popupPool.size(), 3u) << "none goes before its second is over";
        Frames(1);
    }
    // The frame that ends their second retires the first; the next two frames one each.
    for (std::size_t retired = 1; retired <= 3; ++retired) {
        EXPECT_FALSE(shown[retired - 1]->activeSelf());
        for (std::size_t i = retired; i < 3; ++i) {
            EXPECT_TRUE(shown[i]->activeSelf());
        }
        EXPECT_EQ(m_popup->m_popupPool.size(), 3 - retired);
        Frames(1);
    }
    // The labels lie in the pool in the order they retired, oldest first.
    EXPECT_EQ(std::vector<engine::GameObject*>(m_popup->m_pool.begin(), m_popup->m_pool.end()),
              shown);
}

TEST_F(ScorePopupTest, LabelsShownAtDifferentTimesEachGetTheirSecond) {
    m_popup->Play(1, {});
    engine::GameObject* first = m_popup->m_popupPool.back();
    const double firstAt = engine::Time::time();
    // Thirty frames apart, the labels overlap for part of their time, so a timer shared by both,
    // or restarted by the second Play, would break one of the checks in the loop.
    Frames(30);
    m_popup->Play(2, {});
    engine::GameObject* second = m_popup->m_popupPool.back();
    const double secondAt = engine::Time::time();
    while (second->activeSelf()) {
        Frames(1);
        const double now = engine::Time::time();
        // Nothing is played after the second label, so the first is not reused and can still be
        // asked for its state after it retires.
        ASSERT_EQ(first->activeSelf(), now - firstAt < ScorePopup::kShowSeconds);
        ASSERT_EQ(second->activeSelf(), now - secondAt < ScorePopup::kShowSeconds);
    }
}

TEST_F(ScorePopupTest, ARetiredLabelIsReusedBeforeANewOneIsMade) {
    m_popup->Play(1, {});
    m_popup->Play(2, {});
    engine::GameObject* oldest = m_popup->m_popupPool.front();
    // Both labels were played in the same frame, but one retires a frame, so when this loop ends
    // the second is still showing and the pool holds just the oldest.
    while (oldest->activeSelf()) {
        Frames(1);
    }
    ASSERT_EQ(LabelCount(), 2);
    m_popup->Play(3, {});
    EXPECT_EQ(m_popup->m_popupPool.back(), oldest);
    EXPECT_TRUE(oldest->activeSelf());
    EXPECT_EQ(TextOf(oldest), "+3");
    EXPECT_EQ(LabelCount(), 2) << "no new label was made";
    // The pool is empty again and the other two labels are showing, so now a third has to be made.
    m_popup->Play(4, {});
    EXPECT_EQ(LabelCount(), 3);
}

TEST_F(ScorePopupTest, RestartingTheTimedRoutinesDoesNotHoldLabelsBack) {
    m_popup->Play(5, {});
    engine::GameObject* label = m_popup->m_popupPool.back();
    // Stops whatever runs on the shared routine host; a label timed by a routine there would stay
    // on screen for good.
    RoutineHost::Instance()->StopAllCoroutines();
    // Enough frames to outlast the label's second.
    Frames(70);
    EXPECT_FALSE(label->activeSelf());
}

}  // namespace
}  // namespace hexmerge
