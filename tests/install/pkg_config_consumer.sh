#!/bin/sh
# Builds the consumer program with nothing but the flags that the installed
# ostrel.pc gives, then runs it.  Usage: pkg_config_consumer.sh PREFIX CXX SOURCE OUTPUT
set -eu
prefix=$1 cxx=$2 source=$3 output=$4
PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH
# shellcheck disable=SC2046  # the flags are meant to split into words
"$cxx" -o "$output" "$source" $(pkg-config --cflags --libs ostrel) -Wl,-rpath,"$prefix/lib"
"$output"
