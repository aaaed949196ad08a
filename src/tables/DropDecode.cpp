/*
 * Turns the drop table's XML into a map of drops by id, all within the constructor. Each drop
 * element is read from the outside in, drop, then groups, then items, and the objects are
 * assembled on the way back out. A group is checked as soon as it is built, so a drop enters the
 * map only after its groups have passed.
 */
#include "tables/DropDecode.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "board/ExtendsXmlNode.h"

namespace hexmerge {

DropDecode::DropDecode() {
    Init(LoadXml(kXmlPath));
}

void DropDecode::Init(const engine::XmlNode& root) {
    for (const engine::XmlNode& node : root.Children("drop")) {
        ReadDrop(node);
    }
}

void DropDecode::ReadDrop(const engine::XmlNode& node) {
    const int dropId = ExtendsXmlNode::GetIntAttr(node, "id", *this);
    // Checked by hand because emplace below would quietly keep the first drop and discard the
    // second.
    if (m_dropDataDic.count(dropId) != 0) {
        Fail(node, "drop id " + std::to_string(dropId) + " is used twice");
    }
    std::vector<RandomGroup> groups;
    for (const engine::XmlNode& group : node.Children()) {
        groups.push_back(ReadGroup(group, dropId));
    }
    m_dropDataDic.emplace(dropId, DropData(dropId, std::move(groups)));
}

RandomGroup DropDecode::ReadGroup(const engine::XmlNode& node, int dropId) const {
    std::vector<DropItemData> items;
    for (const engine::XmlNode& item : node.Children()) {
        items.push_back(ReadItem(item));
    }
    RandomGroup group(ExtendsXmlNode::GetFloatAttr(node, "probabily", *this),
                      ExtendsXmlNode::GetIntAttr(node, "times", *this), std::move(items));
    RequireSomethingToGive(node, group, dropId);
    return group;
}

DropItemData DropDecode::ReadItem(const engine::XmlNode& node) const {
    // The cast accepts whatever number the table holds; no check against the named types happens
    // here.
    return DropItemData(static_cast<DropType>(ExtendsXmlNode::GetIntAttr(node, "type", *this)),
                        ExtendsXmlNode::GetIntAttr(node, "id", *this),
                        ExtendsXmlNode::GetIntAttr(node, "num", *this),
                        ExtendsXmlNode::GetIntAttr(node, "weight", *this));
}

// A hit must always grant an item: a group that could hit and give nothing is an authoring
// fault, found here rather than as a silent loss in the middle of a game.
void DropDecode::RequireSomethingToGive(const engine::XmlNode& group, const RandomGroup& read,
                                        int dropId) const {
    const std::string where = "drop " + std::to_string(dropId) + ": ";
    if (read.m_randomList.empty()) {
        Fail(group, where + "a group without items");
    }
    if (read.m_randomList.size() == 1) {
        return;  // a lone item is granted whatever its weight
    }
    // Summed in 64 bits so that the limit below can be tested at all: two weights of 2000000000
    // make 4000000000, which a 32-bit sum could not hold.
    std::int64_t total = 0;
    for (const DropItemData& item : read.m_randomList) {
        // Each weight is tested by itself, since a sum can hide a negative one: 10 and -3 still
        // add up to 7.
        if (item.m_weight < 0) {
            Fail(group,
                 where + "an item with the negative weight " + std::to_string(item.m_weight));
        }
        total += item.m_weight;
    }
    // Single weights of 0 are allowed as long as another item in the group has a positive one.
    if (total == 0) {
        Fail(group, where + "a group of several items whose weights are all 0");
    }
    if (total > std::numeric_limits<std::int32_t>::max()) {
        Fail(group, where + "a group whose weights add up beyond a 32-bit integer");
    }
}

}  // namespace hexmerge
