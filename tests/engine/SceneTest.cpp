// Tests of the scene: the components' life cycle, the tree, copies, positions and taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;

// One log serves every component, so a test can check the order of calls across objects and not
// just within one.
std::vector<std::string> g_calls;

// Records its life-cycle calls as "name:Call".
class Recorder : public engine::ComponentOf<Recorder> {
public:
    explicit Recorder(std::string name = "r") : m_name(std::move(name)) {}
    std::string m_name;
    GameObject* m_target = nullptr;  // a reference that copying must remap
    Recorder* m_partner = nullptr;   // a component reference that copying must remap
    // Holds what m_target was when Awake ran, which lets a test tell whether a copy's references
    // were remapped before it woke.
    GameObject* m_seenInAwake = nullptr;

    // Map gives the copy for something inside the copied subtree and returns a pointer to anything
    // outside it unchanged. It also receives pointers that were never set, such as the leaf's
    // partner in the Instantiate test.
    void RemapReferences(const engine::CloneMap& map) override {
        m_target = map.Map(m_target);
        m_partner = map.Map(m_partner);
    }

protected:
    void Awake() override {
        m_seenInAwake = m_target;
        g_calls.push_back(m_name + ":Awake");
    }
    void OnEnable() override { g_calls.push_back(m_name + ":OnEnable"); }
    void Start() override { g_calls.push_back(m_name + ":Start"); }
    void Update() override { g_calls.push_back(m_name + ":Update"); }
    void OnDisable() override { g_calls.push_back(m_name + ":OnDisable"); }
};

// Enables other components in its Start, and records the Start.
class Enabler : public engine::ComponentOf<Enabler> {
public:
    std::vector<engine::Component*> m_targets;

protected:
    void Start() override {
        g_calls.push_back("enabler:Start");
        for (engine::Component* target : m_targets) {
            // OnEnable runs inside this call, so the targets log it in list order, straight after
            // "enabler:Start".
            target->SetEnabled(true);
        }
    }
};

// Neither starts nor updates: the scene has nothing to run for it.
class Inert : public engine::ComponentOf<Inert> {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is cleared after the reset, so nothing recorded while the old scene goes away
        // can leak into the next test.
        engine::Engine::ResetAll();
        g_calls.clear();
    }
    void TearDown() override { engine::Engine::ResetAll(); }
    static std::vector<std::string> TakeCalls() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(SceneTest, LifeCycleRunsInFrameOrder) {
    GameObject* object = GameObject::Create("o");
    // Awake and OnEnable run inside AddComponent when the object is active. Start waits for the
    // next frame, where it comes before the first Update.
    object->AddComponent<Recorder>("a");
    EXPECT_EQ(TakeCalls(), (Calls{"a:Awake", "a:OnEnable"}));

    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:Start", "a:Update"}));
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:Update"}));

    object->SetActive(false);
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:OnDisable"}));

    // Reactivation repeats OnEnable only. Awake and Start each run once in a component's life.
    object->SetActive(true);
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:OnEnable", "a:Update"}));
}

// Shows an object when it starts, as the start-up component shows the game.
class Activator : public engine::ComponentOf<Activator> {
public:
    explicit Activator(GameObject* target) : m_target(target) {}
    GameObject* m_target;

protected:
    void Start() override {
        g_calls.push_back("activator:Start");
        m_target->SetActive(true);
    }
};

TEST_F(SceneTest, FinishStartsStartsWhatAStartShowedWithoutMovingTheFrame) {
    // Attached before the activator, so the frame's one start pass has gone past it.
    GameObject* shown = GameObject::Create("shown");
    // Attached while the object is still active, so Awake is already spent when the log is taken.
    // Showing the object later then logs OnEnable alone.
    shown->AddComponent<Recorder>("early");
    shown->SetActive(false);
    GameObject::Create("boot")->AddComponent<Activator>(shown);
    TakeCalls();

    engine::Engine::RunFrame(0.1f);
    // The recorder is enabled in this frame but gets no Update, because a component is not updated
    // before it has started.
    EXPECT_EQ(TakeCalls(), (Calls{"activator:Start", "early:OnEnable"}));
    // FinishStarts must run pending starts without advancing the clock, so both values are kept
    // for an exact comparison.
    const double time = engine::Time::time();
    const auto frame = engine::Time::frameCount();

    engine::Engine::FinishStarts();
    EXPECT_EQ(TakeCalls(), (Calls{"early:Start"})) << "a start, and no update";
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_EQ(engine::Time::frameCount(), frame);

    engine::Engine::FinishStarts();
    EXPECT_TRUE(TakeCalls().empty()) << "nothing is started twice";
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"early:Update"}));
}

TEST_F(SceneTest, ComponentUnderInactiveParentWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    // Nothing wakes on attachment here: the child's own flag is on, but its parent is inactive.
    // Awake is put off until the whole chain above is active, and then runs within SetActive.
    child->AddComponent<Recorder>("c");
    engine::Engine::RunFrame(0.1f);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(TakeCalls(), (Calls{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentIsNotStartedOrUpdated) {
    GameObject* object = GameObject::Create("o");
    auto* recorder = object->AddComponent<Recorder>("a");
    // Disabling before the first frame leaves Start pending rather than lost; it runs in the first
    // frame after the component is enabled again.
    recorder->SetEnabled(false);
    TakeCalls();
    engine::Engine::RunFrame(0.1f);
    EXPECT_TRUE(TakeCalls().empty());
    recorder->SetEnabled(true);
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(SceneTest, ComponentEnabledDuringAStartStartsInAttachmentOrder) {
    GameObject* object = GameObject::Create("o");
    auto* before = object->AddComponent<Recorder>("before");
    before->SetEnabled(false);
    auto* enabler = object->AddComponent<Enabler>();
    auto* after = object->AddComponent<Recorder>("after");
    after->SetEnabled(false);
    // Filled in after attachment because "after" has to be attached later than the enabler, with
    // one target on each side of it.
    enabler->m_targets = {before, after};
    TakeCalls();

    // The pass of the start phase has gone by the earlier one; the later one is still to come.
    engine::Engine::RunFrame(0.1f);
    // Both targets are enabled in the same Start, but only "after" lies ahead of the pass, so it
    // starts and updates in this frame. "before" has been passed and waits a frame for both.
    EXPECT_EQ(TakeCalls(), (Calls{"enabler:Start", "before:OnEnable", "after:OnEnable",
                                  "after:Start", "after:Update"}));
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"before:Start", "before:Update", "after:Update"}));
}

TEST_F(SceneTest, UpdatesKeepAttachmentOrderAroundComponentsWithoutUpdate) {
    GameObject* object = GameObject::Create("o");
    auto* first = object->AddComponent<Recorder>("a");
    object->AddComponent<Inert>();
    object->AddComponent<Recorder>("b");
    engine::Engine::RunFrame(0.1f);
    engine::Engine::RunFrame(0.1f);
    // Attaching more components once frames have run checks that the update order survives later
    // additions as well as the first ones.
    object->AddComponent<Inert>();
    object->AddComponent<Recorder>("c");
    first->SetEnabled(false);
    engine::Engine::RunFrame(0.1f);
    TakeCalls();

    // Enabling "a" again must return it to its old place ahead of "b", not append it behind "c".
    first->SetEnabled(true);
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"a:OnEnable", "a:Update", "b:Update", "c:Update"}));
}

TEST_F(SceneTest, ComponentAttachedBetweenFramesStartsBeforeTheUpdates) {
    GameObject* object = GameObject::Create("o");
    auto* spawner = object->AddComponent<Recorder>("spawner");
    engine::Engine::RunFrame(0.1f);
    TakeCalls();
    // The spawner is switched off and on around the attachment, so it is enabled after "late" is.
    // Updates still follow attachment order, and "late:Start" precedes them all because every
    // start comes before the first update.
    spawner->SetEnabled(false);
    object->AddComponent<Recorder>("late");
    spawner->SetEnabled(true);
    engine::Engine::RunFrame(0.1f);
    EXPECT_EQ(TakeCalls(),
              (Calls{"spawner:OnDisable", "late:Awake", "late:OnEnable", "spawner:OnEnable",
                     "late:Start", "spawner:Update", "late:Update"}));
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", parent);
    GameObject* b = GameObject::Create("b", parent);
    GameObject* c = GameObject::Create("c", parent);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{a, b, c}));
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{c, a, b}));
    c->SetAsLastSibling();
    // The index is the place the object ends up in. From a, b, c, moving "a" to 1 gives b, a, c.
    a->SetSiblingIndex(1);
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{b, a, c}));
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    EXPECT_EQ(parent->FindChild("a"), a);
    EXPECT_EQ(parent->FindChild("none"), nullptr);
}

TEST_F(SceneTest, SetParentMovesTheSubtreeAndItsActivity) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Recorder>("a");
    TakeCalls();
    // Moving under an inactive parent disables the subtree at once, inside SetParent, without
    // waiting for a frame.
    object->SetParent(inactive);
    EXPECT_FALSE(object->activeInHierarchy());
    EXPECT_EQ(TakeCalls(), (Calls{"a:OnDisable"}));
    EXPECT_EQ(inactive->children(), (std::vector<GameObject*>{object}));
    // The object is already a child of "inactive", so accepting this would make each the ancestor
    // of the other. The call leaves the tree as it was.
    inactive->SetParent(object);  // a cycle is refused
    EXPECT_EQ(inactive->parent(), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesTheSubtreeAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* templ = GameObject::Create("template");
    templ->SetLocalPosition({10, 20, 0});
    templ->SetLocalScale(2);
    GameObject* inner = GameObject::Create("inner", templ);
    GameObject* hidden = GameObject::Create("hidden", templ);
    hidden->SetActive(false);
    auto* root = templ->AddComponent<Recorder>("root");
    auto* leaf = inner->AddComponent<Recorder>("leaf");
    // These cover the three cases of remapping: an object inside the template, a component inside
    // it, and an object outside it that the copy must go on sharing.
    root->m_target = inner;
    root->m_partner = leaf;
    leaf->m_target = outside;
    auto* button = templ->AddComponent<engine::Button>();
    int taps = 0;
    button->onClick.Add([&taps] { ++taps; });
    GameObject* parent = GameObject::Create("parent");
    TakeCalls();

    GameObject* copy = GameObject::Instantiate(*templ, parent);

    ASSERT_EQ(copy->parent(), parent);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(copy->name(), "template");
    EXPECT_EQ(copy->localPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_EQ(copy->localScale(), 2);
    // The copy keeps each object's own active flag, so a part hidden in the template is hidden in
    // the copy too.
    EXPECT_FALSE(copy->child(1)->activeSelf());
    auto* rootCopy = copy->GetComponent<Recorder>();
    auto* leafCopy = copy->child(0)->GetComponent<Recorder>();
    ASSERT_NE(rootCopy, root);
    EXPECT_EQ(rootCopy->m_target, copy->child(0));
    EXPECT_EQ(rootCopy->m_partner, leafCopy);
    EXPECT_EQ(rootCopy->m_seenInAwake, copy->child(0)) << "Awake must see remapped references";
    EXPECT_EQ(leafCopy->m_target, outside);
    // Names are copied as well, so these entries come from the copies. A parent wakes before its
    // children, and each component is enabled before the next one wakes.
    EXPECT_EQ(TakeCalls(), (Calls{"root:Awake", "root:OnEnable", "leaf:Awake", "leaf:OnEnable"}));

    // Subscriptions belong to the original button only.
    EXPECT_TRUE(copy->GetComponent<engine::Button>()->Tap());
    // The copy's Tap succeeds but reaches no handler. The lambda was added to the original's
    // onClick and did not travel with the copy.
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(button->Tap());
    EXPECT_EQ(taps, 1);
}

TEST_F(SceneTest, WorldPositionFollowsAnchorsAndScale) {
    // 192 layout units make one world unit; the root's parent is the 1080 x 1920 screen.
    GameObject* panel = GameObject::Create("panel");
    panel->SetSize({400, 200});
    panel->SetLocalPosition({192, -384, 0});
    EXPECT_EQ(panel->worldPosition(), (engine::Vec3{1, -2, 0}));

    panel->SetLocalScale(0.5f);
    GameObject* corner = GameObject::Create("corner", panel);
    corner->SetAnchor({1, 1});  // the panel's top-right corner
    corner->SetLocalPosition({0, 0, 0});
    // The corner lies half the panel's size from its centre, scaled by 0.5 and divided by 192: 100
    // / 192 to the right and 50 / 192 up, which gives about (1.521, -1.740).
    const engine::Vec3 expected{1 + 200 * 0.5f / 192, -2 + 100 * 0.5f / 192, 0};
    EXPECT_NEAR(corner->worldPosition().x, expected.x, 1e-5);
    EXPECT_NEAR(corner->worldPosition().y, expected.y, 1e-5);
    EXPECT_FLOAT_EQ(corner->lossyScale(), 0.5f);

    corner->SetWorldPosition({0, 0, 0});
    EXPECT_NEAR(corner->worldPosition().x, 0, 1e-5);
    EXPECT_NEAR(corner->worldPosition().y, 0, 1e-5);
    // Setting a world position works backwards to a local one measured from the anchor in the
    // parent's scaled units: -1.5208 * 192 / 0.5 is about -584.
    EXPECT_NEAR(corner->localPosition().x, (0 - expected.x) * 192 / 0.5f, 1e-3);

    GameObject* topLeft = GameObject::Create("topLeft");
    topLeft->SetAnchor({0, 1});
    // The anchor is half the screen from the centre on each axis: 540 / 192 = 2.8125 to the left
    // and 960 / 192 = 5 up.
    EXPECT_NEAR(topLeft->worldPosition().x, -540.0f / 192, 1e-5);
    EXPECT_NEAR(topLeft->worldPosition().y, 5.0f, 1e-5) << "the screen is 10 world units high";
}

TEST_F(SceneTest, ButtonTapReachesOnlyAnActiveInteractableButton) {
    GameObject* object = GameObject::Create("o");
    auto* button = object->AddComponent<engine::Button>();
    int taps = 0;
    button->onClick.Add([&taps] { ++taps; });
    EXPECT_TRUE(button->Tap());
    // Tap returns whether the click was delivered. Being interactable and being active are each
    // required, so they are switched off one at a time, and only the first of the three taps
    // counts.
    button->interactable = false;
    EXPECT_FALSE(button->Tap());
    button->interactable = true;
    object->SetActive(false);
    EXPECT_FALSE(button->Tap());
    EXPECT_EQ(taps, 1);
}

TEST(TextTest, StripTagsRemovesColourTagsOnly) {
    // Other tags stay in the text as they are, and a lone "<" is not taken for the start of a tag.
    EXPECT_EQ(engine::Text::StripTags("<color=#ff0000>red</color> and <b>"), "red and <b>");
    EXPECT_EQ(engine::Text::StripTags("a < b"), "a < b");
}

TEST(EventTest, FiresInOrderAndHonoursRemovalDuringFiring) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first one captures it by reference. Its real
    // value is known only once the second handler has been added, and it is read when the event
    // fires.
    engine::Event<int>::Token second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });
    event.Fire(1);
    event.Fire(2);
    // The removal takes effect within the same Fire, so "second" is never called. The next Fire
    // removes the same token again, which must do nothing and leave "third" in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2"}));
    event.Clear();
    EXPECT_TRUE(event.Empty());
    event.Fire(3);  // nothing left to call
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
