// Reads the advertising ids, a test and a production set, and which of them the game uses.
#include "adverts/AdvertSettings.h"

#include "engine/core/Log.h"
#include "tables/ConfigError.h"
#include "tables/XmlAttributes.h"
#include "tables/XmlTable.h"

namespace hexmerge {
namespace {

AdvertIds ReadIds(const engine::XmlNode& node) {
    AdvertIds ids;
    ids.m_appId = XmlAttributes::GetStringAttr(node, "appId");
    ids.m_bannerUnitId = XmlAttributes::GetStringAttr(node, "banner");
    ids.m_interstitialUnitId = XmlAttributes::GetStringAttr(node, "interstitial");
    ids.m_rewardedUnitId = XmlAttributes::GetStringAttr(node, "rewarded");
    return ids;
}

}  // namespace

AdvertSettings AdvertSettings::Load(const std::string& xmlPath) {
    AdvertSettings settings;
    XmlTable reader;
    engine::XmlNode root;
    try {
        root = reader.LoadXml(xmlPath);
    } catch (const ConfigError& error) {
        // Adverts are never shown, so the game goes on without their ids.
        engine::Log::Error(error.what());
        return settings;
    }
    settings.m_isTest = !XmlAttributes::GetBoolAttr(root, "production");
    for (const engine::XmlNode& node : root.Children("ids")) {
        const std::string set = XmlAttributes::GetStringAttr(node, "set");
        if (set == "test") {
            settings.m_test = ReadIds(node);
        } else if (set == "production") {
            settings.m_production = ReadIds(node);
        }
    }
    return settings;
}

}  // namespace hexmerge
