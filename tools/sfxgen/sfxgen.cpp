// SPDX-License-Identifier: MIT
// Lumiq's sound effects and music, synthesized at build time.
//
//   lumiq_sfxgen OUTDIR [NAME...]
//
// writes OUTDIR/NAME.wav for every NAME given (all of them when none is), as 16-bit mono PCM at
// 44.1 kHz, and prints each sound's peak and level. Instruments are sums of partials (slightly
// detuned in pairs, each fading at its own rate) under attack-decay-sustain-release envelopes,
// with filtered noise for strikes, breaths and swishes, and a small room reverb; a fixed noise
// seed makes every build produce the same files. Only the standard library.
//
// The music is one arrangement of five sections rendered into a ring: a note that rings past the
// end is added to the beginning, and the reverb runs over the ring twice, so the loop plays on
// without a seam.
//
// Levels (see README.md): an effect is scaled to its peak; the music to its level, the RMS over
// the 50 ms blocks that sound (above -50 dBFS), which sits a fixed distance under the effects'.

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
constexpr double kPi = std::numbers::pi;

// ----------------------------------------------------------------------------------------------
// A mono buffer. `ring` makes writes past the end wrap to the start (the music loop).

struct Buffer {
    std::vector<double> s;
    bool ring = false;

    explicit Buffer(double seconds, bool isRing = false)
        : s(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0), ring(isRing) {}

    long size() const { return static_cast<long>(s.size()); }
    void Add(long index, double v) {
        const long n = size();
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
double Cents(double c) { return std::pow(2.0, c / 1200.0); }

// A sine by table (phase in turns), so that the music's thousands of partials build in a moment.
class Sine {
public:
    Sine() {
        for (std::size_t i = 0; i <= kSize; ++i) table_[i] = std::sin(2.0 * kPi * static_cast<double>(i) / kSize);
    }
    double operator()(double turns) const { return Turn(turns - std::floor(turns)); }
    // A phase already within [0, 1).
    double Turn(double phase) const {
        const double x = phase * kSize;
        const auto i = static_cast<std::size_t>(x);
        const double frac = x - static_cast<double>(i);
        return table_[i] + frac * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr std::size_t kSize = 8192;
    std::array<double, kSize + 1> table_{};
};
const Sine kSine;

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
// Envelopes: a raised-sine attack, an exponential decay to the sustain level, the sustain held to
// the end of the note's length, then a raised-cosine release. Sustain 0 makes a struck or plucked
// sound that dies away by itself.

struct Envelope {
    double attack = 0.004;  // s
    double decay = 0.25;    // s, time constant of the fall to the sustain level
    double sustain = 0.0;   // of the peak
    double release = 0.06;  // s
};

// Steps an envelope sample by sample (the exponential by one multiplication a sample).
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& e, double length)
        : e_(e), length_(length), fall_(std::exp(-1.0 / (std::max(1e-4, e.decay) * kRate))) {}
    double Next() {
        const double t = static_cast<double>(i_++) / kRate;
        double v;
        if (t < e_.attack) {
            v = 0.5 - 0.5 * kSine.Turn(0.25 + 0.5 * t / e_.attack);  // cos by the table
        } else {
            v = e_.sustain + (1.0 - e_.sustain) * over_;
            over_ *= fall_;
        }
        if (t > length_) {
            const double r = (t - length_) / std::max(1e-4, e_.release);
            v *= r >= 1.0 ? 0.0 : 0.5 + 0.5 * kSine.Turn(0.25 + 0.5 * r);
        }
        return v;
    }
    long Samples() const { return std::lround((length_ + e_.release) * kRate); }

private:
    Envelope e_;
    double length_;
    double fall_;
    double over_ = 1.0;  // what is left of the decay
    long i_ = 0;
};

// ----------------------------------------------------------------------------------------------
// Tones. A timbre is a set of partials (frequency ratio, level, extra fade in 1/s); with `detune`
// each partial sounds twice, a few cents apart, which gives the slow beating of real instruments.

struct Partial {
    double ratio;
    double level;
    double fade = 0.0;  // 1/s, on top of the envelope
};

struct Timbre {
    std::vector<Partial> partials;
    Envelope env;
    double detune = 0.0;  // cents between the two copies of each partial
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // semitones
};

// Adds a tone starting at `start` seconds that lasts `length` seconds (plus its release); the
// pitch glides exponentially from f0 to f1 over `glide` seconds (the whole length when 0).
void Tone(Buffer& out, double start, double length, double f0, double f1, double gain, const Timbre& t,
          double glide = 0.0) {
    struct Osc {
        double ratio, level, fade, factor, phase;
    };
    std::vector<Osc> oscs;
    for (const Partial& p : t.partials) {
        const double fade = std::exp(-p.fade / kRate);
        if (t.detune > 0.0) {
            oscs.push_back({p.ratio * Cents(-t.detune / 2), p.level * 0.5, 1.0, fade, 0.0});
            oscs.push_back({p.ratio * Cents(t.detune / 2), p.level * 0.5, 1.0, fade, 0.37});
        } else {
            oscs.push_back({p.ratio, p.level, 1.0, fade, 0.0});
        }
    }
    EnvelopeRun env(t.env, length);
    const long n = env.Samples();
    const long first = std::lround(start * kRate);
    // Nothing above what the file can hold.
    const double highest = std::max(f0, f1) * std::pow(2.0, t.vibratoDepth / 12.0);
    std::erase_if(oscs, [&](const Osc& o) { return highest * o.ratio >= kRate * 0.45; });

    if (f0 == f1 && t.vibratoDepth == 0.0) {
        // A steady pitch: each partial is a phasor turned by a fixed step, no table needed.
        struct Phasor {
            double re, im, stepRe, stepIm, level, fade, factor;
        };
        std::vector<Phasor> phasors;
        for (const Osc& o : oscs) {
            const double w = 2.0 * kPi * f0 * o.ratio / kRate;
            phasors.push_back({std::cos(2.0 * kPi * o.phase), std::sin(2.0 * kPi * o.phase), std::cos(w), std::sin(w),
                               o.level, 1.0, o.factor});
        }
        for (long i = 0; i < n; ++i) {
            double v = 0.0;
            for (Phasor& p : phasors) {
                const double re = p.re * p.stepRe - p.im * p.stepIm;
                p.im = p.re * p.stepIm + p.im * p.stepRe;
                p.re = re;
                v += p.level * p.fade * p.im;
                p.fade *= p.factor;
            }
            out.Add(first + i, gain * env.Next() * v);
        }
        return;
    }

    const double glideSamples = std::max(1.0, (glide > 0.0 ? glide : length) * kRate);
    const double step = std::pow(f1 / f0, 1.0 / glideSamples);
    double f = f0;
    for (long i = 0; i < n; ++i) {
        const double e = env.Next();
        double freq = f;
        if (t.vibratoDepth > 0.0) {
            // The vibrato comes in gently over the first half second, as a player's does.
            const double depth = t.vibratoDepth * std::min(1.0, static_cast<double>(i) / (0.5 * kRate));
            // 2^x for the few hundredths of a semitone a vibrato moves: its series is exact enough.
            const double x = std::numbers::ln2 * depth / 12.0 * kSine(t.vibratoHz * static_cast<double>(i) / kRate);
            freq *= 1.0 + x + 0.5 * x * x;
        }
        if (static_cast<double>(i) < glideSamples) f *= step;
        double v = 0.0;
        const double turn = freq / kRate;
        for (Osc& o : oscs) {
            o.phase += turn * o.ratio;
            if (o.phase >= 1.0) o.phase -= 1.0;
            v += o.level * o.fade * kSine.Turn(o.phase);
            o.fade *= o.factor;
        }
        out.Add(first + i, gain * e * v);
    }
}

void Tone(Buffer& out, double start, double length, double f, double gain, const Timbre& t) {
    Tone(out, start, length, f, f, gain, t);
}

// Filtered noise: a state-variable filter whose centre glides from c0 to c1 Hz; `band` keeps the
// band around it (a swish, a breath), otherwise what lies above it (a hiss, a shaker).
void NoiseTone(Buffer& out, double start, double length, double c0, double c1, double q, double gain,
               const Envelope& e, Noise& noise, bool band = true) {
    EnvelopeRun env(e, length);
    const long n = env.Samples();
    const long first = std::lround(start * kRate);
    const double glideSamples = std::max(1.0, length * kRate);
    const double step = std::pow(c1 / c0, 1.0 / glideSamples);
    double centre = c0;
    double low = 0.0, bp = 0.0;
    for (long i = 0; i < n; ++i) {
        if (static_cast<double>(i) < glideSamples) centre *= step;
        const double fc = 2.0 * kSine(0.5 * std::min(centre, kRate * 0.2) / kRate);
        const double in = noise.Next();
        low += fc * bp;
        const double high = in - low - bp / q;
        bp += fc * high;
        out.Add(first + i, gain * env.Next() * (band ? bp : high));
    }
}

// A small room: four damped combs in parallel, two all-passes in series (the classic design),
// mixed under the dry sound. A ring is processed twice round, so its tail wraps into its start.
void Reverb(Buffer& b, double wet, double size = 1.0, double damping = 0.3) {
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    const double scale = kRate / 44100.0 * size;
    std::vector<Comb> combs;
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491})
        combs.push_back({std::vector<double>(static_cast<std::size_t>(len * scale), 0.0)});
    std::vector<AllPass> passes;
    for (int len : {556, 441, 341}) passes.push_back({std::vector<double>(static_cast<std::size_t>(len * scale), 0.0)});
    const double feedback = 0.78;
    const std::size_t n = b.s.size();
    std::vector<double> dry = b.s;
    const int laps = b.ring ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            const double in = dry[i] * 0.12;
            double acc = 0.0;
            for (Comb& c : combs) {
                const double y = c.line[c.at];
                c.store = y * (1.0 - damping) + c.store * damping;
                c.line[c.at] = in + c.store * feedback;
                if (++c.at == c.line.size()) c.at = 0;
                acc += y;
            }
            for (AllPass& p : passes) {
                const double y = p.line[p.at];
                p.line[p.at] = acc + y * 0.5;
                if (++p.at == p.line.size()) p.at = 0;
                acc = y - acc;
            }
            if (lap == laps - 1) b.s[i] = dry[i] + wet * acc;
        }
    }
}

// ----------------------------------------------------------------------------------------------
// The instruments.

// A soft wooden knock: the fundamental and a short bright partial for the strike.
const Timbre kWood{{{1.0, 1.0}, {2.0, 0.3, 30.0}, {3.98, 0.2, 60.0}}, {0.0015, 0.035, 0.0, 0.02}};
// Marimba: the fundamental with the fourth partial a tuned bar has, fading fast.
const Timbre kMarimba{{{1.0, 1.0}, {3.93, 0.35, 14.0}, {9.1, 0.06, 40.0}}, {0.002, 0.18, 0.0, 0.05}, 3.0};
// A glassy chime: near-harmonic partials with a slight stretch, in detuned pairs that shimmer.
const Timbre kChime{{{1.0, 1.0}, {2.005, 0.5, 2.0}, {3.01, 0.25, 4.0}, {4.2, 0.12, 8.0}, {5.43, 0.06, 12.0}},
                    {0.002, 0.3, 0.0, 0.1}, 7.0};
// A bell for sparkles: strongly inharmonic, bright and short.
const Timbre kBell{{{1.0, 1.0}, {2.76, 0.4, 6.0}, {5.4, 0.18, 12.0}, {8.93, 0.07, 20.0}}, {0.001, 0.2, 0.0, 0.1}, 4.0};
// A warm pad for held chords: soft harmonics, a slow swell and a wide chorus.
const Timbre kPad{{{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.12}, {4.0, 0.05}, {5.0, 0.02}}, {0.5, 0.8, 0.75, 0.9}, 14.0};
// A plucked string: bright at first, its upper partials fading first.
const Timbre kPluck{{{1.0, 1.0}, {2.0, 0.5, 3.0}, {3.0, 0.3, 6.0}, {4.0, 0.16, 10.0}, {5.0, 0.08, 14.0}, {6.0, 0.04, 18.0}},
                    {0.003, 0.35, 0.0, 0.12}, 5.0};
// A round electric-piano-like tone for chords in the livelier sections.
const Timbre kKeys{{{1.0, 1.0}, {2.0, 0.35, 1.5}, {3.0, 0.1, 3.0}, {7.0, 0.05, 25.0}}, {0.004, 0.7, 0.15, 0.25}, 6.0};
// A round bass.
const Timbre kBass{{{1.0, 1.0}, {2.0, 0.35, 2.0}, {3.0, 0.1, 4.0}}, {0.008, 0.5, 0.35, 0.12}};
// A gentle flute-like lead: breathy harmonics, vibrato.
const Timbre kFlute{{{1.0, 1.0}, {2.0, 0.2}, {3.0, 0.08}, {4.0, 0.03}}, {0.05, 0.6, 0.7, 0.16}, 4.0, 5.0, 0.09};
// A soft brass swell for fanfares: many harmonics falling off as 1/n.
const Timbre kBrass{{{1.0, 1.0}, {2.0, 0.55}, {3.0, 0.38}, {4.0, 0.26}, {5.0, 0.18}, {6.0, 0.12}, {7.0, 0.08}},
                    {0.03, 0.5, 0.6, 0.25}, 8.0, 5.0, 0.05};
// A rounded buzz for the warning: odd harmonics.
const Timbre kBuzz{{{1.0, 1.0}, {3.0, 0.33, 1.0}, {5.0, 0.16, 2.0}, {7.0, 0.08, 3.0}}, {0.006, 0.4, 0.7, 0.05}, 10.0};
// A plain soft sine, for glides, bubbles and the body under a strike.
const Timbre kSoft{{{1.0, 1.0}, {2.0, 0.12, 4.0}}, {0.006, 0.3, 0.4, 0.06}};
// A deep sine thump (kick drum, the weight under a hit).
const Timbre kThump{{{1.0, 1.0}}, {0.002, 0.09, 0.0, 0.03}};

const Envelope kTick{0.0005, 0.012, 0.0, 0.01};   // a click
const Envelope kBrush{0.002, 0.045, 0.0, 0.02};   // a shaker or brush stroke
const Envelope kSwell{0.15, 0.5, 0.6, 0.15};      // a swish that grows

// ----------------------------------------------------------------------------------------------
// The effects. Each fills a buffer; the writer scales it to its peak.

Buffer Pickup() {  // a small upward tick: the tile is lifted
    Buffer b(0.2);
    Noise noise;
    Tone(b, 0.0, 0.06, Midi(79), Midi(86), 0.8, kWood);
    Tone(b, 0.0, 0.05, 330.0, 520.0, 0.35, kSoft);
    NoiseTone(b, 0.0, 0.012, 5000.0, 7000.0, 1.5, 0.25, kTick, noise);
    Tone(b, 0.015, 0.04, Midi(98), 0.12, kBell);
    return b;
}

Buffer Drop() {  // a soft knock with some weight: the tile is put down
    Buffer b(0.22);
    Noise noise;
    Tone(b, 0.0, 0.07, Midi(67), Midi(62), 0.8, kWood);
    Tone(b, 0.0, 0.06, 220.0, 140.0, 0.3, kThump);
    NoiseTone(b, 0.0, 0.02, 2600.0, 1300.0, 1.3, 0.35, kTick, noise);
    return b;
}

// A struck chord of two chimes over a soft thump, with a pop at the strike and a shimmer of
// bright noise after it. The variants move up a step so a run of matches never repeats.
Buffer Match(int variant) {
    Buffer b(0.85);
    Noise noise;
    const double root = 76.0 + 2.0 * variant;  // E5, F#5, G#5
    NoiseTone(b, 0.0, 0.035, 3200.0, 1200.0, 1.6, 0.5, kBrush, noise);
    Tone(b, 0.0, 0.08, Midi(root - 24), Midi(root - 26), 0.45, kThump);
    Tone(b, 0.0, 0.45, Midi(root), 0.6, kChime);
    Tone(b, 0.06, 0.5, Midi(root + 7), 0.55, kChime);
    Tone(b, 0.06, 0.35, Midi(root + 19), 0.14, kBell);
    NoiseTone(b, 0.05, 0.3, 7000.0, 9000.0, 2.0, 0.05, {0.05, 0.12, 0.0, 0.2}, noise, false);
    Reverb(b, 0.35);
    return b;
}

// A quick rising arpeggio over a thump, a sparkle cascade on top; each step of a chain starts
// higher and climbs further.
Buffer Combo(int step) {
    Buffer b(1.05);
    Noise noise;
    const double roots[] = {79.0, 81.0, 84.0};  // G5, A5, C6: a pentatonic climb
    const double root = roots[step];
    const double climb[] = {0.0, 4.0, 7.0, 12.0, 16.0};
    const int notes = 3 + step;
    NoiseTone(b, 0.0, 0.04, 3500.0, 1500.0, 1.6, 0.5, kBrush, noise);
    Tone(b, 0.0, 0.1, Midi(root - 24), Midi(root - 27), 0.5, kThump);
    for (int i = 0; i < notes; ++i) Tone(b, 0.05 * i, 0.4, Midi(root + climb[i]), 0.5 - 0.04 * i, kChime);
    const double top = 0.05 * notes;
    for (int i = 0; i < 3 + step; ++i) Tone(b, top + 0.05 * i, 0.2, Midi(root + 19 + 2 * i), 0.1, kBell);
    NoiseTone(b, top, 0.35, 6000.0, 10000.0, 2.0, 0.06, {0.05, 0.15, 0.0, 0.2}, noise, false);
    Reverb(b, 0.4);
    return b;
}

Buffer Warn() {  // two pulsing falling tones over a low heartbeat: the tray is nearly full
    Buffer b(0.75);
    Tone(b, 0.0, 0.16, Midi(69), 0.5, kBuzz);
    Tone(b, 0.0, 0.16, Midi(76), 0.18, kSoft);
    Tone(b, 0.0, 0.1, 130.0, 80.0, 0.35, kThump);
    Tone(b, 0.22, 0.3, Midi(65), Midi(64), 0.55, kBuzz);
    Tone(b, 0.22, 0.3, Midi(72), Midi(71), 0.18, kSoft);
    Tone(b, 0.22, 0.1, 120.0, 70.0, 0.35, kThump);
    return b;
}

Buffer Item() {  // a magic swish with a rising glissando: Undo or Shuffle used
    Buffer b(0.75);
    Noise noise;
    NoiseTone(b, 0.0, 0.38, 500.0, 5500.0, 2.5, 0.5, kSwell, noise);
    Tone(b, 0.02, 0.32, Midi(72), Midi(84), 0.35, {kSoft.partials, {0.03, 0.3, 0.7, 0.08}, 12.0});
    Tone(b, 0.02, 0.32, Midi(79), Midi(91), 0.15, kSoft);
    Tone(b, 0.3, 0.2, Midi(96), 0.14, kBell);
    Tone(b, 0.34, 0.2, Midi(103), 0.08, kBell);
    Reverb(b, 0.4);
    return b;
}

Buffer Clear() {  // a fanfare: the board is empty
    Buffer b(3.0);
    Noise noise;
    const double run[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i) Tone(b, 0.09 * i, 0.3, Midi(run[i]), 0.45, kMarimba);
    // The chord lands: brass and pad, a low drum, a cymbal swell, and the chime on top.
    const double hit = 0.38;
    for (double n : {60.0, 64.0, 67.0, 72.0}) Tone(b, hit, 0.9, Midi(n), 0.13, kBrass);
    for (double n : {48.0, 55.0, 64.0, 72.0, 76.0}) Tone(b, hit, 1.1, Midi(n), 0.1, kPad);
    Tone(b, hit, 0.25, 90.0, 55.0, 0.6, kThump, 0.12);
    NoiseTone(b, hit, 0.05, 1500.0, 600.0, 1.2, 0.35, kBrush, noise);
    NoiseTone(b, hit, 1.2, 7000.0, 9000.0, 1.0, 0.07, {0.01, 0.5, 0.0, 0.4}, noise, false);
    Tone(b, hit, 0.9, Midi(88), 0.3, kChime);
    for (int i = 0; i < 7; ++i) Tone(b, hit + 0.1 + 0.06 * i, 0.25, Midi(96 + (i % 2 ? 3 : 0) + 2 * i), 0.07, kBell);
    Reverb(b, 0.5, 1.2);
    return b;
}

Buffer Popup() {  // a bubble and a soft ding: a dialog appears
    Buffer b(0.55);
    Tone(b, 0.0, 0.04, 420.0, 950.0, 0.45, kSoft);
    Tone(b, 0.0, 0.03, Midi(72), Midi(79), 0.3, kWood);
    Tone(b, 0.045, 0.3, Midi(84), 0.45, kChime);
    Tone(b, 0.045, 0.2, Midi(91), 0.1, kBell);
    Reverb(b, 0.3);
    return b;
}

Buffer Button() {  // a short, light tap
    Buffer b(0.1);
    Noise noise;
    Tone(b, 0.0, 0.03, Midi(84), Midi(81), 0.7, kWood);
    Tone(b, 0.0, 0.025, 600.0, 450.0, 0.25, kThump);
    NoiseTone(b, 0.0, 0.01, 4500.0, 3500.0, 1.2, 0.2, kTick, noise);
    return b;
}

Buffer Refill() {  // a rising sparkle and a bright chord: an item recharged
    Buffer b(1.3);
    Noise noise;
    const double steps[] = {0.0, 4.0, 7.0, 11.0, 14.0, 19.0};
    NoiseTone(b, 0.0, 0.35, 1500.0, 8000.0, 2.0, 0.15, kSwell, noise);
    for (int i = 0; i < 6; ++i) Tone(b, 0.055 * i, 0.3, Midi(79 + steps[i]), 0.4, kBell);
    for (double n : {79.0, 83.0, 86.0, 91.0}) Tone(b, 0.33, 0.5, Midi(n), 0.18, kChime);
    Reverb(b, 0.45);
    return b;
}

Buffer Begin() {  // a gentle three-note rise: a level starts
    Buffer b(1.2);
    const double notes[] = {67.0, 72.0, 76.0};
    for (int i = 0; i < 3; ++i) Tone(b, 0.12 * i, 0.4, Midi(notes[i]), 0.5, kMarimba);
    Tone(b, 0.36, 0.5, Midi(79), 0.3, kChime);
    for (double n : {60.0, 67.0, 72.0}) Tone(b, 0.36, 0.4, Midi(n), 0.08, kPad);
    Reverb(b, 0.4);
    return b;
}

Buffer GameOver() {  // a slow falling line that settles, softly, on a minor chord
    Buffer b(3.0);
    Noise noise;
    const double notes[] = {72.0, 70.0, 67.0, 63.0};
    for (int i = 0; i < 4; ++i) Tone(b, 0.22 * i, 0.35, Midi(notes[i]), 0.45, kMarimba);
    Tone(b, 0.0, 0.8, Midi(60), Midi(55), 0.12, kBrass);
    const double settle = 0.88;
    Tone(b, settle, 0.3, 80.0, 50.0, 0.5, kThump, 0.2);
    NoiseTone(b, settle, 0.6, 900.0, 300.0, 1.5, 0.12, kSwell, noise);
    for (double n : {48.0, 55.0, 60.0, 63.0, 67.0}) Tone(b, settle, 0.9, Midi(n), 0.14, kPad);
    Reverb(b, 0.5, 1.2);
    return b;
}

Buffer Shuffle() {  // a short swish and a tick: a layer of tiles pops in
    Buffer b(0.34);
    Noise noise;
    NoiseTone(b, 0.0, 0.22, 900.0, 3800.0, 1.8, 0.8, {0.1, 0.08, 0.0, 0.06}, noise);
    Tone(b, 0.17, 0.03, Midi(86), 0.15, kWood);
    return b;
}

// ----------------------------------------------------------------------------------------------
// The music: one arrangement of 80 bars at 96 beats a minute (200 s), in five sections of 16 bars
// that differ in key, chords, instruments and groove, so that a session of an hour hears it
// eighteen times rather than ninety and no stretch of it sounds like the last:
//
//   A  C major, the theme: marimba arpeggio, plucked bass, flute melody, a shaker.
//   B  A minor, quieter: pads and a bell melody over a slow bass, no drums.
//   C  F major, livelier: keys on the off-beats, walking bass, kick and brush, a plucked melody.
//   D  D minor to G, the bridge: the flute and the bells answer each other over held chords.
//   E  C major, the theme again with everything, thinning out in its last bars into the start.

struct Chord {
    double root;  // bass note
    std::array<double, 3> notes;
};
struct Step {  // a melody note: beat within its four-bar phrase, length in beats, note (0: rest)
    double beat, length, note;
};
struct Section {
    std::array<Chord, 8> chords;      // one a bar; two cycles of four bars make a phrase of eight...
    std::vector<Step> phrase1, phrase2;  // ...and two four-bar phrases a half-section
};

constexpr double kBeat = 60.0 / 96.0;
constexpr double kBar = 4.0 * kBeat;
constexpr int kSectionBars = 16;

const std::vector<Section>& Sections() {
    static const std::vector<Section> sections = {
        // A: C - Am - F - G, C - Em - F - G
        {{{{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
           {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}},
         {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 72}, {4, 1, 69}, {5, 1, 72}, {6, 2, 74}, {8, 1.5, 72}, {9.5, 0.5, 69},
          {10, 2, 67}, {12, 1, 67}, {13, 1, 69}, {14, 2, 71}},
         {{0, 1, 79}, {1, 1, 76}, {2, 2, 74}, {4, 1.5, 76}, {5.5, 0.5, 74}, {6, 2, 72}, {8, 1, 72}, {9, 1, 74},
          {10, 2, 76}, {12, 1.5, 74}, {13.5, 0.5, 72}, {14, 2, 72}}},
        // B: Am - F - C - G, Am - Dm - Em - E
        {{{{45, {60, 64, 69}}, {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
           {45, {60, 64, 69}}, {50, {62, 65, 69}}, {40, {59, 64, 67}}, {40, {59, 64, 68}}}},
         {{0, 2, 81}, {2, 1, 79}, {3, 1, 76}, {4, 3, 77}, {7, 1, 76}, {8, 2, 79}, {10, 2, 76}, {12, 3, 74}, {15, 1, 72}},
         {{0, 2, 76}, {2, 1, 77}, {3, 1, 79}, {4, 3, 81}, {7, 1, 79}, {8, 1.5, 76}, {9.5, 0.5, 74}, {10, 2, 71},
          {12, 4, 76}}},
        // C: F - Dm - Bb - C, F - Am - Bb - C
        {{{{41, {65, 69, 72}}, {38, {65, 69, 74}}, {46, {65, 70, 74}}, {48, {64, 67, 72}},
           {41, {65, 69, 72}}, {45, {64, 69, 72}}, {46, {65, 70, 74}}, {48, {64, 67, 70}}}},
         {{0, 0.5, 77}, {0.5, 0.5, 79}, {1, 1, 81}, {2, 0.5, 79}, {2.5, 1.5, 77}, {4, 1, 74}, {5, 0.5, 77},
          {5.5, 1.5, 81}, {7, 1, 79}, {8, 0.5, 82}, {8.5, 0.5, 81}, {9, 1, 79}, {10, 1, 77}, {11, 1, 74},
          {12, 1.5, 76}, {13.5, 0.5, 77}, {14, 2, 79}},
         {{0, 0.5, 81}, {0.5, 0.5, 82}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}, {4, 1.5, 79}, {5.5, 0.5, 77},
          {6, 2, 76}, {8, 0.5, 77}, {8.5, 0.5, 79}, {9, 1, 81}, {10, 1, 82}, {11, 1, 79}, {12, 2, 77}, {14, 2, 76}}},
        // D: Dm - Bb - F - C, Dm - Bb - Gsus - G
        {{{{50, {62, 65, 69}}, {46, {62, 65, 70}}, {41, {60, 65, 69}}, {48, {60, 64, 67}},
           {50, {62, 65, 69}}, {46, {62, 65, 70}}, {43, {60, 62, 67}}, {43, {59, 62, 67}}}},
         {{0, 3, 74}, {3, 1, 72}, {4, 2, 70}, {6, 2, 69}, {8, 3, 72}, {11, 1, 70}, {12, 4, 69}},
         {{0, 3, 77}, {3, 1, 76}, {4, 2, 74}, {6, 2, 72}, {8, 2, 72}, {10, 2, 74}, {12, 4, 71}}},
        // E: the theme's chords, the theme's melody
        {{{{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
           {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}},
         {}, {}},
    };
    return sections;
}

// Adds one section's notes, bar `t0` seconds into the ring.
void MusicSection(Buffer& b, int index, double t0, Noise& noise) {
    const Section& s = Sections()[static_cast<std::size_t>(index)];
    const Section& theme = Sections()[0];
    const std::vector<Step>& p1 = s.phrase1.empty() ? theme.phrase1 : s.phrase1;
    const std::vector<Step>& p2 = s.phrase2.empty() ? theme.phrase2 : s.phrase2;
    const bool drums = index == 0 || index == 2 || index == 4;
    for (int bar = 0; bar < kSectionBars; ++bar) {
        const Chord& c = s.chords[static_cast<std::size_t>(bar % 8)];
        const double t = t0 + bar * kBar;
        const bool lastBars = index == 4 && bar >= 14;  // the end thins out towards the loop's start
        const bool intro = index == 0 && bar < 4;       // the start builds up

        // Pads hold the chord everywhere (louder where nothing else holds it).
        const double padLevel = index == 1 || index == 3 ? 0.11 : 0.07;
        for (double n : c.notes) Tone(b, t, kBar - 0.25, Midi(n), padLevel, kPad);

        // Bass.
        if (index == 2) {  // walking: root, third, fifth, a step towards the next root
            const Chord& next = s.chords[static_cast<std::size_t>((bar + 1) % 8)];
            const double walk[4] = {c.root, c.notes[1] - 12.0, c.notes[2] - 12.0, next.root + 1.0};
            for (int i = 0; i < 4; ++i) Tone(b, t + i * kBeat, 0.8 * kBeat, Midi(walk[i]), 0.17, kBass);
        } else if (index == 1 || index == 3) {  // held roots
            Tone(b, t, 3.5 * kBeat, Midi(c.root), 0.15, kBass);
        } else if (!intro) {
            Tone(b, t, 1.5 * kBeat, Midi(c.root), 0.18, kBass);
            Tone(b, t + 2 * kBeat, 1.0 * kBeat, Midi(c.root + 7), 0.13, kBass);
            Tone(b, t + 3.5 * kBeat, 0.4 * kBeat, Midi(c.root + 12), 0.09, kBass);
        }

        // Arpeggio in eighths: marimba in the theme, plucked strings in the bridge, bells (sparse)
        // in the quiet section; the lively section has chords on the off-beats instead.
        const double arp[8] = {c.notes[0], c.notes[1], c.notes[2], c.notes[0] + 12,
                               c.notes[2], c.notes[1], c.notes[0], c.notes[1]};
        if (index == 0 || index == 4) {
            for (int i = 0; i < 8; ++i) {
                if (lastBars && i % 2) continue;
                Tone(b, t + i * 0.5 * kBeat, 0.4 * kBeat, Midi(arp[i] + 12), i % 2 ? 0.07 : 0.1, kMarimba);
            }
        } else if (index == 3) {
            for (int i = 0; i < 8; ++i) Tone(b, t + i * 0.5 * kBeat, 0.45 * kBeat, Midi(arp[i]), i % 2 ? 0.07 : 0.09, kPluck);
        } else if (index == 1) {
            for (int i : {0, 3, 6}) Tone(b, t + i * 0.5 * kBeat, 0.5 * kBeat, Midi(arp[i] + 12), 0.05, kBell);
        } else {
            for (int i = 0; i < 4; ++i)
                for (double n : c.notes) Tone(b, t + (i + 0.5) * kBeat, 0.35 * kBeat, Midi(n), 0.06, kKeys);
        }

        // Drums: a soft kick, brush on the off-beats, a shaker in sixteenths at the edges.
        if (drums && !intro && !lastBars) {
            for (int i : {0, 2}) Tone(b, t + i * kBeat, 0.12, 120.0, 50.0, 0.2, kThump, 0.08);
            if (index != 0) Tone(b, t + 2.5 * kBeat, 0.1, 120.0, 50.0, 0.12, kThump, 0.08);
            for (int i = 0; i < 8; ++i) {
                const double level = i % 2 ? 0.05 : 0.025;
                NoiseTone(b, t + i * 0.5 * kBeat, 0.03, 7000.0, 7000.0, 1.0, level, kBrush, noise, false);
            }
            if (index == 2)
                for (int i : {1, 3}) NoiseTone(b, t + i * kBeat, 0.06, 1800.0, 1400.0, 1.0, 0.12, kBrush, noise);
        }
    }

    // The melody: a phrase each four bars, the second half answering the first.
    if (index == 0) {
        // The theme enters after the build-up, in the second quarter.
        for (int half = 1; half < 4; ++half) {
            const std::vector<Step>& p = half % 2 ? p1 : p2;
            for (const Step& n : p)
                if (n.note > 0)
                    Tone(b, t0 + half * 4 * kBar + n.beat * kBeat, n.length * kBeat * 0.92, Midi(n.note), 0.2, kFlute);
        }
        return;
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const std::vector<Step>& p = quarter % 2 ? p2 : p1;
        const double q0 = t0 + quarter * 4 * kBar;
        if (index == 4 && quarter == 3) break;  // the end leaves the melody's place to the start
        for (const Step& n : p) {
            if (n.note <= 0) continue;
            const double at = q0 + n.beat * kBeat, len = n.length * kBeat * 0.92;
            switch (index) {
                case 1: Tone(b, at, len, Midi(n.note), 0.2, kBell); Tone(b, at, len, Midi(n.note - 12), 0.05, kFlute); break;
                case 2: Tone(b, at, len, Midi(n.note), 0.17, kPluck); break;
                case 3:  // the flute, answered by bells an octave up in the second phrase
                    if (quarter % 2 == 0) Tone(b, at, len, Midi(n.note), 0.2, kFlute);
                    else Tone(b, at, len, Midi(n.note + 12), 0.12, kBell);
                    break;
                default: Tone(b, at, len, Midi(n.note), 0.2, kFlute); Tone(b, at, len, Midi(n.note - 12), 0.05, kChime);
            }
        }
    }
}

Buffer Music() {
    const int sections = static_cast<int>(Sections().size());
    Buffer b(kBar * kSectionBars * sections, true);
    Noise noise;
    for (int i = 0; i < sections; ++i) MusicSection(b, i, i * kSectionBars * kBar, noise);
    Reverb(b, 0.45, 1.3, 0.4);
    return b;
}

// ----------------------------------------------------------------------------------------------
// Measuring and writing.

double Db(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0; }

// The RMS over the 50 ms blocks that sound (above -50 dBFS): the level as the game's sound test
// measures it.
double GatedRms(const std::vector<double>& s) {
    constexpr std::size_t kBlock = kRate / 20;
    const double gate = std::pow(10.0, -50.0 / 10.0);
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at + kBlock <= s.size(); at += kBlock) {
        double block = 0.0;
        for (std::size_t i = at; i < at + kBlock; ++i) block += s[i] * s[i];
        if (block / static_cast<double>(kBlock) < gate) continue;
        sum += block;
        counted += kBlock;
    }
    return counted ? std::sqrt(sum / static_cast<double>(counted)) : 0.0;
}

struct Sound {
    std::function<Buffer()> make;
    double peakDb;   // an effect: its peak
    double levelDb;  // the music: its level (the peak then follows)
};

// Removes any DC offset, fades the first and last milliseconds of a one-shot effect (a loop keeps
// its ends, which join each other) and scales it to its peak or level.
void Finish(Buffer& b, const Sound& sound) {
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
    double scale = 0.0;
    if (sound.levelDb < 0.0) {
        const double level = GatedRms(b.s);
        scale = level > 0.0 ? std::pow(10.0, sound.levelDb / 20.0) / level : 0.0;
    } else {
        double max = 0.0;
        for (double v : b.s) max = std::max(max, std::fabs(v));
        scale = max > 0.0 ? std::pow(10.0, sound.peakDb / 20.0) / max : 0.0;
    }
    for (double& v : b.s) v *= scale;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::vector<char> data;
    data.reserve(b.s.size() * 2);
    for (double v : b.s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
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

// Peaks by role: what answers every tap is quiet, a match stands out, the big moments are the
// loudest, and nothing alone comes near the -3 dBFS the whole mix keeps under. The music's level
// sits under the effects' (README.md gives the figures).
constexpr double kNone = 0.0;
const std::map<std::string, Sound>& Sounds() {
    static const std::map<std::string, Sound> sounds = {
        {"pickup", {Pickup, -15.0, kNone}},
        {"drop", {Drop, -14.0, kNone}},
        {"match1", {[] { return Match(0); }, -9.0, kNone}},
        {"match2", {[] { return Match(1); }, -9.0, kNone}},
        {"match3", {[] { return Match(2); }, -9.0, kNone}},
        {"combo1", {[] { return Combo(0); }, -9.0, kNone}},
        {"combo2", {[] { return Combo(1); }, -8.5, kNone}},
        {"combo3", {[] { return Combo(2); }, -8.0, kNone}},
        {"warn", {Warn, -10.0, kNone}},
        {"item", {Item, -11.0, kNone}},
        {"clear", {Clear, -7.0, kNone}},
        {"popup", {Popup, -12.0, kNone}},
        {"button", {Button, -15.0, kNone}},
        {"refill", {Refill, -9.0, kNone}},
        {"begin", {Begin, -10.0, kNone}},
        {"gameover", {GameOver, -8.0, kNone}},
        {"shuffle", {Shuffle, -17.0, kNone}},
        {"music", {Music, kNone, -30.5}},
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
        Buffer b = it->second.make();
        Finish(b, it->second);
        const std::filesystem::path file = dir / (name + ".wav");
        if (!WriteWav(file, b)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        double peak = 0.0;
        for (double v : b.s) peak = std::max(peak, std::fabs(v));
        std::printf("%-9s %6.2f s  peak %6.1f dBFS  level %6.1f dBFS\n", name.c_str(),
                    static_cast<double>(b.s.size()) / kRate, Db(peak), Db(GatedRms(b.s)));
    }
    return 0;
}
