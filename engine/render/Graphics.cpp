// SPDX-License-Identifier: MIT
#include "engine/render/Graphics.h"

#include <sstream>

namespace engine {

// Builds the strings that identify text requests and picture sources, for lookup and for log
// lines.
std::string TextRequestKey(const TextRequest& r) {
    std::ostringstream k;
    // The text goes last: it may hold line breaks itself, and there they cannot pass for a
    // separator.
    k << r.fontPath << '\n' << r.pixelSize << '\n' << r.wrapWidth << '\n' << static_cast<int>(r.align) << '\n'
      << r.color.r << ',' << r.color.g << ',' << r.color.b << ',' << r.color.a << '\n' << r.text;
    return k.str();
}

std::string ImageSourceName(const ImageSource& s) {
    switch (s.kind) {
        case ImageSource::Kind::File: return "picture '" + s.key + "'";
        case ImageSource::Kind::Emoji: return "emoji '" + s.key + "'";
        case ImageSource::Kind::PngBytes: return "downloaded picture";
        case ImageSource::Kind::None: break;
    }
    return "picture without a source";
}

std::string ImageSourceFailKey(const ImageSource& s) {
    std::ostringstream k;
    // Downloads differ by their buffer's address, so equal bytes in two buffers give two keys.
    k << static_cast<int>(s.kind) << ':' << s.key << ':' << static_cast<const void*>(s.bytes.get());
    return k.str();
}

}  // namespace engine
