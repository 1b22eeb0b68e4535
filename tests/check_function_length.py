#!/usr/bin/env python3
# No function of the tree's C++ or Python is longer than 60 lines, so that each reads on one screen.
# A table is the exception: a function that only holds data (cases, bindings, questions) says so with
# a comment right above it whose line begins "table:" ("// table: ..." or "# table: ...").
# Functions and their last lines are found by universal-ctags (Debian package universal-ctags).
#   check_function_length.py SOURCE_DIR
import json
import pathlib
import shutil
import subprocess
import sys

LONGEST = 60
COMMENT = {".py": "#"}  # every other file here is C++


def sources(root):
    # The tree's own files, tracked or new, and none of the build trees it ignores.
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard",
                             "--", "*.cpp", "*.h", "*.py"], check=True, capture_output=True, text=True)
    return sorted({f for f in listed.stdout.splitlines() if (root / f).is_file()})


def functions(root, files):
    ctags = shutil.which("ctags-universal") or shutil.which("ctags")
    if not ctags:
        sys.exit("check_function_length: no ctags; install universal-ctags (bash scripts/setup.sh)")
    run = subprocess.run([ctags, "-L", "-", "--languages=C++,Python", "--kinds-C++=f", "--kinds-Python=fm",
                          "--fields=+ne", "--output-format=json", "-f", "-"],
                         cwd=root, input="\n".join(files), capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"check_function_length: {ctags} failed (universal-ctags is needed): {run.stderr.strip()}")
    for line in run.stdout.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag" and "end" in tag:
            yield tag


def is_table(lines, first, mark):
    # The comment block right above the function's first line (1-based), read upwards.
    at = first - 2
    while at >= 0 and lines[at].lstrip().startswith(mark):
        if lines[at].lstrip()[len(mark):].lstrip().startswith("table:"):
            return True
        at -= 1
    return False


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files = sources(root)
    texts = {}
    read = 0
    faults = []
    for tag in functions(root, files):
        read += 1
        length = tag["end"] - tag["line"] + 1
        if length <= LONGEST:
            continue
        path = tag["path"]
        if path not in texts:
            texts[path] = (root / path).read_text(encoding="utf-8").splitlines()
        if is_table(texts[path], tag["line"], COMMENT.get(pathlib.Path(path).suffix, "//")):
            continue
        head = texts[path][tag["line"] - 1].strip().removesuffix("{").strip()
        faults.append((path, tag["line"], f"{length} lines, over {LONGEST}: {head[:100]}"))
    for path, line, what in sorted(faults):
        print(f"{path}:{line}: {what}")
    if faults:
        print("Split each into well-named steps; a function that only holds data may say so with a "
              "comment line \"// table: ...\" (\"# table: ...\" in Python) right above it.")
    if read == 0:  # a ctags that reads nothing would pass every tree
        print("No function was read: is ctags universal-ctags, with JSON output?")
    print(f"functions: {read} read in {len(files)} files, {len(faults)} over {LONGEST} lines")
    return 1 if faults or read == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
