#!/bin/sh
# Installs the kit (the install component kit: the door is a component of
# its own) from a build directory into a staging prefix and builds
# the wall door against it twice, as door authors would: once as a CMake
# project of its own (find_package(DoorKit)), once by hand with the flags
# pkg-config gives for doorkit; then the same two ways on the kit's static
# form (DoorKit::doorkit_static, doorkit-static). Further examples, named after the flags as
# pairs of source and build directories, are built the same two ways.
#
#   build-example-door.sh BUILD STAGE EXAMPLE_SOURCE EXAMPLE_BUILD [CXX [CXXFLAGS [SOURCE BUILD]...]]
set -eu
build=$1 stage=$2 source=$3 out=$4
cxx=${5:-c++}
flags=${6:-}
shift $(($# < 6 ? $# : 6))

rm -rf "$stage" "$out/hello-static"
cmake --install "$build" --prefix "$stage" --component kit >/dev/null

# The component is the kit alone: no door and no test of this tree. The test
# kit for doors (its library, header, CMake export and pkg-config file) is
# part of the kit.
extra=$(find "$stage" \( -iname '*quiz*' -o -iname '*test*' -o -iname '*bench*' \) \
  ! -name libdoorkit_testing.a ! -path '*/include/doorkit/testing.h' ! -name doorkit-testing.pc \
  ! -name 'DoorKitTestingTargets*.cmake' -print)
if [ -n "$extra" ]; then
  echo "installed beside the kit: $extra" >&2
  exit 1
fi

# One example as a CMake project of its own.
build_with_cmake() {
  cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" -j 8
}
build_with_cmake "$source" "$out"

pc=$(find "$stage" -name doorkit.pc)
pcdir=$(dirname "$pc")
pcflags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags doorkit)
pclibs=$(PKG_CONFIG_PATH="$pcdir" pkg-config --libs doorkit)
# shellcheck disable=SC2086 # the flags are lists of words
"$cxx" -std=c++20 -O1 $flags $pcflags "$source"/*.cpp -o "$out/walldoor-pc" $pclibs

# The static form, both ways: the wall door linked on DoorKit::doorkit_static
# and on doorkit-static.pc carries the C++ runtime, ncursesw, tinfo,
# libtelnet and zlib in itself, so none of them is a shared library it
# needs. A sanitizer build's kit links only with the sanitizer's runtime,
# and a machine without the archives has no static form to build.
if [ -z "$flags" ] && [ -f "$("$cxx" -print-file-name=libncursesw.a)" ]; then
  "$(dirname "$0")/build-static-door.sh" "$stage" "$pcdir" "$source" "$out" "$cxx"
fi

# The further examples: each door NAME in examples/NAME is NAMEdoor from its
# CMake project and NAMEdoor-pc from the pkg-config flags.
while [ $# -ge 2 ]; do
  build_with_cmake "$1" "$2"
  name=$(basename "$1")
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 $flags $pcflags "$1"/*.cpp -o "$2/${name}door-pc" $pclibs
  shift 2
done

# The complete door in docs/writing-a-door.md, so the guide cannot drift
# from the kit it describes.
guide=$(dirname "$0")/../docs/writing-a-door.md
if [ -f "$guide" ]; then
  awk '/^```cpp$/ { inside = 1; next } inside && /^```$/ { exit } inside { print }' "$guide" > "$out/hello.cpp"
  if [ -z "$flags" ]; then
    # The guide's own command, as a door author types it in the door's
    # directory, with the staged kit's pkg-config files; the static
    # form's command beside it, where the archives are.
    (
      cd "$out"
      export PKG_CONFIG_PATH="$pcdir"
      c++ -std=c++20 hello.cpp -o hello $(pkg-config --cflags --libs doorkit)
      if [ -f "$(c++ -print-file-name=libncursesw.a)" ]; then
        c++ -std=c++20 hello.cpp -o hello-static $(pkg-config --cflags --libs doorkit-static)
      fi
    )
    if [ -f "$out/hello-static" ]; then
      "$(dirname "$0")/build-static-door.sh" --check "$out/hello-static"
    fi
  else
    # A sanitizer build's kit links only with the same flags.
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -O1 $flags $pcflags "$out/hello.cpp" -o "$out/hello" $pclibs
  fi
fi

# A door with globals of the names the kit keeps inside: it must compile
# against the installed headers and link, so the kit's names cannot clash
# with a door's.
cat > "$out/own_names.cpp" <<'DOOR'
#include <doorkit/doorkit.h>

using namespace doorkit;

int Session = 1, Input = 2, Field = 3, Host = 4, Text = 5, Cell = 6, Output = 7, Keys = 8, Crt = 9, Display = 10;

int main(int argc, char** argv) {
  return RunDoor(argc, argv, {"OwnNames", "1.0", "", ""}, [] {
    WriteLn(Session + Input + Field + Host + Text + Cell + Output + Keys + Crt + Display, " on node ", NodeNumber());
  });
}
DOOR
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -Wall -Wextra -Werror $flags $pcflags "$out/own_names.cpp" -o "$out/own_names" $pclibs
case "$("$out/own_names" --version)" in
  "OwnNames 1.0"*) ;;
  *) echo "own_names --version does not name the door" >&2; exit 1 ;;
esac

# Each public header stands on its own: included alone, with nothing but
# the installed include directory, it compiles.
for header in "$stage"/include/doorkit/*.h; do
  printf '#include <doorkit/%s>\n' "$(basename "$header")" |
    "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$stage/include" -x c++ - ||
    { echo "<doorkit/$(basename "$header")> does not compile on its own" >&2; exit 1; }
done

# Only the public face is installed: no kit header beside it.
if [ -n "$(find "$stage/include" -path '*/doorkit/*/*' -print)" ]; then
  echo "headers installed below include/doorkit/: $(find "$stage/include" -path '*/doorkit/*/*' -print)" >&2
  exit 1
fi

# A door's test on the installed test kit, as a door author builds one: it
# must compile and link with what pkg-config gives for doorkit-testing.
if [ -f "$pcdir/doorkit-testing.pc" ]; then
  cat > "$out/first_test.cpp" <<'TEST'
#include <doorkit/testing.h>

int main(int argc, char** argv) {
  doorkit::testing::DoorSetup setup;
  setup.Program = argc > 1 ? argv[1] : "walldoor";
  doorkit::testing::DoorUnderTest door(setup);
  door.Start();
  const bool asked = door.WaitForText("press Enter to leave the wall");
  door.Press(doorkit::testing::Key::Enter);
  return asked && door.WaitForExit() == 0 ? 0 : 1;
}
TEST
  tflags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags doorkit-testing)
  tlibs=$(PKG_CONFIG_PATH="$pcdir" pkg-config --libs doorkit-testing)
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 $flags $tflags "$out/first_test.cpp" -o "$out/first_test" $tlibs
  "$out/first_test" "$out/walldoor"
fi
