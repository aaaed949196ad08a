#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"

namespace hexmerge {

class PieceData;
class IBuff;
struct SavedCell;

// One cell: a piece, its placement stamp, a score coefficient, buffs and up to six neighbours.
// The same component also serves as a plain piece display off the board (tag 0, no neighbours).
class BoardCell : public engine::ComponentOf<BoardCell> {
public:
    static constexpr int s_diameter = 164;
    static inline int s_nameIndex = 0;

    // Direction i points at i x 60 degrees - 90 degrees; the opposite of i is (i + 3) mod 6.
    static constexpr int Opposite(int direction) {
        return direction < 3 ? direction + 3 : direction - 3;
    }

    BoardCell() = default;
    // A copy keeps the template's widgets (remapped into the copy) and starts as an empty cell.
    BoardCell(const BoardCell& other);

    engine::GameObject* m_piece = nullptr;
    engine::Image* m_backgroundImage = nullptr;
    engine::Image* m_iconImage = nullptr;
    engine::Text* m_levelText = nullptr;
    engine::Text* m_bonusText = nullptr;
    int m_tag = 0;
    int m_placementStamp = 0;
    int m_scoreCoefficient = 100;
    std::vector<std::shared_ptr<IBuff>> m_buffs;
    std::string m_buffIcon;
    const PieceData* m_pieceData = nullptr;
    std::array<BoardCell*, 6> m_neighbors{};
    engine::Event<BoardCell*> OnClick;

    void SetPiece(const PieceData* pieceData, int placementStamp);
    void Restore(const SavedCell& saveData);
    void SetScoreCoefficient(int value);
    void AddScoreCoefficient(int amount, std::function<void()> completeCallback);
    bool CanMove(bool birdsMayFly) const;
    bool HasBuff(int buffId) const;
    // Attaches a new buff of `buffId`; an id without a buff class changes nothing.
    void AddBuff(int buffId);
    void RemoveBuff(const std::shared_ptr<IBuff>& buff);
    void RefreshView();
    void Clear();

    engine::GameObject* PieceView() const { return m_piece; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Appends `buff` and takes over its icon; false when there is no buff.
    bool AppendBuff(std::shared_ptr<IBuff> buff);
    std::shared_ptr<IBuff> NewBuff(int buffId);

    bool m_tapWired = false;
};

}  // namespace hexmerge
