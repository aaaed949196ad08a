#!/usr/bin/env python3
# Synthesises the game's music and sound effects as WAV files.
"""Synthesises the game's music and sound effects into resources/Sound/ as WAV files.

Standard library only (wave, math, array, random with a fixed seed), so every run writes the
same files: mono, 22050 Hz, 16-bit.

  BGM          a calm 24-second loop: soft chord pad, plucked arpeggio and a round bass
  Btn_default  a short soft blip for buttons
  Eff_fangxia  the muffled wooden knock of a piece put down
  Eff_hecheng  a rising bell chime for a merge

The music also goes, compressed, to web/music/ for the browser page: BGM.ogg (Ogg Vorbis, which
most browsers decode) and BGM.mp3 (for the browsers that decode no Vorbis), made from the WAV by
oggenc and lame (Debian packages vorbis-tools and lame, installed when missing). The WAV is 1 MB;
the two together are about a seventh of it.
"""

import array
import math
import os
import random
import shutil
import subprocess
import sys
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "resources", "Sound"))
WEB_MUSIC_DIR = os.path.normpath(os.path.join(HERE, "..", "web", "music"))
# Quality settings of the compressed music: a calm mono pad at 22050 Hz needs little.
VORBIS_QUALITY = "2"
MP3_QUALITY = "7"
ENCODERS = {"oggenc": "vorbis-tools", "lame": "lame"}
TAU = 2 * math.pi


def note(name):
    """Frequency of a note such as "C4" or "F#3" (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2,
             "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


class Track:
    """A mix buffer. With `loop` set, sounds running past the end continue from the start, so
    the buffer plays seamlessly when repeated."""

    def __init__(self, seconds, loop=False):
        self.samples = array.array("d", bytes(8 * int(seconds * RATE)))
        self.loop = loop

    def add(self, start_seconds, values):
        n = len(self.samples)
        start = int(start_seconds * RATE)
        for i, value in enumerate(values):
            index = start + i
            if index >= n:
                if not self.loop:
                    break
                index %= n
            self.samples[index] += value

    def normalised(self, peak, fade_seconds=0.06):
        """Scaled to `peak`; a one-shot sound also fades out so that it never ends on a click."""
        top = max(abs(v) for v in self.samples) or 1.0
        out = [v * peak / top for v in self.samples]
        if not self.loop:
            fade = min(len(out), int(fade_seconds * RATE))
            for i in range(fade):
                out[len(out) - 1 - i] *= i / fade
        return out


def envelope(i, length, attack, release):
    t = i / RATE
    end = length / RATE
    gain = min(1.0, t / attack) if attack > 0 else 1.0
    if t > end - release:
        gain *= max(0.0, (end - t) / release)
    return gain


def pluck(freq, seconds, decay, partials=((1, 1.0), (2, 0.35), (3, 0.12))):
    length = int(seconds * RATE)
    out = []
    for i in range(length):
        t = i / RATE
        amp = math.exp(-t / decay) * min(1.0, t / 0.004)
        out.append(amp * sum(level * math.sin(TAU * freq * k * t) for k, level in partials))
    return out


def pad(freqs, seconds, attack=0.5, release=0.9):
    length = int(seconds * RATE)
    out = []
    for i in range(length):
        t = i / RATE
        gain = envelope(i, length, attack, release)
        value = 0.0
        for f in freqs:
            # two slightly detuned sines give the slow, gentle beating of a soft pad
            value += math.sin(TAU * f * t) + 0.6 * math.sin(TAU * f * 1.003 * t + 1.0)
        out.append(gain * value / len(freqs))
    return out


def bell(freq, seconds, decay):
    partials = ((1.0, 1.0, 1.0), (2.0, 0.5, 0.7), (2.76, 0.35, 0.5), (5.4, 0.18, 0.3))
    length = int(seconds * RATE)
    out = []
    for i in range(length):
        t = i / RATE
        attack = min(1.0, t / 0.003)
        out.append(attack * sum(level * math.exp(-t / (decay * span)) *
                                math.sin(TAU * freq * ratio * t)
                                for ratio, level, span in partials))
    return out


# --- music -----------------------------------------------------------------------------------

BEAT = 0.75  # 80 beats a minute
BAR = 4 * BEAT
PROGRESSION = [
    ("C3", ["C4", "E4", "G4", "B4"]),
    ("A2", ["A3", "C4", "E4", "G4"]),
    ("F2", ["F3", "A3", "C4", "E4"]),
    ("G2", ["G3", "B3", "D4", "A4"]),
    ("C3", ["C4", "E4", "G4", "D5"]),
    ("A2", ["A3", "C4", "E4", "B4"]),
    ("D3", ["D4", "F4", "A4", "C5"]),
    ("G2", ["G3", "B3", "D4", "F4"]),
]
ARPEGGIO = [0, 2, 1, 3, 2, 1, 3, 2]  # chord tones played an octave up, one per eighth note


def bgm():
    track = Track(BAR * len(PROGRESSION), loop=True)
    rng = random.Random(11)
    for bar, (bass, chord) in enumerate(PROGRESSION):
        start = bar * BAR
        track.add(start, [0.22 * v for v in pad([note(n) for n in chord], BAR + 0.8)])
        for beat in (0, 2):
            track.add(start + beat * BEAT,
                      [0.5 * v for v in pluck(note(bass), 1.4, 0.45, ((1, 1.0), (2, 0.15)))])
        for step, tone in enumerate(ARPEGGIO):
            if bar % 2 == 1 and step == 7:
                continue  # a breath at the end of every second bar
            name = chord[tone]
            freq = note(name) * 2
            velocity = 0.16 + 0.05 * rng.random() + (0.05 if step % 4 == 0 else 0.0)
            track.add(start + step * BEAT / 2, [velocity * v for v in pluck(freq, 1.6, 0.38)])
    return track.normalised(0.55)


# --- effects ---------------------------------------------------------------------------------

def button_blip():
    length = int(0.09 * RATE)
    out = []
    for i in range(length):
        t = i / RATE
        freq = 1250 - 2500 * t
        amp = math.exp(-t / 0.022) * min(1.0, t / 0.002)
        out.append(amp * (math.sin(TAU * freq * t) + 0.25 * math.sin(TAU * 2 * freq * t)))
    track = Track(0.1)
    track.add(0, out)
    return track.normalised(0.5)


def place_knock():
    rng = random.Random(3)
    length = int(0.26 * RATE)
    out = []
    phase = 0.0
    smooth = 0.0
    for i in range(length):
        t = i / RATE
        freq = 70 + 110 * math.exp(-t / 0.03)  # the thump falls in pitch like a soft landing
        phase += TAU * freq / RATE
        body = math.exp(-t / 0.07) * math.sin(phase)
        wood = 0.35 * math.exp(-t / 0.018) * math.sin(TAU * 620 * t)
        smooth += 0.18 * (rng.uniform(-1, 1) - smooth)  # low-passed noise: the felt of the tap
        tap = 0.5 * math.exp(-t / 0.006) * smooth
        out.append(min(1.0, t / 0.0015) * (body + wood + tap))
    track = Track(0.28)
    track.add(0, out)
    return track.normalised(0.7)


def merge_chime():
    track = Track(1.4)
    for k, name in enumerate(("G5", "C6", "E6", "G6")):
        level = 0.8 if k < 3 else 1.0
        track.add(0.07 * k, [level * v for v in bell(note(name), 1.4 - 0.07 * k, 0.35)])
    shimmer = [0.08 * math.exp(-(i / RATE) / 0.25) * math.sin(TAU * note("C7") * i / RATE) *
               (0.5 + 0.5 * math.sin(TAU * 9 * i / RATE)) for i in range(int(0.8 * RATE))]
    track.add(0.21, shimmer)
    return track.normalised(0.7)


def write(name, samples):
    os.makedirs(OUT_DIR, exist_ok=True)
    path = os.path.join(OUT_DIR, name + ".wav")
    pcm = array.array("h", (max(-32767, min(32767, round(v * 32767))) for v in samples))
    if sys.byteorder == "big":
        pcm.byteswap()  # WAV samples are little-endian
    with wave.open(path, "wb") as handle:
        handle.setnchannels(1)
        handle.setsampwidth(2)
        handle.setframerate(RATE)
        handle.writeframes(pcm.tobytes())
    print(f"{path}: {len(samples) / RATE:.2f} s")


def install_missing_encoders():
    missing = [package for tool, package in ENCODERS.items() if shutil.which(tool) is None]
    if not missing:
        return
    command = ["apt-get", "install", "-y", *missing]
    if os.geteuid() != 0:
        command.insert(0, "sudo")
    if subprocess.run(command, check=False).returncode != 0:
        sys.exit(f"oggenc and lame are needed for the browser's music: apt-get install {' '.join(missing)}")


def compress_for_browsers(name):
    """Encodes one WAV for the page; the fixed stream serial keeps every run's file the same."""
    install_missing_encoders()
    os.makedirs(WEB_MUSIC_DIR, exist_ok=True)
    wav = os.path.join(OUT_DIR, name + ".wav")
    ogg = os.path.join(WEB_MUSIC_DIR, name + ".ogg")
    mp3 = os.path.join(WEB_MUSIC_DIR, name + ".mp3")
    subprocess.run(["oggenc", "--quiet", "--serial", "1", "--discard-comments", "-q", VORBIS_QUALITY,
                    "-o", ogg, wav], check=True)
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", MP3_QUALITY, wav, mp3], check=True)
    for path in (ogg, mp3):
        print(f"{path}: {os.path.getsize(path) // 1024} KiB")


def main():
    write("BGM", bgm())
    compress_for_browsers("BGM")
    write("Btn_default", button_blip())
    write("Eff_fangxia", place_knock())
    write("Eff_hecheng", merge_chime())


if __name__ == "__main__":
    main()
