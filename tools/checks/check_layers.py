#!/usr/bin/env python3
"""Keeps the game's includes pointing down its layers.

Each folder below is a layer; a source file may include headers of its own
layer and of the layers below it, never of a layer above or beside it. The
platform implementations know only the engine, the platform interface and
the OS-free helpers they share (platform/shared),
and nothing in the game includes an implementation. Tools, tests,
benchmarks, fuzz targets and the executables' mains may include anything.

Run from anywhere: check_layers.py [REPO]. Prints one line per include that
goes the wrong way and exits 1 if there is any.
"""
import os
import re
import sys

# (folder, rank). Equal ranks are peers that must not include each other.
LAYERS = [
    ("engine", 0),
    ("platform", 1),  # the interface; the implementations are below
    ("state", 2),
    ("persistence", 3),
    ("core", 4),
    ("physics", 5),
    ("player", 6),
    ("stage", 7),
    ("enemies", 8),
    ("play", 9),
    ("frontend", 10),
    ("services", 10),
]
# Implementations of the platform seam: the engine and the interface only.
PLATFORM_IMPLS = ["platform/headless", "platform/sdl2", "platform/web"]
# What every implementation may share: plain arithmetic and queues, no OS.
PLATFORM_SHARED = "platform/shared/"
FREE = ["app", "tools", "tests", "bench", "fuzz", "build"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    best = None
    for folder, rank in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, rank)
    return best


def check(repo):
    problems = []
    for root, dirs, files in os.walk(repo):
        rel_root = os.path.relpath(root, repo)
        if rel_root == ".":
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".c", ".hpp")):
                continue
            path = os.path.normpath(os.path.join(rel_root, name))
            top = path.split("/")[0]
            if top in FREE:
                continue
            impl = next((p for p in PLATFORM_IMPLS if path.startswith(p + "/")), None)
            mine = layer_of(path)
            if impl is None and mine is None:
                continue
            with open(os.path.join(repo, path), encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    if "/" not in inc:
                        continue  # a header beside the file
                    where = f"{path}:{lineno}: includes {inc}"
                    inc_impl = next((p for p in PLATFORM_IMPLS if inc.startswith(p + "/")), None)
                    if impl is not None:
                        ok = (inc.startswith("engine/") or inc == "platform/platform.h" or inc_impl == impl
                              or inc.startswith(PLATFORM_SHARED))
                        if not ok:
                            problems.append(where + " (a platform knows only the engine and the platform interface)")
                        continue
                    if inc_impl is not None:
                        problems.append(where + " (the game never includes a platform implementation)")
                        continue
                    theirs = layer_of(inc)
                    if theirs is None:
                        continue  # a system or third-party header given with a path
                    if theirs[0] == mine[0]:
                        continue
                    if theirs[1] >= mine[1]:
                        side = "above" if theirs[1] > mine[1] else "beside"
                        problems.append(f"{where} ({theirs[0]} is {side} {mine[0]})")
    return problems


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    repo = os.path.abspath(repo)
    problems = check(repo)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layers", file=sys.stderr)
        return 1
    print("check_layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
