/*
 * Linear searches for a buff on a cell by id and for an item's count in the library, where a
 * missing item counts as 0.
 */
#include "model/PlayState.h"

#include <algorithm>

namespace hexmerge::model {

bool CellState::HasBuff(int buffId) const {
    return std::any_of(buffs.begin(), buffs.end(),
                       [buffId](const BuffState& buff) { return buff.id == buffId; });
}

std::int32_t PlayState::LibraryCount(int itemId) const {
    for (const auto& [id, count] : library) {
        if (id == itemId) {
            return count;
        }
    }
    return 0;
}

}  // namespace hexmerge::model
