// SPDX-License-Identifier: MIT
#include "platform/ads/DeviceIdentity.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <utility>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "platform/ads/AdsRuntime.h"

namespace platform::ads {
namespace {

// Resolves the identifier in a fixed order: the value cached in the ads runtime, then the stored
// file, then a fresh random one that is written back. The result is put in the runtime's cache, so
// later calls answer from there without reading storage. SetUniqueIdentifier fills the same cache
// unchecked and leaves the file alone.
constexpr std::size_t kDigits = 32;

bool IsIdentifier(const std::string& text) {
    // Upper-case A to F does not pass. The cast matters because isdigit is undefined for negative
    // char values.
    return text.size() == kDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::string MakeIdentifier() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (std::size_t i = 0; i < kDigits; ++i) id.push_back(kHex[digit(source)]);
    return id;
}

}  // namespace

std::string DeviceIdentity::UniqueIdentifier() {
    AdsRuntime* runtime = AdsRuntime::Get();
    if (runtime == nullptr) return {};
    if (runtime->deviceId) return *runtime->deviceId;

    engine::Storage& storage = engine::World::Current().storage();
    std::string id;
    if (const std::optional<std::string> kept = storage.ReadAll(kFileName)) {
        // The file is written with a trailing newline, which has to go before the check: 32 digits
        // plus the newline are 33 characters and would be refused.
        id = *kept;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (!IsIdentifier(id)) {
            engine::Log("Ads stand-in: " + std::string(kFileName) + " holds no device identifier; making a new one");
            id.clear();
        }
    }
    if (id.empty()) {
        id = MakeIdentifier();
        if (!storage.WriteAtomic(kFileName, id + "\n"))
            engine::Log("Ads stand-in: the device identifier is not kept; it lasts for this run");
    }
    runtime->deviceId = id;
    return id;
}

void DeviceIdentity::SetUniqueIdentifier(std::string id) {
    if (AdsRuntime* runtime = AdsRuntime::Get()) runtime->deviceId = std::move(id);
}

}  // namespace platform::ads
