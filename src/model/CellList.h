#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "model/BoardShape.h"

namespace hexmerge::model {

// A list of cell tags that holds up to every cell of the board without allocating: the rules
// build several of them in every turn.
class CellList {
public:
    CellList() = default;
    explicit CellList(int tag) { push_back(tag); }

    void push_back(int tag) { m_tags[m_size++] = tag; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int front() const { return m_tags[0]; }
    int operator[](std::size_t index) const { return m_tags[index]; }
    const int* begin() const { return m_tags.data(); }
    const int* end() const { return m_tags.data() + m_size; }
    int* begin() { return m_tags.data(); }
    int* end() { return m_tags.data() + m_size; }

    bool Contains(int tag) const { return std::find(begin(), end(), tag) != end(); }
    void Append(const CellList& other) {
        for (int tag : other) {
            push_back(tag);
        }
    }
    template <typename Predicate>
    void EraseIf(Predicate predicate) {
        m_size = static_cast<std::size_t>(std::remove_if(begin(), end(), predicate) - begin());
    }
    std::vector<int> ToVector() const { return std::vector<int>(begin(), end()); }

private:
    std::array<int, BoardShape::kCellCount> m_tags{};
    std::size_t m_size = 0;
};

}  // namespace hexmerge::model
