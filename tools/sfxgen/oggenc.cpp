// SPDX-License-Identifier: MIT
// Encodes one of sfxgen's WAV files as Ogg Vorbis, the form the game ships its music in.
//
//   lumiq_oggenc IN.wav OUT.ogg [QUALITY]
//
// IN is 16-bit PCM (mono or stereo, any rate), as sfxgen writes it; QUALITY is Vorbis's VBR
// quality from -0.1 to 1 (default 0.6: sfxgen's mono music comes out at about 40 kbit/s, 200 kB
// for its forty seconds instead of 3.5 MB, with the same number of samples, so it loops as the
// WAV does). Kept apart from the synthesis so that the sounds can change without the encoding,
// and the other way round.
// The stream's serial number is fixed and no time or encoder version is written into the
// comments: the same WAV gives the same file on every build.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kSerial = 0x4c554d51;  // "LUMQ"
constexpr int kBlock = 4096;         // frames handed to the encoder at a time

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The PCM of a RIFF WAVE file; none, with `error` set, for anything else.
std::optional<Pcm> ReadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    Pcm pcm;
    int bits = 0;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
            if (U16(b, body) != 1) {
                error = "not PCM";
                return std::nullopt;
            }
            pcm.channels = U16(b, body + 2);
            pcm.rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (b.compare(at, 4, "data") == 0) {
            pcm.samples.resize(size / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (bits != 16 || pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || !haveData) {
        error = "not 16-bit mono or stereo PCM with a data chunk";
        return std::nullopt;
    }
    return pcm;
}

class Writer {
public:
    explicit Writer(std::FILE* file) : file_(file) {}
    bool Put(const ogg_page& page) {
        ok_ = ok_ && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file_) ==
                         static_cast<std::size_t>(page.header_len);
        ok_ = ok_ && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file_) ==
                         static_cast<std::size_t>(page.body_len);
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    bool ok_ = true;
};

bool Encode(const Pcm& pcm, float quality, std::FILE* out, std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder does not take this rate, channel count and quality";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Lumiq");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    Writer writer(out);
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writer.Put(page);  // audio starts on a page of its own

    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    std::size_t done = 0;
    bool ended = false;
    while (!ended && writer.ok()) {
        const std::size_t n = std::min<std::size_t>(kBlock, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][f] = pcm.samples[(done + f) * static_cast<std::size_t>(pcm.channels) +
                                               static_cast<std::size_t>(c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writer.Put(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!writer.ok()) error = std::strerror(errno);
    return writer.ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s IN.wav OUT.ogg [QUALITY]\n", argv[0]);
        return 2;
    }
    float quality = 0.6f;
    if (argc == 4) {
        const char* text = argv[3];
        const auto [end, ec] = std::from_chars(text, text + std::strlen(text), quality);
        if (ec != std::errc() || *end != '\0' || quality < -0.1f || quality > 1.0f) {
            std::fprintf(stderr, "oggenc: QUALITY is a number from -0.1 to 1, not '%s'\n", text);
            return 2;
        }
    }
    std::string error;
    const std::optional<Pcm> pcm = ReadWav(argv[1], error);
    if (!pcm) {
        std::fprintf(stderr, "oggenc: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Written beside the target and renamed over it: a failed run leaves no half file behind.
    const std::string temporary = std::string(argv[2]) + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "oggenc: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return 1;
    }
    const bool encoded = Encode(*pcm, quality, out, error);
    if (std::fclose(out) != 0 && encoded) error = std::strerror(errno);
    if (!encoded || !error.empty() || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "oggenc: cannot write %s: %s\n", argv[2], error.empty() ? std::strerror(errno) : error.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
