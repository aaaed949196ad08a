/*
 * Builds the hexagonal board by cloning a template cell outward ring by ring, links the cells to
 * their neighbours and answers questions about the resulting graph. Init has to come first: it
 * fills m_cherkerList, numbers the cells and restores their saved state by those numbers. The
 * group search follows the m_neighbors links, while the checks for empty and collectable cells and
 * Clear walk the list.
 */
#include "board/Checkerboard.h"

#include <algorithm>
#include <cmath>

#include "board/Checker.h"
#include "board/PieceData.h"
#include "save/SaveCheckerData.h"
#include "state/Data.h"

namespace hexmerge {
namespace {
// Three rings give 1 + 6 + 12 + 18 = 37 cells, so a change here must go together with kCellCount.
constexpr int kRings = 3;
constexpr float kDirectionStep = 1.0471976f;     // 60 degrees
constexpr float kDirectionOrigin = -1.5707964f;  // direction 0 points down
}  // namespace

void Checkerboard::RemapReferences(const engine::CloneMap& map) {
    m_checkerSource = map.Map(m_checkerSource);
}

// Call it once: on a second call the template has no free side left, no cell is made and the list
// shrinks to the template alone.
const std::vector<Checker*>& Checkerboard::Init() {
    std::vector<Checker*> all{m_checkerSource};
    std::vector<Checker*> frontier{m_checkerSource};
    for (int ring = 0; ring < kRings; ++ring) {
        std::vector<Checker*> created;
        for (Checker* source : frontier) {
            std::vector<Checker*> fresh = CreateMissingNeighbors(source);
            created.insert(created.end(), fresh.begin(), fresh.end());
        }
        all.insert(all.end(), created.begin(), created.end());
        // Only the newest ring can still have free sides, so it alone is searched in the next
        // round.
        frontier = std::move(created);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The tag is the place in creation order and the key of the saved cell; changing the order
        // of rings or directions would put saved pieces on other cells.
        all[i]->m_tag = static_cast<int>(i) + 1;
    }
    m_cherkerList = std::move(all);
    for (Checker* cell : m_cherkerList) {
        if (auto saved = Data::Instance().GetSaveCheckerData(cell->m_tag)) {
            cell->SetSaveData(*saved);
        }
    }
    return m_cherkerList;
}

// The null check keeps a cell from being made twice, because CreateNeighbor has already linked
// cells made from an earlier source. In the second ring the six sources add 3, 2, 2, 2, 2 and 1
// cells, 12 in all.
std::vector<Checker*> Checkerboard::CreateMissingNeighbors(Checker* source) {
    std::vector<Checker*> created;
    for (int direction = 0; direction < 6; ++direction) {
        if (source->m_neighbors[direction] == nullptr) {
            created.push_back(CreateNeighbor(source, direction));
        }
    }
    return created;
}

Checker* Checkerboard::CreateNeighbor(Checker* source, int direction) {
    engine::GameObject* object = engine::GameObject::Instantiate(m_checkerSource->gameObject(),
                                                                 source->gameObject().parent());
    object->SetLocalPosition(source->gameObject().localPosition());
    Checker* copy = object->GetComponent<Checker>();
    Link(source, copy, direction);

    // Direction 1 gives 60 - 90 = -30 degrees, so the copy lies about 0.87 diameters to the right
    // and half a diameter down.
    const float angle = static_cast<float>(direction) * kDirectionStep + kDirectionOrigin;
    engine::Vec3 position = object->localPosition();
    position.x += std::cos(angle) * static_cast<float>(Checker::s_diameter);
    position.y += std::sin(angle) * static_cast<float>(Checker::s_diameter);
    object->SetLocalPosition(position);

    // The source's cells on either side of `direction` border the copy as well. For direction 1,
    // the cell at 2 sees the copy in direction 0 and the cell at 0 sees it in direction 2. Adding
    // 5 steps back by one without going negative.
    const int next = (direction + 1) % 6;
    const int prev = (direction + 5) % 6;
    if (Checker* n = source->m_neighbors[next]) {
        Link(n, copy, prev);
    }
    if (Checker* p = source->m_neighbors[prev]) {
        Link(p, copy, next);
    }
    return copy;
}

// Sets both ends, so that a link can be followed from either cell.
void Checkerboard::Link(Checker* a, Checker* b, int direction) {
    a->m_neighbors[direction] = b;
    b->m_neighbors[Checker::Opposite(direction)] = a;
}

// `checker` must hold a piece, as FitEnable reads the piece of the list's first cell.
std::vector<Checker*> Checkerboard::GetContinuChckerList(Checker* checker) const {
    std::vector<Checker*> group{checker};
    GetContinuChckerList(group, 0);
    return group;
}

// The list is result, queue and record of visited cells in one. For a chain A, B, C started at A,
// the first pass appends B and then C, since the inner loop reads the size anew; the second pass
// starts at B, adds nothing and ends the search. Cells before `startIndex` are not searched from
// but still count as found.
void Checkerboard::GetContinuChckerList(std::vector<Checker*>& sameChckerList,
                                        int startIndex) const {
    std::size_t scanStart = static_cast<std::size_t>(std::max(startIndex, 0));
    while (scanStart < sameChckerList.size()) {
        const std::size_t noted = sameChckerList.size();
        for (std::size_t i = scanStart; i < sameChckerList.size(); ++i) {
            for (Checker* neighbor : sameChckerList[i]->m_neighbors) {
                if (neighbor != nullptr && neighbor->m_pieceData != nullptr &&
                    FitEnable(sameChckerList.front(), neighbor) &&
                    std::find(sameChckerList.begin(), sameChckerList.end(), neighbor) ==
                        sameChckerList.end()) {
                    sameChckerList.push_back(neighbor);
                }
            }
        }
        scanStart = noted;
    }
}

// Both cells must hold a piece; neither pointer is checked here.
bool Checkerboard::FitEnable(const Checker* a, const Checker* b) {
    return a->m_pieceData->m_id == b->m_pieceData->m_id;
}

bool Checkerboard::m_HasEmpeyCherker() const {
    return std::any_of(m_cherkerList.begin(), m_cherkerList.end(),
                       [](const Checker* c) { return c->m_pieceData == nullptr; });
}

bool Checkerboard::m_HasPickupCherker() const {
    return std::any_of(m_cherkerList.begin(), m_cherkerList.end(), [](const Checker* c) {
        return c->m_pieceData != nullptr && c->m_pieceData->m_dropId > 0;
    });
}

// Empties the cells but keeps them and their links, so the board can be filled again without Init.
void Checkerboard::Clear() {
    for (Checker* cell : m_cherkerList) {
        cell->Clear();
    }
}

}  // namespace hexmerge
