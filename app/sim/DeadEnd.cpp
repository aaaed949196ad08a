// Every action is tried on a copy of the state: the rules say what changes, nothing is guessed.
#include "DeadEnd.h"

#include <vector>

#include "model/BoardShape.h"
#include "model/Rules.h"
#include "shell/ModelSnapshot.h"
#include "shell/Startup.h"

namespace hexmerge::sim {
namespace {

constexpr int kBarSlots = 4;

bool Changes(const model::PlayState& state, const model::Action& action,
             const model::RuleTables& tables, model::PlayState* after = nullptr) {
    if (!model::Allows(state, action)) {
        return false;
    }
    model::PlayState copy = state;
    model::Play(copy, action, tables);
    const bool changed = !(copy == state);
    if (after != nullptr) {
        *after = std::move(copy);
    }
    return changed;
}

// A tap that only undoes what led to `state` (an item released again) is no way on from
// `before`.
bool SomeTapChanges(const model::PlayState& state, const model::RuleTables& tables,
                    const model::PlayState& before) {
    for (int cell = 1; cell <= model::BoardShape::kCellCount; ++cell) {
        model::PlayState after;
        if (Changes(state, model::Action::Tap(cell), tables, &after) && !(after == before)) {
            return true;
        }
    }
    return false;
}

// An answer that only closes the question it was asked (a refill declined, or told it was
// already given) is no way on from `before`.
bool SomeAnswerLeadsOn(const model::PlayState& state, const model::RuleTables& tables,
                       const model::PlayState& before) {
    for (model::Answer answer : {model::Answer::Yes, model::Answer::No, model::Answer::Ok}) {
        model::PlayState after;
        if (Changes(state, model::Action::Reply(answer), tables, &after) && !(after == before)) {
            return true;
        }
    }
    return false;
}

// A bar item that is only chosen and released is no way on; one cast somewhere, or a refill
// taken for an empty one, is.
bool SomeBarItemWorks(const model::PlayState& state, const model::RuleTables& tables) {
    for (int slot = 0; slot < kBarSlots; ++slot) {
        model::PlayState chosen;
        if (!Changes(state, model::Action::BarItem(slot), tables, &chosen)) {
            continue;
        }
        if (chosen.question != model::Question::None ? SomeAnswerLeadsOn(chosen, tables, state)
                                                     : SomeTapChanges(chosen, tables, state)) {
            return true;
        }
    }
    return false;
}

bool SomeAnswerChanges(const model::PlayState& state, const model::RuleTables& tables) {
    for (model::Answer answer : {model::Answer::Yes, model::Answer::No, model::Answer::Ok}) {
        if (Changes(state, model::Action::Reply(answer), tables)) {
            return true;
        }
    }
    return false;
}

bool WayOnWithoutSwap(const model::PlayState& state, const model::RuleTables& tables) {
    return SomeAnswerChanges(state, tables) || SomeTapChanges(state, tables, state) ||
           SomeBarItemWorks(state, tables);
}

}  // namespace

bool HasWayOn(const model::PlayState& state, const model::RuleTables& tables) {
    if (WayOnWithoutSwap(state, tables)) {
        return true;
    }
    for (const model::Action& swap :
         {model::Action::SwapFromCurrent(), model::Action::SwapFromStored()}) {
        model::PlayState swapped;
        if (Changes(state, swap, tables, &swapped) && WayOnWithoutSwap(swapped, tables)) {
            return true;
        }
    }
    return false;
}

bool RunningGameHasWayOn() {
    if (Startup::Instance == nullptr || Startup::Instance->m_rules == nullptr) {
        return false;
    }
    return HasWayOn(SnapshotOfGame(*Startup::Instance->m_rules), LoadedRuleTables());
}

}  // namespace hexmerge::sim
