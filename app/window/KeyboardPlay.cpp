// Keyboard play: a ring on the control a tap would reach, moved and tapped with the keys.
#include "KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardCell.h"
#include "common/ScreenControls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/view/SceneView.h"
#include "rules/RulesController.h"
#include "ui/GuidePanel.h"
#include "ui/MainScreen.h"

namespace hexmerge::app {
namespace {

constexpr engine::Color kRingColor{1.0f, 0.84f, 0.12f, 1};
constexpr float kRingThickness = 10;
// Gap between the control's edge and the inner edge of the ring.
constexpr float kRingMargin = 4;

using engine::view::Direction;
using engine::view::Key;

// The cell nearest the middle of the board, where the highlight starts.
engine::Button* MiddleCell() {
    const RulesController* logic = RulesController::Instance;
    if (logic == nullptr || logic->m_cells.empty()) {
        return nullptr;
    }
    // The middle is the mean of the cells' positions, so it follows the board's layout and needs
    // no fixed cell number. On equal distances the earlier cell wins.
    engine::Vec3 mean{};
    for (const BoardCell* cell : logic->m_cells) {
        mean = mean + cell->gameObject().worldPosition();
    }
    mean = mean / static_cast<float>(logic->m_cells.size());
    const BoardCell* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const BoardCell* cell : logic->m_cells) {
        const float distance = (cell->gameObject().worldPosition() - mean).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell;
        }
    }
    return best->gameObject().GetComponent<engine::Button>();
}

}  // namespace

KeyboardPlay* KeyboardPlay::Attach(engine::view::TapSurface& window) {
    auto* object = engine::GameObject::Create("KeyboardFocus");
    object->SetSize({0, 0});
    auto* play = object->AddComponent<KeyboardPlay>(&window);
    play->BuildRing();
    // The handler holds a bare pointer to the component, so Detach has to remove it before the
    // component is destroyed while the window can still deliver keys.
    window.SetKeyHandler(
        [play](const engine::view::KeyPress& press) { return play->OnKey(press); });
    return play;
}

void KeyboardPlay::Detach(engine::view::TapSurface& window) {
    window.SetKeyHandler(nullptr);
}

void KeyboardPlay::BuildRing() {
    // PlaceRing sizes and places the bars by index, so this order must match its tables.
    for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
        auto* bar = engine::GameObject::Create(name, &gameObject());
        auto* image = bar->AddComponent<engine::Image>();
        image->color = kRingColor;
        // The ring is only a picture: it must not catch the taps meant for the controls around it.
        image->raycastTarget = false;
        bar->SetActive(false);
        m_bars.push_back(bar);
    }
}

bool KeyboardPlay::RingShown() const {
    // PlaceRing switches all bars together, so the first one answers for the whole ring.
    return !m_bars.empty() && m_bars.front()->activeSelf();
}

void KeyboardPlay::Refresh() {
    // The list comes first, because IsReachable and DefaultFocus both look in m_targets. A focus
    // that is still reachable is left where it is.
    m_targets = m_window->ReachableButtons();
    if (!IsReachable(m_focus)) {
        SetFocus(DefaultFocus());
    }
}

int KeyboardPlay::IndexOf(const engine::Button* button) const {
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i].button == button) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool KeyboardPlay::IsReachable(const engine::Button* button) const {
    return button != nullptr && IndexOf(button) >= 0;
}

// Where the highlight goes when it has nowhere to be: the default answer of a message, the way
// on through the guide, the board's middle, else the topmost control.
engine::Button* KeyboardPlay::DefaultFocus() const {
    // The order is the priority: a name counts only if its control exists and can be reached now,
    // so buttons covered by a message are passed over.
    for (const char* name : {"ok", "yes", "guide-next", "guide-close", "close", "return"}) {
        engine::Button* button = cli::FindControl(name);
        if (IsReachable(button)) {
            return button;
        }
    }
    if (engine::Button* middle = MiddleCell(); IsReachable(middle)) {
        return middle;
    }
    return m_targets.empty() ? nullptr : m_targets.back().button;
}

void KeyboardPlay::SetFocus(engine::Button* button) {
    if (button != m_focus) {
        // The navigation's memory belongs to a run of arrow moves. A focus set any other way
        // starts afresh, while MoveFocus writes m_focus directly to keep it.
        m_navigation.Forget();
    }
    m_focus = button;
}

// Handles one key and tells the window whether it was used. The targets are refreshed before the
// key acts, since the tapping and moving methods rely on that list, and the ring is placed
// afterwards, when the focus is settled.
bool KeyboardPlay::OnKey(const engine::view::KeyPress& press) {
    Refresh();
    const bool firstKey = !m_used;
    m_used = true;
    bool used = true;
    switch (press.key) {
        case Key::Up:
            // The very first key, if an arrow, only brings up the ring on the default focus;
            // moving at once would skip a control the player never saw highlighted.
            used = firstKey || MoveFocus(Direction::Up);
            break;
        case Key::Down:
            used = firstKey || MoveFocus(Direction::Down);
            break;
        case Key::Left:
            used = firstKey || MoveFocus(Direction::Left);
            break;
        case Key::Right:
            used = firstKey || MoveFocus(Direction::Right);
            break;
        case Key::Tab:
            used = Cycle(press.shift);
            break;
        case Key::Enter:
        case Key::Space:
            // A held key taps once: repeats are refused here and for Escape and characters, while
            // arrows and Tab go on moving.
            used = !press.repeat && TapFocus();
            break;
        case Key::Escape:
            used = !press.repeat && Back();
            break;
        case Key::Character:
            used = !press.repeat && HandleCharacter(press.character);
            break;
        case Key::Other:
            used = false;
            break;
    }
    PlaceRing();
    return used;
}

bool KeyboardPlay::HandleCharacter(char character) {
    // An open message takes over the letters, so 'n' answers no here and starts a new game
    // otherwise. Other characters are refused until the message is gone.
    if (cli::CurrentMessage()) {
        switch (character) {
            case 'y':
                return TapFirstReachable({"yes"});
            case 'n':
                return TapFirstReachable({"no"});
            default:
                return false;
        }
    }
    switch (character) {
        case 's':
            return TapFirstReachable({"save"});
        case 'n':
            return TapFirstReachable({"new"});
        case 'm':
            return TapFirstReachable({"menu"});
        case '1':
            return TapFirstReachable({"lib0"});
        case '2':
            return TapFirstReachable({"lib1"});
        case '3':
            return TapFirstReachable({"lib2"});
        case '4':
            return TapFirstReachable({"lib3"});
        default:
            return false;
    }
}

bool KeyboardPlay::MoveFocus(Direction direction) {
    const int current = IndexOf(m_focus);
    if (current < 0) {
        return false;
    }
    std::vector<engine::Vec2> points;
    points.reserve(m_targets.size());
    for (const auto& target : m_targets) {
        // Points keep the order of m_targets, so the index that Move returns can be used in either
        // list.
        points.push_back(target.rect.centre);
    }
    const int next = m_navigation.Move(points, current, direction);
    if (next >= 0) {
        m_focus = m_targets[static_cast<std::size_t>(next)].button;  // keeps the column
    }
    // An arrow with nowhere to go still counts as used; the focus just stays.
    return true;
}

bool KeyboardPlay::Cycle(bool backwards) {
    if (m_targets.empty()) {
        return false;
    }
    const int count = static_cast<int>(m_targets.size());
    // A focus missing from the list counts as the first target.
    const int current = std::max(IndexOf(m_focus), 0);
    // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative: with 5 targets, 0 goes back to (0 + 4) % 5 = 4.
    SetFocus(m_targets[static_cast<std::size_t>((current + (backwards ? count - 1 : 1)) % count)]
                 .button);
    return true;
}

bool KeyboardPlay::TapFocus() {
    if (!IsReachable(m_focus)) {
        return false;
    }
    m_focus->Tap();
    return true;
}

// The topmost open thing closes: a message answers no (or its only button), a panel closes,
// the guide closes on any page, the menu returns; with nothing open the menu opens.
bool KeyboardPlay::Back() {
    if (cli::CurrentMessage()) {
        // The result is returned even when neither button can be reached, so Escape never acts on
        // what lies under a message.
        return TapFirstReachable({"no", "ok"});
    }
    if (TapFirstReachable({"close"})) {
        return true;
    }
    // The guide is closed by a direct call, so this needs no reachable button on the current page.
    if (GuidePanel* guide = OpenGuide()) {
        guide->Close();
        return true;
    }
    // "return" is tried first, so an open menu is left before the menu button is considered.
    return TapFirstReachable({"return", "menu"});
}

GuidePanel* KeyboardPlay::OpenGuide() {
    MainScreen* screen = MainScreen::Instance;
    GuidePanel* guide = screen != nullptr ? screen->m_guidePanel : nullptr;
    return guide != nullptr && guide->gameObject().activeInHierarchy() ? guide : nullptr;
}

// Taps at most one control, the first in the given order that is in m_targets. The list must be
// fresh, which OnKey sees to.
bool KeyboardPlay::TapFirstReachable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        engine::Button* button = cli::FindControl(name);
        if (IsReachable(button)) {
            button->Tap();
            return true;
        }
    }
    return false;
}

void KeyboardPlay::Update() {
    // Until a key has been pressed there is no ring to keep up, so pointer play is left alone.
    if (!m_used) {
        return;
    }
    // A tap, a dialog or an animation may have moved the focus's control or covered it.
    if (m_focus == nullptr ||
        m_window->ButtonAt(engine::view::SceneView::RectOf(m_focus->gameObject()).centre) !=
            m_focus) {
        // The targets are rebuilt only when a tap at the focus's centre would no longer reach it.
        // Refresh may still keep the same focus if it remains in the list.
        Refresh();
    }
    // Placed every frame, so the ring follows a control that moves or changes size.
    PlaceRing();
}

void KeyboardPlay::PlaceRing() {
    const bool shown = m_used && m_focus != nullptr;
    for (engine::GameObject* bar : m_bars) {
        bar->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    const engine::view::DesignRect rect = engine::view::SceneView::RectOf(m_focus->gameObject());
    // The rectangle is in layout units and the object's position in world units, hence the
    // division. The bars are children, so their places below are relative to this centre.
    gameObject().SetWorldPosition({rect.centre.x / engine::kLayoutUnitsPerWorldUnit,
                                   rect.centre.y / engine::kLayoutUnitsPerWorldUnit, 0});
    const float w = rect.size.x + 2 * kRingMargin;
    const float h = rect.size.y + 2 * kRingMargin;
    const float t = kRingThickness;
    // The top and bottom bars are longer by a thickness at each end to fill the corners. A 100 by
    // 80 control gives w = 108 and h = 88: the top bar is 128 by 10 at y = 49, the left one 10 by
    // 88 at x = -59.
    const engine::Vec2 sizes[] = {{w + 2 * t, t}, {w + 2 * t, t}, {t, h}, {t, h}};
    const engine::Vec3 places[] = {
        {0, (h + t) / 2, 0}, {0, -(h + t) / 2, 0}, {-(w + t) / 2, 0, 0}, {(w + t) / 2, 0, 0}};
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        m_bars[i]->SetSize(sizes[i]);
        m_bars[i]->SetLocalPosition(places[i]);
    }
}

}  // namespace hexmerge::app
