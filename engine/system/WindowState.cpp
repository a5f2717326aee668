// SPDX-License-Identifier: MIT
#include "engine/system/WindowState.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

// Keeps the window's size and fullscreen flag in a JSON file and brings them back. Load returns a
// state only if the file exists, reads, parses and passes IsValid. Fitting to a display is left to
// the caller through FitTo, since Load is given no display size.
bool WindowState::IsValid() const {
    return width >= kMinSize && width <= kMaxSize && height >= kMinSize && height <= kMaxSize;
}

WindowState WindowState::FitTo(int maxWidth, int maxHeight) const {
    // Raised first because std::clamp below needs its low bound no greater than its high one.
    maxWidth = std::max(maxWidth, kMinSize);
    maxHeight = std::max(maxHeight, kMinSize);
    if (width <= maxWidth && height <= maxHeight) return *this;
    // The smaller ratio makes both sides fit: 1080 x 1920 within 1920 x 1080 scales by 0.5625 to
    // 607 x 1080.
    const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    WindowState fitted = *this;
    // For a very narrow window the minimum wins over the shape: a scaled width of 6 becomes 64.
    fitted.width = std::clamp(static_cast<int>(width * scale), kMinSize, maxWidth);
    fitted.height = std::clamp(static_cast<int>(height * scale), kMinSize, maxHeight);
    return fitted;
}

std::optional<WindowState> WindowState::Load(const Storage& storage) {
    // Asked first because ReadAll would log a missing file.
    if (!storage.Exists(kFileName)) return std::nullopt;
    const std::optional<std::string> text = storage.ReadAll(kFileName, kMaxFileBytes);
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
