"""Shared fixtures of the ostrel package's tests: the shared corpus beside the
checkout, found as the C++ tests find it (OSTREL_CORPUS_DIR, or
../shared/corpus from the checkout)."""

import os
import pathlib

import pytest

_here = pathlib.Path(__file__).resolve().parent


def corpus_dir() -> pathlib.Path:
    configured = os.environ.get("OSTREL_CORPUS_DIR")
    return pathlib.Path(configured) if configured else _here.parents[2] / "shared" / "corpus"


def corpus_files(kind: str) -> list:
    folder = corpus_dir() / kind
    return sorted(folder.iterdir()) if folder.is_dir() else []


@pytest.fixture
def write_file(tmp_path):
    """Writes bytes to a fresh file and returns its path."""

    def write(name: str, data: bytes) -> pathlib.Path:
        path = tmp_path / name
        path.write_bytes(data)
        return path

    return write
