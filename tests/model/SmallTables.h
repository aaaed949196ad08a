#pragma once

#include "model/RuleTables.h"

namespace hexmerge::model {

// A small piece table for rules tests: three plain levels, a fox, a tomb, a stone and the items.
inline RuleTables SmallTables() {
    RuleTables tables;
    auto add = [&tables](int id, PieceKind kind, int score, bool mergeable, int skill = 0,
                         int drop = 0) {
        tables.AddPiece(PieceRow{id, kind, 0, score, mergeable, skill, drop});
    };
    add(101, PieceKind::Basics, 10, true);
    add(102, PieceKind::Basics, 30, true);
    add(103, PieceKind::Basics, 90, true);
    add(201, PieceKind::Animal, 20, false);
    add(401, PieceKind::Tomb, 20, true);
    add(501, PieceKind::Stone, 10, true);
    add(601, PieceKind::Skill, 0, false, skill_id::kAxe);
    add(603, PieceKind::Skill, 0, false, skill_id::kShovel);
    add(604, PieceKind::Skill, 0, false);
    add(605, PieceKind::Skill, 0, false, skill_id::kTrap);
    add(606, PieceKind::Skill, 0, false, skill_id::kWatch);
    add(607, PieceKind::Skill, 0, false, skill_id::kBomb);
    add(608, PieceKind::Skill, 0, false, skill_id::kRefresh);
    // Every draw is the plain piece 101, so a test knows what comes next.
    tables.weightTiers.push_back(WeightTier{1'000'000, {WeightCandidate{101, 5, false}}});
    tables.constants.maxStep = 100;
    tables.constants.freshSteps = 100;
    tables.countedSkills = {2, 3, 4, 6, 7, 8, 9, 10};
    tables.barItems = {605, 606, 607, 608};
    return tables;
}

}  // namespace hexmerge::model
