// Tests of hit testing: the topmost image, clear corners, masks and the drawing order.
#include "engine/view/HitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"

namespace engine::view {
namespace {

// A scene built by hand: a board-like panel with two overlapping round cells (transparent
// corners), a label, and a dialog with a mask above it all.
class HitTestTest : public ::testing::Test {
protected:
    // SceneView::Collect takes no scene argument and sees the engine's shared objects, so the
    // engine is reset to keep one test's objects out of the next.
    void TearDown() override { Engine::ResetAll(); }

    // A null parent makes a root object. Positions count from the parent's centre unless a test
    // sets another anchor, and y grows upwards.
    GameObject* Add(const char* name, GameObject* parent, Vec2 at, Vec2 size) {
        auto* object = GameObject::Create(name, parent);
        object->SetAnchoredPosition(at);
        object->SetSize(size);
        return object;
    }
    // Without a sprite the image still takes taps over its whole rectangle. To get clear corners,
    // pass m_round itself: the probe recognises it by address, so a copy would not do.
    Image* AddImage(GameObject* object, const Sprite* sprite = nullptr) {
        auto* image = object->AddComponent<Image>();
        image->sprite = sprite;
        return image;
    }
    Button* AddButton(GameObject* object) { return object->AddComponent<Button>(); }

    // A round sprite: opaque within the inscribed circle, clear in the corners.
    AlphaProbe RoundProbe() const {
        // The position comes as fractions of the sprite, with 0.5 in the middle. The inscribed
        // circle has radius 0.5, hence the comparison with 0.25, its square. Any other sprite gets
        // nullopt, meaning its alpha is not known.
        return [this](const Sprite& sprite, Vec2 f) -> std::optional<float> {
            if (&sprite != &m_round) {
                return std::nullopt;
            }
            const float dx = f.x - 0.5f;
            const float dy = f.y - 0.5f;
            return dx * dx + dy * dy <= 0.25f ? 1.0f : 0.0f;
        };
    }

    // The scene is collected anew for each tap, so a test can change objects between two taps
    // without refreshing anything.
    Button* At(Vec2 point) { return HitTest::ButtonAt(SceneView::Collect(), point, RoundProbe()); }

    Sprite m_round{"Round", "round.png", 64, 64};
};

TEST_F(HitTestTest, TheTopmostImageUnderThePointTakesTheTap) {
    GameObject* board = Add("Board", nullptr, {0, 0}, {600, 600});
    AddImage(board);
    GameObject* left = Add("Left", board, {-50, 0}, {200, 200});
    AddImage(left, &m_round);
    Button* leftButton = AddButton(left);
    GameObject* right = Add("Right", board, {50, 0}, {200, 200});
    AddImage(right, &m_round);
    Button* rightButton = AddButton(right);

    // Left spans x from -150 to 50 and Right from -50 to 150, so -120 is on Left alone while 0
    // lies on both.
    EXPECT_EQ(At({-120, 0}), leftButton);
    EXPECT_EQ(At({0, 0}), rightButton) << "later siblings are on top";
    // Right is now drawn before Left, so the same point goes to the other button although neither
    // has moved.
    right->SetAsFirstSibling();
    EXPECT_EQ(At({0, 0}), leftButton);
    // The board reaches up to y = 300 and the cells only to 100, so 280 hits nothing but the
    // board.
    EXPECT_EQ(At({0, 280}), nullptr) << "the board image has no button: it takes the tap";
    EXPECT_EQ(At({0, 400}), nullptr) << "outside everything";
}

TEST_F(HitTestTest, AClearCornerBelowTheThresholdLetsTheTapThrough) {
    GameObject* under = Add("Under", nullptr, {0, 0}, {400, 400});
    AddImage(under);
    Button* underButton = AddButton(under);
    GameObject* cell = Add("Cell", nullptr, {0, 0}, {200, 200});
    Image* image = AddImage(cell, &m_round);
    Button* cellButton = AddButton(cell);

    // Just inside the 200 x 200 rectangle but outside the circle: both offsets from the middle are
    // 95 / 200 = 0.475, and 2 x 0.475 squared is about 0.451, more than 0.25, so the probe answers
    // 0.
    const Vec2 corner{-95, 95};
    EXPECT_EQ(At(corner), cellButton) << "threshold 0: the whole rectangle counts";
    // From here the probed alpha decides: the centre gives 1 and passes, the corner gives 0, below
    // 0.1, and the tap falls through to the image underneath.
    image->alphaHitTestMinimumThreshold = 0.1f;
    EXPECT_EQ(At({0, 0}), cellButton);
    EXPECT_EQ(At(corner), underButton);
    image->raycastTarget = false;
    EXPECT_EQ(At({0, 0}), underButton) << "not a raycast target: never hit";
}

TEST_F(HitTestTest, ATapOnAChildGoesToTheNearestLiveButtonAbove) {
    GameObject* cell = Add("Cell", nullptr, {0, 0}, {200, 200});
    AddImage(cell);
    Button* cellButton = AddButton(cell);
    GameObject* piece = Add("Piece", cell, {0, 0}, {100, 100});
    GameObject* icon = Add("Ico", piece, {0, 0}, {50, 50});
    AddImage(icon);
    // The button is on Piece, which has no image of its own. The tap hits the icon, and the search
    // for a button then climbs from Ico through Piece to Cell.
    Button* pieceButton = AddButton(piece);

    EXPECT_EQ(At({0, 0}), pieceButton);
    pieceButton->SetEnabled(false);
    EXPECT_EQ(At({0, 0}), cellButton) << "a disabled button is passed over";
    // This takes the icon out of the view as well, so the tap now lands on Cell's own image
    // instead of climbing up to it.
    piece->SetActive(false);
    EXPECT_EQ(At({0, 0}), cellButton);
}

TEST_F(HitTestTest, AMaskKeepsTapsFromWhatLiesBeneathAndCanvasGroupsCanRefuseThem) {
    GameObject* cell = Add("Cell", nullptr, {0, 0}, {200, 200});
    AddImage(cell);
    Button* cellButton = AddButton(cell);
    GameObject* dialog = Add("Dialog", nullptr, {0, 0}, {1080, 1920});
    GameObject* mask = Add("Mask", dialog, {0, 0}, {1080, 1920});
    AddImage(mask);
    GameObject* ok = Add("Ok", dialog, {0, -300}, {300, 100});
    AddImage(ok);
    Button* okButton = AddButton(ok);

    // The mask has an image but no button on itself or above it, so the tap ends there and never
    // reaches the cell. Ok is drawn after the mask and stays reachable.
    EXPECT_EQ(At({0, 0}), nullptr);
    EXPECT_EQ(At({0, -300}), okButton);
    auto* group = dialog->AddComponent<CanvasGroup>();
    // The group is on Dialog and not on Ok: the flag holds for the buttons beneath the object that
    // carries it.
    group->interactable = false;
    EXPECT_EQ(At({0, -300}), nullptr);
    dialog->SetActive(false);
    EXPECT_EQ(At({0, 0}), cellButton);
}

TEST_F(HitTestTest, ReachableButtonsAreThoseATapOnTheirCentreReaches) {
    GameObject* cell = Add("Cell", nullptr, {0, 0}, {200, 200});
    AddImage(cell);
    Button* cellButton = AddButton(cell);
    GameObject* other = Add("Other", nullptr, {300, 0}, {200, 200});
    AddImage(other);
    Button* otherButton = AddButton(other);
    GameObject* blocked = Add("Blocked", nullptr, {300, 400}, {200, 200});
    AddImage(blocked);
    AddButton(blocked)->interactable = false;
    // Covers only the middle 50 x 50 of Other. Most of that button could still be tapped, but it
    // drops out because its centre is the point tried.
    GameObject* cover = Add("Cover", nullptr, {300, 0}, {50, 50});
    AddImage(cover);

    auto targets = HitTest::Reachable(SceneView::Collect(), RoundProbe());
    ASSERT_EQ(targets.size(), 1u) << "covered and non-interactable buttons are out of reach";
    EXPECT_EQ(targets[0].button, cellButton);
    cover->SetActive(false);
    targets = HitTest::Reachable(SceneView::Collect(), RoundProbe());
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1].button, otherButton);
    EXPECT_FLOAT_EQ(targets[1].rect.centre.x, 300);
}

TEST_F(HitTestTest, TheViewListsActiveObjectsInDrawingOrderWithPlacementAndAlpha) {
    GameObject* root = Add("Root", nullptr, {0, 0}, {1080, 1920});
    root->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* first = Add("First", root, {0, 0}, {100, 100});
    AddImage(first);
    GameObject* group = Add("Group", root, {200, 100}, {400, 400});
    group->SetLocalScale(0.5f);
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* child = Add("Child", group, {100, 0}, {100, 60});
    child->SetAnchor({1, 1});  // the group's top-right corner
    child->AddComponent<Text>()->text = "hi";
    GameObject* hidden = Add("Hidden", root, {0, 0}, {100, 100});
    AddImage(hidden);
    hidden->SetActive(false);
    GameObject* disabled = Add("Disabled", root, {0, 0}, {100, 100});
    AddImage(disabled)->SetEnabled(false);
    GameObject* later = Add("Later", nullptr, {0, 0}, {10, 10});
    AddImage(later);
    // Puts First behind Group among the children of Root, so Child, which is drawn with Group,
    // comes before it. Later is a root object created after Root and stays last.
    first->SetAsLastSibling();

    const auto items = SceneView::Collect();
    std::vector<std::string> names;
    for (const ViewItem& item : items) {
        names.push_back(item.object->name());
    }
    // Root and Group are active but have neither image nor text, so they give no item. Hidden is
    // inactive and Disabled has its image switched off.
    EXPECT_EQ(names, (std::vector<std::string>{"Child", "First", "Later"}));
    const ViewItem& text = items[0];
    EXPECT_EQ(text.image, nullptr);
    ASSERT_NE(text.text, nullptr);
    // The group's centre is at (200, 100), its corner 100 x 100 further at half scale; the child
    // is 100 right of it, also at half scale.
    EXPECT_NEAR(text.rect.centre.x, 200 + 100 + 50, 1e-3);
    EXPECT_NEAR(text.rect.centre.y, 100 + 100, 1e-3);
    // The child's own size is 100 x 60; the group's scale of 0.5 halves both sides.
    EXPECT_NEAR(text.rect.size.x, 50, 1e-4);
    EXPECT_NEAR(text.rect.size.y, 30, 1e-4);
    EXPECT_FLOAT_EQ(text.scale, 0.5f);
    // Alphas multiply down the tree: Child is under two groups, 0.5 x 0.5 = 0.25. First has only
    // Root's 0.5 above it and Later has no group at all.
    EXPECT_FLOAT_EQ(text.alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[2].alpha, 1.0f);
}

TEST_F(HitTestTest, TheFingerprintChangesWithWhatIsShownOnly) {
    GameObject* object = Add("Object", nullptr, {0, 0}, {100, 100});
    Image* image = AddImage(object);
    GameObject* label = Add("Label", object, {0, 0}, {100, 40});
    Text* text = label->AddComponent<Text>();
    text->text = "1";
    const auto digest = [] { return SceneView::Fingerprint(SceneView::Collect()); };
    const std::uint64_t start = digest();
    EXPECT_EQ(digest(), start) << "nothing changed";

    std::vector<std::pair<std::string, std::uint64_t>> after;
    // The changes below pile up and none is undone, so each digest describes the scene with all
    // the earlier changes still in place.
    object->SetAnchoredPosition({1, 0});
    after.emplace_back("moved", digest());
    object->SetLocalScale(0.9f);
    after.emplace_back("scaled", digest());
    image->color.a = 0.5f;
    after.emplace_back("faded", digest());
    image->sprite = &m_round;
    after.emplace_back("sprite", digest());
    text->text = "2";
    after.emplace_back("text", digest());
    label->AddComponent<Outline>();
    after.emplace_back("outline", digest());
    label->SetActive(false);
    after.emplace_back("hidden", digest());
    std::uint64_t previous = start;
    for (const auto& [change, value] : after) {
        // Compared with the digest just before it and not with the start, so each change has to
        // make a difference by itself.
        EXPECT_NE(value, previous) << change;
        previous = value;
    }
    label->SetName("renamed");
    EXPECT_EQ(digest(), previous) << "a name is not shown";
}

}  // namespace
}  // namespace engine::view
