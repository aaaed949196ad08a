#include "shell/GameBoot.h"

#include "board/Checker.h"
#include "board/Data_Skill.h"
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "shell/GameScene.h"
#include "shell/Main.h"
#include "skills/SkillManager.h"
#include "state/Data.h"
#include "state/Data_RandomPiece.h"
#include "state/Data_Statis.h"
#include "tables/Data_Constant.h"
#include "tables/Data_Drop.h"
#include "tables/Data_Language.h"
#include "ui/AssetPool.h"
#include "ui/UIFilter.h"

namespace hexmerge {
namespace {
std::shared_ptr<engine::ManualClock> s_clock;
}

Main* GameBoot::Boot(BootOptions options) {
    engine::Resources::Instance().SetRoot(
        options.resources.empty() ? engine::Resources::FindDefaultRoot() : options.resources);
    engine::Preferences::Install(options.prefs ? std::move(options.prefs)
                                               : engine::MakeMemoryPreferences());
    if (options.seed) {
        engine::Random::Instance().Seed(*options.seed);
    } else {
        engine::Random::Instance().SeedFromSystem();
    }
    if (options.now) {
        s_clock = std::make_shared<engine::ManualClock>(*options.now);
        engine::LocalTime::Install(s_clock);
    } else {
        s_clock.reset();
        engine::LocalTime::Install(nullptr);
    }
    engine::Time::Reset(options.dt);
    Main* main = GameScene::Build(options.languageId);
    if (s_clock) {
        s_clock->Advance(options.dt);
    }
    engine::Engine::RunFrame(options.dt);
    return main;
}

engine::ManualClock* GameBoot::Clock() {
    return s_clock.get();
}

void GameBoot::Shutdown() {
    engine::Engine::ResetAll();
    Data::ResetInstance();
    Data_Skill::ResetInstance();
    Data_Constant::ResetInstance();
    Data_RandomPiece::ResetInstance();
    Data_Drop::ResetInstance();
    Data_Language::ResetInstance();
    Data_Statis::ResetInstance();
    SkillManager::ResetInstance();
    AssetPool::Reset();
    UIFilter::Reset();
    Checker::s_name_index = 0;
    engine::Preferences::Install(nullptr);
    engine::LocalTime::Install(nullptr);
    s_clock.reset();
}

}  // namespace hexmerge
