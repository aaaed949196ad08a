#include "board/SkillData.h"

#include "tables/Data_Language.h"

namespace hexmerge {

std::string SkillData::m_SelectTips() const {
    return Data_Language::Instance().GetContent(m_selectTipsId);
}

std::string SkillData::m_CastFailTips() const {
    return Data_Language::Instance().GetContent(m_castFailTipsId);
}

}  // namespace hexmerge
