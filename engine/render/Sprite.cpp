// SPDX-License-Identifier: MIT
#include "engine/render/Sprite.h"

#include <filesystem>
#include <utility>

namespace engine {

// Describes pictures without opening or decoding them: each factory fills in a source kind with
// either a key or bytes, then moves it into a shared const Sprite. A bad path or broken PNG
// therefore still yields a Sprite.
Sprite::Sprite(ImageSource source, std::string name) : source_(std::move(source)), name_(std::move(name)) {}

std::shared_ptr<const Sprite> Sprite::FromFile(const std::string& path) {
    ImageSource source;
    source.kind = ImageSource::Kind::File;
    source.key = path;
    return std::make_shared<const Sprite>(std::move(source), std::filesystem::path(path).stem().string());
}

std::shared_ptr<const Sprite> Sprite::FromEmoji(const std::string& utf8) {
    ImageSource source;
    source.kind = ImageSource::Kind::Emoji;
    source.key = utf8;
    return std::make_shared<const Sprite>(std::move(source), utf8);
}

std::shared_ptr<const Sprite> Sprite::FromPngBytes(std::vector<std::uint8_t> bytes) {
    ImageSource source;
    source.kind = ImageSource::Kind::PngBytes;
    // Held through a shared pointer, so copies of the source share one buffer.
    source.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return std::make_shared<const Sprite>(std::move(source), "png");
}

}  // namespace engine
