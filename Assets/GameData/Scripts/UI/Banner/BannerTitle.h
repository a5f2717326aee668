// SPDX-License-Identifier: MIT
#pragma once

// The banner's title text of the game on display (see BannerText).

#include "GameData/Scripts/UI/Banner/BannerText.h"

namespace Lumiq {

class BannerTitle : public BannerText {};

}  // namespace Lumiq
