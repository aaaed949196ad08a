#pragma once

#include <map>
#include <vector>

#include "tables/DropData.h"

namespace hexmerge {

// The drop table, read once at start-up.
class DropTable {
public:
    static DropTable& Instance();
    // Drops the singleton; the next Instance() starts without drops (between test cases).
    static void ResetInstance();

    std::map<int, DropData> m_drops;

    // Reads the drop table; throws ConfigError when it is missing or malformed.
    void Init();

    // One roll of drop `dropId`: the items won, in group order. An id the table lacks yields
    // nothing and logs an error, since the piece table and the drop table disagree.
    std::vector<const DropItem*> GetDropList(int dropId) const;

private:
    DropTable() = default;
};

}  // namespace hexmerge
