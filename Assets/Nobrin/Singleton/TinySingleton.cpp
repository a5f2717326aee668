// SPDX-License-Identifier: MIT
#include "Nobrin/Singleton/TinySingleton.h"

#include "engine/log/Log.h"

namespace Nobrin::Singleton {

// Only logs the object's name; TinySingletonInstance::Instance() finds components without calling
// this.
void TinySingleton::Initialize() { engine::Log("Nobr:: Initialize " + name() + "..."); }

}  // namespace Nobrin::Singleton
