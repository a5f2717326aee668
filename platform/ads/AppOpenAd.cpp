// SPDX-License-Identifier: MIT
#include "platform/ads/AppOpenAd.h"

#include <utility>

namespace platform::ads {

// Loads and shows app-open ads. Load gives PostLoad a completion step that builds the ad object
// when no error arrives, and Show passes null to Present.
AppOpenAd::AppOpenAd(std::string adUnitId, int orientation)
    : FullScreenAd(Format::AppOpen, std::move(adUnitId)), orientation_(orientation) {}

void AppOpenAd::Load(const std::string& adUnitId, int orientation, const AdRequest& request, LoadCallback callback) {
    (void)request;  // the stand-in serves every request alike
    PostLoad("app-open", adUnitId,
             [adUnitId, orientation, callback = std::move(callback)](std::optional<AdError> error) {
                 // Without a callback nobody could own the ad, so none is built.
                 if (!callback) return;
                 if (error) {
                     callback(nullptr, error);
                     return;
                 }
                 // The callback gets either an ad or an error, never both.
                 callback(std::make_shared<AppOpenAd>(adUnitId, orientation), std::nullopt);
             });
}

void AppOpenAd::Show() { Present(nullptr); }

}  // namespace platform::ads
