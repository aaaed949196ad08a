#include "rules/GameLogic.h"

#include "board/Checker.h"
#include "board/Checkerboard.h"

namespace hexmerge {

GameLogic::~GameLogic() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameLogic::Start() {
    Instance = this;
}

void GameLogic::Init() {
    m_Checkerboard = gameObject().GetComponent<Checkerboard>();
    m_cherkerList = m_Checkerboard->Init();
    for (Checker* cell : m_cherkerList) {
        cell->OnClick.Add([this](Checker* tapped) { OnClickChecker(tapped); });
    }
}

void GameLogic::OnClickChecker(Checker* /*checker*/) {
    if (!m_handleEnable) {
        return;
    }
}

}  // namespace hexmerge
