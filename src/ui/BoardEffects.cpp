// Board effects: the bomb's flash and pop-up, fading copies of cleared pieces, a refused tap.
#include "ui/BoardEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/BoardCell.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/time/Time.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {
namespace {
constexpr engine::Color kFlashColor{1.0f, 0.72f, 0.3f, 0.85f};
// The flash starts on the centre cell and ends past its six neighbours.
constexpr float kFlashFromScale = 1.0f;
constexpr float kFlashToScale = 3.2f;
constexpr float kVanishToScale = 1.35f;
constexpr float kShakeSwings = 3;
// Index 0 is the background and index 1 the icon. TakeGhost creates the children under these names
// and Vanish finds them by the same names, so both follow this array.
constexpr const char* kGhostParts[] = {"BackGround", "Ico"};

engine::Image* AddPart(engine::GameObject* parent, const char* name) {
    auto* object = engine::GameObject::Create(name, parent);
    auto* image = object->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

// Copies what one of the cell's piece pictures shows, where it shows it.
void CopyPart(const engine::Image* from, engine::Image* to, float scale) {
    const engine::GameObject& source = from->gameObject();
    engine::GameObject& target = to->gameObject();
    // A picture the cell is hiding, or one with no sprite, must not appear in the copy. The target
    // is switched both ways because a reused ghost keeps the state of its last use.
    const bool shown = from->enabled() && source.activeSelf() && from->sprite != nullptr;
    target.SetActive(shown);
    to->sprite = from->sprite;
    // Size and offset take the same factor, so the copy keeps the proportions of the original
    // while the ghost's own scale stays free for the swelling.
    target.SetSize({source.size().x * scale, source.size().y * scale});
    const engine::Vec3 at = source.localPosition();
    target.SetLocalPosition({at.x * scale, at.y * scale, 0});
}
}  // namespace

void BoardEffects::Vanish(const BoardCell& cell) {
    if (cell.m_pieceData == nullptr || cell.PieceView() == nullptr) {
        return;
    }
    engine::GameObject* ghost = TakeGhost();
    // Converts lengths in the cell's scale to this object's scale: a cell at 0.5 under a home at 1
    // gives 0.5, so a picture 100 wide is copied 50 wide. The lower bound keeps a home scaled to
    // zero from causing a division by zero.
    const float scale = cell.gameObject().lossyScale() / std::max(gameObject().lossyScale(), 1e-6f);
    CopyPart(cell.m_backgroundImage,
             ghost->FindChild(kGhostParts[0])->GetComponent<engine::Image>(), scale);
    CopyPart(cell.m_iconImage, ghost->FindChild(kGhostParts[1])->GetComponent<engine::Image>(),
             scale);
    // A ghost from the free list is still enlarged and transparent from its last fade, so place,
    // scale and alpha are set again before it is shown.
    ghost->SetWorldPosition(cell.PieceView()->worldPosition());
    ghost->SetLocalScale(1);
    SetAlpha(ghost, 1);
    ghost->SetActive(true);
    // The entry points at this component's own free list, to which AdvanceFadings returns the
    // ghost. The numbers are elapsed time, duration, start scale, end scale and start alpha.
    m_fadings.push_back({ghost, &m_freeGhosts, 0, kVanishSeconds, 1, kVanishToScale, 1});
}

void BoardEffects::Blast(engine::Vec3 centre) {
    engine::GameObject* flash = TakeFlash();
    flash->SetWorldPosition(centre);
    flash->SetLocalScale(kFlashFromScale);
    // Restores the alpha that the previous fade took down to zero; the rest of the colour stays as
    // TakeFlash set it.
    SetAlpha(flash, kFlashColor.a);
    flash->SetActive(true);
    m_fadings.push_back(
        {flash, &m_freeFlashes, 0, kBlastSeconds, kFlashFromScale, kFlashToScale, kFlashColor.a});
}

void BoardEffects::Shake(BoardCell& cell) {
    if (cell.m_pieceData == nullptr) {
        return;
    }
    // A cell has at most one swing. A second tap restarts it, since two entries would both write
    // the same x offset in a frame.
    for (Swing& swing : m_swings) {
        if (swing.cell == &cell) {
            swing.elapsed = 0;
            return;
        }
    }
    // The piece is remembered only to be compared with the cell's current one; AdvanceSwings never
    // reads through it.
    m_swings.push_back({&cell, cell.m_pieceData, 0});
}

int BoardEffects::RunningCount() const {
    return static_cast<int>(m_fadings.size() + m_swings.size());
}

void BoardEffects::Update() {
    const float dt = engine::Time::deltaTime();
    AdvanceFadings(dt);
    AdvanceSwings(dt);
}

void BoardEffects::AdvanceFadings(float dt) {
    for (auto it = m_fadings.begin(); it != m_fadings.end();) {
        it->elapsed += dt;
        // Clamped so that a long frame ends exactly on the final scale and zero alpha instead of
        // overshooting.
        const float progress = std::min(it->elapsed / it->seconds, 1.0f);
        // Scale and alpha both run linearly. A vanishing piece halfway through, at 0.175 of 0.35
        // seconds, has scale 1 + 0.35 * 0.5 = 1.175 and alpha 0.5.
        it->object->SetLocalScale(it->fromScale + (it->toScale - it->fromScale) * progress);
        SetAlpha(it->object, it->fromAlpha * (1 - progress));
        if (progress < 1) {
            ++it;
            continue;
        }
        // Hidden first, then returned to its free list, then dropped from the running effects.
        // Erase yields the next entry, so the iterator must not be advanced as well.
        it->object->SetActive(false);
        it->pool->push_back(it->object);
        it = m_fadings.erase(it);
    }
}

// A damped sine: kShakeSwings full swings, fading to rest at the end.
void BoardEffects::AdvanceSwings(float dt) {
    for (auto it = m_swings.begin(); it != m_swings.end();) {
        it->elapsed += dt;
        const bool replaced = it->cell->m_pieceData != it->piece;
        const float progress = std::min(it->elapsed / kShakeSeconds, 1.0f);
        if (replaced || progress >= 1) {
            // Offset zero puts the pictures back at rest, whether the time ran out or the cell got
            // another piece, which would otherwise stay displaced.
            PlaceSwing(*it, 0);
            it = m_swings.erase(it);
            continue;
        }
        // The first peak comes at progress 1/12, where the angle is a quarter turn and the sine is
        // 1; the offset is then 12 * 11/12 = 11 layout units.
        const float wave = std::sin(progress * kShakeSwings * 2 * std::numbers::pi_v<float>);
        PlaceSwing(*it, kShakeAmplitude * (1 - progress) * wave);
        ++it;
    }
}

// Only the pictures inside the piece move, sideways; their rest is always x = 0, and the piece
// view itself, which merges and moves fly around, is never touched.
void BoardEffects::PlaceSwing(const Swing& swing, float offset) {
    for (engine::Image* image : {swing.cell->m_backgroundImage, swing.cell->m_iconImage}) {
        if (image == nullptr) {
            continue;
        }
        engine::GameObject& object = image->gameObject();
        const engine::Vec3 at = object.localPosition();
        object.SetLocalPosition({offset, at.y, at.z});
    }
}

// Reaches the object itself and its direct children, no deeper. The flash carries its image on
// itself, a ghost only on its children.
void BoardEffects::SetAlpha(engine::GameObject* object, float alpha) {
    auto apply = [alpha](engine::GameObject* target) {
        if (auto* image = target->GetComponent<engine::Image>()) {
            image->color.a = alpha;
        }
    };
    apply(object);
    for (engine::GameObject* child : object->children()) {
        apply(child);
    }
}

// Null means the list is empty and the caller has to build a new object. A returned object is
// still inactive and keeps the look of its last use.
engine::GameObject* BoardEffects::TakeFree(std::vector<engine::GameObject*>& pool) {
    if (pool.empty()) {
        return nullptr;
    }
    engine::GameObject* object = pool.back();
    pool.pop_back();
    return object;
}

engine::GameObject* BoardEffects::TakeGhost() {
    if (engine::GameObject* ghost = TakeFree(m_freeGhosts)) {
        return ghost;
    }
    auto* ghost = engine::GameObject::Create("VanishingPiece", &gameObject());
    ghost->SetSize(
        {static_cast<float>(BoardCell::s_diameter), static_cast<float>(BoardCell::s_diameter)});
    for (const char* part : kGhostParts) {
        AddPart(ghost, part);
    }
    return ghost;
}

engine::GameObject* BoardEffects::TakeFlash() {
    if (engine::GameObject* flash = TakeFree(m_freeFlashes)) {
        return flash;
    }
    // The sprite and colour are set only at creation; a reused flash keeps them and needs just its
    // alpha restored.
    auto* flash = engine::GameObject::Create("Blast", &gameObject());
    flash->SetSize(
        {static_cast<float>(BoardCell::s_diameter), static_cast<float>(BoardCell::s_diameter)});
    auto* image = flash->AddComponent<engine::Image>();
    image->sprite = engine::Resources::Instance().LoadSprite(WidgetStyle::kCellSprite);
    image->color = kFlashColor;
    image->raycastTarget = false;
    return flash;
}

BoardEffects* BuildBoardEffects(engine::GameObject* screen) {
    auto* home = engine::GameObject::Create("BoardEffects", screen);
    home->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    return home->AddComponent<BoardEffects>();
}

}  // namespace hexmerge
