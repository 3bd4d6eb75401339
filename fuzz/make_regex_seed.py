#!/usr/bin/env python3
"""Writes one regex_fuzzer input in the layout regex_fuzzer.cpp reads:
syntax options and match flags (4 bytes each, big-endian), the pattern's
length (2 bytes, big-endian), the pattern, the subject.

  make_regex_seed.py FILE PATTERN SUBJECT [OPTIONS [FLAGS]]

PATTERN and SUBJECT take Python escapes (\\n, \\x00); OPTIONS and FLAGS are
integers in any base Python reads (0x1000).
"""
import struct
import sys


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def main(argv):
    if len(argv) not in (4, 5, 6):
        sys.exit(__doc__)
    pattern, subject = unescape(argv[2]), unescape(argv[3])
    options = int(argv[4], 0) if len(argv) > 4 else 0
    flags = int(argv[5], 0) if len(argv) > 5 else 0
    with open(argv[1], "wb") as out:
        out.write(struct.pack(">IIH", options, flags, len(pattern)) + pattern + subject)


if __name__ == "__main__":
    main(sys.argv)
