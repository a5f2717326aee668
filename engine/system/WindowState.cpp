#include "engine/system/WindowState.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

bool WindowState::IsValid() const {
    return width >= kMinSize && width <= kMaxSize && height >= kMinSize && height <= kMaxSize;
}

std::optional<WindowState> WindowState::Load(const Storage& storage) {
    if (!storage.Exists(kFileName)) return std::nullopt;
    const std::optional<std::string> text = storage.ReadAll(kFileName);
    if (!text) return std::nullopt;  // the storage said why
    std::optional<WindowState> state =
        FromJson<WindowState>(*text, std::string(kFileName) + " (ignored: the window opens at its default size)");
    if (!state) return std::nullopt;
    if (!state->IsValid()) {
        Log(std::string("Window: ") + kFileName + " holds a size of " + std::to_string(state->width) + " x " +
            std::to_string(state->height) + ", outside " + std::to_string(kMinSize) + ".." +
            std::to_string(kMaxSize) + "; ignored: the window opens at its default size");
        return std::nullopt;
    }
    return state;
}

bool WindowState::Save(Storage& storage) const { return storage.WriteAtomic(kFileName, ToJson(*this, true)); }

}  // namespace engine
