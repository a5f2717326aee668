// SPDX-License-Identifier: MIT
#pragma once

// One game of the maker's cross-promotion list, as the downloaded document describes it; the
// picture is filled in here once its download has arrived and is never part of the document.

#include <memory>
#include <string>

#include "engine/json/JsonRecord.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

struct AppBannerData {
    std::string key;          // the entry's identifier; carried, not used
    std::string sku;          // the advertised game's identifier, compared with our own
    std::string title;        // shown in the title text
    std::string image;        // web address of the picture
    std::string download;     // web address opened when the banner is tapped
    std::string description;  // shown in the description text
    std::shared_ptr<const engine::Sprite> imageSprite;  // empty until the picture has arrived
};

ENGINE_JSON_RECORD(AppBannerData, key, sku, title, image, download, description)

}  // namespace Lumiq
