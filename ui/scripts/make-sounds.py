#!/usr/bin/python3
# Makes the two sounds of the celebration on a job offer, public/fanfare.ogg (a brass
# fanfare of about 7 s, stereo) and public/applause.ogg (about 37 s of applause, mono),
# from nothing but arithmetic and a fixed random seed, so every run gives the same sound.
# Needs Python 3 and oggenc (Debian package vorbis-tools). The Ogg files are kept in the
# repository; run this only to change them.
import array
import math
import pathlib
import random
import subprocess
import tempfile
import wave

RATE = 44100
public = pathlib.Path(__file__).resolve().parent.parent / "public"


def write_ogg(name, channels, frames):
    """frames: list of per-channel float arrays in -1..1."""
    peak = max(max(abs(value) for value in channel) for channel in frames) or 1.0
    scale = 0.89 * 32767 / peak
    pcm = array.array("h", [0]) * (len(frames[0]) * channels)
    for index in range(len(frames[0])):
        for channel in range(channels):
            pcm[index * channels + channel] = int(frames[channel][index] * scale)
    with tempfile.TemporaryDirectory() as folder:
        wav = pathlib.Path(folder) / "sound.wav"
        with wave.open(str(wav), "wb") as out:
            out.setnchannels(channels)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "--quiet", "-q", "3", "-o", str(public / name), str(wav)], check=True)


def brass_note(out, start, length, frequency, loudness):
    """A brass-like tone: odd and even harmonics that brighten as the note swells."""
    first = int(start * RATE)
    count = int(length * RATE)
    attack = int(0.04 * RATE)
    release = int(min(0.25, length / 3) * RATE)
    for index in range(count):
        if first + index >= len(out):
            break
        time = index / RATE
        if index < attack:
            envelope = index / attack
        elif index > count - release:
            envelope = max(0.0, (count - index) / release)
        else:
            envelope = 1.0 - 0.15 * (index - attack) / max(1, count - attack)
        vibrato = 1.0 + 0.004 * math.sin(2 * math.pi * 5.5 * time) * min(1.0, time / 0.3)
        phase = 2 * math.pi * frequency * vibrato * time
        value = 0.0
        for harmonic, weight in ((1, 1.0), (2, 0.7), (3, 0.5), (4, 0.32), (5, 0.2), (6, 0.12), (7, 0.07)):
            value += weight * envelope ** (0.5 + 0.25 * harmonic) * math.sin(harmonic * phase)
        out[first + index] += loudness * envelope * value


def fanfare():
    length = 7.2
    left = [0.0] * int(length * RATE)
    right = [0.0] * int(length * RATE)
    g4, c5, e5, g5, c6 = 392.0, 523.25, 659.25, 783.99, 1046.5
    # Melody (start, length, pitch) and a lower voice a sixth below.
    melody = [
        (0.00, 0.18, g4), (0.22, 0.18, g4), (0.44, 0.18, g4), (0.66, 0.70, c5),
        (1.45, 0.30, g4), (1.80, 0.30, c5), (2.15, 0.85, e5),
        (3.10, 0.18, e5), (3.32, 0.18, e5), (3.54, 0.30, g5), (3.90, 3.10, c6),
    ]
    for start, duration, pitch in melody:
        brass_note(left, start, duration, pitch, 0.55)
        brass_note(right, start + 0.012, duration, pitch, 0.45)
        brass_note(right, start, duration, pitch * 0.5, 0.35)
        brass_note(left, start + 0.008, duration, pitch * 0.5, 0.25)
    # A held chord under the last note.
    for pitch, loudness in ((c5, 0.25), (e5, 0.2), (g4, 0.25)):
        brass_note(left, 3.9, 3.1, pitch, loudness)
        brass_note(right, 3.9, 3.1, pitch, loudness)
    write_ogg("fanfare.ogg", 2, [left, right])


def applause():
    randomness = random.Random(716007)
    length = 37.0
    total = int(length * RATE)
    out = [0.0] * total
    # A few dozen clap shapes: short bursts of filtered noise with a fast decay.
    shapes = []
    for _ in range(24):
        size = int(randomness.uniform(0.012, 0.03) * RATE)
        low = randomness.uniform(0.25, 0.6)
        decay = randomness.uniform(0.0015, 0.004) * RATE
        shape = []
        previous = 0.0
        smoothed = 0.0
        for index in range(size):
            noise = randomness.uniform(-1.0, 1.0)
            high = noise - previous
            previous = noise
            smoothed += low * (high - smoothed)
            shape.append(smoothed * math.exp(-index / decay))
        shapes.append(shape)
    # Clappers join during the first seconds and slow down towards the end.
    for _ in range(42):
        time = randomness.uniform(0.0, 1.6)
        rate = randomness.uniform(3.2, 5.2)
        loudness = randomness.uniform(0.4, 1.0)
        stop = randomness.uniform(33.0, 36.5)
        while time < stop:
            shape = shapes[randomness.randrange(len(shapes))]
            first = int(time * RATE)
            gain = loudness * randomness.uniform(0.7, 1.0)
            for index, value in enumerate(shape):
                if first + index < total:
                    out[first + index] += gain * value
            slow = 1.0 + max(0.0, time - 28.0) * 0.05
            time += randomness.gauss(1.0 / rate, 0.02) * slow
    # A soft wash of the crowd under the claps, swelling in and out.
    wash = 0.0
    for index in range(total):
        time = index / RATE
        wash += 0.02 * (randomness.uniform(-1.0, 1.0) - wash)
        swell = min(1.0, time / 1.2) * min(1.0, max(0.0, (length - time) / 4.0))
        out[index] = out[index] * min(1.0, time / 0.8 + 0.3) + 2.5 * wash * swell
    write_ogg("applause.ogg", 1, [out])


if __name__ == "__main__":
    fanfare()
    applause()
