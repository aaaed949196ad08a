/*
 * Keeps the play statistics as plain counters and as lists of key and count. The recording methods
 * change a count and then have DataSaver write the statistics at once, so a new counter needs the
 * same call to be kept. Lists are searched linearly and hold a key from its first count on; the
 * two list getters return copies that callers may change freely.
 */
#include "state/Data_Statis.h"

#include "save/DataSaver.h"

#include <algorithm>
#include <memory>

namespace hexmerge {

namespace {

std::unique_ptr<Data_Statis>& Slot() {
    static std::unique_ptr<Data_Statis> s_instance;
    return s_instance;
}

// The count of `key`, appended at 0 when the list does not hold it yet.
std::int32_t& CountOf(Data_Statis::CountList& list, int key) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found != list.end()) {
        return found->second;
    }
    return list.emplace_back(key, 0).second;
}

// Unlike CountOf, a missing key reads as 0 without being appended, so a query leaves the list
// unchanged.
std::int32_t CountOrZero(const Data_Statis::CountList& list, int key) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    return found != list.end() ? found->second : 0;
}

}  // namespace

Data_Statis& Data_Statis::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_Statis());
    }
    return *slot;
}

void Data_Statis::ResetInstance() {
    Slot().reset();
}

void Data_Statis::LookAdver() {
    m_lookAdvertNum += 1;
    DataSaver::Instance().WriteStatis();
}

void Data_Statis::FitCheck() {
    m_fitCheckNum += 1;
    DataSaver::Instance().WriteStatis();
}

// Data calls this only when a draw yielded a piece, so empty draws are not counted in either
// number.
void Data_Statis::CreatNewPiece(int pieceId) {
    CountOf(m_creatNewPieceDic, pieceId) += 1;
    m_useStepNum += 1;
    DataSaver::Instance().WriteStatis();
}

void Data_Statis::CastSkill(int skillId) {
    // Skills outside m_needStatisSkill are ignored and cause no write.
    const bool tracked = std::find(m_needStatisSkill.begin(), m_needStatisSkill.end(), skillId) !=
                         m_needStatisSkill.end();
    if (tracked) {
        CountOf(m_castSkillDic, skillId) += 1;
        DataSaver::Instance().WriteStatis();
    }
}

void Data_Statis::PieceEvolution(int pieceId, int num) {
    CountOf(m_evolutionPieceDic, pieceId) += num;
    DataSaver::Instance().WriteStatis();
}

Data_Statis::CountList Data_Statis::GetCastSkillDic() const {
    CountList counts;
    // Follows the order of the tracked skills and includes those not cast yet: with 3 and 5
    // tracked and only 5 cast, twice, the result is (3, 0), (5, 2).
    for (int skillId : m_needStatisSkill) {
        counts.emplace_back(skillId, CountOrZero(m_castSkillDic, skillId));
    }
    return counts;
}

Data_Statis::CountList Data_Statis::GetCreatNewPieceDic() const {
    // Sorting a copy by piece id leaves the stored list in its own order.
    CountList counts = m_creatNewPieceDic;
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return counts;
}

}  // namespace hexmerge
