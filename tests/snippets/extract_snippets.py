#!/usr/bin/env python3
"""Writes the C++ code blocks of Markdown pages out as sources to build.

Usage: extract_snippets.py OUT_DIR PAGE...

A block fenced as cpp, c++ or cxx that defines main() is a whole program:
it becomes OUT_DIR/<page>_<n>.cpp as written. Any other such block is a
fragment: it becomes OUT_DIR/<page>_<n>_fragment.cpp, its #include lines
first and the rest as the body of a function of its own, so that it must
declare what it uses (a fragment that needs a function writes a lambda).
Prints one line per source written, "program <file>" or "fragment <file>",
and rewrites a file only when its text changes, so that an edit elsewhere on
a page rebuilds nothing. #line directives point errors at the page.
"""
import pathlib
import re
import sys

FENCE = re.compile(r"^(\s*)(```+|~~~+)\s*([A-Za-z0-9+#_-]*)\s*$")
CPP_TAGS = {"cpp", "c++", "cxx"}
MAIN = re.compile(r"\bint\s+main\s*\(")
INCLUDE = re.compile(r"^\s*#\s*include\b")


def code_blocks(text):
    """(first line number, tag, lines) of each fenced block, in page order."""
    blocks, lines, opened = [], text.splitlines(), None
    for number, line in enumerate(lines, 1):
        fence = FENCE.match(line)
        if opened is None:
            if fence:
                opened = (number, fence.group(2), fence.group(3).lower(), [])
        elif fence and fence.group(2).startswith(opened[1][0]) and len(fence.group(2)) >= len(opened[1]) \
                and not fence.group(3):
            blocks.append((opened[0] + 1, opened[2], opened[3]))
            opened = None
        else:
            opened[3].append(line)
    return blocks


def write_if_changed(path, text):
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    for page_name in sys.argv[2:]:
        page = pathlib.Path(page_name)
        stem = re.sub(r"\W", "_", page.stem.lower())
        for index, (first_line, tag, lines) in enumerate(code_blocks(page.read_text())):
            if tag not in CPP_TAGS:
                continue
            origin = f'#line {first_line} "{page.resolve()}"\n'
            if any(MAIN.search(line) for line in lines):
                name = f"{stem}_{index}.cpp"
                write_if_changed(out_dir / name, origin + "\n".join(lines) + "\n")
                print("program", name)
                continue
            includes = "".join(line + "\n" for line in lines if INCLUDE.match(line))
            # An include line leaves an empty line, so that the others keep their page line numbers.
            body = "".join("\n" if INCLUDE.match(line) else line + "\n" for line in lines)
            name = f"{stem}_{index}_fragment.cpp"
            text = f"{includes}\nvoid ostrel_snippet_{stem}_{index}() {{\n{origin}{body}}}\n"
            write_if_changed(out_dir / name, text)
            print("fragment", name)


if __name__ == "__main__":
    main()
