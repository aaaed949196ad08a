// Tests of the reward gate: requests granted at once, the closed switch and the advert ids.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adverts/AdvertSettings.h"
#include "adverts/AdvertSwitch.h"
#include "adverts/BannerAdvert.h"
#include "adverts/ClientAdvertService.h"
#include "adverts/InterstitialAdvert.h"
#include "adverts/RewardGate.h"
#include "adverts/RewardedAdvert.h"
#include "engine/ads/AdClient.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "shell/GameBoot.h"

namespace hexmerge {
namespace {

// Common ground of the suites below: test resources, a record of logged errors and helpers that
// reach the gate and its client service.
class RewardGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes first because the gate's settings are read from below this root.
        engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
        engine::Log::Instance().SetMirrorToStderr(false);
        engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                // Only errors are kept, as the settings tests ask whether loading reported a
                // failure.
                if (kind == engine::LogKind::Error) {
                    m_errors.push_back(text);
                }
            });
    }
    // The shutdown after each test matters because the ad client is reached through a global
    // instance, and a test that expects one initialisation and one banner would otherwise count
    // those of its predecessors.
    void TearDown() override { GameBoot::Shutdown(); }

    // Passes no settings, so the gate uses its defaults, which the tests below expect to be the
    // test ids.
    RewardGate* BuildGate() { return BuildRewardGate(engine::GameObject::Create("Screen")); }

    ClientAdvertService& TrueManager(RewardGate& gate) {
        // Nothing checks this cast at run time; a builder that put another service type in the
        // slot would make the result invalid.
        return static_cast<ClientAdvertService&>(*gate.m_advertSwitch->m_clientService);
    }

    std::vector<std::string> m_errors;
};

using Request = void (RewardGate::*)(std::function<void()>);

// Pairs a readable name with the gate method to call, letting each test body below run once per
// kind of request.
struct RequestCase {
    const char* name;
    Request request;
};

class GateRequestTest : public RewardGateTest, public ::testing::WithParamInterface<RequestCase> {};

// The event called OnLooked in the test name is OnRewardGranted here. As "returned" is appended
// after the call, finding it last proves that the event and the completion both ran inside the
// call.
TEST_P(GateRequestTest, CompletesInsideTheCallWithOnLookedFirst) {
    RewardGate* gate = BuildGate();
    gate->Init();
    std::vector<std::string> order;
    gate->OnRewardGranted.Add([&order] { order.push_back("looked"); });
    (gate->*GetParam().request)([&order] { order.push_back("complete"); });
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string>{"looked", "complete", "returned"}));
}

// With no subscriber on the event, the completion must still run, and exactly once.
TEST_P(GateRequestTest, CompletesWithoutAnyOnLookedSubscriber) {
    RewardGate* gate = BuildGate();
    gate->Init();
    int completions = 0;
    (gate->*GetParam().request)([&completions] { ++completions; });
    EXPECT_EQ(completions, 1);
}

// Three requests without a completion must raise the event three times. Passing nullptr gives an
// empty std::function, and calling that would throw, so the gate must skip it. Init is left out,
// which shows that granting works without it.
TEST_P(GateRequestTest, RaisesOnLookedOncePerRequest) {
    RewardGate* gate = BuildGate();
    int looked = 0;
    gate->OnRewardGranted.Add([&looked] { ++looked; });
    for (int i = 0; i < 3; ++i) {
        (gate->*GetParam().request)(nullptr);
    }
    EXPECT_EQ(looked, 3) << "a request without completion is granted all the same";
}

// Each test runs twice, with the case name as the suffix of the test name, so it must be a valid
// identifier part and unique among the cases.
INSTANTIATE_TEST_SUITE_P(Requests, GateRequestTest,
                         ::testing::Values(RequestCase{"Reward", &RewardGate::RequestReward},
                                           RequestCase{"Interstitial",
                                                       &RewardGate::RequestInterstitial}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The state is read before and after Init because either building or initialising could open the
// gate by mistake.
TEST_F(RewardGateTest, GateStaysClosedAcrossInit) {
    RewardGate* gate = BuildGate();
    EXPECT_FALSE(gate->IsOpen());
    gate->Init();
    EXPECT_FALSE(gate->IsOpen());
}

TEST_F(RewardGateTest, InitSetsUpTheClientWithTheTestSetAndShowsNothing) {
    RewardGate* gate = BuildGate();
    const engine::AdClient& client = engine::AdClient::Instance();
    // Checked between building and Init to pin down which of the two sets up the client.
    EXPECT_FALSE(client.Initialized()) << "nothing is set up before the start-up asks";

    gate->Init();

    EXPECT_EQ(client.InitializeCount(), 1);
    EXPECT_EQ(client.AppId(), "test-app");
    // Comparing the complete list checks the id, size, position and number of views at once.
    const std::vector<engine::BannerViewRecord> banner{
        {"test-banner", engine::AdSize::Banner, engine::AdPosition::Bottom}};
    EXPECT_EQ(client.BannerViews(), banner);

    ClientAdvertService& manager = TrueManager(*gate);
    EXPECT_EQ(manager.m_bannerAdvert->m_unitId, "test-banner");
    // The banner advert refers to view 0, while the client lists a single view.
    EXPECT_EQ(manager.m_bannerAdvert->m_bannerView, 0);
    EXPECT_EQ(manager.m_interstitialAdvert->m_unitId, "test-interstitial");
    EXPECT_EQ(manager.m_rewardedAdvert->m_unitId, "test-rewarded");
    // Init sets the rewarded unit id but leaves the queue of loaded adverts empty.
    EXPECT_TRUE(manager.m_rewardedAdvert->m_rewardedAdQueue.empty());
    // The search covers the gate's object and its children, so an image added by any of the advert
    // parts would be found.
    EXPECT_EQ(gate->gameObject().GetComponentInChildren<engine::Image>(), nullptr)
        << "the gate has nothing to draw";
}

// The selection is empty until Init, which picks the client service even though the default
// settings hold test ids. The service and the set of ids are therefore separate choices.
TEST_F(RewardGateTest, InitSelectsTheRealManagerAndHidesBoth) {
    RewardGate* gate = BuildGate();
    AdvertSwitch& master = *gate->m_advertSwitch;
    ASSERT_NE(master.m_testService, master.m_clientService);
    EXPECT_EQ(master.m_selectedService, nullptr);

    gate->Init();

    EXPECT_EQ(master.m_selectedService, master.m_clientService);
    // Both service objects are inactive, the selected one included.
    EXPECT_FALSE(master.m_testService->gameObject().activeSelf());
    EXPECT_FALSE(master.m_clientService->gameObject().activeSelf());
}

// Requests sent straight to the switch, without the gate, are dropped: neither completion runs and
// the banner count stays at the one that Init made. A caller that needs its completion must
// therefore go through the gate.
TEST_F(RewardGateTest, ClosedSwitchForwardsNoRequest) {
    RewardGate* gate = BuildGate();
    gate->Init();
    int completions = 0;
    gate->m_advertSwitch->RequestReward([&completions] { ++completions; });
    gate->m_advertSwitch->RequestInterstitial([&completions] { ++completions; });
    gate->m_advertSwitch->ShowBanner();
    EXPECT_EQ(completions, 0) << "only the gate completes requests while the switch is closed";
    EXPECT_EQ(engine::AdClient::Instance().BannerViews().size(), 1u);
}

// Follows the production ids through the gate into both the client and the rewarded advert, so a
// part that kept the default ids would show up.
TEST_F(RewardGateTest, ProductionSettingsReachTheClient) {
    RewardGate* gate = BuildRewardGate(engine::GameObject::Create("Screen"),
                                       AdvertSettings::Load("adverts/Production"));
    gate->Init();
    const engine::AdClient& client = engine::AdClient::Instance();
    EXPECT_EQ(client.AppId(), "prod-app");
    // An assertion rather than an expectation, since the next line indexes the list and must not
    // run when it is empty.
    ASSERT_EQ(client.BannerViews().size(), 1u);
    EXPECT_EQ(client.BannerViews()[0].unitId, "prod-banner");
    EXPECT_EQ(TrueManager(*gate).m_rewardedAdvert->m_unitId, "prod-rewarded");
}

// What loading one settings path must yield: the mode, the selected ids and whether an error is
// logged.
struct SettingsCase {
    const char* path;
    bool isTest;
    AdvertIds selected;
    bool logsError;
};

// Reuses the fixture for the resource root and the error record, without building a gate.
class AdvertSettingsTest : public RewardGateTest,
                           public ::testing::WithParamInterface<SettingsCase> {};

// The mode flag and the selected ids are checked separately, because a file could set the flag and
// still hand out the other set.
TEST_P(AdvertSettingsTest, SelectsTheSetNamedByTheProductionFlag) {
    const SettingsCase& c = GetParam();
    const AdvertSettings settings = AdvertSettings::Load(c.path);
    EXPECT_EQ(settings.m_isTest, c.isTest);
    EXPECT_EQ(settings.Selected(), c.selected);
    EXPECT_EQ(!m_errors.empty(), c.logsError);
}

// Listed as app, banner, interstitial, rewarded; these must match the test resource files.
const AdvertIds kTestIds{"test-app", "test-banner", "test-interstitial", "test-rewarded"};
const AdvertIds kProductionIds{"prod-app", "prod-banner", "prod-interstitial", "prod-rewarded"};

// Two files that load without an error and one that does not exist. The last yields test mode,
// empty ids and a logged error, so production ids are used only when a file asks for them.
INSTANTIATE_TEST_SUITE_P(
    Files, AdvertSettingsTest,
    ::testing::Values(SettingsCase{AdvertSettings::kXmlPath, true, kTestIds, false},
                      SettingsCase{"adverts/Production", false, kProductionIds, false},
                      SettingsCase{"adverts/Missing", true, AdvertIds{}, true}));

}  // namespace
}  // namespace hexmerge
