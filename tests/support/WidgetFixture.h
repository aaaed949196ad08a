#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "shell/GameBoot.h"
#include "tables/Texts.h"

namespace hexmerge::testing {

// A scene holding only the widget under test, under a full-screen object standing for the main
// screen, with the test resources and texts, in-memory preferences and a recording audio
// backend. Everything is reset after each case.
class WidgetFixture : public ::testing::Test {
protected:
    // A binary fraction, so that one-second waits end exactly on the fourth frame.
    static constexpr float kDt = 0.25f;

    void SetUp() override {
        GameBoot::Shutdown();
        GameBoot::InstallServices();
        engine::Resources::Instance().SetRoot(HEXMERGE_TEST_RESOURCES);
        engine::Preferences::Install(engine::MakeMemoryPreferences());
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        m_audio = backend.get();
        engine::Audio::Install(std::move(backend));
        Texts::Instance().Init(1);
        m_screen = engine::GameObject::Create("UI");
        m_screen->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    }
    void TearDown() override { GameBoot::Shutdown(); }

    static void Frames(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::RunFrame(dt);
        }
    }
    static engine::PreferencesStore& Prefs() { return engine::Preferences::Instance(); }
    static std::string Text(int id) { return Texts::Instance().GetContent(id); }
    static bool Tap(const engine::Component* component) {
        return component->gameObject().GetComponent<engine::Button>()->Tap();
    }
    static bool Shown(const engine::Component* component) {
        return component->gameObject().activeInHierarchy();
    }

    std::vector<std::string> MusicEvents() const { return m_audio->EventsOf("music"); }
    std::vector<std::string> SoundEvents() const { return m_audio->EventsOf("sound"); }

    engine::HeadlessAudioBackend* m_audio = nullptr;
    engine::GameObject* m_screen = nullptr;
};

using Lines = std::vector<std::string>;

}  // namespace hexmerge::testing
