// Reads the drop table: drops, their random groups and the items each group can grant.
#include "tables/DropTableReader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "tables/XmlAttributes.h"

namespace hexmerge {

DropTableReader::DropTableReader() {
    Init(LoadXml(kXmlPath));
}

void DropTableReader::Init(const engine::XmlNode& root) {
    for (const engine::XmlNode& node : root.Children("drop")) {
        ReadDrop(node);
    }
}

void DropTableReader::ReadDrop(const engine::XmlNode& node) {
    const int dropId = XmlAttributes::GetIntAttr(node, "id", *this);
    // Tested before the groups are read, because emplace at the end would silently keep the first
    // drop of that id.
    if (m_drops.count(dropId) != 0) {
        Fail(node, "drop id " + std::to_string(dropId) + " is used twice");
    }
    std::vector<RandomGroup> groups;
    for (const engine::XmlNode& group : node.Children()) {
        groups.push_back(ReadGroup(group, dropId));
    }
    m_drops.emplace(dropId, DropData(dropId, std::move(groups)));
}

RandomGroup DropTableReader::ReadGroup(const engine::XmlNode& node, int dropId) const {
    std::vector<DropItem> items;
    for (const engine::XmlNode& item : node.Children()) {
        items.push_back(ReadItem(item, dropId));
    }
    const int times = XmlAttributes::GetIntAttr(node, "times", *this);
    // Only the upper bound is refused: 100 passes and 101 fails. A missing attribute reads as 0,
    // and RandomGroup turns anything below 1 into a single try.
    if (times > kMaxTries) {
        Fail(node, "drop " + std::to_string(dropId) + ": a group tried " + std::to_string(times) +
                       " times, more than " + std::to_string(kMaxTries));
    }
    // The attribute is looked up exactly as spelled here. Under another spelling it would count as
    // absent and read as 0, and the group would never hit.
    RandomGroup group(XmlAttributes::GetFloatAttr(node, "probabily", *this), times,
                      std::move(items));
    RequireSomethingToGive(node, group, dropId);
    return group;
}

DropItem DropTableReader::ReadItem(const engine::XmlNode& node, int dropId) const {
    const int num = XmlAttributes::GetIntAttr(node, "num", *this);
    // Both ends are allowed, so 0 and 1000 pass while -1 and 1001 fail. An item without the
    // attribute reads as 0 and passes.
    if (num < 0 || num > kMaxGrant) {
        Fail(node, "drop " + std::to_string(dropId) + ": an item granting " + std::to_string(num) +
                       ", outside 0 to " + std::to_string(kMaxGrant));
    }
    // DropType has a fixed 32-bit underlying type, so a number without a named type survives the
    // cast and reaches the code that grants the item.
    return DropItem(static_cast<DropType>(XmlAttributes::GetIntAttr(node, "type", *this)),
                    XmlAttributes::GetIntAttr(node, "id", *this), num,
                    XmlAttributes::GetIntAttr(node, "weight", *this));
}

// A hit must always grant an item: a group that could hit and give nothing is an authoring
// fault, found here rather than as a silent loss in the middle of a game.
void DropTableReader::RequireSomethingToGive(const engine::XmlNode& group, const RandomGroup& read,
                                             int dropId) const {
    const std::string where = "drop " + std::to_string(dropId) + ": ";
    if (read.m_items.empty()) {
        Fail(group, where + "a group without items");
    }
    if (read.m_items.size() == 1) {
        return;  // a lone item is granted whatever its weight
    }
    std::int64_t total = 0;
    for (const DropItem& item : read.m_items) {
        // PickItem walks running sums, which must never fall. Weights 5, -2 and 4 would total 7
        // and pass the checks below, yet give the sums 5, 3 and 7, leaving the last item two draws
        // instead of four.
        if (item.m_weight < 0) {
            Fail(group,
                 where + "an item with the negative weight " + std::to_string(item.m_weight));
        }
        total += item.m_weight;
    }
    // With a total of 0 no running sum in PickItem rises above 0, so a draw of 0 would match no
    // item and the hit would be lost.
    if (total == 0) {
        Fail(group, where + "a group of several items whose weights are all 0");
    }
    // PickItem adds the same weights in an int; this limit keeps that sum from overflowing.
    if (total > std::numeric_limits<std::int32_t>::max()) {
        Fail(group, where + "a group whose weights add up beyond a 32-bit integer");
    }
}

}  // namespace hexmerge
