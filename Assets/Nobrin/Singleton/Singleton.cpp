// SPDX-License-Identifier: MIT
#include "Nobrin/Singleton/Singleton.h"

#include "engine/log/Log.h"

namespace Nobrin::Singleton {

// Only logs, so an override that skips it loses just the line.
void Singleton::Initialize() { engine::Log("Nobr:: Initialize " + name() + "..."); }

}  // namespace Nobrin::Singleton
