/*
 * Runs the completion callback inside the request itself, so callers continue immediately; an
 * empty callback is skipped.
 */
#include "adverts/TestAdvertManager.h"

namespace hexmerge {

void TestAdvertManager::LookInterstitialAd(std::function<void()> CompleteCallback) {
    if (CompleteCallback) {
        CompleteCallback();
    }
}

void TestAdvertManager::LookRewardAd(std::function<void()> CompleteCallback) {
    if (CompleteCallback) {
        CompleteCallback();
    }
}

}  // namespace hexmerge
