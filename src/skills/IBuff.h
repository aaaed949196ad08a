#pragma once

#include <string>

namespace hexmerge {

class Checker;

enum class BuffTriggerType : int {
    AfterFitCheck = 1,
    SetPiece = 2,
};

// An effect attached to a board cell rather than to its piece.
class IBuff {
public:
    IBuff(int id, Checker* checker) : m_id(id), m_checker(checker) {}
    virtual ~IBuff() = default;

    int m_id;
    BuffTriggerType m_triggerType = BuffTriggerType::SetPiece;
    Checker* m_checker;
    std::string m_buffIco;  // empty: the buff shows no icon

    // Runs the effect; answers whether the buff stays on its cell.
    virtual bool OnTrig() = 0;
    void Clear() { m_checker = nullptr; }
};

}  // namespace hexmerge
