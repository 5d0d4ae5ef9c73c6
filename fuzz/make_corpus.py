#!/usr/bin/env python3
"""Builds the seed corpus of every fuzz target from the shipped assets and the hand-made files
in fuzz/corpus/, one folder per target: make_corpus.py ASSETS HANDMADE OUT."""
import json
import shutil
import struct
import sys
from pathlib import Path

# Bigger seeds only slow the fuzzer down; the shipped files above this add nothing new.
MAX_SEED_BYTES = 200_000


def copy_all(files, out, rename=None):
    out.mkdir(parents=True, exist_ok=True)
    for f in sorted(files):
        if f.stat().st_size > MAX_SEED_BYTES:
            continue
        text = f.read_bytes()
        if rename:
            doc = json.loads(text)
            doc["name"] = rename
            text = json.dumps(doc, separators=(",", ":")).encode()
        (out / f"shipped-{f.parent.name}-{f.name}").write_bytes(text)


def wav(fmt, channels, rate, bits, frames, extensible=False):
    width = bits // 8
    if fmt == 3:
        data = b"".join(struct.pack("<f", (i % 50) / 25.0 - 1.0) for i in range(frames * channels))
    else:
        data = bytes((i * 37) & 0xFF for i in range(frames * channels * width))
    fmt_body = struct.pack("<HHIIHH", 0xFFFE if extensible else fmt, channels, rate,
                           rate * channels * width, channels * width, bits)
    if extensible:
        fmt_body += struct.pack("<HHI", 22, bits, 0) + struct.pack("<H", fmt) + bytes(14)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt_body)) + fmt_body
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    assets, handmade, out = (Path(a) for a in sys.argv[1:4])
    if out.exists():
        shutil.rmtree(out)
    data = assets / "data"
    copy_all((assets / "templates").glob("*.json"), out / "template")
    copy_all((assets / "scenes").glob("*.json"), out / "scene")
    copy_all([f for f in data.rglob("*.json") if f.relative_to(data).parts[0] not in
              ("animation", "curves")], out / "data")
    copy_all((data / "curves").glob("*.json"), out / "curve")
    copy_all((assets / "sounds").glob("*.json"), out / "recipe")
    for kind, target in (("controllers", "controller"), ("clips", "clip"),
                         ("skeletons", "skeleton")):
        copy_all((data / "animation" / kind).glob("*.json"), out / target, rename="Fuzz")
    seeds = {
        "pcm8-mono": wav(1, 1, 22050, 8, 64),
        "pcm16-stereo": wav(1, 2, 44100, 16, 64),
        "pcm24-mono": wav(1, 1, 48000, 24, 32),
        "pcm32-mono": wav(1, 1, 8000, 32, 32),
        "float-ext": wav(3, 2, 22050, 32, 32, extensible=True),
    }
    (out / "wav").mkdir(parents=True, exist_ok=True)
    for name, blob in seeds.items():
        (out / "wav" / f"made-{name}.wav").write_bytes(blob)
    (out / "wav" / "made-cut.wav").write_bytes(seeds["pcm16-stereo"][:60])
    packets = {
        "hello": struct.pack("<BH", 1, 1),
        "join-room": struct.pack("<BB", 4, 5) + b"court",
        "client-info": struct.pack("<BHBB", 64, 3, 2, len("Jos\u00e9".encode())) + "Jos\u00e9".encode(),
        "goal": struct.pack("<BHBBB", 72, 3, 5, 2, 1),
        "input": struct.pack("<BIHBff", 32, 120, 3, 1, -1.0, 0.5),
        "snapshot": struct.pack("<BIB", 33, 7, 2) + struct.pack("<HBhhhH", 1, 0, 1200, 0, -3400, 900)
                    + struct.pack("<HBhhhI", 2, 1, 0, 2500, 100, 0xDFF7FDFF),
        "deactivate-ball": struct.pack("<BHiiiii", 96, 4, 2001, 0, 2000, 0, 91500),
        "spawn-request": struct.pack("<BHBBfffI", 14, 9, 1, 1, 0.0, 2.0, 0.0, 0xDFF7FDFF),
        "pick-power-up": struct.pack("<BHBB", 114, 5, 1, 2),
    }
    (out / "protocol").mkdir(parents=True, exist_ok=True)
    for name, blob in packets.items():
        (out / "protocol" / f"made-{name}.bin").write_bytes(blob)
    for target_dir in sorted(p for p in handmade.iterdir() if p.is_dir()):
        dest = out / target_dir.name
        dest.mkdir(parents=True, exist_ok=True)
        for f in sorted(target_dir.iterdir()):
            shutil.copyfile(f, dest / f.name)
    (out / ".stamp").write_text("")


if __name__ == "__main__":
    main()
