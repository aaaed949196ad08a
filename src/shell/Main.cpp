/*
 * Holds the game behind a loading screen until its data is ready, then reveals it. Awake hides the
 * logic and the interface, Start loads the data, and EnterGame follows only if no ConfigError was
 * thrown; otherwise the loading screen stays and m_startupError keeps the reason. EnterGame
 * activates both objects before it initialises the adverts and the logic, then leaves the fade to
 * a routine.
 */
#include "shell/Main.h"

#include "adverts/LookAdvert.h"
#include "audio/AudioManager.h"
#include "board/ConfigError.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "rules/GameLogic.h"
#include "state/Data.h"
#include "ui/UI.h"

namespace hexmerge {
namespace {
constexpr double kLoadingHoldSeconds = 1.0;
constexpr float kLoadingFadePerSecond = 5.0f;
constexpr const char* kMusic = "Sound/BGM";
}  // namespace

Main::Main(engine::GameObject* loading, GameLogic* gameLogic, UI* ui, int languageId)
    : m_loading(loading), m_gameLogic(gameLogic), m_ui(ui), m_languageId(languageId) {}

Main::~Main() {
    // Only the current holder clears the pointer, so destroying an older Main does not unregister
    // a newer one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void Main::Awake() {
    m_loading->SetActive(true);
    m_gameLogic->gameObject().SetActive(false);
    m_ui->gameObject().SetActive(false);
    Instance = this;
}

void Main::Start() {
    try {
        Data::Instance().Init();
    } catch (const ConfigError& error) {
        // The game cannot run on a broken table: stay behind the loading screen.
        m_startupError = error.what();
        engine::Log::Error(m_startupError);
        return;
    }
    EnterGame();
}

void Main::EnterGame() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBGM(kMusic);
    }
    m_gameLogic->gameObject().SetActive(true);
    m_ui->gameObject().SetActive(true);
    engine::Log::Info("初始化广告");
    if (m_ui->m_lookAdvert != nullptr) {
        m_ui->m_lookAdvert->Init();
    }
    m_ui->SetAbsEnable(m_ui->m_lookAdvert != nullptr && m_ui->m_lookAdvert->IsOpen());
    m_gameLogic->Init();
    m_entered = true;
    StartRoutine(FadeLoading(m_loading->GetComponent<engine::CanvasGroup>(), m_loading));
}

engine::Routine Main::FadeLoading(engine::CanvasGroup* group, engine::GameObject* loading) {
    co_await engine::WaitSeconds{kLoadingHoldSeconds};
    while (true) {
        // At 5 per second a fade from 1 lasts about 0.2 seconds.
        group->alpha -= kLoadingFadePerSecond * engine::Time::deltaTime();
        if (group->alpha <= 0) {
            loading->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace hexmerge
