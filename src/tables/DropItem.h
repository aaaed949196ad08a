#pragma once

#include <cstdint>

namespace hexmerge {

// What a drop item grants. The table may hold other values; the code that grants the item
// reports them.
enum class DropType : std::int32_t {
    Step = 1,   // steps for the step counter
    Piece = 2,  // pieces for the item library
};

// One item a random group of a drop can grant. Rows are built once when the drop table is read
// and handed out by `const DropItem*`, so one row can come back from several hits.
class DropItem {
public:
    DropItem(DropType dropType, int id, int num, int weight)
        : m_dropType(dropType), m_id(id), m_num(num), m_weight(weight) {}

    DropType m_dropType;
    std::int32_t m_id;      // the piece granted, for DropType::Piece
    std::int32_t m_num;     // how many steps or pieces
    std::int32_t m_weight;  // the item's share of its group's picks
};

}  // namespace hexmerge
