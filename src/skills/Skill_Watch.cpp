/*
 * Adds the configured turns to those still left, so repeated casts add up, and reports success at
 * once.
 */
#include "skills/Skill_Watch.h"

#include "state/Data.h"
#include "tables/Data_Constant.h"

namespace hexmerge {

void Skill_Watch::Cast(Checker* /*checker*/, CompleteCallback callback) {
    Data& data = Data::Instance();
    data.m_Watch(data.m_Watch() + Data_Constant::Instance().m_useWatchAddStep);
    Report(callback, true);
}

}  // namespace hexmerge
