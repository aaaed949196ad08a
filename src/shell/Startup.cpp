// Loads the tables and the saved game behind the loading screen, then enters the game.
#include "shell/Startup.h"

#include "adverts/RewardGate.h"
#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "rules/RulesController.h"
#include "state/GameState.h"
#include "tables/ConfigError.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {
constexpr double kLoadingHoldSeconds = 1.0;
constexpr float kLoadingFadePerSecond = 5.0f;
constexpr const char* kMusic = "Sound/BGM";
}  // namespace

Startup::Startup(engine::GameObject* loading, RulesController* rules, MainScreen* ui,
                 int languageId)
    : m_loading(loading), m_rules(rules), m_mainScreen(ui), m_languageId(languageId) {}

Startup::~Startup() {
    // Only the current holder clears the pointer, so a newer Startup that has registered itself
    // stays registered.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void Startup::Awake() {
    m_loading->SetActive(true);
    m_rules->gameObject().SetActive(false);
    m_mainScreen->gameObject().SetActive(false);
    Instance = this;
}

void Startup::Start() {
    try {
        // Only a ConfigError is handled here; any other exception passes through Start. EnterGame
        // stands outside the try, so its errors are not taken for table faults.
        GameState::Instance().Init(m_languageId);
    } catch (const ConfigError& error) {
        // The game cannot run on a broken table: stay behind the loading screen.
        m_startupError = error.what();
        engine::Log::Error(m_startupError);
        return;
    }
    EnterGame();
}

void Startup::EnterGame() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusic(kMusic);
    }
    m_rules->gameObject().SetActive(true);
    m_mainScreen->gameObject().SetActive(true);
    engine::Log::Info("初始化广告");
    if (m_mainScreen->m_rewardGate != nullptr) {
        m_mainScreen->m_rewardGate->Init();
    }
    // The gate is asked whether it is open only after its Init above. A missing gate counts as
    // closed.
    m_mainScreen->PlaceForRewardGate(m_mainScreen->m_rewardGate != nullptr &&
                                     m_mainScreen->m_rewardGate->IsOpen());
    m_rules->Init();
    // Set before the fade starts, so Entered() is already true while the loading screen is still
    // visible.
    m_entered = true;
    StartRoutine(FadeLoading(m_loading->GetComponent<engine::CanvasGroup>(), m_loading));
}

// The routine is static and works on its own copies of the two pointers, so both objects must
// outlive the fade.
engine::Routine Startup::FadeLoading(engine::CanvasGroup* group, engine::GameObject* loading) {
    co_await engine::WaitSeconds{kLoadingHoldSeconds};
    while (true) {
        group->alpha -= kLoadingFadePerSecond * engine::Time::deltaTime();
        // A step rarely lands on 0 exactly: with frames of 0.016 seconds each takes 0.08, so 0.04
        // goes to -0.04. Hence the test for at or below 0.
        if (group->alpha <= 0) {
            loading->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace hexmerge
