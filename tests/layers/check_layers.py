"""Checks the include order of the source folders.

A folder uses only the folders before it in LAYERS; folders of one layer do
not use one another. A page's header is included only by its own source and
by the main window, which composes the pages. Tests and benchmarks may use
anything. Prints every offending include and fails when there is one.
"""
import pathlib
import re
import sys

LAYERS = [
    ["platform"],
    ["platform/ui"],
    ["db"],
    ["relations", "customers", "resources"],
    ["library"],
    ["people"],
    ["state", "search", "exchange", "printing"],
    ["people/ui", "mailing"],
    ["relations/ui", "customers/ui", "search/ui", "printing/ui", "exchange/ui", "mailing/ui"],
    ["app"],
]
LEVEL = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path: str):
    """The deepest known folder holding path, or None."""
    parts = path.split("/")[:-1]
    while parts:
        name = "/".join(parts)
        if name in LEVEL:
            return name
        parts.pop()
    return None


def main(root: pathlib.Path) -> int:
    problems = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        if rel.startswith(("build", "tests/", "bench/")):
            continue
        own = folder_of(rel)
        if own is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            other = folder_of(included)
            if other is None or other == own:
                pass
            elif LEVEL[other] > LEVEL[own] or (LEVEL[other] == LEVEL[own]):
                problems.append(f"{rel}: {included} ({other} is not below {own})")
            page = included.rsplit("/", 1)[-1]
            is_page = other is not None and page.endswith("_page.h") and page != "main_page.h"
            if is_page and not (rel.startswith("app/main_window") or rel[: rel.rfind(".")] == included[:-2]):
                problems.append(f"{rel}: {included} (only the main window includes a page)")
    for p in problems:
        print(p)
    print(f"{len(problems)} include(s) out of order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
