// The start shared by executables, tests and benchmarks: services, scene and first frame.
#include "shell/GameBoot.h"

#include "board/AssetPool.h"
#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceCatalogue.h"
#include "board/SkillTable.h"
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "rules/SkillCaster.h"
#include "save/SaveStore.h"
#include "shell/GameScene.h"
#include "shell/Startup.h"
#include "skills/BuffFactory.h"
#include "skills/SkillManager.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "state/SavedGame.h"
#include "tables/Constants.h"
#include "tables/DropTable.h"
#include "tables/Texts.h"
#include "ui/GreyFilter.h"
#include "ui/SaveNotices.h"

namespace hexmerge {
namespace {
// Shared with engine::LocalTime after a Boot with `now`, null otherwise; Boot also tests it to
// decide whether time must be advanced by hand.
std::shared_ptr<engine::ManualClock> s_clock;
}

void GameBoot::InstallServices() {
    // A function is installed rather than a pointer, because SaveStore::Instance makes a new store
    // once its scene was destroyed and a kept pointer would go stale.
    SavedGame::Install([] { return &SaveStore::Instance(); });
    SaveStore::SetNoticeHandler(&SaveNotices::Show);
    BuffProvider::Install([] { return &BuffFactory::Instance(); });
    SkillCaster::Install([] { return &SkillManager::Instance(); });
}

Startup* GameBoot::Boot(BootOptions options) {
    InstallServices();
    engine::Resources::Instance().SetRoot(
        options.resources.empty() ? engine::Resources::FindDefaultRoot() : options.resources);
    for (auto& [path, text] : options.texts) {
        engine::Resources::Instance().SetText(path, std::move(text));
    }
    engine::Preferences::Install(options.prefs ? std::move(options.prefs)
                                               : engine::MakeMemoryPreferences());
    // Seeding comes before the scene is built, so a number drawn during building or in the first
    // frame already follows the chosen seed.
    if (options.seed) {
        engine::Random::Instance().Seed(*options.seed);
    } else {
        engine::Random::Instance().SeedFromSystem();
    }
    if (options.now) {
        s_clock = std::make_shared<engine::ManualClock>(*options.now);
        engine::LocalTime::Install(s_clock);
    } else {
        // Drops a manual clock left by an earlier Boot, so that Clock answers null again.
        s_clock.reset();
        engine::LocalTime::Install(nullptr);
    }
    engine::Time::Reset(options.dt);
    Startup* main = GameScene::Build(options.languageId);
    // The manual clock moves with the frame, before it runs: with `now` 100 and `dt` 0.5, the
    // first frame sees 100.5.
    if (s_clock) {
        s_clock->Advance(options.dt);
    }
    engine::Engine::RunFrame(options.dt);
    engine::Engine::FinishStarts();
    return main;
}

engine::ManualClock* GameBoot::Clock() {
    return s_clock.get();
}

void GameBoot::Shutdown() {
    // Tests the pointer instead of calling Instance, which would create a store only to quit. The
    // commit has to come before the engine reset and before the preferences are taken away, since
    // it needs both the store object and the place it writes to.
    if (SaveStore::s_instance != nullptr) {
        SaveStore::s_instance->CommitOnQuit();
    }
    engine::Engine::ResetAll();
    GameState::ResetInstance();
    PieceCatalogue::ResetInstance();
    SkillTable::ResetInstance();
    Constants::ResetInstance();
    PieceWeights::ResetInstance();
    DropTable::ResetInstance();
    Texts::ResetInstance();
    PlayStatistics::ResetInstance();
    SkillManager::ResetInstance();
    AssetPool::Reset();
    GreyFilter::Reset();
    BoardCell::s_nameIndex = 0;
    engine::Preferences::Install(nullptr);
    engine::LocalTime::Install(nullptr);
    s_clock.reset();
}

}  // namespace hexmerge
