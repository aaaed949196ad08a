// The turn: placing a piece, merges and their chains, creature moves, items and pickups.
#include "rules/RulesController.h"

#include <algorithm>
#include <utility>

#include "audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "board/IBuff.h"
#include "board/PieceData.h"
#include "board/SkillData.h"
#include "board/SkillTable.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "motion/AcceleratingMove.h"
#include "motion/RoutineHost.h"
#include "motion/ScaleTween.h"
#include "motion/UniformMove.h"
#include "rules/ScoreFormulas.h"
#include "rules/SkillCaster.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "state/PlayStatistics.h"
#include "state/SavedGame.h"
#include "ui/BoardEffects.h"
#include "ui/MainScreen.h"
#include "ui/ScorePopup.h"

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
void EmptyCell(BoardCell* cell) {
    cell->SetPiece(nullptr, 0);
}

// A tap that changes nothing still answers: the piece on the cell shakes.
void ShowRefusedTap(BoardCell* cell) {
    if (MainScreen::Instance != nullptr && MainScreen::Instance->m_boardEffects != nullptr) {
        MainScreen::Instance->m_boardEffects->Shake(*cell);
    }
}

std::vector<engine::GameObject*> PieceViews(const std::vector<BoardCell*>& cells) {
    std::vector<engine::GameObject*> views;
    views.reserve(cells.size());
    for (BoardCell* cell : cells) {
        views.push_back(cell->PieceView());
    }
    return views;
}

// Most recent placement first; equal stamps (every creature that has moved carries 0) keep their
// order.
void SortByStampDescending(std::vector<BoardCell*>& cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const BoardCell* a, const BoardCell* b) {
        return a->m_placementStamp > b->m_placementStamp;
    });
}
}  // namespace

RulesController::~RulesController() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Registered as soon as the object exists, so the screen can consult the input lock from the
// first tap on.
void RulesController::Awake() {
    Instance = this;
}

void RulesController::Init() {
    m_board = gameObject().GetComponent<Board>();
    m_cells = m_board->Init();
    RestoreSavedCells();
    for (BoardCell* cell : m_cells) {
        cell->OnClick.Add([this](BoardCell* tapped) { OnCellTapped(tapped); });
    }
}

// ---- The tap ----------------------------------------------------------------------------------

void RulesController::RestoreSavedCells() {
    for (BoardCell* cell : m_cells) {
        if (auto saved = GameState::Instance().GetSavedCell(cell->m_tag)) {
            cell->Restore(*saved);
        }
    }
}

// As a restart, except that the store is read as it is instead of being cleared first.
void RulesController::ReloadSavedGame() {
    RoutineHost::Instance()->StopAllCoroutines();
    m_board->Clear();
    if (SavedGame* saved = SavedGame::Current()) {
        saved->Read();
    }
    RestoreSavedCells();
    m_turnNumber = 1;
    // A chain that was running has been stopped with its routines, so nothing will free input.
    m_inputEnabled = true;
    if (MainScreen::Instance != nullptr) {
        MainScreen::Instance->RestartGame();
    }
}

void RulesController::OnCellTapped(BoardCell* cell) {
    if (!m_inputEnabled) {
        return;
    }
    if (GameState::Instance().ReadyPiece() != nullptr) {
        if (cell->m_pieceData == nullptr) {
            SaveStore::Instance().OpenTurn();
        }
        PlaceReadyPiece(cell);
        return;
    }
    const PieceData* current = CurrentPiece();
    if (current == nullptr) {
        return;
    }
    if (current != GameState::Instance().m_chosenItem && OfferHelpOnNoSteps()) {
        return;
    }
    // What the tap counts is saved with the turn it starts.
    SaveStore::Instance().OpenTurn();
    if (current->m_skillId != 0) {
        CastItem(cell, current);
    } else if (cell->m_pieceData != nullptr) {
        CastPickup(cell);
    } else {
        PlaceCurrentPiece(cell, current);
    }
    PlayEffect(kPlaceSound);
}

void RulesController::Cast(BoardCell* cell, int skillId, SkillCaster::CompleteCallback callback) {
    if (SkillCaster* caster = SkillCaster::Current()) {
        caster->CastSkill(cell, skillId, std::move(callback));
    }
}

void RulesController::CastItem(BoardCell* cell, const PieceData* item) {
    const int turnNumber = m_turnNumber;
    Cast(cell, item->m_skillId, [this, cell, item, turnNumber](bool success) {
        OnItemCast(cell, item, turnNumber, success);
    });
}

void RulesController::OnItemCast(BoardCell* cell, const PieceData* item, int turnNumber,
                                 bool success) {
    GameState& data = GameState::Instance();
    const bool fromLibrary = item == data.m_chosenItem;
    if (success) {
        PlayStatistics::Instance().CountSkillUse(item->m_skillId);
        if (fromLibrary) {
            data.RemoveLibraryItem(item->m_id);
            if (MainScreen::Instance != nullptr) {
                MainScreen::Instance->CancelItemSelection();
            }
        } else {
            data.DrawNewPiece();
        }
        if (m_inputEnabled) {
            OfferHelpOnFullBoard();
        }
    } else {
        if (fromLibrary) {
            ShowCastFailTip(item);
        } else if (cell->m_pieceData != nullptr) {
            Cast(cell, kPickupSkill, [this, item](bool picked) {
                if (!picked) {
                    ShowCastFailTip(item);
                }
            });
        }
        OfferHelpOnFullBoard();
    }
    // A cast that put pieces on the board has already closed the turn through the whole chain,
    // or an animation still running will close it. A chain that closed the turn before the cast
    // reported (a refresh after which nothing merges or moves) wrote the game before the item was
    // spent or the next piece drawn: what changed since is written now, so a game quit here does
    // not get the item back.
    if (m_inputEnabled && m_turnNumber == turnNumber) {
        EndTurn();
    } else if (m_inputEnabled && success) {
        SaveStore::Instance().Write();
    }
}

void RulesController::ShowCastFailTip(const PieceData* item) const {
    const SkillData* skill = SkillTable::Instance().GetSkillData(item->m_skillId);
    if (skill != nullptr && MainScreen::Instance != nullptr) {
        MainScreen::Instance->ShowTips(skill->CastFailTip(), false);
    }
}

void RulesController::CastPickup(BoardCell* cell) {
    Cast(cell, kPickupSkill, [this, cell](bool success) {
        if (success) {
            EndTurn();
        } else {
            SaveStore::Instance().CloseTurnUnchanged();
            ShowRefusedTap(cell);
            OfferHelpOnFullBoard();
        }
    });
}

void RulesController::PlayEffect(const char* path) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffectSound(path);
    }
}

const PieceData* RulesController::CurrentPiece() const {
    const GameState& data = GameState::Instance();
    return data.m_chosenItem != nullptr ? data.m_chosenItem : data.m_currentPiece;
}

// A piece lifted off the board goes back without spending a step.
void RulesController::PlaceReadyPiece(BoardCell* cell) {
    if (cell->m_pieceData != nullptr) {
        ShowRefusedTap(cell);
        return;
    }
    SetCellPiece(cell, GameState::Instance().ReadyPiece());
    GameState::Instance().SetReadyPiece(nullptr);
}

// The spent piece is replaced before it appears, so the screen shows the next one at once.
void RulesController::PlaceCurrentPiece(BoardCell* cell, const PieceData* piece) {
    GameState& data = GameState::Instance();
    if (piece == data.m_chosenItem) {
        data.RemoveLibraryItem(piece->m_id);
    } else {
        data.DrawNewPiece();
    }
    SetCellPiece(cell, piece);
}

// ---- Placement --------------------------------------------------------------------------------

void RulesController::SetCellPiece(BoardCell* cell, const PieceData* piece) {
    const int stamp = m_placementStamp++;
    m_inputEnabled = false;
    cell->SetPiece(piece, stamp);
    QueueAtFront({cell});
    ScaleTween::ChangeOne(cell->PieceView(), 0, 1, [this] { OnAppeared(); });
}

void RulesController::SetCellPieces(const std::vector<BoardCell*>& cells,
                                    const std::vector<const PieceData*>& pieces,
                                    bool playAnimation) {
    m_inputEnabled = false;
    const std::size_t count = std::min(cells.size(), pieces.size());
    for (std::size_t i = 0; i < count; ++i) {
        cells[i]->SetPiece(pieces[i], m_placementStamp++);
    }
    QueueAtFront(cells);
    if (playAnimation) {
        ScaleTween::ChangeList(PieceViews(cells), 0, 1, [this] { OnAppeared(); });
    } else {
        OnAppeared();
    }
}

void RulesController::QueueAtFront(const std::vector<BoardCell*>& cells) {
    m_mergeQueue.insert(m_mergeQueue.begin(), cells.begin(), cells.end());
}

void RulesController::OnAppeared() {
    m_inputEnabled = true;
    ResolveMerges();
}

void RulesController::EndTurn() {
    m_turnNumber += 1;
    SaveStore::Instance().Write();
}

// ---- Merges -----------------------------------------------------------------------------------

void RulesController::ResolveMerges() {
    while (BoardCell* candidate = TakeQueuedCell()) {
        std::vector<BoardCell*> group = m_board->GetConnectedGroup(candidate);
        if (group.size() >= kMinMergeGroup) {
            MergeGroup(candidate, std::move(group));
            return;
        }
    }
    MoveCreatures();
}

BoardCell* RulesController::TakeQueuedCell() {
    while (!m_mergeQueue.empty()) {
        BoardCell* cell = m_mergeQueue.front();
        m_mergeQueue.erase(m_mergeQueue.begin());
        if (const BuffProvider* buffs = BuffProvider::Current()) {
            buffs->TriggerBuffs(cell, BuffTriggerType::AfterFitCheck);
        }
        if (cell->m_pieceData != nullptr && cell->m_pieceData->m_mergeable) {
            return cell;
        }
    }
    return nullptr;
}

void RulesController::MergeGroup(BoardCell* cell, std::vector<BoardCell*> group) {
    PlayEffect(kMergeSound);
    m_inputEnabled = false;
    Merge merge;
    merge.cell = cell;
    merge.nextLevel =
        GameState::Instance().GetNextLevelPiece(cell->m_pieceData, static_cast<int>(group.size()));
    // Scored now, while every piece of the group is still on the board.
    merge.score = ScoreFormulas::MergeScore(group, merge.nextLevel, cell);
    std::erase(group, cell);
    merge.others = std::move(group);
    for (BoardCell* other : merge.others) {
        other->gameObject().SetAsLastSibling();
    }
    AcceleratingMove::MoveList(PieceViews(merge.others), cell->gameObject().worldPosition(),
                               [this, merge] { OnMergePiecesArrived(merge); });
}

void RulesController::OnMergePiecesArrived(const Merge& merge) {
    for (BoardCell* other : merge.others) {
        EmptyCell(other);
    }
    ScaleTween::ChangeOne(merge.cell->PieceView(), 1, 0, [this, merge] { OnMergeShrunk(merge); });
    PlayStatistics::Instance().CountMerge();
}

void RulesController::OnMergeShrunk(const Merge& merge) {
    m_inputEnabled = true;
    EmptyCell(merge.cell);
    if (merge.nextLevel->m_skillId < 1) {
        PlayStatistics::Instance().CountPiecesMade(merge.nextLevel->m_id, 1);
        SetCellPiece(merge.cell, merge.nextLevel);
    } else {
        BoardCell* cell = merge.cell;
        Cast(cell, merge.nextLevel->m_skillId, [this, cell](bool) {
            QueueAtFront({cell});
            ResolveMerges();
        });
    }
    GameState& data = GameState::Instance();
    data.SetScore(engine::SaturatingAdd(data.m_score, merge.score));
    if (MainScreen::Instance != nullptr && MainScreen::Instance->m_scorePopup != nullptr) {
        MainScreen::Instance->m_scorePopup->Play(merge.score,
                                                 merge.cell->gameObject().worldPosition());
    }
}

// ---- Creature pass ----------------------------------------------------------------------------

void RulesController::MoveCreatures() {
    const bool hasEmpty = m_board->HasEmptyCell();
    CreaturePass pass = ClassifyCreatures(hasEmpty);
    JoinMovableGroups(pass);
    std::vector<BoardCell*> dying = CollectDying(pass, hasEmpty);
    if (!dying.empty()) {
        KillCreatures(std::move(dying));
        return;
    }
    if (pass.movable.empty() && pass.birds.empty()) {
        CloseTurn();
        return;
    }
    std::vector<BoardCell*> movers = std::move(pass.movable);
    movers.insert(movers.end(), pass.birds.begin(), pass.birds.end());
    SortByStampDescending(movers);
    MoveCreatureList(movers, [this](const std::vector<BoardCell*>& movedToList) {
        OnCreaturesMoved(movedToList);
    });
}

RulesController::CreaturePass RulesController::ClassifyCreatures(bool hasEmpty) const {
    CreaturePass pass;
    for (BoardCell* cell : m_cells) {
        if (cell->m_pieceData == nullptr) {
            continue;
        }
        if (cell->m_pieceData->m_type == PieceType::Animal) {
            (cell->CanMove(hasEmpty) ? pass.movable : pass.stuck).push_back(cell);
        } else if (cell->m_pieceData->m_type == PieceType::Bird) {
            pass.birds.push_back(cell);
        }
    }
    return pass;
}

// An enclosed animal that touches a movable one of the same id lives on with it.
void RulesController::JoinMovableGroups(CreaturePass& pass) const {
    m_board->GetConnectedGroup(pass.movable, 0);
    std::erase_if(pass.stuck, [&pass](const BoardCell* cell) {
        return std::find(pass.movable.begin(), pass.movable.end(), cell) != pass.movable.end();
    });
}

// Birds die only when they have nowhere to fly.
std::vector<BoardCell*> RulesController::CollectDying(const CreaturePass& pass, bool hasEmpty) {
    std::vector<BoardCell*> dying = pass.stuck;
    if (!hasEmpty) {
        dying.insert(dying.end(), pass.birds.begin(), pass.birds.end());
    }
    return dying;
}

// The survivors wait: they move in the pass that follows the tombs' merges.
void RulesController::KillCreatures(std::vector<BoardCell*> dying) {
    const PieceData* tomb = GameState::Instance().GetPieceData(PieceType::Tomb, 1);
    PlayStatistics::Instance().CountPiecesMade(tomb->m_id, static_cast<int>(dying.size()));
    SortByStampDescending(dying);
    m_inputEnabled = false;
    std::vector<engine::GameObject*> views = PieceViews(dying);
    ScaleTween::ChangeList(std::move(views), 1, 0, [this, dying = std::move(dying), tomb] {
        m_inputEnabled = true;
        SetCellPieces(dying, std::vector<const PieceData*>(dying.size(), tomb), true);
    });
}

// A creature caught on its way (by a trap) is no creature any more and is checked for merges.
void RulesController::OnCreaturesMoved(const std::vector<BoardCell*>& movedToList) {
    for (BoardCell* cell : movedToList) {
        if (cell->m_pieceData != nullptr && !IsCreature(cell->m_pieceData)) {
            m_mergeQueue.push_back(cell);
        }
    }
    if (!m_mergeQueue.empty()) {
        ResolveMerges();
        return;
    }
    CloseTurn();
}

void RulesController::CloseTurn() {
    OfferHelpOnFullBoard();
    EndTurn();
}

// ---- Creature moves ---------------------------------------------------------------------------

void RulesController::MoveCreatureList(const std::vector<BoardCell*>& creatures,
                                       MovedCallback CompleteCallback) {
    m_inputEnabled = false;
    MarkTakenCells();
    AnimateMoves(DecideMoves(creatures), std::move(CompleteCallback));
}

void RulesController::MarkTakenCells() {
    for (const BoardCell* cell : m_cells) {
        m_takenByTag[cell->m_tag] = cell->m_pieceData != nullptr;
    }
}

bool RulesController::IsTaken(const BoardCell* cell) const {
    auto it = m_takenByTag.find(cell->m_tag);
    return it != m_takenByTag.end() && it->second;
}

// Moves are decided one after another on the running picture of taken cells: a cell freed by an
// earlier mover is open to later ones, a cell taken by an earlier mover is not.
std::vector<RulesController::CreatureMove> RulesController::DecideMoves(
    const std::vector<BoardCell*>& movers) {
    std::vector<CreatureMove> moves;
    for (BoardCell* mover : movers) {
        BoardCell* to = mover->m_pieceData->m_type == PieceType::Animal ? PickAnimalTarget(mover)
                                                                        : PickBirdTarget();
        if (to == nullptr) {
            continue;
        }
        moves.push_back({mover, to});
        m_takenByTag[mover->m_tag] = false;
        m_takenByTag[to->m_tag] = true;
    }
    return moves;
}

BoardCell* RulesController::PickAnimalTarget(const BoardCell* from) const {
    std::vector<BoardCell*> candidates;
    for (BoardCell* neighbor : from->m_neighbors) {
        if (neighbor != nullptr && !IsTaken(neighbor)) {
            candidates.push_back(neighbor);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[engine::Random::Instance().Range(0, static_cast<int>(candidates.size()))];
}

BoardCell* RulesController::PickBirdTarget() const {
    std::vector<BoardCell*> candidates;
    for (BoardCell* cell : m_cells) {
        if (!IsTaken(cell)) {
            candidates.push_back(cell);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    return candidates[engine::Random::Instance().Range(0, static_cast<int>(candidates.size()))];
}

void RulesController::AnimateMoves(std::vector<CreatureMove> moves,
                                   MovedCallback CompleteCallback) {
    // A list move of nothing never reports back, so a pass in which every mover stayed lands now.
    if (moves.empty()) {
        LandMovedCreatures(moves, CompleteCallback);
        return;
    }
    std::vector<engine::GameObject*> views;
    std::vector<engine::Vec3> begins;
    std::vector<engine::Vec3> targets;
    for (const CreatureMove& move : moves) {
        move.from->gameObject().SetAsLastSibling();
        views.push_back(move.from->PieceView());
        begins.push_back(move.from->gameObject().worldPosition());
        targets.push_back(move.to->gameObject().worldPosition());
    }
    UniformMove::MoveList(std::move(views), std::move(begins), std::move(targets),
                          [this, moves = std::move(moves), done = std::move(CompleteCallback)](
                              engine::GameObject* /*arrived*/, int surplus) {
                              if (surplus == 0) {
                                  LandMovedCreatures(moves, done);
                              }
                          });
}

// All pieces are lifted before any lands, since a cell may be left by one creature and entered by
// another. A creature that moved keeps the stamp of the cell it lands on: 0 for an empty cell.
void RulesController::LandMovedCreatures(const std::vector<CreatureMove>& moves,
                                         const MovedCallback& CompleteCallback) {
    std::vector<const PieceData*> pieces;
    pieces.reserve(moves.size());
    for (const CreatureMove& move : moves) {
        pieces.push_back(move.from->m_pieceData);
        EmptyCell(move.from);
    }
    std::vector<BoardCell*> movedToList;
    movedToList.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i].to->SetPiece(pieces[i], 0);
        movedToList.push_back(moves[i].to);
    }
    m_inputEnabled = true;
    if (CompleteCallback) {
        CompleteCallback(movedToList);
    }
}

}  // namespace hexmerge
