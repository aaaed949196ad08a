#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "skills/ISkill.h"

namespace engine {
class GameObject;
}

namespace hexmerge {

// Shuffles every piece of the board to a random cell. The pieces' data stay in their old cells
// while their views glide; the board changes in one go when the last view has arrived.
class RefreshSkill : public ISkill {
public:
    void Cast(BoardCell* cell, CompleteCallback callback) override;

    // The same values in random order; the input ends empty.
    static std::vector<int> Disorder(std::vector<int>& list);

private:
    // The pieces in flight, kept until the cast completes.
    struct Flight {
        std::vector<BoardCell*> fromList;
        std::vector<BoardCell*> targetList;
        std::vector<engine::GameObject*> transformList;
        std::vector<engine::Vec3> startPosList;
        std::vector<engine::Vec3> endPosList;
        CompleteCallback callback;
    };

    static void Land(const Flight& flight);
};

}  // namespace hexmerge
