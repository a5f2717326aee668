#include "app/AssetRoot.h"

namespace app {

std::string FindAssetRoot(const char* /*argv0*/) { return LUMIQ_SOURCE_ASSETS; }

}  // namespace app
