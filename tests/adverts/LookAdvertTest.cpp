/*
 * Tests the advert gate from its requests down to the ad client. The gate grants a request at
 * once, raising its event and then running the completion, while the switch behind it stays closed
 * and forwards nothing. Initialisation still selects a manager, passes the advert ids to the
 * client and creates one banner view. The last tests load settings files directly and check which
 * set of ids is chosen. The fixture points the resources at the test data, and its tear-down shuts
 * the game down, since the tests expect a client that has not been set up yet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adverts/AdvertMaster.h"
#include "adverts/AdvertSettings.h"
#include "adverts/BannerAdvert.h"
#include "adverts/GoogleAdvertManager.h"
#include "adverts/InterstitialAdvert.h"
#include "adverts/LookAdvert.h"
#include "adverts/RewardedAdvert.h"
#include "engine/ads/AdClient.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "shell/GameBoot.h"

namespace hexmerge {
namespace {

// Base of the suites here: it prepares the resources, records logged errors and builds gates on a
// fresh scene object.
class LookAdvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be set before a gate is built or settings are loaded, because the settings
        // paths are resolved against it.
        engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
        engine::Log::Instance().SetMirrorToStderr(false);
        engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                // Other kinds of message are dropped, so an empty list means that no error was
                // logged, not that the log was silent.
                if (kind == engine::LogKind::Error) {
                    m_errors.push_back(text);
                }
            });
    }
    // Client state such as the initialise count and the banner list must not leak into the next
    // test, which compares exact values.
    void TearDown() override { GameBoot::Shutdown(); }

    LookAdvert* BuildGate() { return BuildLookAdvert(engine::GameObject::Create("Screen")); }

    GoogleAdvertManager& TrueManager(LookAdvert& gate) {
        // The cast is unchecked: it holds only as long as the builder puts a GoogleAdvertManager
        // in this slot.
        return static_cast<GoogleAdvertManager&>(*gate.m_advertMaster->m_advertManager_True);
    }

    std::vector<std::string> m_errors;
};

using Request = void (LookAdvert::*)(std::function<void()>);

// One request method of the gate, held as a member pointer so that the same test bodies run for
// both kinds of advert.
struct RequestCase {
    const char* name;
    Request request;
};

class GateRequestTest : public LookAdvertTest, public ::testing::WithParamInterface<RequestCase> {};

// Both callbacks and the code after the call append to one list, so its order proves that the
// event comes before the completion and that neither is put off to a later frame.
TEST_P(GateRequestTest, CompletesInsideTheCallWithOnLookedFirst) {
    LookAdvert* gate = BuildGate();
    gate->Init();
    std::vector<std::string> order;
    gate->OnLooked.Add([&order] { order.push_back("looked"); });
    (gate->*GetParam().request)([&order] { order.push_back("complete"); });
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string>{"looked", "complete", "returned"}));
}

// The completion must not depend on someone listening to the event.
TEST_P(GateRequestTest, CompletesWithoutAnyOnLookedSubscriber) {
    LookAdvert* gate = BuildGate();
    gate->Init();
    int completions = 0;
    (gate->*GetParam().request)([&completions] { ++completions; });
    EXPECT_EQ(completions, 1);
}

// The gate is not initialised here, so granting does not need Init. The null completion becomes an
// empty std::function, which would throw if it were called, so the gate has to test it first.
TEST_P(GateRequestTest, RaisesOnLookedOncePerRequest) {
    LookAdvert* gate = BuildGate();
    int looked = 0;
    gate->OnLooked.Add([&looked] { ++looked; });
    for (int i = 0; i < 3; ++i) {
        (gate->*GetParam().request)(nullptr);
    }
    EXPECT_EQ(looked, 3) << "a request without completion is granted all the same";
}

// The name generator makes the cases readable in the test output, ending in /Reward and
// /Interstitial. Names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, GateRequestTest,
                         ::testing::Values(RequestCase{"Reward", &LookAdvert::LookRewardAd},
                                           RequestCase{"Interstitial",
                                                       &LookAdvert::LookInterstitialAd}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Init prepares the adverts but must not open the gate as a side effect.
TEST_F(LookAdvertTest, GateStaysClosedAcrossInit) {
    LookAdvert* gate = BuildGate();
    EXPECT_FALSE(gate->IsOpen());
    gate->Init();
    EXPECT_FALSE(gate->IsOpen());
}

TEST_F(LookAdvertTest, InitSetsUpTheClientWithTheTestSetAndShowsNothing) {
    LookAdvert* gate = BuildGate();
    const engine::AdClient& client = engine::AdClient::Instance();
    // Building the gate alone must leave the client untouched; the set-up belongs to Init.
    EXPECT_FALSE(client.Initialized()) << "nothing is set up before the start-up asks";

    gate->Init();

    EXPECT_EQ(client.InitializeCount(), 1);
    EXPECT_EQ(client.AppId(), "test-app");
    // The whole list is compared, so a second banner view would fail as surely as a wrong size or
    // position.
    const std::vector<engine::BannerViewRecord> banner{
        {"test-banner", engine::AdSize::Banner, engine::AdPosition::Bottom}};
    EXPECT_EQ(client.BannerViews(), banner);

    GoogleAdvertManager& manager = TrueManager(*gate);
    EXPECT_EQ(manager.m_bannerAdvert->m_unitId, "test-banner");
    EXPECT_EQ(manager.m_bannerAdvert->m_bannerView, 0);
    EXPECT_EQ(manager.m_interstitialAdvert->m_unitId, "test-interstitial");
    EXPECT_EQ(manager.m_rewardedAdvert->m_unitId, "test-rewarded");
    // The empty queue shows that no rewarded advert has been fetched ahead.
    EXPECT_TRUE(manager.m_rewardedAdvert->m_rewardedAdQueue.empty());
    EXPECT_EQ(gate->gameObject().GetComponentInChildren<engine::Image>(), nullptr)
        << "the gate has nothing to draw";
}

TEST_F(LookAdvertTest, InitSelectsTheRealManagerAndHidesBoth) {
    LookAdvert* gate = BuildGate();
    AdvertMaster& master = *gate->m_advertMaster;
    // The two managers must be different objects, or the check of the selected one below would
    // prove nothing.
    ASSERT_NE(master.m_advertManager_Test, master.m_advertManager_True);
    EXPECT_EQ(master.advertManager, nullptr);

    gate->Init();

    EXPECT_EQ(master.advertManager, master.m_advertManager_True);
    // Being selected does not make a manager active: both objects stay hidden after Init.
    EXPECT_FALSE(master.m_advertManager_Test->gameObject().activeSelf());
    EXPECT_FALSE(master.m_advertManager_True->gameObject().activeSelf());
}

TEST_F(LookAdvertTest, ClosedSwitchForwardsNoRequest) {
    LookAdvert* gate = BuildGate();
    gate->Init();
    int completions = 0;
    // The calls go to the master directly, past the gate, which would otherwise complete the first
    // two itself.
    gate->m_advertMaster->LookRewardAd([&completions] { ++completions; });
    gate->m_advertMaster->LookInterstitialAd([&completions] { ++completions; });
    gate->m_advertMaster->LookBannerAd();
    EXPECT_EQ(completions, 0) << "only the gate completes requests while the switch is closed";
    // The one view is the banner that Init created, so the banner request added none.
    EXPECT_EQ(engine::AdClient::Instance().BannerViews().size(), 1u);
}

TEST_F(LookAdvertTest, ProductionSettingsReachTheClient) {
    // Settings passed in replace the default ones, under which the other tests see the test ids.
    LookAdvert* gate = BuildLookAdvert(engine::GameObject::Create("Screen"),
                                       AdvertSettings::Load("adverts/Production"));
    gate->Init();
    const engine::AdClient& client = engine::AdClient::Instance();
    EXPECT_EQ(client.AppId(), "prod-app");
    ASSERT_EQ(client.BannerViews().size(), 1u);
    EXPECT_EQ(client.BannerViews()[0].unitId, "prod-banner");
    EXPECT_EQ(TrueManager(*gate).m_rewardedAdvert->m_unitId, "prod-rewarded");
}

// A settings file with the mode and ids expected from it, and whether loading it must log an
// error.
struct SettingsCase {
    const char* path;
    bool isTest;
    AdvertIds selected;
    bool logsError;
};

// Derives from the gate's fixture for its resource root and error list; no gate is built.
class AdvertSettingsTest : public LookAdvertTest,
                           public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(AdvertSettingsTest, SelectsTheSetNamedByTheProductionFlag) {
    const SettingsCase& c = GetParam();
    const AdvertSettings settings = AdvertSettings::Load(c.path);
    EXPECT_EQ(settings.m_isTest, c.isTest);
    EXPECT_EQ(settings.Selected(), c.selected);
    // This compares both ways: an unexpected error fails a good file, and silence fails the
    // missing one.
    EXPECT_EQ(!m_errors.empty(), c.logsError);
}

// The order is app, banner, interstitial, rewarded. The values repeat those in the test settings
// files, so the two must change together.
const AdvertIds kTestIds{"test-app", "test-banner", "test-interstitial", "test-rewarded"};
const AdvertIds kProductionIds{"prod-app", "prod-banner", "prod-interstitial", "prod-rewarded"};

// The missing file falls back to test mode with empty ids, so a failed load cannot select the
// production set.
INSTANTIATE_TEST_SUITE_P(
    Files, AdvertSettingsTest,
    ::testing::Values(SettingsCase{AdvertSettings::kXmlPath, true, kTestIds, false},
                      SettingsCase{"adverts/Production", false, kProductionIds, false},
                      SettingsCase{"adverts/Missing", true, AdvertIds{}, true}));

}  // namespace
}  // namespace hexmerge
