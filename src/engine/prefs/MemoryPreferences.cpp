// The throw-away preferences store kept in a map, for tests and `--prefs :memory:`.
#include <memory>

#include "engine/prefs/MapPreferences.h"

namespace engine {

namespace {

// Keeps everything in the map; a batch has nothing to commit, so it only tracks nesting.
class MemoryPreferences final : public MapPreferences {
public:
    void BeginBatch() override { ++m_batchDepth; }

    void EndBatch() override {
        if (m_batchDepth > 0) {
            --m_batchDepth;
        }
    }

private:
    int m_batchDepth = 0;
};

}  // namespace

std::unique_ptr<PreferencesStore> MakeMemoryPreferences() {
    return std::make_unique<MemoryPreferences>();
}

}  // namespace engine
