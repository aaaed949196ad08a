#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace hexmerge::model {

// (id, count) in the order the ids were first counted.
using CountList = std::vector<std::pair<int, std::int32_t>>;

// The count of `id`, appended at 0 when the list does not hold it yet.
inline std::int32_t& CountOf(CountList& list, int id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found != list.end()) {
        return found->second;
    }
    return list.emplace_back(id, 0).second;
}

// The count of `id`; 0 when the list does not hold it.
inline std::int32_t CountIn(const CountList& list, int id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found != list.end() ? found->second : 0;
}

}  // namespace hexmerge::model
