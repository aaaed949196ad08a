#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace hexmerge {

class Checker;

// The 37 cells of the hexagonal board (tags 1 to 37: the centre, then rings of 6, 12 and 18),
// built once from a template cell, and the graph questions of the rules.
class Checkerboard : public engine::ComponentOf<Checkerboard> {
public:
    static constexpr int kCellCount = 37;

    std::vector<Checker*> m_cherkerList;
    Checker* m_checkerSource = nullptr;

    const std::vector<Checker*>& Init();
    // The connected group of cells holding `checker`'s piece id, starting with `checker`.
    std::vector<Checker*> GetContinuChckerList(Checker* checker) const;
    // Extends `sameChckerList` breadth-first from position `startIndex` with every cell holding
    // the piece id of the list's first cell.
    void GetContinuChckerList(std::vector<Checker*>& sameChckerList, int startIndex) const;
    static bool FitEnable(const Checker* a, const Checker* b);
    bool m_HasEmpeyCherker() const;
    bool m_HasPickupCherker() const;
    void Clear();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<Checker*> CreateMissingNeighbors(Checker* source);
    Checker* CreateNeighbor(Checker* source, int direction);
    static void Link(Checker* a, Checker* b, int direction);
};

}  // namespace hexmerge
