// The loop of one game: read the screen, let the policy move, tap and press, let the game settle.
#include "GamePlayer.h"

#include <sstream>

#include "DeadEnd.h"
#include "cli/CliSession.h"
#include "engine/core/Log.h"
#include "shell/ModelSnapshot.h"
#include "shell/Startup.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"

namespace hexmerge::sim {
namespace {

// A fixed frame time and wall clock make a game depend on its seed alone; a long frame lets
// every animation end in a few frames.
constexpr float kFrameTime = 0.1f;
constexpr double kWallClock = 1'800'000'000.0;
// Moves in a row that change nothing a player sees before the game counts as stuck.
constexpr int kRefusalLimit = 12;

// What a player can see change after a move. The turn counter is left out: an item drawn as
// the current piece that fails on its cell still closes the turn, and changes nothing else.
std::string Fingerprint(const cli::PlayerView& view) {
    std::ostringstream out;
    out << view.current << ':' << view.stored << ':' << view.ready << ':' << view.chosen << ':'
        << view.score << ':';
    for (const cli::CellView& cell : view.cells) {
        out << cell.piece << ',';
    }
    for (const cli::BarIcon& icon : view.bar) {
        out << icon.count << ',';
    }
    out << (view.message ? view.message->content : std::string("-"));
    for (const std::string& panel : view.panels) {
        out << panel;
    }
    return out.str();
}

const char* KindName(PieceType kind) {
    switch (kind) {
        case PieceType::Basics:
            return "basics";
        case PieceType::Tomb:
            return "tomb";
        case PieceType::Stone:
            return "stone";
        default:
            return nullptr;
    }
}

void NoteHighest(int piece, GameRecord* record) {
    const auto facts = cli::LookUpPiece(piece);
    const char* kind = facts ? KindName(facts->kind) : nullptr;
    if (kind != nullptr) {
        int& highest = record->highestLevel[kind];
        highest = std::max(highest, facts->level);
    }
}

// Counts what the move did to the bar and the pieces in hand.
void NoteMoveEffects(const cli::PlayerView& before, const Move& move, const cli::PlayerView& after,
                     GameRecord* record) {
    for (std::size_t i = 0; i < before.bar.size() && i < after.bar.size(); ++i) {
        const int change = after.bar[i].count - before.bar[i].count;
        if (change < 0) {
            record->itemsUsed[before.bar[i].item] -= change;
        } else if (change > 0) {
            record->itemsGained[before.bar[i].item] += change;
        }
    }
    if (move.tap == 0 || !move.presses.empty() || before.chosen != 0 || before.ready != 0) {
        return;
    }
    const int tapped = before.cells[static_cast<std::size_t>(move.tap - 1)].piece;
    const auto held = cli::LookUpPiece(before.current);
    const bool turnClosed = after.turn != before.turn;
    if (held && held->skillId != 0 && turnClosed) {
        ++record->itemsUsed[before.current];
    } else if (tapped != 0 && after.cells[static_cast<std::size_t>(move.tap - 1)].piece == 0) {
        const auto facts = cli::LookUpPiece(tapped);
        record->dropsCollected += facts && facts->collectable ? 1 : 0;
    }
}

// Presses, then taps; false when the screen turned one down (and the rest is not tried).
bool Perform(cli::CliSession& session, const Move& move) {
    for (const std::string& name : move.presses) {
        if (!session.Press(name)) {
            return false;
        }
        session.TrySettle();
    }
    if (move.tap != 0 && !session.TapCell(move.tap)) {
        return false;
    }
    session.TrySettle();
    return true;
}

void FinishRecord(GameRecord* record) {
    const GameState& state = GameState::Instance();
    const PlayStatistics& statistics = PlayStatistics::Instance();
    record->score = state.m_score;
    record->rescueUsed = state.m_rescueUsed;
    record->stepsUsed = statistics.m_stepsUsed;
    for (const auto& [id, count] : statistics.m_drawnPieces) {
        NoteHighest(id, record);
    }
    for (const auto& [id, count] : statistics.PiecesMade()) {
        NoteHighest(id, record);
    }
    const PieceWeights& weights = PieceWeights::Instance();
    if (const auto* tier = weights.TierInForce()) {
        record->tier = static_cast<int>(tier - weights.m_tiers.data()) + 1;
    }
}

}  // namespace

std::uint32_t GameSeed(std::uint64_t runSeed, std::uint64_t index) {
    // SplitMix64 of the pair: neighbouring games get unrelated seeds.
    std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + index + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

bool PlayGame(const GameSetup& setup, std::uint32_t seed, GameRecord* record, std::string* error,
              const MoveWatcher& watcher) {
    cli::CliOptions options;
    options.resources = setup.resources;
    options.prefs = ":memory:";
    options.seed = seed;
    options.dt = kFrameTime;
    options.now = kWallClock;
    engine::Log::Instance().SetMirrorToStderr(false);
    cli::CliSession session(options);
    std::ostringstream startError;
    if (!session.Start(startError) || !session.TrySettle()) {
        *error = startError.str();
        return false;
    }
    const model::RuleTables tables = LoadedRuleTables();
    std::unique_ptr<Policy> policy = MakePolicy(setup.policy);
    std::mt19937 rng(seed ^ 0x5EEDu);
    *record = GameRecord{};
    record->seed = seed;
    int refused = 0;
    int lastTurn = 0;
    cli::PlayerView view = cli::ReadPlayerView();
    while (refused < kRefusalLimit) {
        if (view.PanelShown("statis2")) {
            record->endReason = kEndBoardFull;
            break;
        }
        if (view.turn > setup.maxTurns) {
            record->endReason = kEndTurnLimit;
            break;
        }
        if (view.turn != lastTurn) {
            record->draws.push_back(view.current);
            lastTurn = view.turn;
        }
        const TrialGame game(SnapshotOfGame(*Startup::Instance->m_rules), tables);
        const Move move = policy->Next(view, game, refused, rng);
        if (watcher) {
            watcher(view, move);
        }
        if (!Perform(session, move)) {
            ++record->refusedByScreen;
        }
        if (!session.IsSettled()) {
            break;  // a chain that never ends: the game stands still
        }
        cli::PlayerView after = cli::ReadPlayerView();
        refused = Fingerprint(after) == Fingerprint(view) ? refused + 1 : 0;
        NoteMoveEffects(view, move, after, record);
        view = std::move(after);
    }
    if (record->endReason.empty()) {
        record->endReason = RunningGameHasWayOn() ? kEndPolicyGaveUp : kEndDeadEnd;
    }
    record->turns = view.turn - 1;
    FinishRecord(record);
    return true;
}

}  // namespace hexmerge::sim
