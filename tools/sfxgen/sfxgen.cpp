// SPDX-License-Identifier: MIT
// Lumiq's sound effects and music loop, synthesized at build time.
//
//   lumiq_sfxgen OUTDIR [NAME...]
//
// writes OUTDIR/NAME.wav for every NAME given (all of them when none is), as 16-bit mono PCM at
// 44.1 kHz. Everything is made from sine partials, a little filtered noise and soft envelopes,
// with a fixed noise seed, so every build produces the same files. Only the standard library.
//
// The music is rendered into a ring: a note that rings past the end of the loop is added to its
// beginning, so the loop plays on without a seam.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ----------------------------------------------------------------------------------------------
// A mono float buffer. `ring` makes writes past the end wrap to the start (the music loop).

struct Buffer {
    std::vector<double> s;
    bool ring = false;

    explicit Buffer(double seconds, bool isRing = false)
        : s(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0), ring(isRing) {}

    void Add(long index, double v) {
        const long n = static_cast<long>(s.size());
        if (ring) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        s[static_cast<std::size_t>(index)] += v;
    }
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A deterministic noise source (a 32-bit xorshift), values in [-1, 1].
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// ----------------------------------------------------------------------------------------------
// Notes. A note is a sum of partials (frequency ratio, level, extra decay per second) under one
// envelope: a short attack, then exponential decay or a held level, and a release at the end.

struct Partial {
    double ratio;
    double level;
    double decay;  // added to the note's own decay rate, in 1/s
};

struct Timbre {
    std::vector<Partial> partials;
    double attack = 0.005;   // s
    double decay = 6.0;      // 1/s, exponential; 0 holds the level
    double release = 0.05;   // s, at the end of the note's length
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // in semitones
};

// Adds a note starting at `start` seconds that lasts `length` seconds (plus its release); the
// pitch glides exponentially from f0 to f1 over the note's length.
void Note(Buffer& out, double start, double length, double f0, double f1, double gain, const Timbre& t) {
    const double total = length + t.release;
    const long n = std::lround(total * kRate);
    const long first = std::lround(start * kRate);
    std::vector<double> phase(t.partials.size(), 0.0);
    for (long i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / kRate;
        double env = time < t.attack ? time / t.attack : 1.0;
        // A smooth attack: the first few milliseconds follow a raised sine.
        if (time < t.attack) env = 0.5 - 0.5 * std::cos(std::numbers::pi * env);
        if (t.decay > 0.0) env *= std::exp(-t.decay * std::max(0.0, time - t.attack));
        if (time > length) {
            const double r = (time - length) / t.release;
            env *= r >= 1.0 ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * r);
        }
        const double glide = length > 0.0 ? std::min(1.0, time / length) : 1.0;
        double f = f0 * std::pow(f1 / f0, glide);
        if (t.vibratoDepth > 0.0)
            f *= std::pow(2.0, t.vibratoDepth / 12.0 * std::sin(kTwoPi * t.vibratoHz * time));
        double v = 0.0;
        for (std::size_t k = 0; k < t.partials.size(); ++k) {
            const Partial& p = t.partials[k];
            const double pf = f * p.ratio;
            if (pf >= kRate * 0.45) continue;  // nothing above what the file can hold
            phase[k] += kTwoPi * pf / kRate;
            if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
            v += p.level * std::exp(-p.decay * time) * std::sin(phase[k]);
        }
        out.Add(first + i, gain * env * v);
    }
}

void Note(Buffer& out, double start, double length, double f, double gain, const Timbre& t) {
    Note(out, start, length, f, f, gain, t);
}

// A burst of noise through a resonant band-pass whose centre glides from c0 to c1 Hz, under a
// raised-sine swell that peaks at `peakAt` (0..1 of the length).
void NoiseBurst(Buffer& out, double start, double length, double c0, double c1, double q, double gain,
                double peakAt, Noise& noise) {
    const long n = std::lround(length * kRate);
    const long first = std::lround(start * kRate);
    double low = 0.0, band = 0.0;  // state-variable filter
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double centre = c0 * std::pow(c1 / c0, x);
        const double fc = 2.0 * std::sin(std::numbers::pi * std::min(centre, kRate * 0.2) / kRate);
        const double in = noise.Next();
        low += fc * band;
        const double high = in - low - band / q;
        band += fc * high;
        const double env = x < peakAt ? std::sin(0.5 * std::numbers::pi * x / peakAt)
                                      : std::cos(0.5 * std::numbers::pi * (x - peakAt) / (1.0 - peakAt));
        out.Add(first + i, gain * env * env * band);
    }
}

// ----------------------------------------------------------------------------------------------
// The instruments.

// A soft wooden knock: mostly fundamental, a short bright partial for the strike.
const Timbre kWood{{{1.0, 1.0, 0.0}, {2.0, 0.25, 30.0}, {3.98, 0.18, 60.0}}, 0.002, 28.0, 0.02};
// Marimba: fundamental with the fourth partial that bars have, fading fast.
const Timbre kMarimba{{{1.0, 1.0, 0.0}, {3.93, 0.32, 18.0}, {9.1, 0.06, 45.0}}, 0.003, 7.0, 0.05};
// A glassy chime: near-harmonic partials with a slight stretch that shimmers.
const Timbre kChime{{{1.0, 1.0, 0.0}, {2.005, 0.45, 3.0}, {3.01, 0.22, 6.0}, {4.2, 0.10, 10.0}, {5.43, 0.05, 14.0}},
                    0.003, 4.5, 0.08};
// A bell for sparkles: strongly inharmonic, bright and short.
const Timbre kBell{{{1.0, 1.0, 0.0}, {2.76, 0.35, 8.0}, {5.4, 0.15, 16.0}, {8.93, 0.06, 24.0}}, 0.002, 6.5, 0.08};
// A warm pad for held chords: a few soft harmonics, slow attack, gentle vibrato.
const Timbre kPad{{{1.0, 1.0, 0.0}, {2.0, 0.28, 0.0}, {3.0, 0.10, 0.0}, {4.0, 0.04, 0.0}},
                  0.45, 0.0, 0.9, 4.5, 0.05};
// A plucked string for the arpeggio.
const Timbre kPluck{{{1.0, 1.0, 0.0}, {2.0, 0.45, 2.5}, {3.0, 0.25, 5.0}, {4.0, 0.12, 8.0}, {5.0, 0.06, 11.0}},
                    0.004, 3.2, 0.12};
// A round bass.
const Timbre kBass{{{1.0, 1.0, 0.0}, {2.0, 0.30, 2.0}, {3.0, 0.08, 4.0}}, 0.01, 1.6, 0.15};
// A gentle flute-like lead for the melody.
const Timbre kLead{{{1.0, 1.0, 0.0}, {2.0, 0.18, 0.0}, {3.0, 0.07, 0.0}}, 0.06, 0.8, 0.18, 5.0, 0.08};
// A buzzy but soft tone for the warning: odd harmonics, rounded.
const Timbre kBuzz{{{1.0, 1.0, 0.0}, {3.0, 0.33, 1.0}, {5.0, 0.18, 2.0}, {7.0, 0.09, 3.0}}, 0.01, 2.0, 0.05};
// A soft sine for falls and rises.
const Timbre kSoft{{{1.0, 1.0, 0.0}, {2.0, 0.15, 2.0}}, 0.01, 2.5, 0.08};

// ----------------------------------------------------------------------------------------------
// The effects. Each fills a buffer; the writer then scales it to its level.

Buffer Pickup() {  // a small upward tick: the tile is lifted
    Buffer b(0.16);
    Note(b, 0.0, 0.09, Midi(79), Midi(86), 0.8, kWood);
    Note(b, 0.012, 0.05, Midi(91), 0.15, kBell);
    return b;
}

Buffer Drop() {  // a soft low knock: the tile is put down
    Buffer b(0.18);
    Noise noise;
    Note(b, 0.0, 0.10, Midi(67), Midi(62), 0.9, kWood);
    NoiseBurst(b, 0.0, 0.03, 2500.0, 1200.0, 1.2, 0.25, 0.15, noise);
    return b;
}

// A bright two-note chime; the variants move up by a step so a run of matches never repeats.
Buffer Match(int variant) {
    Buffer b(0.75);
    const double root = 76.0 + 2.0 * variant;  // E5, F#5, G#5
    Note(b, 0.0, 0.45, Midi(root), 0.7, kChime);
    Note(b, 0.07, 0.5, Midi(root + 7), 0.6, kChime);
    Note(b, 0.07, 0.3, Midi(root + 19), 0.12, kBell);
    return b;
}

// A quick rising three-note arpeggio with a sparkle on top, higher with each variant.
Buffer Combo(int variant) {
    Buffer b(0.95);
    const double root = 79.0 + 2.0 * variant;  // G5, A5, B5
    const double steps[] = {0.0, 4.0, 7.0, 12.0};
    for (int i = 0; i < 4; ++i)
        Note(b, 0.055 * i, 0.4, Midi(root + steps[i]), 0.55 - 0.05 * i, kChime);
    for (int i = 0; i < 3; ++i) Note(b, 0.2 + 0.06 * i, 0.2, Midi(root + 16 + 3 * i), 0.1, kBell);
    return b;
}

Buffer Warn() {  // two falling, slightly buzzy tones: the tray is full
    Buffer b(0.7);
    Note(b, 0.0, 0.18, Midi(69), 0.5, kBuzz);
    Note(b, 0.2, 0.32, Midi(65), Midi(64), 0.55, kBuzz);
    return b;
}

Buffer Item() {  // a magic swish with a rising glissando: Undo or Shuffle used
    Buffer b(0.6);
    Noise noise;
    NoiseBurst(b, 0.0, 0.4, 600.0, 5000.0, 2.5, 0.35, 0.6, noise);
    Note(b, 0.02, 0.35, Midi(72), Midi(84), 0.4, kSoft);
    Note(b, 0.3, 0.2, Midi(96), 0.12, kBell);
    return b;
}

Buffer Clear() {  // a small fanfare: the board is empty
    Buffer b(2.4);
    const double notes[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i) Note(b, 0.1 * i, 0.35, Midi(notes[i]), 0.5, kMarimba);
    for (double n : {72.0, 76.0, 79.0, 84.0}) Note(b, 0.42, 0.9, Midi(n), 0.18, kPad);
    Note(b, 0.42, 0.9, Midi(88), 0.35, kChime);
    for (int i = 0; i < 5; ++i) Note(b, 0.5 + 0.07 * i, 0.25, Midi(96 + 2 * i), 0.07, kBell);
    return b;
}

Buffer Popup() {  // a soft "pop-ding": a dialog appears
    Buffer b(0.5);
    Note(b, 0.0, 0.05, Midi(72), Midi(79), 0.45, kWood);
    Note(b, 0.05, 0.3, Midi(84), 0.45, kChime);
    return b;
}

Buffer Button() {  // a short, light tap
    Buffer b(0.09);
    Noise noise;
    Note(b, 0.0, 0.035, Midi(84), Midi(81), 0.7, kWood);
    NoiseBurst(b, 0.0, 0.012, 4000.0, 3000.0, 1.0, 0.12, 0.2, noise);
    return b;
}

Buffer Refill() {  // a rising sparkle: an item recharged
    Buffer b(1.1);
    const double steps[] = {0.0, 4.0, 7.0, 11.0, 14.0, 19.0};
    for (int i = 0; i < 6; ++i) Note(b, 0.06 * i, 0.35, Midi(79 + steps[i]), 0.45, kBell);
    Note(b, 0.36, 0.5, Midi(91), 0.3, kChime);
    return b;
}

Buffer Begin() {  // a gentle three-note rise: a level starts
    Buffer b(1.1);
    const double notes[] = {67.0, 72.0, 76.0};
    for (int i = 0; i < 3; ++i) Note(b, 0.12 * i, 0.4, Midi(notes[i]), 0.5, kMarimba);
    Note(b, 0.36, 0.5, Midi(79), 0.3, kChime);
    return b;
}

Buffer GameOver() {  // a slow falling line that settles on a soft minor chord
    Buffer b(2.7);
    const double notes[] = {72.0, 70.0, 67.0, 63.0};
    for (int i = 0; i < 4; ++i) Note(b, 0.22 * i, 0.35, Midi(notes[i]), 0.5, kMarimba);
    for (double n : {48.0, 55.0, 60.0, 63.0}) Note(b, 0.88, 0.8, Midi(n), 0.2, kPad);
    return b;
}

Buffer Shuffle() {  // a short swish: a layer of tiles pops in
    Buffer b(0.32);
    Noise noise;
    NoiseBurst(b, 0.0, 0.26, 900.0, 3500.0, 1.8, 0.7, 0.45, noise);
    Note(b, 0.18, 0.05, Midi(86), 0.1, kWood);
    return b;
}

// ----------------------------------------------------------------------------------------------
// The music: 16 bars at 96 beats a minute (40 s), four chords a cycle, four cycles with the
// instruments joining in turn, so the loop breathes instead of repeating bar for bar.

Buffer Music() {
    constexpr double kBeat = 60.0 / 96.0;
    constexpr double kBar = 4.0 * kBeat;
    constexpr int kBars = 16;
    Buffer b(kBar * kBars, true);

    // C major: C - Am - F - G, then C - Em - F - G (roots and chord notes as MIDI numbers).
    struct Chord {
        double root;
        double notes[3];
    };
    const std::array<std::array<Chord, 4>, 2> cycles = {{
        {{{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}},
        {{{48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}},
    }};

    // A melody on the pentatonic scale, one phrase per four bars: (beat, length in beats, note).
    struct Tone {
        double beat, length, note;
    };
    const std::vector<Tone> phraseA = {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 72},  {4, 1, 69},  {5, 1, 72},
                                       {6, 2, 74},   {8, 1.5, 72},  {9.5, 0.5, 69}, {10, 2, 67}, {12, 1, 67},
                                       {13, 1, 69},  {14, 2, 71}};
    const std::vector<Tone> phraseB = {{0, 1, 79},  {1, 1, 76},  {2, 2, 74},  {4, 1.5, 76}, {5.5, 0.5, 74},
                                       {6, 2, 72},  {8, 1, 72},  {9, 1, 74},  {10, 2, 76},  {12, 1.5, 74},
                                       {13.5, 0.5, 72}, {14, 2, 74}};

    for (int bar = 0; bar < kBars; ++bar) {
        const int cycle = bar / 4;
        const Chord& c = cycles[static_cast<std::size_t>(cycle % 2)][static_cast<std::size_t>(bar % 4)];
        const double t = bar * kBar;

        // Pad: the chord held for the bar, always there, quiet.
        for (double n : c.notes) Note(b, t, kBar - 0.2, Midi(n), 0.11, kPad);

        // Bass: root on beat one, fifth on beat three (from the second cycle on).
        if (cycle >= 1) {
            Note(b, t, 1.6 * kBeat, Midi(c.root), 0.32, kBass);
            Note(b, t + 2 * kBeat, 1.6 * kBeat, Midi(c.root + 7), 0.24, kBass);
        }

        // Arpeggio in eighths over the chord, up and down.
        const double arp[8] = {c.notes[0], c.notes[1], c.notes[2], c.notes[0] + 12,
                               c.notes[2], c.notes[1], c.notes[0], c.notes[1]};
        for (int i = 0; i < 8; ++i) {
            const double accent = i % 2 == 0 ? 1.0 : 0.75;
            Note(b, t + i * 0.5 * kBeat, 0.45 * kBeat, Midi(arp[i]), 0.13 * accent, kPluck);
        }

        // Marimba on the off-beats in the last cycle, to lift the ending before the loop closes.
        if (cycle == 3) {
            for (int i = 0; i < 4; ++i)
                Note(b, t + (i + 0.5) * kBeat, 0.3 * kBeat, Midi(c.notes[(i + 1) % 3] + 12), 0.07, kMarimba);
        }
    }

    // Melody: phrase A in the second cycle, phrase B in the third, A again in the last.
    const std::pair<int, const std::vector<Tone>*> phrases[] = {{1, &phraseA}, {2, &phraseB}, {3, &phraseA}};
    for (const auto& [cycle, phrase] : phrases) {
        const double t0 = cycle * 4 * kBar;
        for (const Tone& tone : *phrase)
            Note(b, t0 + tone.beat * kBeat, tone.length * kBeat * 0.92, Midi(tone.note), 0.16, kLead);
    }
    return b;
}

// ----------------------------------------------------------------------------------------------
// Writing.

// Removes any DC offset, fades the first and last milliseconds of a one-shot effect (a loop keeps
// its ends, which join each other), scales the peak to `peak` of full scale and writes 16-bit PCM.
bool WriteWav(const std::filesystem::path& path, Buffer b, double peak) {
    double mean = 0.0;
    for (double v : b.s) mean += v;
    mean /= static_cast<double>(b.s.size());
    for (double& v : b.s) v -= mean;
    if (!b.ring) {
        const std::size_t fadeIn = std::min<std::size_t>(b.s.size() / 4, kRate / 1000);      // 1 ms
        const std::size_t fadeOut = std::min<std::size_t>(b.s.size() / 4, kRate * 8 / 1000);  // 8 ms
        for (std::size_t i = 0; i < fadeIn; ++i) b.s[i] *= static_cast<double>(i) / fadeIn;
        for (std::size_t i = 0; i < fadeOut; ++i) b.s[b.s.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
    }
    double max = 0.0;
    for (double v : b.s) max = std::max(max, std::fabs(v));
    const double scale = max > 0.0 ? peak / max : 0.0;

    std::vector<char> data;
    data.reserve(b.s.size() * 2);
    for (double v : b.s) {
        const long q = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0);
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
        data.push_back(static_cast<char>(u & 0xff));
        data.push_back(static_cast<char>(u >> 8));
    }

    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string header = "RIFF";
    u32(header, static_cast<std::uint32_t>(36 + data.size()));
    header += "WAVEfmt ";
    u32(header, 16);
    u16(header, 1);  // PCM
    u16(header, 1);  // mono
    u32(header, kRate);
    u32(header, kRate * 2);  // bytes per second
    u16(header, 2);          // bytes per frame
    u16(header, 16);         // bits per sample
    header += "data";
    u32(header, static_cast<std::uint32_t>(data.size()));

    // Written beside the target and renamed over it, so a build that stops halfway leaves no
    // half-written sound behind.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(header.data(), static_cast<std::streamsize>(header.size()));
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!f.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

struct Sound {
    std::function<Buffer()> make;
    double peak;  // of full scale
};

const std::map<std::string, Sound>& Sounds() {
    static const std::map<std::string, Sound> sounds = {
        {"pickup", {Pickup, 0.55}},
        {"drop", {Drop, 0.55}},
        {"match1", {[] { return Match(0); }, 0.7}},
        {"match2", {[] { return Match(1); }, 0.7}},
        {"match3", {[] { return Match(2); }, 0.7}},
        {"combo1", {[] { return Combo(0); }, 0.75}},
        {"combo2", {[] { return Combo(1); }, 0.75}},
        {"combo3", {[] { return Combo(2); }, 0.75}},
        {"warn", {Warn, 0.5}},
        {"item", {Item, 0.65}},
        {"clear", {Clear, 0.8}},
        {"popup", {Popup, 0.6}},
        {"button", {Button, 0.5}},
        {"refill", {Refill, 0.7}},
        {"begin", {Begin, 0.65}},
        {"gameover", {GameOver, 0.7}},
        {"shuffle", {Shuffle, 0.45}},
        {"music", {Music, 0.42}},
    };
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
    if (names.empty())
        for (const auto& [name, sound] : Sounds()) names.push_back(name);

    for (const std::string& name : names) {
        const auto it = Sounds().find(name);
        if (it == Sounds().end()) {
            std::fprintf(stderr, "sfxgen: no sound named '%s'\n", name.c_str());
            return 1;
        }
        const std::filesystem::path file = dir / (name + ".wav");
        if (!WriteWav(file, it->second.make(), it->second.peak)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
