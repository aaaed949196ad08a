#pragma once

#include <map>
#include <vector>

#include "engine/scene/Component.h"

namespace hexmerge {

class Checker;
class Checkerboard;
class PieceData;

// The rules controller: owns the board's cells once the game is entered and turns every tap on a
// board cell into a placement, an item cast or a pickup.
class GameLogic : public engine::ComponentOf<GameLogic> {
public:
    static inline GameLogic* Instance = nullptr;

    Checkerboard* m_Checkerboard = nullptr;
    std::vector<Checker*> m_cherkerList;
    std::map<int, bool> m_hasDataDic;
    std::vector<Checker*> m_wantFitCheckerList;
    bool m_handleEnable = true;
    int m_dataIndex = 1;
    int m_stepNum = 1;

    ~GameLogic() override;

    // Builds the board of this object, restores the saved cells and listens to every cell's tap.
    void Init();
    void OnClickChecker(Checker* checker);

protected:
    void Start() override;
};

}  // namespace hexmerge
