#pragma once

#include <string>

namespace hexmerge {

// The ids that identify the publisher's account with the advertising service.
struct AdvertIds {
    std::string m_appId;
    std::string m_bannerUnitId;
    std::string m_interstitialUnitId;
    std::string m_rewardedUnitId;
    friend bool operator==(const AdvertIds&, const AdvertIds&) = default;
};

// The advertising settings: a test and a production set of ids, and which of them the game
// uses. They are read from the resource "Configer/Advert":
//
//   <advert production="0">
//     <ids set="test" appId="..." banner="..." interstitial="..." rewarded="..."/>
//     <ids set="production" appId="..." banner="..." interstitial="..." rewarded="..."/>
//   </advert>
//
// The test set is used unless the root says production="1", so a build can only reach the
// publisher's real units on purpose.
class AdvertSettings {
public:
    static constexpr const char* kXmlPath = "Configer/Advert";

    // Reads the settings resource. A missing or malformed resource is logged as an error and
    // answers the defaults: the test set, with every id empty.
    static AdvertSettings Load(const std::string& xmlPath = kXmlPath);

    bool m_isTest = true;
    AdvertIds m_test;
    AdvertIds m_production;

    const AdvertIds& Selected() const { return m_isTest ? m_test : m_production; }
};

}  // namespace hexmerge
