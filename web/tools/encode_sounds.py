#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Encodes the game's WAV sounds as MP3 for the browser and writes their manifest.

    encode_sounds.py [--lame PATH] WAV_DIR OUT_DIR

For every WAV_DIR/NAME.wav, OUT_DIR/NAME.mp3 and one entry of OUT_DIR/sounds.json:

    {"NAME": {"file": "NAME.mp3", "rate": 44100, "samples": N, "length": SECONDS,
              "lead": L, "loop": true|false}, ...}

MP3 is the one compressed format that every phone browser's WebAudio decodes (iOS Safari decodes
no Ogg Vorbis on many versions). An MP3 decoder may add a short delay in front of the sound; for a
one-shot that is a few milliseconds of silence, but a loop played from a buffer with such a delay
would click at its seam. The music loop (sfxgen renders it as a ring: its end runs on into its
start) is therefore encoded with LEAD samples of its own end before it and LEAD samples of its
start after it: any stretch of SAMPLES samples that starts within the first LEAD samples of the
decoded buffer is one whole turn of the loop, so the page loops [lead, lead + samples) and the
seam falls where the music is continuous, whatever delay the decoder added (it is far less than
LEAD).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import wave

# The clips that loop (sfxgen renders these as rings).
LOOPED = {"music"}
LEAD_SECONDS = 0.25
# Variable bit rate: transparent for these synthesized sounds at a fraction of the PCM size.
LAME_QUALITY = {"music": "5", None: "4"}


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: expected 16-bit mono PCM")
        return w.getframerate(), w.readframes(w.getnframes())


def write_wav(path, rate, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def encode(lame, wav_path, mp3_path, quality):
    subprocess.run([lame, "--quiet", "--noreplaygain", "-m", "m", "-V", quality, wav_path, mp3_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lame", default="lame")
    parser.add_argument("wav_dir")
    parser.add_argument("out_dir")
    args = parser.parse_args()

    names = sorted(f[:-4] for f in os.listdir(args.wav_dir) if f.endswith(".wav"))
    if not names:
        sys.exit(f"encode_sounds.py: no WAV files in {args.wav_dir}")
    os.makedirs(args.out_dir, exist_ok=True)
    manifest = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            rate, frames = read_wav(os.path.join(args.wav_dir, name + ".wav"))
            samples = len(frames) // 2
            lead = 0
            source = os.path.join(args.wav_dir, name + ".wav")
            if name in LOOPED:
                lead = min(samples, int(LEAD_SECONDS * rate))
                padded = frames[-2 * lead:] + frames + frames[: 2 * lead]
                source = os.path.join(tmp, name + ".wav")
                write_wav(source, rate, padded)
            encode(args.lame, source, os.path.join(args.out_dir, name + ".mp3"),
                   LAME_QUALITY.get(name, LAME_QUALITY[None]))
            manifest[name] = {
                "file": name + ".mp3",
                "rate": rate,
                "samples": samples,
                "length": round(samples / rate, 6),
                "lead": lead,
                "loop": name in LOOPED,
            }
    with open(os.path.join(args.out_dir, "sounds.json"), "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
