// The table lint: pieces that never appear, draws that fail under the watch, drops of missing
// pieces, texts a language lacks, weight tiers no score reaches.
#include "TableCheck.h"

#include "TableSchema.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "board/PieceCatalogue.h"
#include "board/PieceData.h"
#include "board/PieceIds.h"
#include "board/SkillData.h"
#include "board/SkillTable.h"
#include "cli/CliSession.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/xml/Xml.h"
#include "state/GameState.h"
#include "state/PieceWeights.h"
#include "tables/DropTable.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/TranslatedText.h"

namespace hexmerge::sim {
namespace {

// Texts the rules and the screen show from code rather than from the scene: the end-of-game
// and no-steps messages, the refill offer and notice, the message buttons and the sound
// switches of the menu.
constexpr int kTextsShownByCode[] = {kNoStepText,
                                     kRescueOfferText,
                                     kCollectableText,
                                     kLibraryItemText,
                                     kRescueUsedAllItemsText,
                                     kRescueUsedText,
                                     kRefillOfferText,
                                     kAlreadyRefilledText,
                                     kOkText,
                                     kYesText,
                                     kNoText,
                                     kRescueYesText,
                                     kEndGameText,
                                     kKeepLookingText,
                                     kMusicOnText,
                                     kMusicOffText,
                                     kSoundOnText,
                                     kSoundOffText};

// What the rules put on the board besides draws, merges and drops.
constexpr int kSeedSkill = 6;
constexpr int kToolSkills[] = {2, 3, 4};  // axe, bow and shovel leave a rock on an empty cell

std::string Describe(const PieceData& piece) {
    return "piece " + std::to_string(piece.m_id) + " (" + piece.m_name + ")";
}

// Collects over all tiers, whatever scores they serve. A candidate with weight 0 is listed in the
// table but cannot be drawn, so it does not count.
std::set<int> DrawnPieces() {
    std::set<int> drawn;
    for (const auto& [threshold, candidates] : PieceWeights::Instance().m_tiers) {
        for (const auto& candidate : candidates) {
            if (candidate.m_weight > 0) {
                drawn.insert(candidate.m_id);
            }
        }
    }
    return drawn;
}

// Every piece that can come onto the board or the bar, grown from the draws, the starting bar
// and the drops by merges and by what creatures and items leave behind.
std::set<int> ReachablePieces() {
    // Begins with what needs no other piece: the draws, the starting bar and the contents of every
    // drop, whether or not a piece carries that drop. The bar is live game state, so this must run
    // before any turn is played.
    const GameState& state = GameState::Instance();
    std::set<int> reachable = DrawnPieces();
    for (const auto& [id, count] : state.m_itemLibrary) {
        reachable.insert(id);
    }
    for (const auto& [dropId, drop] : DropTable::Instance().m_drops) {
        for (const auto& group : drop.m_groups) {
            for (const auto& item : group.m_items) {
                if (item.m_dropType == DropType::Piece) {
                    reachable.insert(item.m_id);
                }
            }
        }
    }
    // Level 1 is enough, since the merges below grow the higher levels from it. The test on the
    // highest level keeps a kind without pieces from being looked up and dereferenced.
    const auto addFirstOf = [&](PieceType kind) {
        if (state.GetMaxLevel(kind) > 0) {
            reachable.insert(state.GetPieceData(kind, 1)->m_id);
        }
    };
    // Repeats until a pass adds nothing, because a piece found in one pass may lead to another in
    // the next. If each merge yields the next level, pass one takes level 1 to level 2, pass two
    // reaches level 3, and the last pass finds the size unchanged. It ends because the set only
    // grows and the tables are finite. With nothing to start from, the loop is skipped.
    for (std::size_t before = 0; before != reachable.size();) {
        before = reachable.size();
        // Walks a copy because the body inserts into `reachable`; ids added now wait for the next
        // pass.
        for (int id : std::set<int>(reachable)) {
            const PieceData* piece = state.GetPieceData(id);
            // A drop may name an id the tables lack. CheckDrops reports it, so here it just leads
            // nowhere.
            if (piece == nullptr) {
                continue;
            }
            if (piece->m_type == PieceType::Animal || piece->m_type == PieceType::Bird) {
                addFirstOf(PieceType::Tomb);
            }
            if (std::find(std::begin(kToolSkills), std::end(kToolSkills), piece->m_skillId) !=
                std::end(kToolSkills)) {
                addFirstOf(PieceType::Stone);
            }
            if (piece->m_skillId == kSeedSkill) {
                reachable.insert(kSeedPiece);
                addFirstOf(PieceType::Stone);
            }
            // The piece a merge gives is asked for by group size, so sizes 3 to 7 are all tried;
            // equal results fall together in the set.
            for (int size = 3; piece->m_mergeable && size <= 7; ++size) {
                reachable.insert(state.GetNextLevelPiece(piece, size)->m_id);
            }
        }
    }
    return reachable;
}

void CheckReachable(std::vector<std::string>& findings) {
    const std::set<int> reachable = ReachablePieces();
    for (const auto& [id, piece] : PieceCatalogue::Instance().m_piecesById) {
        if (reachable.count(id) == 0) {
            findings.push_back(Describe(*piece) +
                               " can never appear: no tier draws it, no merge or item makes "
                               "it and no drop gives it");
        }
    }
}

void CheckTiers(std::vector<std::string>& findings) {
    const auto& tiers = PieceWeights::Instance().m_tiers;
    // The highest threshold so far, not the previous one. With thresholds 100, 500 and 300 the
    // third tier is reported, as the second already serves scores up to 500, and the mark stays at
    // 500 for a fourth.
    std::int32_t highest = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const auto& [threshold, candidates] = tiers[i];
        const std::string name = "weight tier " + std::to_string(i + 1) + " (scores up to " +
                                 std::to_string(threshold) + ")";
        const bool anyWeight = std::any_of(candidates.begin(), candidates.end(),
                                           [](const auto& c) { return c.m_weight > 0; });
        const bool anyUnderWatch =
            std::any_of(candidates.begin(), candidates.end(),
                        [](const auto& c) { return c.m_weight > 0 && !c.m_fearsWatch; });
        // The test under the watch is narrower than the first, so a tier with no weight at all is
        // reported once, not twice.
        if (!anyWeight) {
            findings.push_back(name + " has no positive weight: no piece can be drawn");
        } else if (!anyUnderWatch) {
            findings.push_back(name +
                               " leaves no candidate while the watch runs: only creatures and the "
                               "lowest gem have weight, so the draw would fail");
        }
        // The first tier is exempt: `highest` is still its starting 0 then, so a threshold of 0
        // would be blamed on an earlier tier that does not exist.
        if (i > 0 && threshold <= highest) {
            findings.push_back(name +
                               " is never used: an earlier tier already serves scores up to " +
                               std::to_string(highest));
        }
        highest = std::max(highest, threshold);
    }
}

void CheckDrops(std::vector<std::string>& findings) {
    const GameState& state = GameState::Instance();
    const auto& drops = DropTable::Instance().m_drops;
    for (const auto& [dropId, drop] : drops) {
        for (const auto& group : drop.m_groups) {
            for (const auto& item : group.m_items) {
                if (item.m_dropType == DropType::Piece &&
                    state.GetPieceData(item.m_id) == nullptr) {
                    findings.push_back("drop " + std::to_string(dropId) + " gives piece " +
                                       std::to_string(item.m_id) + ", which the piece table lacks");
                }
            }
        }
    }
    for (const auto& [id, piece] : PieceCatalogue::Instance().m_piecesById) {
        // A drop id of 0 or less means the piece carries none.
        if (piece->m_dropId > 0 && drops.count(piece->m_dropId) == 0) {
            findings.push_back(Describe(*piece) + " carries drop " +
                               std::to_string(piece->m_dropId) + ", which the drop table lacks");
        }
    }
}

void CollectSceneTexts(const engine::GameObject& object, std::map<int, std::string>& used) {
    if (const auto* text = object.GetComponent<TranslatedText>(); text != nullptr) {
        // emplace keeps the first user of an id, so a text used in several places is named after
        // the one found first: skills, then the scene, then the messages from code. This affects
        // just the wording of a finding.
        used.emplace(text->m_languageId, "the scene's " + object.name());
    }
    for (const engine::GameObject* child : object.children()) {
        CollectSceneTexts(*child, used);
    }
}

std::map<int, std::string> UsedTexts() {
    std::map<int, std::string> used;
    for (const auto& [id, skill] : SkillTable::Instance().m_skillsById) {
        used.emplace(skill.m_selectTipId, "the select tip of skill " + std::to_string(id));
        used.emplace(skill.m_castFailTipId, "the cast-fail tip of skill " + std::to_string(id));
    }
    for (const engine::GameObject* root : engine::Scene::Roots()) {
        CollectSceneTexts(*root, used);
    }
    for (int id : kTextsShownByCode) {
        used.emplace(id, "a message of the game");
    }
    // Id 0 is taken to mean no text; left in, it would be looked for in each language.
    used.erase(0);
    return used;
}

// Language id -> the text ids it has.
std::map<int, std::set<int>> LanguageTexts(std::vector<std::string>& findings) {
    std::map<int, std::set<int>> languages;
    const std::string* text = engine::Resources::Instance().LoadText(Texts::kXmlPath);
    std::string error;
    auto document = text != nullptr ? engine::XmlDocument::Parse(*text, &error) : nullptr;
    // A table that is absent and one that does not parse end the same way: one finding and an
    // empty map, so CheckTexts has nothing to compare and adds no finding per text.
    if (document == nullptr) {
        findings.push_back("the text table " + std::string(Texts::kXmlPath) + " cannot be read");
        return languages;
    }
    for (const engine::XmlNode& language : document->Root().Children()) {
        const auto id = language.Attribute("id");
        if (!id) {
            continue;
        }
        // operator[] makes the entry even when the language holds no texts, so each used id is
        // then reported as missing in it. Elements with the same language id share one set.
        std::set<int>& ids = languages[std::stoi(std::string(*id))];
        for (const engine::XmlNode& entry : language.Children()) {
            if (const auto textId = entry.Attribute("id")) {
                ids.insert(std::stoi(std::string(*textId)));
            }
        }
    }
    return languages;
}

void CheckTexts(std::vector<std::string>& findings) {
    const std::map<int, std::string> used = UsedTexts();
    // Compares in one direction: a text that nothing uses is not reported, while a used id absent
    // from two languages gives two findings.
    for (const auto& [language, ids] : LanguageTexts(findings)) {
        for (const auto& [id, user] : used) {
            if (ids.count(id) == 0) {
                findings.push_back("text " + std::to_string(id) + " (" + user +
                                   ") is missing in language " + std::to_string(language));
            }
        }
    }
}

}  // namespace

std::vector<std::string> CheckTables(const std::string& resources) {
    cli::CliOptions options;
    options.resources = resources;
    options.prefs = ":memory:";
    options.seed = 1;
    engine::Log::Instance().SetMirrorToStderr(false);
    cli::CliSession session(options);
    std::ostringstream error;
    // The checks read the loaded tables through shared instances, so none of them may move above
    // this start, and the session stays in scope until they are done.
    if (!session.Start(error)) {
        std::string reason = error.str();
        while (!reason.empty() && reason.back() == '\n') {
            reason.pop_back();
        }
        return {"the tables cannot be loaded: " + reason};
    }
    std::vector<std::string> findings;
    // No check reads the findings of another, so their order decides just the order of the lines.
    CheckReachable(findings);
    CheckTiers(findings);
    CheckDrops(findings);
    CheckTexts(findings);
    CheckTableSchemas(findings);
    CheckSettingsWithoutEffect(findings);
    return findings;
}

}  // namespace hexmerge::sim
