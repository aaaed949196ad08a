/*
 * Keeps the drops by id in a singleton built on first use. Init takes the finished map over from a
 * temporary DropDecode, and GetDropList finds one drop in it and passes on the items that drop
 * returns.
 */
#include "tables/Data_Drop.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "tables/DropDecode.h"

namespace hexmerge {

namespace {

std::unique_ptr<Data_Drop>& Slot() {
    static std::unique_ptr<Data_Drop> s_instance;
    return s_instance;
}

}  // namespace

Data_Drop& Data_Drop::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Data_Drop());
    }
    return *slot;
}

void Data_Drop::ResetInstance() {
    Slot().reset();
}

void Data_Drop::Init() {
    DropDecode table;
    // Runs only once the decoder has been built, so a read that throws leaves the earlier drops in
    // place.
    m_dropDataDic = std::move(table.m_dropDataDic);
}

std::vector<const DropItemData*> Data_Drop::GetDropList(int dropId) const {
    const auto found = m_dropDataDic.find(dropId);
    if (found == m_dropDataDic.end()) {
        engine::Log::Error("Configer/Drop: no drop with id " + std::to_string(dropId));
        return {};
    }
    return found->second.GetDropItemDataList();
}

}  // namespace hexmerge
