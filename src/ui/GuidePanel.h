#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class CloneMap;
class GameObject;
}  // namespace engine

namespace hexmerge {

// The guide: pages shown one at a time with next, back and close. It starts again at its first
// page every time it is shown; the back button stays visible but greyed on the first page.
class GuidePanel : public engine::ComponentOf<GuidePanel> {
public:
    std::vector<engine::GameObject*> m_pages;
    engine::Button* m_nextButton = nullptr;
    engine::Button* m_previousButton = nullptr;
    engine::Button* m_okButton = nullptr;
    int m_index = 0;

    // Hides the guide on whatever page it shows; the close button does it on the last page, a
    // key on any.
    void Close();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnNext();
    void OnLast();
    int LastIndex() const { return static_cast<int>(m_pages.size()) - 1; }
};

// The guide with its pages, hidden, as a full-screen child of `parent`.
GuidePanel* BuildGuidePanel(engine::GameObject* parent);

// The text ids of the guide, for the text table.
namespace GuideTexts {
inline constexpr int kTitle = 520;
inline constexpr int kFirstPage = 521;  // pages use consecutive ids from here
inline constexpr int kPageCount = 4;
inline constexpr int kNext = 525;
inline constexpr int kBack = 526;
inline constexpr int kClose = 527;
}  // namespace GuideTexts

}  // namespace hexmerge
