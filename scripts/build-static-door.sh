#!/bin/sh
# Builds a door against an installed kit's static form, both ways a door
# author would: as a CMake project on DoorKit::doorkit_static and by hand
# with the flags pkg-config gives for doorkit-static. Each door must carry
# the C++ runtime, ncursesw, tinfo, libtelnet and zlib in itself (none of
# them a shared library it needs) and name the kit in --version.
#
#   build-static-door.sh PREFIX PKGCONFIG_DIR DOOR_SOURCE OUT CXX
# makes OUT/walldoor-static and OUT/walldoor-static-pc;
#   build-static-door.sh --check DOOR
# checks a door built on the static form otherwise.
set -eu

no_shared_deps() {
  needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if printf '%s\n' "$needed" | grep -Eq 'ncurses|tinfo|telnet|stdc\+\+|libz\.|libgcc_s'; then
    echo "$1 needs shared libraries the static form links in: $(echo $needed)" >&2
    exit 1
  fi
}
if [ "$1" = --check ]; then
  no_shared_deps "$2"
  exit 0
fi
prefix=$1 pcdir=$2 source=$3 out=$4 cxx=$5

mkdir -p "$out/static-project"
cat > "$out/static-project/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.20)
project(walldoorstatic CXX)
find_package(DoorKit 3 REQUIRED COMPONENTS static)
file(GLOB sources "$source/*.cpp")
add_executable(walldoor-static \${sources})
target_link_libraries(walldoor-static PRIVATE DoorKit::doorkit_static)
PROJECT
cmake -S "$out/static-project" -B "$out/static-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/static-build" -j 8 >/dev/null
cp "$out/static-build/walldoor-static" "$out/walldoor-static"
# shellcheck disable=SC2046 # the flags are lists of words
"$cxx" -std=c++20 -O1 $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags doorkit-static) "$source"/*.cpp \
  -o "$out/walldoor-static-pc" $(PKG_CONFIG_PATH="$pcdir" pkg-config --libs doorkit-static)
for door in "$out/walldoor-static" "$out/walldoor-static-pc"; do
  no_shared_deps "$door"
  case "$("$door" --version)" in
    *doorkit*) ;;
    *) echo "$door --version does not name the kit" >&2; exit 1 ;;
  esac
done
