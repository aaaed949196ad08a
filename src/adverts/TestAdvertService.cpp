// A stand-in advert manager that counts every request as watched at once.
#include "adverts/TestAdvertService.h"

namespace hexmerge {

void TestAdvertService::RequestInterstitial(std::function<void()> CompleteCallback) {
    if (CompleteCallback) {
        CompleteCallback();
    }
}

void TestAdvertService::RequestReward(std::function<void()> CompleteCallback) {
    if (CompleteCallback) {
        CompleteCallback();
    }
}

}  // namespace hexmerge
