#pragma once

#include <functional>
#include <utility>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace hexmerge {

// What a panel's buttons do to the game beyond hiding the panel. `m_restart` runs after the
// panel is hidden by its restart button; `m_close`, when set, after it is hidden by its close
// button. `m_confirmRestart`, when set, is asked before a restart that would end a game still in
// play: it calls its argument once the player agrees, and nothing when the player declines.
struct PanelActions {
    std::function<void()> m_restart;
    std::function<void()> m_close;
    std::function<void(std::function<void()> agreed)> m_confirmRestart;
};

// Text ids of the panels' fixed labels.
namespace panel_text {
inline constexpr int kEndOfGameTitle = 701;
inline constexpr int kScoreLabel = 702;
inline constexpr int kStepLabel = 703;
inline constexpr int kEvolutionLabel = 704;
inline constexpr int kRestartButton = 705;
inline constexpr int kStatisticsTitle = 707;
inline constexpr int kWeightTitle = 708;
inline constexpr int kBestLabel = 709;
inline constexpr int kNewBest = 710;
inline constexpr int kRestartQuestion = 711;
inline constexpr int kRestartYes = 712;
inline constexpr int kRestartNo = 713;
}  // namespace panel_text

// True the first time it is asked; a copy starts unasked again, since the subscriptions made
// on that first time are not copied with a template.
class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) {}
    OnceFlag& operator=(const OnceFlag&) { return *this; }
    bool First() { return !std::exchange(m_done, true); }

private:
    bool m_done = false;
};

namespace panel {

// A tap on `button` hides `panel`, then runs `*action` when it is set. The action is read at
// the tap, so it may be set after wiring.
void WireHideButton(engine::Button* button, engine::GameObject* panel,
                    const std::function<void()>* action);

}  // namespace panel
}  // namespace hexmerge
