#pragma once

#include <map>
#include <vector>

#include "tables/DropData.h"
#include "tables/XmlTable.h"

namespace hexmerge {

// Reads the drop table "Configer/Drop": "drop" elements under the root, each holding random
// groups, each holding the items the group can grant. Group and item elements may have any name.
class DropTableReader : public XmlTable {
public:
    static constexpr const char* kXmlPath = "Configer/Drop";
    // A pickup rolls every try of every group at once, so the tries of one group stay few.
    static constexpr int kMaxTries = 100;
    // What one item grants, in steps or pieces: far below the counts that would overflow.
    static constexpr int kMaxGrant = 1000;

    // Loads and reads the table; throws ConfigError when it is missing or malformed.
    DropTableReader();

    std::map<int, DropData> m_drops;

private:
    void Init(const engine::XmlNode& root);
    void ReadDrop(const engine::XmlNode& node);
    RandomGroup ReadGroup(const engine::XmlNode& node, int dropId) const;
    DropItem ReadItem(const engine::XmlNode& node, int dropId) const;
    void RequireSomethingToGive(const engine::XmlNode& group, const RandomGroup& read,
                                int dropId) const;
};

}  // namespace hexmerge
