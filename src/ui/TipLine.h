#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class CloneMap;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

// The tip line: a kept tip, shown whenever no temporary tip is, and temporary tips that show for
// one second. The empty text is "no tip". The component sits on the line itself, so hiding the
// line also ends the one-second timer.
class TipLine : public engine::ComponentOf<TipLine> {
public:
    static constexpr double kTemporarySeconds = 1.0;

    engine::Text* m_contentText = nullptr;
    std::string m_content;  // the kept tip

    // Keeps `content` and shows it; no content hides the line. Ends a temporary tip.
    void ShowTips(const std::string& content);
    // Shows `content` for a second, then the kept tip again (or hides the line without one).
    // No content changes nothing.
    void ShowTemporaryTips(const std::string& content);
    // Writes the text and pops it in.
    void SetTipsContent(const std::string& content);

    // The last pop-in tween started, for tests and diagnostics.
    engine::RoutineHandle PopInHandle() const { return m_popInHandle; }
    // Whether a temporary tip is waiting for its second to end.
    bool HasPendingTimer() const { return engine::RoutineScheduler::IsRunning(m_timerHandle); }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    static engine::Routine TemporaryTimer(TipLine* tips);
    void CancelTimer();
    void OnTemporaryOver();

    engine::RoutineHandle m_popInHandle = 0;
    engine::RoutineHandle m_timerHandle = 0;
};

// The tip line, hidden, as a child of `parent`, a little above the board.
TipLine* BuildTipLine(engine::GameObject* parent);

}  // namespace hexmerge
