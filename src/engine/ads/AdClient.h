#pragma once

#include <string>
#include <vector>

namespace engine {

// Banner sizes the advertising client knows; `Banner` is the standard 320 x 50 strip.
enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

// What the client was asked to create for one banner view.
struct BannerViewRecord {
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    friend bool operator==(const BannerViewRecord&, const BannerViewRecord&) = default;
};

// The mobile advertising client. The game never shows an advert, so this client talks to no
// service: it only records what it was asked to set up, for the front-ends and the tests to
// read. Nothing it holds is ever drawn.
class AdClient {
public:
    static AdClient& Instance();

    // Initialises the client for an application; a later call replaces the id.
    void Initialize(std::string appId);
    // Creates a banner view for a unit and answers its index among the views created so far.
    // The view is never loaded or shown.
    int CreateBannerView(std::string unitId, AdSize size, AdPosition position);

    bool Initialized() const { return m_initializeCount > 0; }
    int InitializeCount() const { return m_initializeCount; }
    const std::string& AppId() const { return m_appId; }
    const std::vector<BannerViewRecord>& BannerViews() const { return m_bannerViews; }

    // Forgets every record; used between test cases.
    void Reset();

private:
    AdClient() = default;

    int m_initializeCount = 0;
    std::string m_appId;
    std::vector<BannerViewRecord> m_bannerViews;
};

}  // namespace engine
