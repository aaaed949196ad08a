// Tests of the sound player: music and effect voices, the two switches and missing clips.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "audio/AudioManager.h"
#include "audio/AudioPool.h"
#include "audio/ButtonSound.h"
#include "audio/EffectSound.h"
#include "engine/TempDir.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "support/WidgetFixture.h"

namespace hexmerge {
namespace {

using testing::Lines;

// Builds on the shared widget fixture, which supplies the stored preferences, the screen object
// and the recorded player events used below.
class AudioManagerTest : public testing::WidgetFixture {
protected:
    // Instance creates the manager when there is none, so a test that checks for its absence must
    // read _instance instead of calling this.
    static AudioManager& Manager() { return *AudioManager::Instance(); }
};

struct SwitchCase {
    std::optional<int> stored;  // none: the key is absent
    bool readsOn;
};

// A fresh installation has no stored value and must start with sound, hence absent reads as on.
// Among stored values only those above 0 do: 7 is on, 0 and -3 are off.
TEST_F(AudioManagerTest, SwitchesReadOnWhenAbsentOrPositive) {
    const SwitchCase cases[] = {
        {std::nullopt, true}, {1, true}, {7, true}, {0, false}, {-3, false}};
    for (const char* key : {AudioManager::kMusicSwitchKey, AudioManager::kSoundSwitchKey}) {
        for (const SwitchCase& c : cases) {
            // Clearing first keeps the absent case independent of its place in the list and of
            // earlier values.
            Prefs().DeleteKey(key);
            if (c.stored) {
                Prefs().SetInt(key, *c.stored);
            }
            // The key is wrapped in a string so that the text is compared and not the two
            // pointers.
            const bool on = std::string(key) == AudioManager::kMusicSwitchKey
                                ? Manager().MusicSwitch()
                                : Manager().SoundSwitch();
            // In a failure message -99 stands for an absent key.
            EXPECT_EQ(on, c.readsOn) << key << " stored " << c.stored.value_or(-99);
        }
    }
}

// Installations keep their switches under these keys; spelt out so a rename of the constants
// is caught.
TEST_F(AudioManagerTest, TheSwitchesAreStoredUnderTheirKeptKeys) {
    Manager().SetMusicSwitch(false);
    Manager().SetSoundSwitch(false);
    // The default of -1 tells a stored 0 from a key that was never written, which a default of 0
    // would hide.
    EXPECT_EQ(Prefs().GetInt("MusicSwitch", -1), 0);
    EXPECT_EQ(Prefs().GetInt("SoundSwitch", -1), 0);
}

// The manager belongs to a root object of the scene. Resetting the scene clears the static
// pointer, and the next call to Instance builds a new manager, so a pointer kept from before the
// reset must not be used after it.
TEST_F(AudioManagerTest, OneManagerLivesOnItsOwnSceneObjectUntilTheSceneGoes) {
    AudioManager* first = AudioManager::Instance();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(first->gameObject().name(), "AudioManager");
    EXPECT_EQ(first->gameObject().parent(), nullptr);
    EXPECT_TRUE(first->m_musicPlayer->loop());
    EXPECT_FALSE(first->m_soundPlayer->loop());
    EXPECT_FALSE(first->m_musicPlayer->isPlaying()) << "nothing plays by itself";

    engine::Scene::Reset();
    EXPECT_EQ(AudioManager::_instance, nullptr);
    EXPECT_NE(AudioManager::Instance(), nullptr);
}

// Music and sounds have separate players, so a click does not interrupt the music. Interface and
// effect sounds share one player, and the later of the two cuts off the earlier.
TEST_F(AudioManagerTest, MusicLoopsOnItsOwnPlayerAndSoundsShareTheOther) {
    Manager().PlayMusic("Sound/BGM");
    Manager().PlayUISound("Sound/Btn_default");
    Manager().PlayEffectSound("Sound/Eff_hecheng");

    EXPECT_EQ(MusicEvents(), (Lines{"play Sound/BGM loop"}));
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Btn_default once", "play Sound/Eff_hecheng once"}));
    // Asserted first because the next line follows the pointer.
    ASSERT_NE(Manager().m_musicPlayer->playingClip(), nullptr);
    EXPECT_EQ(Manager().m_musicPlayer->playingClip()->path, "Sound/BGM");
    ASSERT_NE(Manager().m_soundPlayer->playingClip(), nullptr);
    EXPECT_EQ(Manager().m_soundPlayer->playingClip()->path, "Sound/Eff_hecheng")
        << "the newer sound replaces the one still playing";
}

TEST_F(AudioManagerTest, MusicOffKeepsTheClipAndSwitchingOnPlaysItFromTheStart) {
    // Stored directly, so the switch is already off when the manager is asked to play.
    Prefs().SetInt(AudioManager::kMusicSwitchKey, 0);
    Manager().PlayMusic("Sound/BGM");
    EXPECT_TRUE(MusicEvents().empty());
    // The clip is handed to the player although nothing starts, which is what lets switching on
    // play it without another PlayMusic.
    ASSERT_NE(Manager().m_musicPlayer->clip(), nullptr);
    EXPECT_EQ(Manager().m_musicPlayer->clip()->path, "Sound/BGM");

    Manager().SetMusicSwitch(true);
    EXPECT_EQ(Prefs().GetInt(AudioManager::kMusicSwitchKey), 1);
    EXPECT_TRUE(Manager().m_musicPlayer->isPlaying());

    Manager().SetMusicSwitch(false);
    EXPECT_EQ(Prefs().GetInt(AudioManager::kMusicSwitchKey, -1), 0);
    EXPECT_FALSE(Manager().m_musicPlayer->isPlaying());
    // The single play event came from switching on; the earlier PlayMusic left no trace.
    EXPECT_EQ(MusicEvents(), (Lines{"play Sound/BGM loop", "stop"}));
}

TEST_F(AudioManagerTest, SoundOffLoadsNothingPlaysNothingAndStopsWhatPlays) {
    // Played while sound is on, so there is something to stop, and the effect kind already has a
    // pool when it is inspected below.
    Manager().PlayEffectSound("Sound/Eff_fangxia");
    Manager().SetSoundSwitch(false);
    EXPECT_EQ(Prefs().GetInt(AudioManager::kSoundSwitchKey, -1), 0);
    EXPECT_FALSE(Manager().m_soundPlayer->isPlaying());

    Manager().PlayUISound("Sound/Btn_default");
    Manager().PlayEffectSound("Sound/Eff_hecheng");
    // With sound off, the request ends before the clip lookup, so interface sounds have not even
    // gained a pool of their own.
    EXPECT_EQ(Manager().m_audioPool.m_poolsByKind.count(AudioType::MainScreen), 0u);
    EXPECT_EQ(Manager().m_audioPool.m_poolsByKind[AudioType::EFFECT].count("Sound/Eff_hecheng"),
              0u);

    Manager().SetSoundSwitch(true);
    EXPECT_EQ(Prefs().GetInt(AudioManager::kSoundSwitchKey), 1);
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Eff_fangxia once", "stop"}))
        << "switching sound on plays nothing by itself";
    EXPECT_TRUE(MusicEvents().empty());
}

// A failed lookup is remembered as an empty entry. The file is then created and the resource cache
// cleared, so a null result afterwards can only come from the pool's own cache. The other kind
// looks the path up for the first time and finds the file.
TEST_F(AudioManagerTest, AMissingSoundIsSilentAndNeverLookedUpAgain) {
    engine_test::TempDir root;
    engine::Resources::Instance().SetRoot(root.Path());
    // A pool local to the test, separate from the one inside the manager.
    AudioPool pool;
    EXPECT_EQ(pool.LoadAudioClip(AudioType::EFFECT, "Sound/Late"), nullptr);

    std::filesystem::create_directories(root / "Sound");
    std::ofstream(root / "Sound/Late.wav") << "RIFF";
    engine::Resources::Instance().ClearCache();
    EXPECT_EQ(pool.GetAudioClip(AudioType::EFFECT, "Sound/Late"), nullptr) << "cached as empty";
    const engine::AudioClip* asUi = pool.LoadAudioClip(AudioType::MainScreen, "Sound/Late");
    ASSERT_NE(asUi, nullptr) << "each kind has a cache of its own";
    EXPECT_EQ(asUi->path, "Sound/Late");

    // The missing clip still reaches the player, which records a play without a clip but does not
    // count as playing.
    Manager().PlayEffectSound("Sound/Nowhere");
    EXPECT_EQ(SoundEvents(), (Lines{"play <none> once"}));
    EXPECT_FALSE(Manager().m_soundPlayer->isPlaying());
}

// The asynchronous call leaves no entry for the kind and drops the callback, so code that waits
// for the callback would wait forever.
TEST_F(AudioManagerTest, AsyncLoadingNeitherLoadsNorCallsBack) {
    AudioPool pool;
    bool called = false;
    pool.LoadAudioClipAsync(AudioType::BGM, "Sound/BGM",
                            [&called](const engine::AudioClip*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(pool.m_poolsByKind.empty());
}

TEST_F(AudioManagerTest, ButtonSoundClicksOnEveryTapOfItsButton) {
    auto* plain = engine::GameObject::Create("Plain", m_screen);
    auto* plainButton = plain->AddComponent<engine::Button>();
    plain->AddComponent<ButtonSound>();
    auto* custom = engine::GameObject::Create("Custom", m_screen);
    auto* customButton = custom->AddComponent<engine::Button>();
    custom->AddComponent<ButtonSound>("Sound/Eff_fangxia");
    // The odd one out: a sound component with no button beside it, which must do no harm.
    engine::GameObject::Create("NoButton", m_screen)->AddComponent<ButtonSound>();
    // One frame lets the new components start before the buttons are tapped.
    Frames(1);
    // Reads the static pointer directly, as Manager() would create the very object whose absence
    // is checked. No manager exists until the first tap.
    EXPECT_EQ(AudioManager::_instance, nullptr) << "a sound without a button does nothing";

    plainButton->Tap();
    customButton->Tap();
    plainButton->Tap();
    // The two clips alternate in tap order, which shows that each button plays its own clip and
    // that the first still responds to a second tap.
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Btn_default once", "play Sound/Eff_fangxia once",
                                    "play Sound/Btn_default once"}));
}

TEST_F(AudioManagerTest, EffectSoundPlaysEachTimeItsObjectIsShown) {
    auto* shown = engine::GameObject::Create("Shown", m_screen);
    // Hidden before the component is added, so that adding it does not count as a showing.
    shown->SetActive(false);
    shown->AddComponent<EffectSound>("Sound/Eff_hecheng");
    auto* quiet = engine::GameObject::Create("Quiet", m_screen);
    quiet->SetActive(false);
    // The false argument turns off playing on show; the sound then has to be asked for.
    quiet->AddComponent<EffectSound>("Sound/Eff_fangxia", false);

    // Two rounds of showing and hiding give two plays of the first sound and none of the second.
    for (int showing = 0; showing < 2; ++showing) {
        shown->SetActive(true);
        quiet->SetActive(true);
        shown->SetActive(false);
        quiet->SetActive(false);
    }
    EXPECT_EQ(SoundEvents(), (Lines{"play Sound/Eff_hecheng once", "play Sound/Eff_hecheng once"}));

    // The object is hidden at this point, and the direct call still plays its sound.
    quiet->GetComponent<EffectSound>()->PlayEffectSound();
    EXPECT_EQ(SoundEvents().back(), "play Sound/Eff_fangxia once");
}

}  // namespace
}  // namespace hexmerge
