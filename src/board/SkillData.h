#pragma once

#include <string>

namespace hexmerge {

// One row of the skill table: the texts shown for a skill, by text id.
class SkillData {
public:
    int m_id = 0;
    std::string m_name;
    int m_selectTipId = 0;    // shown when an item with this skill becomes the current piece
    int m_castFailTipId = 0;  // shown when a cast of this skill fails

    // The two texts, read from the text table on every call.
    std::string SelectTip() const;
    std::string CastFailTip() const;
};

}  // namespace hexmerge
