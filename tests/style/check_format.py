#!/usr/bin/python3
"""Fails when a C++ source of the tree differs from what .clang-format makes of it."""
import os
import shutil
import subprocess
import sys

root = sys.argv[1]
tool = shutil.which("clang-format")
if tool is None:
    sys.exit("clang-format is not installed (scripts/setup.sh installs it)")
sources = []
for folder, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
    sources += [os.path.join(folder, f) for f in files if f.endswith((".cpp", ".h"))]
sources.sort()
failed = []
for start in range(0, len(sources), 100):
    batch = sources[start:start + 100]
    run = subprocess.run([tool, "--dry-run", "--Werror", "--style=file", *batch], capture_output=True, text=True)
    if run.returncode != 0:
        failed.append(run.stderr)
if failed:
    print("".join(failed)[:20000])
    sys.exit("these sources are not formatted: run clang-format -i on them")
print(f"{len(sources)} sources formatted")
