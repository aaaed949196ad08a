// Tests that the shipped tables are playable: constants, texts in both languages, tiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/PieceData.h"
#include "board/SkillTable.h"
#include "state/PieceWeights.h"
#include "state/StoreFixture.h"
#include "tables/Constants.h"
#include "tables/Texts.h"

namespace hexmerge {
namespace {

// The game's own tables under resources/, as shipped.
class ShippedTablesTest : public testing::StoreFixture {
protected:
    // The base SetUp must run first: it hooks the log listener, so error lines logged while the
    // store boots also land in m_errors. Passing a root replaces the test resource set that
    // BootStore uses by default; the seed stays at its default.
    void SetUp() override {
        StoreFixture::SetUp();
        BootStore(HEXMERGE_SOURCE_RESOURCES);
    }

    static bool IsCreature(const PieceData& piece) {
        return piece.m_type == PieceType::Animal || piece.m_type == PieceType::Bird;
    }
};

TEST_F(ShippedTablesTest, ConstantsArePlayable) {
    const Constants& constants = Constants::Instance();
    EXPECT_GT(constants.m_maxStep, 0) << "a maximum of 0 would stop every placement";
    EXPECT_GE(constants.m_maxStep, constants.m_step);
    // Init rejects a negative period but accepts 0, so this check is what keeps a zero period out
    // of the shipped table.
    EXPECT_GT(constants.m_secondsPerStep, 0);
    // A percentage of 0 or below loads without an error (-50 becomes -0.5), so the sign has to be
    // checked here.
    EXPECT_GT(constants.m_topBasicScoreFactor, 0.0f);
    EXPECT_GT(constants.m_scoreBonusPercent, 0);
    EXPECT_GT(constants.m_rescueSteps, 0);
    EXPECT_GT(constants.m_watchTurnsPerWatch, 0);
    for (int granted : {constants.m_refillTraps, constants.m_refillWatches, constants.m_refillBombs,
                        constants.m_refillRefreshes}) {
        EXPECT_GT(granted, 0) << "a refill must give at least one item";
    }
}

TEST_F(ShippedTablesTest, EveryTextTheGameAsksForExistsInBothLanguages) {
    // These ids are listed by hand; the loop below adds the two tips of each skill. An id that
    // appears twice is merely checked twice.
    std::vector<int> ids{1,   2,   3,   4,   5,   6,   112, 113, 500,
                         501, 502, 503, 504, 511, 513, 514, 515, 516};
    // Without this stop, an empty skill table would add no tip ids and the test would pass without
    // checking them.
    ASSERT_EQ(SkillTable::Instance().m_skillsById.size(), 10u);
    for (const auto& [skillId, skill] : SkillTable::Instance().m_skillsById) {
        ids.push_back(skill.m_selectTipId);
        ids.push_back(skill.m_castFailTipId);
    }
    for (int languageId : {1, 2}) {
        // Init switches the one shared Texts object to this language, so it must come before the
        // lookups of the inner loop.
        Texts::Instance().Init(languageId);
        for (int id : ids) {
            EXPECT_FALSE(Texts::Instance().GetContent(id).empty())
                << "language " << languageId << " lacks text " << id;
        }
    }
}

// Every tier mixes basics, creatures and items, keeps something to draw under the watch and
// thresholds rise, so a higher score never falls back to an easier tier.
TEST_F(ShippedTablesTest, EveryTierIsAPlayableMix) {
    const RandomTierList& tiers = PieceWeights::Instance().m_tiers;
    ASSERT_GE(tiers.size(), 3u);
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // These are sums of weights, not counts of candidates, so a kind present only with weight
        // 0 still fails its check.
        int basics = 0;
        int creatures = 0;
        int items = 0;
        int safeUnderWatch = 0;
        for (const WeightedCandidate& candidate : tiers[i].second) {
            const PieceData& piece = *Store().GetPieceData(candidate.m_id);
            basics += piece.m_type == PieceType::Basics ? candidate.m_weight : 0;
            creatures += IsCreature(piece) ? candidate.m_weight : 0;
            // An item is told by its skill id and not by its type, so the four sums are
            // independent and need not add up to the tier's total weight.
            items += piece.m_skillId > 0 ? candidate.m_weight : 0;
            safeUnderWatch += candidate.m_fearsWatch ? 0 : candidate.m_weight;
        }
        const int threshold = tiers[i].first;
        EXPECT_GT(basics, 0) << "tier " << threshold;
        EXPECT_GT(creatures, 0) << "tier " << threshold;
        EXPECT_GT(items, 0) << "tier " << threshold;
        EXPECT_GT(safeUnderWatch, 0) << "tier " << threshold;
        // The first tier has no predecessor, and i - 1 would wrap round at 0 because i is
        // unsigned. Equal thresholds fail too.
        if (i > 0) {
            EXPECT_GT(threshold, tiers[i - 1].first);
        }
    }
}

// A new player meets mostly the two lowest basics, few creatures and a few items.
TEST_F(ShippedTablesTest, TheFirstTierIsGentle) {
    // The save is empty after the boot, so the tier in force is the one a new player starts in.
    const std::vector<WeightedCandidate>& first = PieceWeights::Instance().CandidatesInForce();
    int total = 0;
    int lowBasics = 0;
    int creatures = 0;
    for (const WeightedCandidate& candidate : first) {
        const PieceData& piece = *Store().GetPieceData(candidate.m_id);
        total += candidate.m_weight;
        // Basics above level 2 count towards the total only, so they lower the share.
        lowBasics +=
            piece.m_type == PieceType::Basics && piece.m_level <= 2 ? candidate.m_weight : 0;
        creatures += IsCreature(piece) ? candidate.m_weight : 0;
    }
    // Multiplying both sides avoids the rounding of an integer division. With a total of 100,
    // lowBasics of 75 passes (300 >= 300) and 74 fails (296 < 300).
    EXPECT_GE(lowBasics * 4, total * 3) << "at least three draws in four";
    EXPECT_LE(creatures * 10, total) << "at most one draw in ten";
}

}  // namespace
}  // namespace hexmerge
