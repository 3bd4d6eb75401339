#!/bin/sh
# Builds the consumer program with nothing but the flags that the installed
# ostrel.pc gives, then runs it. The program asks for C++20 first: a language
# level in the package's flags would take that back, and the consumer's
# check of the level it was built at would fail.
# Usage: pkg_config_consumer.sh PREFIX CXX SOURCE OUTPUT
set -eu
prefix=$1 cxx=$2 source=$3 output=$4
PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH
# shellcheck disable=SC2046  # the flags are meant to split into words
"$cxx" -std=c++20 -DOSTREL_CONSUMER_CXX20 -o "$output" "$source" $(pkg-config --cflags --libs ostrel) \
  -Wl,-rpath,"$prefix/lib"
"$output"
