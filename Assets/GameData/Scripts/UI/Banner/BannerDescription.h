// SPDX-License-Identifier: MIT
#pragma once

// The banner's description text of the game on display (see BannerText).

#include "GameData/Scripts/UI/Banner/BannerText.h"

namespace Lumiq {

class BannerDescription : public BannerText {};

}  // namespace Lumiq
