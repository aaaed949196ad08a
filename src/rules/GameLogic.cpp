/*
 * Runs a turn from the tap to the saved step. A tap places a piece or casts a skill; placed cells
 * enter m_wantFitCheckerList, grow into view and are then checked for groups of three or more. A
 * merge puts its result back through the same chain, and once the queue is empty the creatures die
 * or move before the turn closes. The steps are linked by animation callbacks, so m_handleEnable
 * shuts out taps while they run, and m_stepNum lets a cast see whether its turn was already
 * closed.
 */
#include "rules/GameLogic.h"

#include <algorithm>
#include <utility>

#include "audio/AudioManager.h"
#include "board/Checker.h"
#include "board/Checkerboard.h"
#include "board/Data_Skill.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "rules/Calculation.h"
#include "save/DataSaver.h"
#include "skills/BuffManager.h"
#include "skills/IBuff.h"
#include "skills/SkillManager.h"
#include "state/Data.h"
#include "state/Data_Statis.h"
#include "ui/AddScoreAnimation.h"
#include "ui/MoveToPos_AddSpeed.h"
#include "ui/MoveToPos_Uniform.h"
#include "ui/ScaleChange.h"
#include "ui/UI.h"

namespace hexmerge {
namespace {
constexpr std::size_t kMinMergeGroup = 3;
constexpr int kPickupSkill = 1;
constexpr const char* kPlaceSound = "Sound/Eff_fangxia";
constexpr const char* kMergeSound = "Sound/Eff_hecheng";

bool IsCreature(const PieceData* piece) {
    return piece != nullptr &&
           (piece->m_type == PieceType::Animal || piece->m_type == PieceType::Bird);
}

// Emptying a cell keeps its buffs and coefficient: they belong to the cell, not to the piece.
void EmptyCell(Checker* cell) {
    cell->SetPiece(nullptr, 0);
}

std::vector<engine::GameObject*> PieceViews(const std::vector<Checker*>& cells) {
    std::vector<engine::GameObject*> views;
    views.reserve(cells.size());
    for (Checker* cell : cells) {
        views.push_back(cell->m_Piece());
    }
    return views;
}

// Most recent placement first; equal stamps (every creature that has moved carries 0) keep their
// order.
void SortByStampDescending(std::vector<Checker*>& cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const Checker* a, const Checker* b) {
        return a->m_dataIndex > b->m_dataIndex;
    });
}
}  // namespace

GameLogic::~GameLogic() {
    // Only the registered object clears the pointer, so destroying another GameLogic leaves the
    // current one reachable.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Registered as soon as the object exists, so the screen can consult the input lock from the
// first tap on.
void GameLogic::Awake() {
    Instance = this;
}

void GameLogic::Init() {
    m_Checkerboard = gameObject().GetComponent<Checkerboard>();
    // This list is the board for everything below: creature passes, the map of taken cells and the
    // score bonus walk it, so none of them finds a cell before Init() has run.
    m_cherkerList = m_Checkerboard->Init();
    for (Checker* cell : m_cherkerList) {
        cell->OnClick.Add([this](Checker* tapped) { OnClickChecker(tapped); });
    }
}

// ---- The tap ----------------------------------------------------------------------------------

void GameLogic::OnClickChecker(Checker* checker) {
    // A tap during an animation is dropped, not kept for later.
    if (!m_handleEnable) {
        return;
    }
    // A lifted piece takes precedence over the library and new pieces: until it is put down, no
    // other piece can be played.
    if (Data::Instance().m_ReadyPiece() != nullptr) {
        PlaceReadyPiece(checker);
        return;
    }
    const PieceData* current = CurrentPiece();
    if (current == nullptr) {
        return;
    }
    // The step check applies to the new piece only; a piece chosen from the library skips it
    // through the short-circuit.
    if (current != Data::Instance().m_libPiece && ShowGameOverTips_notHasStep()) {
        return;
    }
    // Items are cast on whatever cell was tapped, occupied or not. An ordinary piece needs an
    // empty cell, so a tap on an occupied one becomes an attempt to pick up what stands there.
    if (current->m_skillId != 0) {
        CastItem(checker, current);
    } else if (checker->m_pieceData != nullptr) {
        CastPickup(checker);
    } else {
        PlaceCurrentPiece(checker, current);
    }
    PlayEffect(kPlaceSound);
}

void GameLogic::CastItem(Checker* checker, const PieceData* item) {
    // Taken before the cast for comparison in OnItemCast(). If it is 7 here and m_stepNum is 8 by
    // then, the chain set off by the cast has already closed the turn.
    const int stepNum = m_stepNum;
    SkillManager::Instance().CastSkill(checker, item->m_skillId,
                                       [this, checker, item, stepNum](bool success) {
                                           OnItemCast(checker, item, stepNum, success);
                                       });
}

void GameLogic::OnItemCast(Checker* checker, const PieceData* item, int stepNum, bool success) {
    Data& data = Data::Instance();
    // The source decides how a successful item is paid for: a library item loses its entry, while
    // the new piece is replaced by the next one. A failed cast does neither.
    const bool fromLibrary = item == data.m_libPiece;
    if (success) {
        Data_Statis::Instance().CastSkill(item->m_skillId);
        if (fromLibrary) {
            data.RemoveLibPiece(item->m_id);
            if (UI::Instance != nullptr) {
                UI::Instance->CancelSelectSkill();
            }
        } else {
            data.CreatNewPiece();
        }
        // With the lock still set an animation is running and the board is not settled;
        // CloseTurn() makes this check at the end of the chain instead.
        if (m_handleEnable) {
            ShowGameOverTips_notHasEmptyCherker();
        }
    } else {
        if (fromLibrary) {
            ShowCastFailTip(item);
        } else if (checker->m_pieceData != nullptr) {
            // A failed item from the new-piece slot falls back to picking up the piece on the
            // tapped cell, and the tip appears only if that fails too.
            SkillManager::Instance().CastSkill(checker, kPickupSkill, [this, item](bool picked) {
                if (!picked) {
                    ShowCastFailTip(item);
                }
            });
        }
        ShowGameOverTips_notHasEmptyCherker();
    }
    // A cast that put pieces on the board has already closed the turn through the whole chain,
    // or an animation still running will close it.
    if (m_handleEnable && m_stepNum == stepNum) {
        StepOver();
    }
}

void GameLogic::ShowCastFailTip(const PieceData* item) const {
    const SkillData* skill = Data_Skill::Instance().GetSkillData(item->m_skillId);
    if (skill != nullptr && UI::Instance != nullptr) {
        UI::Instance->ShowTips(skill->m_CastFailTips(), false);
    }
}

void GameLogic::CastPickup(Checker* checker) {
    SkillManager::Instance().CastSkill(checker, kPickupSkill, [this](bool success) {
        if (success) {
            StepOver();
        } else {
            ShowGameOverTips_notHasEmptyCherker();
        }
    });
}

void GameLogic::PlayEffect(const char* path) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffectSound(path);
    }
}

const PieceData* GameLogic::CurrentPiece() const {
    const Data& data = Data::Instance();
    // A selected library piece hides the new piece; the result is null only when both are missing.
    return data.m_libPiece != nullptr ? data.m_libPiece : data.m_newPiece;
}

// A piece lifted off the board goes back without spending a step.
void GameLogic::PlaceReadyPiece(Checker* checker) {
    // A tap on an occupied cell is ignored and the piece stays lifted, waiting for another tap.
    if (checker->m_pieceData != nullptr) {
        return;
    }
    SetCheckerData(checker, Data::Instance().m_ReadyPiece());
    Data::Instance().m_ReadyPiece(nullptr);
}

// The spent piece is replaced before it appears, so the screen shows the next one at once.
void GameLogic::PlaceCurrentPiece(Checker* checker, const PieceData* piece) {
    Data& data = Data::Instance();
    // The piece is still used after its slot has been refilled or its library entry removed, so
    // neither call may destroy the PieceData itself.
    if (piece == data.m_libPiece) {
        data.RemoveLibPiece(piece->m_id);
    } else {
        data.CreatNewPiece();
    }
    SetCheckerData(checker, piece);
}

// ---- Placement --------------------------------------------------------------------------------

void GameLogic::SetCheckerData(Checker* checker, const PieceData* piece) {
    // Stamps rise with every placement, so a larger one means a more recent piece;
    // SortByStampDescending() relies on this.
    const int stamp = m_dataIndex++;
    m_handleEnable = false;
    checker->SetPiece(piece, stamp);
    QueueAtFront({checker});
    ScaleChange::ChangeOne(checker->m_Piece(), 0, 1, [this] { OnAppeared(); });
}

void GameLogic::SetCheckerListData(const std::vector<Checker*>& checkerList,
                                   const std::vector<const PieceData*>& pieceList,
                                   bool playAnimation) {
    m_handleEnable = false;
    const std::size_t count = std::min(checkerList.size(), pieceList.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Stamps rise along the list, so the last cell counts as the most recent placement, while
        // the queue keeps list order and checks the first cell first.
        checkerList[i]->SetPiece(pieceList[i], m_dataIndex++);
    }
    QueueAtFront(checkerList);
    if (playAnimation) {
        ScaleChange::ChangeList(PieceViews(checkerList), 0, 1, [this] { OnAppeared(); });
    } else {
        // Without the animation the whole chain of checks starts inside this call, so the turn may
        // already be closed when the caller gets control back.
        OnAppeared();
    }
}

void GameLogic::QueueAtFront(const std::vector<Checker*>& cells) {
    // The block goes in front with its order kept: cells {A, B} before a queue of {C} give {A, B,
    // C}. Fresh placements are therefore checked before cells that were already waiting.
    m_wantFitCheckerList.insert(m_wantFitCheckerList.begin(), cells.begin(), cells.end());
}

void GameLogic::OnAppeared() {
    // Input must be opened before the check, because FitCheck() may lock it again for a merge or a
    // creature move. Opening it afterwards would let taps in during that animation.
    m_handleEnable = true;
    FitCheck();
}

void GameLogic::StepOver() {
    m_stepNum += 1;
    DataSaver::Instance().Write();
}

// ---- Merges -----------------------------------------------------------------------------------

void GameLogic::FitCheck() {
    // Handles at most one merge per call. The rest of the queue stays in place, and the merge's
    // last callback leads back here to continue with it; only a drained queue lets the creatures
    // act.
    while (Checker* candidate = GetOneWantFitChecker()) {
        std::vector<Checker*> group = m_Checkerboard->GetContinuChckerList(candidate);
        if (group.size() >= kMinMergeGroup) {
            FitAction(candidate, std::move(group));
            return;
        }
    }
    AnimalAndBirdAction();
}

Checker* GameLogic::GetOneWantFitChecker() {
    while (!m_wantFitCheckerList.empty()) {
        Checker* cell = m_wantFitCheckerList.front();
        m_wantFitCheckerList.erase(m_wantFitCheckerList.begin());
        // The trigger fires for each cell taken off the queue, even one emptied since it was
        // queued. The piece is examined afterwards, so a change made by a buff counts.
        BuffManager::Instance().TrigBuff(cell, BuffTriggerType::AfterFitCheck);
        if (cell->m_pieceData != nullptr && cell->m_pieceData->m_fitEnable) {
            return cell;
        }
    }
    return nullptr;
}

void GameLogic::FitAction(Checker* checker, std::vector<Checker*> sameChckerList) {
    PlayEffect(kMergeSound);
    // Stays locked through both the gathering and the shrinking animation, until OnMergeShrunk().
    m_handleEnable = false;
    Merge merge;
    merge.cell = checker;
    merge.nextLevel = Data::Instance().GetNextLevelPieceData(
        checker->m_pieceData, static_cast<int>(sameChckerList.size()));
    // Scored now, while every piece of the group is still on the board.
    merge.score = Calculation::CalculationScore(sameChckerList, merge.nextLevel, checker);
    // The score needed the complete group, but from here on the merge cell must be left out: it is
    // the target of the move, and its piece has to survive OnMergePiecesArrived() in order to
    // shrink.
    std::erase(sameChckerList, checker);
    merge.others = std::move(sameChckerList);
    for (Checker* other : merge.others) {
        other->gameObject().SetAsLastSibling();
    }
    // The callback holds its own copy of the merge, since it runs after this function's locals are
    // gone.
    MoveToPos_AddSpeed::MoveList(PieceViews(merge.others), checker->gameObject().worldPosition(),
                                 [this, merge] { OnMergePiecesArrived(merge); });
}

void GameLogic::OnMergePiecesArrived(const Merge& merge) {
    for (Checker* other : merge.others) {
        EmptyCell(other);
    }
    ScaleChange::ChangeOne(merge.cell->m_Piece(), 1, 0, [this, merge] { OnMergeShrunk(merge); });
    Data_Statis::Instance().FitCheck();
}

void GameLogic::OnMergeShrunk(const Merge& merge) {
    // SetCheckerData() below locks again at once. On the skill branch input stays open unless the
    // cast, or the check after it, starts an animation.
    m_handleEnable = true;
    EmptyCell(merge.cell);
    // An ordinary result is placed like a tapped piece, so it can merge again with its new
    // neighbors. A result with a skill is never placed: its skill is cast on the emptied cell,
    // which is then checked whether or not the cast succeeded.
    if (merge.nextLevel->m_skillId < 1) {
        Data_Statis::Instance().PieceEvolution(merge.nextLevel->m_id, 1);
        SetCheckerData(merge.cell, merge.nextLevel);
    } else {
        Checker* cell = merge.cell;
        SkillManager::Instance().CastSkill(cell, merge.nextLevel->m_skillId, [this, cell](bool) {
            QueueAtFront({cell});
            FitCheck();
        });
    }
    Data& data = Data::Instance();
    // Adds the amount fixed in FitAction(), so whatever the result piece or its skill has changed
    // on the board since then does not alter it.
    data.m_Score(data.m_score + merge.score);
    if (UI::Instance != nullptr && UI::Instance->m_addScoreAnimation != nullptr) {
        UI::Instance->m_addScoreAnimation->Play(merge.score,
                                                merge.cell->gameObject().worldPosition());
    }
}

// ---- Creature pass ----------------------------------------------------------------------------

void GameLogic::AnimalAndBirdAction() {
    const bool hasEmpty = m_Checkerboard->m_HasEmpeyCherker();
    CreaturePass pass = ClassifyCreatures(hasEmpty);
    JoinMovableGroups(pass);
    std::vector<Checker*> dying = CollectDying(pass, hasEmpty);
    // A death ends this pass before anything moves. With one enclosed animal and one bird on a
    // board with room, the animal becomes a tomb now, and the bird moves in a later pass, reached
    // through FitCheck().
    if (!dying.empty()) {
        KillCreatures(std::move(dying));
        return;
    }
    if (pass.movable.empty() && pass.birds.empty()) {
        CloseTurn();
        return;
    }
    std::vector<Checker*> movers = std::move(pass.movable);
    movers.insert(movers.end(), pass.birds.begin(), pass.birds.end());
    // The order matters because movers choose in turn: the most recently placed creature gets the
    // first pick of the free cells.
    SortByStampDescending(movers);
    ActiveAnimalsMove(movers, [this](const std::vector<Checker*>& movedToList) {
        OnCreaturesMoved(movedToList);
    });
}

GameLogic::CreaturePass GameLogic::ClassifyCreatures(bool hasEmpty) const {
    CreaturePass pass;
    for (Checker* cell : m_cherkerList) {
        if (cell->m_pieceData == nullptr) {
            continue;
        }
        if (cell->m_pieceData->m_type == PieceType::Animal) {
            (cell->MoveEnable(hasEmpty) ? pass.movable : pass.stuck).push_back(cell);
        } else if (cell->m_pieceData->m_type == PieceType::Bird) {
            // Birds are not asked whether they can move; for them only an empty cell anywhere
            // counts, which CollectDying() tests.
            pass.birds.push_back(cell);
        }
    }
    return pass;
}

// An enclosed animal that touches a movable one of the same id lives on with it.
void GameLogic::JoinMovableGroups(CreaturePass& pass) const {
    // This call has to extend pass.movable in place. ClassifyCreatures() puts each animal in just
    // one of the two lists, so without added cells the erase below would find nothing. Animals
    // rescued this way become movers too, though they may find no free neighbor and stay.
    m_Checkerboard->GetContinuChckerList(pass.movable, 0);
    std::erase_if(pass.stuck, [&pass](const Checker* cell) {
        return std::find(pass.movable.begin(), pass.movable.end(), cell) != pass.movable.end();
    });
}

// Birds die only when they have nowhere to fly.
std::vector<Checker*> GameLogic::CollectDying(const CreaturePass& pass, bool hasEmpty) {
    std::vector<Checker*> dying = pass.stuck;
    if (!hasEmpty) {
        dying.insert(dying.end(), pass.birds.begin(), pass.birds.end());
    }
    return dying;
}

// The survivors wait: they move in the pass that follows the tombs' merges.
void GameLogic::KillCreatures(std::vector<Checker*> dying) {
    const PieceData* tomb = Data::Instance().GetPieceData(PieceType::Tomb, 1);
    Data_Statis::Instance().PieceEvolution(tomb->m_id, static_cast<int>(dying.size()));
    // The order carries over to the tombs' queue, so the tomb of the most recently placed creature
    // is checked first and, if it has a group, becomes the cell the others merge into.
    SortByStampDescending(dying);
    m_handleEnable = false;
    // Collected in a separate statement because the call below moves dying into its callback, and
    // C++ does not fix the order in which arguments are evaluated.
    std::vector<engine::GameObject*> views = PieceViews(dying);
    ScaleChange::ChangeList(std::move(views), 1, 0, [this, dying = std::move(dying), tomb] {
        m_handleEnable = true;
        SetCheckerListData(dying, std::vector<const PieceData*>(dying.size(), tomb), true);
    });
}

// A creature caught on its way (by a trap) is no creature any more and is checked for merges.
void GameLogic::OnCreaturesMoved(const std::vector<Checker*>& movedToList) {
    for (Checker* cell : movedToList) {
        if (cell->m_pieceData != nullptr && !IsCreature(cell->m_pieceData)) {
            m_wantFitCheckerList.push_back(cell);
        }
    }
    if (!m_wantFitCheckerList.empty()) {
        // The turn stays open here: once the queue is drained, FitCheck() starts another creature
        // pass.
        FitCheck();
        return;
    }
    CloseTurn();
}

void GameLogic::CloseTurn() {
    ShowGameOverTips_notHasEmptyCherker();
    StepOver();
}

// ---- Creature moves ---------------------------------------------------------------------------

void GameLogic::ActiveAnimalsMove(const std::vector<Checker*>& aliveObjList,
                                  MovedCallback CompleteCallback) {
    // Released in LandMovedCreatures(), which is also reached when no creature found a target.
    m_handleEnable = false;
    MarkTakenCells();
    AnimateMoves(DecideMoves(aliveObjList), std::move(CompleteCallback));
}

void GameLogic::MarkTakenCells() {
    for (const Checker* cell : m_cherkerList) {
        // Planning works on this copy because the pieces themselves change cells only after the
        // animation. It must be refreshed for each pass, as DecideMoves() alters it.
        m_hasDataDic[cell->m_tag] = cell->m_pieceData != nullptr;
    }
}

bool GameLogic::IsTaken(const Checker* cell) const {
    auto it = m_hasDataDic.find(cell->m_tag);
    return it != m_hasDataDic.end() && it->second;
}

// Moves are decided one after another on the running picture of taken cells: a cell freed by an
// earlier mover is open to later ones, a cell taken by an earlier mover is not.
std::vector<GameLogic::CreatureMove> GameLogic::DecideMoves(const std::vector<Checker*>& movers) {
    std::vector<CreatureMove> moves;
    for (Checker* mover : movers) {
        Checker* to = mover->m_pieceData->m_type == PieceType::Animal ? PickAnimalTarget(mover)
                                                                      : PickBirdTarget();
        if (to == nullptr) {
            continue;
        }
        moves.push_back({mover, to});
        // If a creature goes from cell 1 to cell 2, the next mover finds 1 free and 2 taken. No
        // two movers can therefore choose the same target.
        m_hasDataDic[mover->m_tag] = false;
        m_hasDataDic[to->m_tag] = true;
    }
    return moves;
}

Checker* GameLogic::PickAnimalTarget(const Checker* from) const {
    std::vector<Checker*> candidates;
    // Null entries stand for sides without a neighbor and are skipped.
    for (Checker* neighbor : from->m_neighbors) {
        if (neighbor != nullptr && !IsTaken(neighbor)) {
            candidates.push_back(neighbor);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The index must stay below the size, so Range() has to leave out its upper bound: three
    // candidates allow 0, 1 and 2. The empty case has returned above.
    return candidates[engine::Random::Instance().Range(0, static_cast<int>(candidates.size()))];
}

Checker* GameLogic::PickBirdTarget() const {
    std::vector<Checker*> candidates;
    for (Checker* cell : m_cherkerList) {
        // Distance plays no part for a bird. Its own cell is still marked as taken while it
        // chooses, so it never picks the place it stands on.
        if (!IsTaken(cell)) {
            candidates.push_back(cell);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[engine::Random::Instance().Range(0, static_cast<int>(candidates.size()))];
}

void GameLogic::AnimateMoves(std::vector<CreatureMove> moves, MovedCallback CompleteCallback) {
    // A list move of nothing never reports back, so a pass in which every mover stayed lands now.
    if (moves.empty()) {
        LandMovedCreatures(moves, CompleteCallback);
        return;
    }
    std::vector<engine::GameObject*> views;
    std::vector<engine::Vec3> begins;
    std::vector<engine::Vec3> targets;
    // The three lists are filled together because the move pairs them by index: entry i is one
    // creature's view, its start and its destination.
    for (const CreatureMove& move : moves) {
        move.from->gameObject().SetAsLastSibling();
        views.push_back(move.from->m_Piece());
        begins.push_back(move.from->gameObject().worldPosition());
        targets.push_back(move.to->gameObject().worldPosition());
    }
    MoveToPos_Uniform::MoveList(
        std::move(views), std::move(begins), std::move(targets),
        [this, moves = std::move(moves), done = std::move(CompleteCallback)](
            engine::GameObject* /*arrived*/, int surplus) {
            // The callback comes once per arrival, but the board may change only when all have
            // arrived. For three movers surplus goes 2, 1, 0, and the last one lands them all.
            if (surplus == 0) {
                LandMovedCreatures(moves, done);
            }
        });
}

// All pieces are lifted before any lands, since a cell may be left by one creature and entered by
// another. A creature that moved keeps the stamp of the cell it lands on: 0 for an empty cell.
void GameLogic::LandMovedCreatures(const std::vector<CreatureMove>& moves,
                                   const MovedCallback& CompleteCallback) {
    std::vector<const PieceData*> pieces;
    pieces.reserve(moves.size());
    for (const CreatureMove& move : moves) {
        // The pointer is saved first, since EmptyCell() clears it from the cell.
        pieces.push_back(move.from->m_pieceData);
        EmptyCell(move.from);
    }
    std::vector<Checker*> movedToList;
    movedToList.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i].to->SetPiece(pieces[i], 0);
        movedToList.push_back(moves[i].to);
    }
    // Opened before the callback, which may start a merge and lock input again; in the reverse
    // order this line would undo that lock.
    m_handleEnable = true;
    if (CompleteCallback) {
        CompleteCallback(movedToList);
    }
}

}  // namespace hexmerge
