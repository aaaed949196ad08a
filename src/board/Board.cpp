// The board of 37 cells: building the rings, neighbour links and the connected-group search.
#include "board/Board.h"

#include <algorithm>
#include <cmath>

#include "board/BoardCell.h"
#include "board/PieceData.h"

namespace hexmerge {
namespace {
// Each ring adds six cells more than the one before: 1 + 6 + 12 + 18 = 37.
constexpr int kRings = 3;
constexpr float kDirectionStep = 1.0471976f;     // 60 degrees
constexpr float kDirectionOrigin = -1.5707964f;  // direction 0 points down
}  // namespace

void Board::RemapReferences(const engine::CloneMap& map) {
    m_cellTemplate = map.Map(m_cellTemplate);
}

// Grows the board outwards, with each pass filling the free sides of the cells made by the
// previous pass. Run it once per template: on a second call the template's six links are already
// set, so nothing would be created and m_cells would hold the template alone.
const std::vector<BoardCell*>& Board::Init() {
    std::vector<BoardCell*> all{m_cellTemplate};
    std::vector<BoardCell*> frontier{m_cellTemplate};
    for (int ring = 0; ring < kRings; ++ring) {
        std::vector<BoardCell*> created;
        for (BoardCell* source : frontier) {
            std::vector<BoardCell*> fresh = CreateMissingNeighbors(source);
            created.insert(created.end(), fresh.begin(), fresh.end());
        }
        all.insert(all.end(), created.begin(), created.end());
        frontier = std::move(created);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Tags follow creation order, so the centre is 1, the first ring 2 to 7, the second 8 to
        // 19 and the third 20 to 37. Changing the order of directions or sources renumbers the
        // cells.
        all[i]->m_tag = static_cast<int>(i) + 1;
    }
    m_cells = std::move(all);
    Instance = this;
    return m_cells;
}

Board::~Board() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::vector<BoardCell*> Board::CreateMissingNeighbors(BoardCell* source) {
    std::vector<BoardCell*> created;
    for (int direction = 0; direction < 6; ++direction) {
        // A side may already be filled by a cell made for an earlier source. In the second ring
        // the first source creates three cells, but the next creates two, because one of its sides
        // is shared.
        if (source->m_neighbors[direction] == nullptr) {
            created.push_back(CreateNeighbor(source, direction));
        }
    }
    return created;
}

BoardCell* Board::CreateNeighbor(BoardCell* source, int direction) {
    engine::GameObject* object = engine::GameObject::Instantiate(m_cellTemplate->gameObject(),
                                                                 source->gameObject().parent());
    object->SetLocalPosition(source->gameObject().localPosition());
    BoardCell* copy = object->GetComponent<BoardCell>();
    Link(source, copy, direction);

    // The copy lies one diameter from its source. Direction 1 gives 60 - 90 = -30 degrees, an
    // offset of about (142, -82).
    const float angle = static_cast<float>(direction) * kDirectionStep + kDirectionOrigin;
    engine::Vec3 position = object->localPosition();
    position.x += std::cos(angle) * static_cast<float>(BoardCell::s_diameter);
    position.y += std::sin(angle) * static_cast<float>(BoardCell::s_diameter);
    object->SetLocalPosition(position);

    const int next = (direction + 1) % 6;
    // Adding 5 steps back by one without going negative: direction 0 has next 1 and prev 5.
    const int prev = (direction + 5) % 6;
    // The source's cells on either side of the new one also touch it. Seen from the next side the
    // copy lies towards prev, and from the prev side towards next. Without these links the same
    // place would be filled twice.
    if (BoardCell* n = source->m_neighbors[next]) {
        Link(n, copy, prev);
    }
    if (BoardCell* p = source->m_neighbors[prev]) {
        Link(p, copy, next);
    }
    return copy;
}

void Board::Link(BoardCell* a, BoardCell* b, int direction) {
    a->m_neighbors[direction] = b;
    b->m_neighbors[BoardCell::Opposite(direction)] = a;
}

// The cell must hold a piece, since CanMerge reads the ids of both cells unchecked.
std::vector<BoardCell*> Board::GetConnectedGroup(BoardCell* cell) const {
    std::vector<BoardCell*> group{cell};
    GetConnectedGroup(group, 0);
    return group;
}

void Board::GetConnectedGroup(std::vector<BoardCell*>& group, int startIndex) const {
    std::size_t scanStart = static_cast<std::size_t>(std::max(startIndex, 0));
    while (scanStart < group.size()) {
        const std::size_t noted = group.size();
        // The size is read afresh each time, so cells appended during the pass are scanned too;
        // indexing stays valid when push_back reallocates. For a chain A-B-C starting at A, the
        // first pass adds B and C, the second starts at index 1, adds nothing, and ends the
        // search.
        for (std::size_t i = scanStart; i < group.size(); ++i) {
            for (BoardCell* neighbor : group[i]->m_neighbors) {
                if (neighbor != nullptr && neighbor->m_pieceData != nullptr &&
                    CanMerge(group.front(), neighbor) &&
                    std::find(group.begin(), group.end(), neighbor) == group.end()) {
                    group.push_back(neighbor);
                }
            }
        }
        scanStart = noted;
    }
}

bool Board::CanMerge(const BoardCell* a, const BoardCell* b) {
    return a->m_pieceData->m_id == b->m_pieceData->m_id;
}

bool Board::HasEmptyCell() const {
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [](const BoardCell* c) { return c->m_pieceData == nullptr; });
}

bool Board::HasCollectableCell() const {
    return std::any_of(m_cells.begin(), m_cells.end(), [](const BoardCell* c) {
        return c->m_pieceData != nullptr && c->m_pieceData->m_dropId > 0;
    });
}

void Board::Clear() {
    for (BoardCell* cell : m_cells) {
        cell->Clear();
    }
}

}  // namespace hexmerge
