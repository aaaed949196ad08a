#include "state/RamdomWeightDecode.h"

#include <algorithm>
#include <string>

#include "board/ExtendsXmlNode.h"
#include "state/Data.h"

namespace hexmerge {

RamdomWeightDecode::RamdomWeightDecode() {
    Init(LoadXml(kXmlPath));
}

void RamdomWeightDecode::Init(const engine::XmlNode& root) {
    for (const engine::XmlNode& tier : root.Children("random")) {
        std::vector<RamdomPiece>& candidates =
            TierOf(ExtendsXmlNode::GetIntAttr(tier, "score", *this));
        for (const engine::XmlNode& piece : tier.Children("piece")) {
            candidates.push_back(ReadCandidate(piece));
        }
    }
    if (m_randomPieceDataDic.empty()) {
        // Without a tier there is no list to draw the next piece from at any score.
        Fail(root, "the table has no <random> tier");
    }
}

// A threshold given again extends its first tier, which keeps its place in the walk order.
std::vector<RamdomPiece>& RamdomWeightDecode::TierOf(std::int32_t score) {
    const auto found = std::find_if(m_randomPieceDataDic.begin(), m_randomPieceDataDic.end(),
                                    [score](const auto& tier) { return tier.first == score; });
    if (found != m_randomPieceDataDic.end()) {
        return found->second;
    }
    return m_randomPieceDataDic.emplace_back(score, std::vector<RamdomPiece>{}).second;
}

RamdomPiece RamdomWeightDecode::ReadCandidate(const engine::XmlNode& node) const {
    const int id = ExtendsXmlNode::GetIntAttr(node, "id", *this);
    const int weight = ExtendsXmlNode::GetIntAttr(node, "weight", *this);
    if (Data::Instance().GetPieceData(id) == nullptr) {
        Fail(node, "piece id " + std::to_string(id) + " is not in the piece table");
    }
    if (weight < 0) {
        Fail(node, "piece id " + std::to_string(id) + " has the negative weight " +
                       std::to_string(weight));
    }
    return RamdomPiece(id, weight);
}

}  // namespace hexmerge
