"""Builds the ostrel package: ostrel._core with the library's own sources
compiled into it, so that the installed module needs no libostrel.so and no
LD_LIBRARY_PATH. It builds in place, from a checkout: the sources and the
version come from the tree around this directory.

    pip install --no-build-isolation ./python

Nothing is fetched: the build uses the setuptools and pybind11 already
installed (Debian: python3-setuptools, python3-pybind11, python3-dev).
OSTREL_BUILD_JOBS sets the number of compile jobs (default: one per core).
"""

import glob
import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def library_version() -> str:
    """The version the top CMakeLists.txt gives the library's project()."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r"project\(\s*ostrel\s+VERSION\s+([0-9][0-9.]*)", f.read())
    if found is None:
        raise RuntimeError("no project(ostrel VERSION ...) in " + os.path.join(root, "CMakeLists.txt"))
    return found.group(1)


def sources(*patterns: str) -> list:
    """Absolute paths, so that the object files stay inside the build directory."""
    found = []
    for pattern in patterns:
        found += sorted(glob.glob(os.path.join(root, pattern), recursive=True))
    return found


version = library_version()
ParallelCompile("OSTREL_BUILD_JOBS").install()

core = Pybind11Extension(
    "ostrel._core",
    sources(
        "python/src/*.cpp",
        "libs/graph/src/*.cpp",
        "libs/regex/src/**/*.cpp",
    ),
    include_dirs=[
        os.path.join(root, "include"),
        os.path.join(root, "libs/graph/src"),
        os.path.join(root, "libs/regex/src"),
    ],
    # Headers too: setuptools rebuilds the module only when one of these is newer.
    depends=sources("include/**/*.hpp", "libs/**/*.hpp", "python/src/*.hpp"),
    define_macros=[("OSTREL_VERSION", '"' + version + '"')],
    cxx_std=17,
)

setup(
    name="ostrel",
    version=version,
    description="Fast DOT and GraphML reading into Python and NetworkX, with exact errors",
    long_description=open(os.path.join(here, "README.md"), encoding="utf-8").read(),
    long_description_content_type="text/markdown",
    packages=["ostrel"],
    package_data={"ostrel": ["py.typed", "*.pyi"]},
    ext_modules=[core],
    cmdclass={"build_ext": build_ext},
    python_requires=">=3.8",
    zip_safe=False,
)
