// Tests of drawing the next piece: score tiers, weights, the watch, steps and exchanges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/PieceData.h"
#include "engine/TempDir.h"
#include "engine/resources/Resources.h"
#include "state/PieceWeights.h"
#include "state/PlayStatistics.h"
#include "state/StoreFixture.h"
#include "state/WeightTableReader.h"
#include "tables/ConfigError.h"

namespace hexmerge {
namespace {

using engine_test::TempDir;

// The test weights: tier 500 = [101 w3, 102 w1], tier 2000 = [201 w5, 102 w5],
// tier 8000 = [301 w1, 103 w2, 605 w1].
class RandomPieceTest : public testing::StoreFixture {
protected:
    // The base set-up runs first, then the store is booted so that the piece and weight tables are
    // there for the tests.
    void SetUp() override {
        StoreFixture::SetUp();
        BootStore();
    }

    static PieceWeights& Weights() { return PieceWeights::Instance(); }
    static const PieceData* Piece(int id) { return GameState::Instance().GetPieceData(id); }

    // Flattens candidates to pairs of id and weight so that whole lists can be compared. It takes
    // the weight from the table, not the one in force, so the watch has no influence on the
    // result.
    static std::vector<std::pair<int, int>> Candidates(const std::vector<WeightedCandidate>& list) {
        std::vector<std::pair<int, int>> candidates;
        for (const WeightedCandidate& candidate : list) {
            candidates.emplace_back(candidate.m_id, candidate.m_weight);
        }
        return candidates;
    }

    // Records the store's events, in firing order.
    std::vector<std::string>& RecordEvents() {
        // Listeners see only writes made after this call, so tests do their preparing writes first
        // to keep them out of the record.
        Store().OnCurrentPieceChange.Add([this] { m_events.push_back("new"); });
        Store().OnStoredPieceChange.Add([this] { m_events.push_back("save"); });
        Store().OnStepChange.Add([this] { m_events.push_back("step"); });
        Store().OnClockChange.Add([this] { m_events.push_back("clock"); });
        return m_events;
    }

    // A fixture member and not a local, because the listeners reach it through the fixture and may
    // fire at any point of the test.
    std::vector<std::string> m_events;
};

TEST_F(RandomPieceTest, TiersKeepTheOrderTheirThresholdsFirstOccur) {
    const RandomTierList& tiers = Weights().m_tiers;
    ASSERT_EQ(tiers.size(), 3u) << "only <random> children are tiers";
    EXPECT_EQ(tiers[0].first, 500);
    EXPECT_EQ(tiers[1].first, 2000);
    EXPECT_EQ(tiers[2].first, 8000);
    EXPECT_EQ(Candidates(tiers[0].second), (std::vector<std::pair<int, int>>{{101, 3}, {102, 1}}))
        << "a repeated threshold appends its candidates to the first tier";
    EXPECT_EQ(Candidates(tiers[2].second),
              (std::vector<std::pair<int, int>>{{301, 1}, {103, 2}, {605, 1}}));
}

class TierLookupTest : public RandomPieceTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

// A threshold is an inclusive upper bound: score 500 is still served by tier 500, and 501 moves on
// to 2000. Scores above 8000 have no threshold to reach them and stay with the last tier.
TEST_P(TierLookupTest, TheFirstThresholdReachingTheScoreServesElseTheLast) {
    const auto [score, threshold] = GetParam();
    Store().SetScore(score);
    ASSERT_NE(Weights().TierInForce(), nullptr);
    EXPECT_EQ(Weights().TierInForce()->first, threshold);
    // The candidates are the tier's own list, handed out by reference.
    EXPECT_EQ(&Weights().CandidatesInForce(), &Weights().TierInForce()->second);
}

INSTANTIATE_TEST_SUITE_P(Scores, TierLookupTest,
                         ::testing::Values(std::pair{-5, 500}, std::pair{0, 500},
                                           std::pair{500, 500}, std::pair{501, 2000},
                                           std::pair{2000, 2000}, std::pair{2001, 8000},
                                           std::pair{8000, 8000}, std::pair{1000000, 8000}));

// The walk stops at the first threshold that is not below the score and does not look for the
// nearest one. With 2000 ahead of 500, score 100 gets 2000. Score 2500 is beyond both, so it falls
// to the last entry, 500. Sorting the tiers would change these results.
TEST_F(RandomPieceTest, ThresholdsOutOfOrderAreStillWalkedInTableOrder) {
    RandomTierList tiers;
    tiers.emplace_back(2000, std::vector<WeightedCandidate>{WeightedCandidate(102, 1)});
    tiers.emplace_back(500, std::vector<WeightedCandidate>{WeightedCandidate(101, 1)});
    Weights().m_tiers = std::move(tiers);
    for (const auto& [score, threshold] :
         std::vector<std::pair<int, int>>{{100, 2000}, {600, 2000}, {2000, 2000}, {2500, 500}}) {
        Store().SetScore(score);
        EXPECT_EQ(Weights().TierInForce()->first, threshold) << "score " << score;
    }
}

// With weights 3 and 1 the running sums are 3 and 4. Roll 2 is below 3 and gives 101; roll 3 is
// not, so it goes on to 102. Valid rolls run from 0 to the total minus 1, and a roll equal to the
// total finds no candidate.
TEST_F(RandomPieceTest, ARollLandsOnTheFirstCandidateWhoseRunningSumExceedsIt) {
    const std::vector<WeightedCandidate>& list = Weights().CandidatesInForce();
    ASSERT_EQ(PieceWeights::TotalWeight(list), 4);
    const std::map<int, int> expected{{0, 101}, {1, 101}, {2, 101}, {3, 102}};
    for (const auto& [roll, id] : expected) {
        const WeightedCandidate* chosen = PieceWeights::Choose(list, roll);
        ASSERT_NE(chosen, nullptr) << "roll " << roll;
        EXPECT_EQ(chosen->m_id, id) << "roll " << roll;
    }
    EXPECT_EQ(PieceWeights::Choose(list, 4), nullptr);
}

// The sums are 0, 2 and 2. Roll 0 does not fall below the first sum, so the leading zero weight is
// passed over, and the trailing one adds no roll of its own. This strict comparison is what lets
// the watch switch off candidates by zeroing their weight.
TEST_F(RandomPieceTest, ACandidateOfWeightZeroIsNeverChosen) {
    const std::vector<WeightedCandidate> list{WeightedCandidate(101, 0), WeightedCandidate(102, 2),
                                              WeightedCandidate(103, 0)};
    EXPECT_EQ(PieceWeights::TotalWeight(list), 2);
    EXPECT_EQ(PieceWeights::Choose(list, 0)->m_id, 102);
    EXPECT_EQ(PieceWeights::Choose(list, 1)->m_id, 102);
}

// Weights of 3 to 1 make about 300 against 100 expected in 400 draws, so asking for more than
// double leaves room for chance.
TEST_F(RandomPieceTest, DrawsFollowTheWeightsOfTheTierInForce) {
    const PieceData* current = Store().m_currentPiece;
    // A copy, because a reference would follow the live counts and the comparison at the end could
    // not fail.
    const auto drawnBefore = PlayStatistics::Instance().m_drawnPieces;
    std::map<int, int> counts;
    for (int i = 0; i < 400; ++i) {
        const PieceData* piece = Weights().GetNewPiece();
        ASSERT_NE(piece, nullptr);
        ++counts[piece->m_id];
    }
    // Checked before the lookups below, since indexing a map inserts missing ids and would change
    // its size.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[101], 2 * counts[102]) << "weight 3 against weight 1";
    EXPECT_GT(counts[102], 0);
    EXPECT_EQ(Store().m_currentPiece, current) << "a draw alone changes no state";
    EXPECT_EQ(PlayStatistics::Instance().m_drawnPieces, drawnBefore);
}

struct FearCase {
    int id;
    bool fears;
};

class FearWatchTest : public RandomPieceTest, public ::testing::WithParamInterface<FearCase> {};

// Creatures and the lowest basic piece fear the watch; higher basics and items do not.
TEST_P(FearWatchTest, TheWatchZeroesTheWeightOfFearfulCandidatesOnly) {
    const FearCase c = GetParam();
    const WeightedCandidate candidate(c.id, 7);
    EXPECT_EQ(candidate.m_fearsWatch, c.fears);
    EXPECT_EQ(candidate.WeightInForce(), 7);
    Store().SetWatch(1);
    EXPECT_EQ(candidate.WeightInForce(), c.fears ? 0 : 7);
    EXPECT_EQ(candidate.m_weight, 7);
    Store().SetWatch(0);
    EXPECT_EQ(candidate.WeightInForce(), 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FearWatchTest,
                         ::testing::Values(FearCase{101, true}, FearCase{102, false},
                                           FearCase{105, false}, FearCase{201, true},
                                           FearCase{301, true}, FearCase{401, false},
                                           FearCase{501, false}, FearCase{605, false}));

TEST_F(RandomPieceTest, ACandidateMustBeInThePieceTable) {
    // The check happens on construction, so a candidate with an unknown id cannot get into a list.
    EXPECT_THROW(WeightedCandidate(999, 1), ConfigError);
}

// Tier 2000 = [animal w5, B2 w5]: a watch of 2 covers exactly the next two draws. Repeated, so
// that a draw made after the watch turn is spent would show up as an animal.
TEST_F(RandomPieceTest, AWatchOfNCoversExactlyTheNextNDraws) {
    // Score 1000 is above 500 and not above 2000, which selects the tier of 2000.
    Store().SetScore(1000);
    for (int round = 0; round < 16; ++round) {
        Store().SetWatch(2);
        Store().DrawNewPiece();
        ASSERT_EQ(Store().m_currentPiece, Piece(102)) << "round " << round;
        ASSERT_EQ(Store().m_watch, 1);
        Store().DrawNewPiece();
        // This draw starts with the watch at 1 and must still exclude the animal, so the weights
        // have to be read before the turn is spent. Spending it first would bring the animal back
        // at about even odds, which 16 rounds are very unlikely to miss.
        ASSERT_EQ(Store().m_currentPiece, Piece(102)) << "round " << round;
        ASSERT_EQ(Store().m_watch, 0);
    }
    bool animalCame = false;
    // With weights 5 and 5 about every second draw is an animal, so 64 draws without one would be
    // practically impossible. These draws also run with the watch at 0 and show that it is not
    // lowered further.
    for (int i = 0; i < 64 && !animalCame; ++i) {
        Store().DrawNewPiece();
        animalCame = Store().m_currentPiece == Piece(201);
    }
    EXPECT_TRUE(animalCame) << "the animal comes back once the watch has run out";
    EXPECT_EQ(Store().m_watch, 0) << "the watch never goes below 0";
}

// Fixes the order in which a draw does its work: the statistics are counted before the step event,
// the watch is lowered before the clock event, and the new piece is announced last.
TEST_F(RandomPieceTest, DrawNewPieceCountsSpendsAStepAndAWatchTurnThenAnnounces) {
    Store().SetScore(1000);
    Store().SetWatch(1);
    // The write of 5 does not last; the step event below reports 99.
    Store().SetStep(5);
    RecordEvents();
    std::vector<std::string> seenAtStep;
    Store().OnStepChange.Add([&] {
        seenAtStep.push_back("steps used " +
                             std::to_string(PlayStatistics::Instance().m_stepsUsed) + ", step " +
                             std::to_string(Store().m_step));
    });
    Store().OnClockChange.Add(
        [&] { seenAtStep.push_back("watch " + std::to_string(Store().m_watch)); });

    Store().DrawNewPiece();
    EXPECT_EQ(m_events, (std::vector<std::string>{"step", "clock", "new"}));
    EXPECT_EQ(seenAtStep, (std::vector<std::string>{"steps used 1, step 99", "watch 0"}))
        << "the step counter stays at the maximum of the test constants";
    // With the watch at 1 the animal weighs nothing, which leaves 102 as the sole possible result.
    EXPECT_EQ(Store().m_currentPiece, Piece(102));
    EXPECT_EQ(PlayStatistics::Instance().m_drawnPieces, (PlayStatistics::CountList{{102, 1}}));
}

class StepWriteTest : public RandomPieceTest, public ::testing::WithParamInterface<int> {};

// The value passed in has no effect: a negative one, zero and one above the maximum all end as 99,
// and the event still fires once.
TEST_P(StepWriteTest, EveryWriteStoresTheMaximumAndFiresOnce) {
    int fired = 0;
    Store().OnStepChange.Add([&] { ++fired; });
    Store().SetStep(GetParam());
    EXPECT_EQ(Store().Step(), 99);
    EXPECT_EQ(fired, 1);
}

INSTANTIATE_TEST_SUITE_P(Values, StepWriteTest, ::testing::Values(-1, 0, 1, 99, 1000));

TEST_F(RandomPieceTest, AnExchangeWithAStoredPieceOnlySwaps) {
    // Writing the fields directly skips the setters, so no events fire and nothing is counted
    // while the scene is set.
    Store().m_currentPiece = Piece(103);
    Store().m_storedPiece = Piece(601);
    Store().SetWatch(3);
    RecordEvents();
    Store().SwapCurrentAndStored();
    EXPECT_EQ(m_events, (std::vector<std::string>{"save", "new"}));
    EXPECT_EQ(Store().m_currentPiece, Piece(601));
    EXPECT_EQ(Store().m_storedPiece, Piece(103));
    EXPECT_EQ(Store().m_watch, 3);
    // Nothing is drawn when both slots are filled, so neither a step nor a watch turn is spent.
    EXPECT_EQ(PlayStatistics::Instance().m_stepsUsed, 0);
}

// Starts from the empty stored slot the boot leaves. The current piece moves there first, then a
// full draw fills the current slot, which is why the step and clock events come between the two
// slot events.
TEST_F(RandomPieceTest, AnExchangeIntoTheEmptySlotDrawsAFreshPieceWithItsBookkeeping) {
    Store().SetScore(1000);
    Store().m_currentPiece = Piece(103);
    Store().SetWatch(1);
    RecordEvents();
    // Seeded with a real piece, so the null expected later proves that the listener ran and saw an
    // empty slot.
    const PieceData* seenAtSave = Piece(101);
    Store().OnStoredPieceChange.Add([&] { seenAtSave = Store().m_currentPiece; });

    Store().SwapCurrentAndStored();
    EXPECT_EQ(m_events, (std::vector<std::string>{"save", "step", "clock", "new"}));
    EXPECT_EQ(seenAtSave, nullptr) << "the current slot is empty until the fresh draw";
    EXPECT_EQ(Store().m_storedPiece, Piece(103));
    EXPECT_EQ(Store().m_currentPiece, Piece(102)) << "drawn under the watch";
    EXPECT_EQ(Store().m_watch, 0);
    EXPECT_EQ(PlayStatistics::Instance().m_stepsUsed, 1);
    EXPECT_EQ(PlayStatistics::Instance().m_drawnPieces, (PlayStatistics::CountList{{102, 1}}));
}

class EmptyDrawTest : public RandomPieceTest {
protected:
    // A tier that the watch empties: everything in it fears the watch.
    void SetUp() override {
        RandomPieceTest::SetUp();
        RandomTierList tiers;
        // Both candidates fear the watch, so their weights of 5 and 2 become 0 while it runs and
        // the total leaves no valid roll. As the single tier, it serves whatever the score is.
        tiers.emplace_back(500, std::vector<WeightedCandidate>{WeightedCandidate(201, 5),
                                                               WeightedCandidate(101, 2)});
        Weights().m_tiers = std::move(tiers);
        Store().m_currentPiece = Piece(102);
        Store().SetWatch(3);
    }

    void ExpectOneConfigurationFaultLine() {
        // Guards the index below. A failure here leaves just this helper, and the calling test
        // carries on.
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_NE(m_errors[0].find("Configer/RamdomWeight"), std::string::npos) << m_errors[0];
        EXPECT_NE(m_errors[0].find("tier of score 500"), std::string::npos) << m_errors[0];
        EXPECT_NE(m_errors[0].find("configuration fault"), std::string::npos) << m_errors[0];
        EXPECT_NE(m_errors[0].find("stays 102"), std::string::npos) << m_errors[0];
    }
};

TEST_F(EmptyDrawTest, TheDrawYieldsNothing) {
    EXPECT_EQ(Weights().GetNewPiece(), nullptr);
}

// The watch turn is still spent, so the tier serves again once the watch runs out.
TEST_F(EmptyDrawTest, DrawNewPieceKeepsThePreviousPieceAndLogsTheFault) {
    RecordEvents();
    Store().DrawNewPiece();
    EXPECT_EQ(Store().m_currentPiece, Piece(102));
    ExpectOneConfigurationFaultLine();
    EXPECT_EQ(m_events, (std::vector<std::string>{"step", "clock", "new"}));
    EXPECT_EQ(Store().m_watch, 2);
    EXPECT_TRUE(PlayStatistics::Instance().m_drawnPieces.empty()) << "nothing was drawn";
    EXPECT_EQ(PlayStatistics::Instance().m_stepsUsed, 0);
}

// Unlike a plain draw, a failed exchange leaves no trace beyond the log line: no event fires and
// the watch stays at 3. Listeners are thus not told of a stored piece that is then taken back.
TEST_F(EmptyDrawTest, AnExchangeIntoTheEmptySlotLeavesBothSlotsAsTheyWere) {
    RecordEvents();
    Store().SwapCurrentAndStored();
    EXPECT_EQ(Store().m_currentPiece, Piece(102));
    EXPECT_EQ(Store().m_storedPiece, nullptr);
    ExpectOneConfigurationFaultLine();
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(Store().m_watch, 3);
}

struct WeightFaultCase {
    std::string body;   // the children of the root
    std::string named;  // what the message must hold
};

class WeightFaultTest : public RandomPieceTest,
                        public ::testing::WithParamInterface<WeightFaultCase> {
protected:
    // Each test instance gets its own directory, so the weight file of one case cannot reach
    // another.
    TempDir m_root;
};

// The piece table stays loaded from the test resources; only the weights come from the new root.
TEST_P(WeightFaultTest, IsAConfigurationErrorWithFileAndLine) {
    const WeightFaultCase c = GetParam();
    WriteFile(m_root / "Configer/RamdomWeight.xml", "<w>\n" + c.body + "</w>\n");
    // Must come before the reader is built, since its constructor already loads the file from the
    // current root.
    engine::Resources::Instance().SetRoot(m_root.Path());
    try {
        WeightTableReader table;
        // Reached only if the constructor did not throw, so a faulty table that loads quietly
        // fails the test.
        FAIL() << "no error for " << c.body;
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WeightFaultTest,
    ::testing::Values(
        WeightFaultCase{"<random score=\"5\">\n<piece id=\"999\" weight=\"1\"/>\n</random>\n",
                        "RamdomWeight.xml line 3: piece id 999 is not in the piece table"},
        WeightFaultCase{"<random score=\"5\">\n<piece id=\"101\" weight=\"ten\"/>\n</random>\n",
                        "RamdomWeight.xml line 3: attribute weight=\"ten\""},
        WeightFaultCase{"<random score=\"5\">\n<piece id=\"101\" weight=\"-2\"/>\n</random>\n",
                        "RamdomWeight.xml line 3: piece id 101 has the negative weight -2"},
        WeightFaultCase{"<random score=\"5k\">\n</random>\n",
                        "RamdomWeight.xml line 2: attribute score=\"5k\""},
        WeightFaultCase{"<tier score=\"5\"><piece id=\"101\" weight=\"1\"/></tier>\n",
                        "RamdomWeight.xml line 1: the table has no <random> tier"}));

}  // namespace
}  // namespace hexmerge
