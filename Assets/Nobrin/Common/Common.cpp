// SPDX-License-Identifier: MIT
#include "Nobrin/Common/Common.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/OpenURL.h"

#ifndef LUMIQ_APP_VERSION
// Opens addresses, percent-encodes text, spells MD5 digests as hex and reports the application
// version. EscapeURL runs FormEncode and then rewrites its plus signs; CreateMD5 passes its text
// through AsciiBytes and Md5. Both take their hex digits from kHex, so a change of letter case
// there alters escapes and digests alike. No state is kept between calls. The version below
// applies only when the build does not define the macro itself.
#define LUMIQ_APP_VERSION "0.1.0"
#endif

namespace Nobrin {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// These are the unreserved characters of RFC 3986, tested by explicit ranges so that the locale
// has no influence.
bool KeptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

// Form encoding: a space becomes '+', every other byte that is not kept as it is becomes %XX.
std::string FormEncode(std::string_view text) {
    std::string out;
    // Three bytes per input byte is the worst case, so the appends below never reallocate.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A plain char may be negative, which would make c >> 4 a bad index into kHex. As
        // unsigned, the byte 0xE9 gives the digits 14 and 9, hence "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// The ASCII bytes of UTF-8 text: each character outside ASCII (one lead byte and its
// continuation bytes) becomes a single '?'.
std::string AsciiBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // Emitted before the skip, so a character such as the two bytes C3 A9 gives one '?', while
        // a stray continuation byte gives a '?' of its own.
        out += '?';
        if (c >= 0xc0)  // a lead byte: skip its continuation bytes
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) ++i;
    }
    return out;
}

// MD5 (RFC 1321).
std::array<std::uint8_t, 16> Md5(const std::string& message) {
    static constexpr std::array<std::uint32_t, 64> k = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr std::array<int, 64> r = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

    std::vector<std::uint8_t> data(message.begin(), message.end());
    // Taken from the message, not from data, because the padding must not count towards the
    // length.
    const std::uint64_t bitLength = static_cast<std::uint64_t>(message.size()) * 8u;
    // The 0x80 byte is added even when the message already fills a block. With the zeros and the 8
    // length bytes the total becomes a multiple of 64: 3 bytes pad to 64, but 56 bytes pad to 128,
    // since no room is left for the length.
    data.push_back(0x80);
    while (data.size() % 64 != 56) data.push_back(0);
    // The length goes in lowest byte first, the same order in which the words are read and the
    // digest is written.
    for (int i = 0; i < 8; ++i) data.push_back(static_cast<std::uint8_t>(bitLength >> (8 * i)));

    std::uint32_t h0 = 0x67452301, h1 = 0xefcdab89, h2 = 0x98badcfe, h3 = 0x10325476;
    for (std::size_t block = 0; block < data.size(); block += 64) {
        std::array<std::uint32_t, 16> m{};
        for (int i = 0; i < 16; ++i) {
            const std::size_t at = block + static_cast<std::size_t>(i) * 4;
            // Assembled by shifts rather than copied, so the result does not depend on the
            // machine's byte order.
            m[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(data[at]) |
                                             static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                             static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                             static_cast<std::uint32_t>(data[at + 3]) << 24;
        }
        std::uint32_t a = h0, b = h1, c = h2, d = h3;
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            std::size_t g = 0;
            // Each group of 16 steps has its own mixing function and its own order of visiting the
            // message words; step 16, for example, reads word (5 * 16 + 1) % 16 = 1.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Must be computed before the registers move, since it needs the old a and an f built
            // from the old b, c and d. Unsigned arithmetic wraps modulo 2^32, as MD5 requires.
            const std::uint32_t sum = a + f + k[i] + m[g];
            a = d;
            d = c;
            c = b;
            // A left rotation; the amounts in r run from 4 to 23, so neither shift reaches the
            // undefined width of 32.
            b = b + ((sum << r[i]) | (sum >> (32 - r[i])));
        }
        // Adding the block's result to the running values chains the blocks, so each one affects
        // the final digest.
        h0 += a;
        h1 += b;
        h2 += c;
        h3 += d;
    }
    std::array<std::uint8_t, 16> digest{};
    const std::uint32_t words[] = {h0, h1, h2, h3};
    for (std::size_t w = 0; w < 4; ++w)
        for (std::size_t i = 0; i < 4; ++i) digest[w * 4 + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
    return digest;
}

}  // namespace

bool Common::OpenUrl(std::string_view url) {
    // Without a current world the request is logged and refused, and the engine is not called.
    if (!engine::World::HasCurrent()) {
        engine::Log("Nobr:: OpenUrl: no running game to open an address from");
        return false;
    }
    return engine::OpenURL(url);
}

std::string Common::EscapeURL(std::string_view url) {
    const std::string encoded = FormEncode(url);
    // A '+' of the input was encoded as "%2B" above, so every '+' left stands for a space.
    std::string out;
    out.reserve(encoded.size());
    for (char c : encoded) {
        // For example, "a b+c" arrives here as "a+b%2Bc" and leaves as "a%20b%2Bc".
        if (c == '+') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Common::CreateMD5(std::string_view input) {
    // Empty input gives an empty string, not the 32-digit digest that MD5 defines for zero bytes.
    if (input.empty()) return {};
    std::string out;
    out.reserve(32);
    // The digest covers the ASCII form, so texts that differ only in which non-ASCII characters
    // they hold give the same result.
    for (std::uint8_t byte : Md5(AsciiBytes(input))) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    }
    return out;
}

std::string Common::ApplicationVersion() { return LUMIQ_APP_VERSION; }

}  // namespace Nobrin
