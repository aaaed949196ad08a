// The page's Web Audio as the engine's audio backend.
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/resources/Resources.h"

// clang-format off
EM_JS(void, hm_audio_play, (int player, const char* file, int loop), {
    HexmergeAudio.play(player, UTF8ToString(file), loop !== 0);
});
EM_JS(void, hm_audio_stop, (int player), { HexmergeAudio.stop(player); });
EM_JS(int, hm_audio_running, (int player), { return HexmergeAudio.running(player) ? 1 : 0; });
// clang-format on

namespace engine::web {
namespace {

// Sounds live on the page and are addressed by `m_id`; the engine's calls are passed on under that
// number.
class WebAudioPlayer final : public AudioPlayer {
public:
    WebAudioPlayer(std::string name, int id) : AudioPlayer(std::move(name)), m_id(id) {}
    // A sound the page still plays would otherwise run on with no object left to stop it.
    ~WebAudioPlayer() override { hm_audio_stop(m_id); }
    // A copy would share the number, and destroying one would silence the other.
    WebAudioPlayer(const WebAudioPlayer&) = delete;
    WebAudioPlayer& operator=(const WebAudioPlayer&) = delete;

protected:
    void StartPlayback(const AudioClip* clip, bool loop) override {
        // Starting without a clip silences the player instead of leaving the previous clip
        // running.
        if (clip == nullptr) {
            hm_audio_stop(m_id);
            return;
        }
        hm_audio_play(m_id, clip->file.string().c_str(), loop ? 1 : 0);
    }
    void StopPlayback() override { hm_audio_stop(m_id); }
    bool PlaybackRunning() const override { return hm_audio_running(m_id) != 0; }

private:
    int m_id;
};

class WebAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> CreatePlayer(std::string name) override {
        // Counted up first, so the numbers begin at 1, and one is not given again after its player
        // is gone.
        return std::make_unique<WebAudioPlayer>(std::move(name), ++m_players);
    }

private:
    int m_players = 0;
};

}  // namespace

void InstallWebAudio() {
    Audio::Install(std::make_unique<WebAudioBackend>());
}

}  // namespace engine::web
