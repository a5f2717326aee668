// SPDX-License-Identifier: MIT
#pragma once

// The ads SDK's identifier of one ad unit, per platform. This build runs the Android one.

#include <string>

#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct UnitID {
    std::string Android;
    std::string IOS;
};
ENGINE_JSON_RECORD(UnitID, Android, IOS)

}  // namespace Nobrin::AdMob
