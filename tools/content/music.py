"""Music: ABC tunes played through a General MIDI soundfont into Ogg Vorbis tracks that loop without a seam."""

import os
import shutil
import subprocess
import tempfile
import wave

import midi
from errors import ContentError, MissingTool

RATE = 44100
SOUNDFONT_PACKAGE = "timgm6mb-soundfont"
SOUNDFONTS = ("/usr/share/sounds/sf2/TimGM6mb.sf2",)
TOOLS = {"abc2midi": "abcmidi", "fluidsynth": "fluidsynth", "oggenc": "vorbis-tools"}


def Soundfont():
    for path in SOUNDFONTS:
        if os.path.exists(path):
            return path
    raise MissingTool("the TimGM6mb soundfont", SOUNDFONT_PACKAGE)


def CheckTools():
    for tool, package in TOOLS.items():
        if shutil.which(tool) is None:
            raise MissingTool(tool, package)
    Soundfont()


def Build(source, path, target):
    """Turns the tune at path into the Ogg file target, exactly as long as the tune, its reverb tail folded back
    onto its start so that the loop point cannot be heard."""
    import numpy

    with tempfile.TemporaryDirectory(prefix="vesk-music-") as work:
        tune = os.path.join(work, "tune.mid")
        played = os.path.join(work, "played.wav")
        looped = os.path.join(work, "looped.wav")
        result = subprocess.run(["abc2midi", path, "-o", tune], capture_output=True, text=True)
        errors = [line for line in result.stdout.splitlines() + result.stderr.splitlines() if "Error" in line]
        if result.returncode != 0 or errors or not os.path.exists(tune):
            raise ContentError(source, "abc2midi: " + ("; ".join(errors) or result.stderr.strip() or "no tune"))
        try:
            seconds = midi.Length(tune)
        except (ValueError, IndexError) as error:
            raise ContentError(source, f"the tune's MIDI cannot be read: {error}") from None
        frames = round(seconds * RATE)
        if frames <= 0:
            raise ContentError(source, "the tune has no length")

        result = subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", str(RATE), "-F", played, Soundfont(),
                                 tune], capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(played):
            raise ContentError(source, "fluidsynth: " + result.stderr.strip())
        with wave.open(played, "rb") as reader:
            channels = reader.getnchannels()
            samples = numpy.frombuffer(reader.readframes(reader.getnframes()), dtype="<i2").reshape(-1, channels)

        loop = numpy.zeros((frames, channels), dtype=numpy.int32)
        body = samples[:frames]
        loop[:len(body)] += body
        tail = samples[frames:frames * 2]
        loop[:len(tail)] += tail
        with wave.open(looped, "wb") as writer:
            writer.setnchannels(channels)
            writer.setsampwidth(2)
            writer.setframerate(RATE)
            peak = int(numpy.abs(loop).max())
            if peak > 32767:
                # Folding the tail back can push the start past full scale; the whole track is lowered instead
                # of letting it clip.
                loop = loop * (32767 / peak)
            writer.writeframes(loop.round().clip(-32768, 32767).astype("<i2").tobytes())

        result = subprocess.run(["oggenc", "-Q", "-q", "5", "-o", target, looped], capture_output=True, text=True)
        if result.returncode != 0:
            raise ContentError(source, "oggenc: " + result.stderr.strip())
    return frames
