#!/usr/bin/env python3
"""Checks the layering of src/: which library each folder feeds, and includes that run up.

Each source file belongs to the library (or program) whose target_sources, add_library or
add_executable lists it; a header listed nowhere belongs with its source file of the same name,
else with the lowest library its folder feeds. A library stands above another when it links it,
directly or through others. An include runs up when the included file's library is neither the
includer's own nor one it links.

Prints every folder that feeds more than one library and every folder-to-folder include arrow
that runs up, then the counts. With --check, exits 1 when there is either.
"""
import argparse
import re
import sys
from pathlib import Path

CALL = re.compile(r"\b(target_sources|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)",
                  re.S)
KEYWORDS = {"PRIVATE", "PUBLIC", "INTERFACE", "STATIC", "SHARED", "OBJECT"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def cmake_calls(text):
    text = re.sub(r"#[^\n]*", "", text)
    for match in CALL.finditer(text):
        words = match.group(2).split()
        if words:
            yield match.group(1), words[0], [w for w in words[1:] if w not in KEYWORDS]


def read_targets(src):
    owner = {}  # file path relative to src -> library or program
    links = {}  # library or program -> libraries it links
    programs = set()
    for cmake in sorted(src.glob("*/CMakeLists.txt")) + [src / "CMakeLists.txt"]:
        folder = cmake.parent.relative_to(src)
        for call, target, args in cmake_calls(cmake.read_text()):
            if call == "target_link_libraries":
                links.setdefault(target, set()).update(a for a in args if a.startswith("vellora"))
                continue
            links.setdefault(target, set())
            if call == "add_executable":
                programs.add(target)
            for name in args:
                if re.search(r"\.(h|cpp)$", name):
                    owner[str(folder / name)] = target
    return owner, links, programs


def reachable(links):
    below = {}

    def walk(lib, seen):
        for other in links.get(lib, ()):
            if other not in seen:
                seen.add(other)
                walk(other, seen)
        return seen

    for lib in links:
        below[lib] = walk(lib, {lib})
    return below


def owner_of(path, owner, below):
    if path in owner:
        return owner[path]
    twin = re.sub(r"\.h$", ".cpp", path)
    if twin in owner:
        return owner[twin]
    folder = path.split("/")[0]
    libs = {lib for file, lib in owner.items() if file.split("/")[0] == folder}
    if not libs:
        return None
    # The lowest: the one the fewest others lie below.
    return min(libs, key=lambda lib: len(below.get(lib, ())))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=str(Path(__file__).resolve().parent.parent / "src"))
    parser.add_argument("--check", action="store_true", help="exit 1 on any finding")
    args = parser.parse_args()
    src = Path(args.src)
    owner, links, programs = read_targets(src)
    below = reachable(links)

    # A program's main file may sit beside the library it runs; only libraries are counted.
    folders = {}
    for file, lib in owner.items():
        libs = folders.setdefault(file.split("/")[0], set())
        if lib not in programs:
            libs.add(lib)
    mixed = {f: libs for f, libs in folders.items() if len(libs) > 1}

    arrows = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = str(path.relative_to(src))
        lib = owner_of(rel, owner, below)
        if lib is None:
            continue
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            target = included if "/" in included else str(Path(rel).parent / included)
            if not (src / target).exists():
                continue
            other = owner_of(target, owner, below)
            if other is None or other in below.get(lib, {lib}):
                continue
            key = (rel.split("/")[0], target.split("/")[0])
            arrows.setdefault(key, []).append(f"{rel} ({lib}) -> {target} ({other})")

    for folder, libs in sorted(mixed.items()):
        print(f"folder {folder} feeds {', '.join(sorted(libs))}")
    for (origin, target), lines in sorted(arrows.items()):
        print(f"up: {origin} -> {target}: {len(lines)} include(s), e.g. {lines[0]}")
    print(f"{len(mixed)} of {len(folders)} folders feed more than one library; "
          f"{len(arrows)} folder arrows run up")
    return 1 if args.check and (mixed or arrows) else 0


if __name__ == "__main__":
    sys.exit(main())
