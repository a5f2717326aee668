// SPDX-License-Identifier: MIT
#pragma once

// A picture that renderers and images share: where it comes from. It carries no pixels; the
// backend rasterizes it at the size it is drawn. Shared as std::shared_ptr<const Sprite>, so that
// a template can hand the same picture to many objects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class Sprite {
public:
    explicit Sprite(ImageSource source, std::string name = {});

    // An SVG or PNG file, by full path.
    static std::shared_ptr<const Sprite> FromFile(const std::string& path);
    // A picture of the colour emoji font; `utf8` is the text of one emoji.
    static std::shared_ptr<const Sprite> FromEmoji(const std::string& utf8);
    // PNG bytes from outside (a download); decoded as PNG only, after a size check.
    static std::shared_ptr<const Sprite> FromPngBytes(std::vector<std::uint8_t> bytes);

    const ImageSource& source() const { return source_; }
    const std::string& name() const { return name_; }

private:
    ImageSource source_;
    std::string name_;
};

}  // namespace engine
