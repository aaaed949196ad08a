// The drop table, read once at start-up, and the items a drop grants by id.
#include "tables/DropTable.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "tables/DropTableReader.h"

namespace hexmerge {

namespace {

std::unique_ptr<DropTable>& Slot() {
    static std::unique_ptr<DropTable> s_instance;
    return s_instance;
}

}  // namespace

DropTable& DropTable::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new DropTable());
    }
    return *slot;
}

void DropTable::ResetInstance() {
    Slot().reset();
}

void DropTable::Init() {
    DropTableReader table;
    // Replacing the map destroys the old rows, so item pointers from earlier GetDropList calls
    // must not be used after a second Init.
    m_drops = std::move(table.m_drops);
}

std::vector<const DropItem*> DropTable::GetDropList(int dropId) const {
    const auto found = m_drops.find(dropId);
    if (found == m_drops.end()) {
        engine::Log::Error(std::string(DropTableReader::kXmlPath) + ": no drop with id " +
                           std::to_string(dropId));
        return {};
    }
    // Each call rolls afresh, so the same id can give different items. The pointers lead into
    // m_drops and last until Init or ResetInstance.
    return found->second.RollItems();
}

}  // namespace hexmerge
