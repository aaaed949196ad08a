// One row of the skill table: the tips shown when a skill is chosen or fails.
#include "board/SkillData.h"

#include "tables/Texts.h"

namespace hexmerge {

std::string SkillData::SelectTip() const {
    return Texts::Instance().GetContent(m_selectTipId);
}

std::string SkillData::CastFailTip() const {
    return Texts::Instance().GetContent(m_castFailTipId);
}

}  // namespace hexmerge
