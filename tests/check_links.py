#!/usr/bin/env python3
# Every link of the README and docs/ resolves: a relative link names a file or folder of the tree, and
# a link to a heading (#...) names one the target has. Links off the tree (http:, mailto:) are not
# followed: the tests use no network.
#   check_links.py SOURCE_DIR
import pathlib
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)|<img[^>]*\ssrc=\"([^\"]+)\"")
CODE = re.compile(r"```.*?```|`[^`\n]*`", re.S)


def slug(heading):
    # As the forges make a heading's anchor: lower case, punctuation gone, spaces to hyphens.
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        m = re.match(r"#+\s+(.*)", line)
        if m:
            found.add(slug(m.group(1)))
    return found


def broken_links(root, page):
    text = CODE.sub("", page.read_text(encoding="utf-8"))
    for m in LINK.finditer(text):
        target = m.group(1) or m.group(2)
        if re.match(r"[a-z]+:", target):
            continue
        file, _, anchor = target.partition("#")
        path = (page.parent / file).resolve() if file else page
        if root not in path.parents and path != root:
            yield f"{page.relative_to(root)}: {target} leaves the tree"
        elif not path.exists():
            yield f"{page.relative_to(root)}: {target} does not exist"
        elif anchor and (path.suffix != ".md" or anchor not in anchors(path)):
            yield f"{page.relative_to(root)}: {target} names no heading there"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    pages = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
    problems = [p for page in pages for p in broken_links(root, page)]
    for p in problems:
        print(p)
    print(f"links: {len(pages)} pages read, {len(problems)} broken")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
