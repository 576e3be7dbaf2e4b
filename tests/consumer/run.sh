#!/usr/bin/env bash
# Installs the built project into a scratch prefix, then builds and runs a
# consumer through the CMake package and through pkg-config.
set -euo pipefail
build_dir=$1
src_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null

# Every installed header compiles on its own: a public header that includes
# an internal (not installed) one fails here.
include_dir="$work/prefix/include/KvClipRender"
(cd "$include_dir" && find . -name '*.h' | sed 's|^\./||') | while read -r header; do
  echo "#include <$header>" | c++ -std=c++17 -fsyntax-only -I "$include_dir" -x c++ - ||
    { echo "installed header $header does not compile on its own" >&2; exit 1; }
done
cmake -S "$src_dir" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib" "$work/build/consumer"

libdir=$(ls -d "$work"/prefix/lib*/pkgconfig | head -n 1)
flags=$(PKG_CONFIG_PATH="$libdir" pkg-config --cflags --libs KvClipRender)
# shellcheck disable=SC2086
c++ -std=c++17 "$src_dir/main.cpp" $flags -o "$work/pc-consumer"
LD_LIBRARY_PATH="$(dirname "$libdir")" "$work/pc-consumer"
