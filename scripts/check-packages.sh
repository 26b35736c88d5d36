#!/bin/sh
# Builds the Debian packages as `make package` does, into WORK, and checks
# them without installing anything on this machine: both are unpacked with
# dpkg -x into a scratch root, the programs there are run, the wall door is
# built against the kit there (through CMake and through pkg-config, on the
# shared and the static form), and
# lintian looks at both. Its errors fail the check; its warnings are shown.
#
#   check-packages.sh WORK [CXX]
set -eu
work=$1
cxx=${2:-c++}
scripts=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$scripts")

fail() { echo "$*" >&2; exit 1; }

command -v lintian >/dev/null ||
  fail "lintian is missing: install it with: sudo apt-get install lintian (make test brings it)"

mkdir -p "$work"
packages=$("$scripts/make-packages.sh" "$work/build" 8)
door_deb='' kit_deb=''
for deb in $packages; do
  case $(basename "$deb") in
    quizdoor_*.deb) door_deb=$deb ;;
    libdoorkit-dev_*.deb) kit_deb=$deb ;;
    *) fail "a package of no known name: $deb" ;;
  esac
done
if [ -z "$door_deb" ] || [ -z "$kit_deb" ]; then fail "not both packages were made: $packages"; fi

# The names Debian gives them: name_version_architecture.deb, the version
# the kit's own, the architecture this machine's.
version=$(sed -n 's/^#define DOORKIT_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' "$source/include/doorkit/version.h" |
  paste -sd.)
arch=$(dpkg --print-architecture)
[ "$(basename "$door_deb")" = "quizdoor_${version}_${arch}.deb" ] || fail "door package named $(basename "$door_deb")"
[ "$(basename "$kit_deb")" = "libdoorkit-dev_${version}_${arch}.deb" ] || fail "kit package named $(basename "$kit_deb")"

# Every entry root's, with the modes Debian expects of files, programs and
# directories.
for deb in "$door_deb" "$kit_deb"; do
  odd=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || $1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/')
  [ -z "$odd" ] || fail "$(basename "$deb"): entries not root's with 0644/0755: $odd"
done

# The programs' library packages come from dpkg-shlibdeps, so the C
# library is among them.
dpkg-deb -f "$door_deb" Depends | grep -q 'libc6' ||
  fail "quizdoor depends on no libc6: $(dpkg-deb -f "$door_deb" Depends)"

root=$work/root
rm -rf "$root"
mkdir -p "$root"
dpkg -x "$door_deb" "$root"
dpkg -x "$kit_deb" "$root"

# The programs run where they lie in the scratch root.
case "$("$root/usr/bin/quizdoor" --version)" in
  *"doorkit $version"*) ;;
  *) fail "quizdoor --version does not name the kit $version" ;;
esac
for program in quizdoor doormon rafile; do
  "$root/usr/bin/$program" --help >/dev/null || fail "$program --help fails"
done
for program in doormon rafile; do
  [ "$("$root/usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version does not say $program $version"
done

# The sample quiz and its node templates, the launchers' examples.
for file in share/quizdoor/QUIZ.CFG share/quizdoor/QUIZ.ANS share/quizdoor/QUIZ.ASC share/quizdoor/RESULT.TXT \
    share/quizdoor/node/DORINFO1.DEF share/quizdoor/node/config.ra.txt share/quizdoor/node/exitinfo.bbs.txt \
    share/quizdoor/remote-node/DORINFO1.DEF share/quizdoor/remote-node/config.ra.txt \
    share/doc/quizdoor/examples/quiz.socket share/doc/quizdoor/examples/quiz@.service \
    share/doc/quizdoor/examples/inetd.conf share/doc/quizdoor/sysop-guide.md; do
  [ -f "$root/usr/$file" ] || fail "quizdoor holds no /usr/$file"
done
cmp -s "$source/examples/node/QUIZ.CFG" "$root/usr/share/quizdoor/QUIZ.CFG" || fail "the sample QUIZ.CFG differs from the tree's"

# Both packages carry the licence's text in their copyright file and a
# changelog gzip reads.
licence_body=$(sed -n '/^Permission/,$p' "$source/LICENSE")
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
for package in quizdoor libdoorkit-dev; do
  copyright=$root/usr/share/doc/$package/copyright
  [ -f "$copyright" ] || fail "$package holds no copyright file"
  # The licence's own paragraph (the one that starts with its name): its
  # lines are indented by one space, an empty one is " .".
  text=$(awk 'prev == "" && $0 == "License: Expat" { on = 1; next }
    on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print } { prev = $0 }' "$copyright")
  [ "$text" = "$licence_body" ] || fail "$package's copyright file does not hold LICENSE's text"
  grep -qx "Copyright: $holder" "$copyright" || fail "$package's copyright file does not name $holder"
  gzip -t "$root/usr/share/doc/$package/changelog.gz" || fail "$package's changelog is no gzip file"
done

# The kit's archives carry ordinary code only: no link-time bytecode, which
# only the compiler release that wrote it reads, and no debug information.
for archive in $(find "$root/usr/lib" -name 'libdoorkit*.a'); do
  if objdump -h "$archive" | grep -Eq '\.gnu\.(debug)?lto_|\.debug_'; then
    fail "$archive carries link-time bytecode or debug information"
  fi
done

# The wall door built on the unpacked kit, both ways a door author would.
pc=$(find "$root/usr/lib" -name doorkit.pc)
[ -n "$pc" ] || fail "libdoorkit-dev holds no doorkit.pc"
wall=$work/wall
rm -rf "$wall"
cmake -S "$source/examples/wall" -B "$wall" -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$wall" -j 8 >/dev/null
pcdir=$(dirname "$pc")
# shellcheck disable=SC2046 # the flags are lists of words
"$cxx" -std=c++20 -O1 $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags doorkit) "$source"/examples/wall/*.cpp \
  -o "$wall/walldoor-pc" $(PKG_CONFIG_PATH="$pcdir" pkg-config --libs doorkit)
doors="$wall/walldoor $wall/walldoor-pc"
# The kit's static form from the package, both ways, where this machine has
# the archives it links in: no shared ncursesw, tinfo, libtelnet, zlib or
# C++ runtime left in the door.
if [ -f "$("$cxx" -print-file-name=libncursesw.a)" ]; then
  "$source/scripts/build-static-door.sh" "$root/usr" "$pcdir" "$source/examples/wall" "$wall" "$cxx" ||
    fail "the wall door does not build on the package's static form"
  doors="$doors $wall/walldoor-static $wall/walldoor-static-pc"
fi
for door in $doors; do
  "$door" --version | grep -q "doorkit $version" || fail "$door --version does not name the kit $version"
done

# lintian: errors fail, warnings are shown (without its note on running
# as root).
status=0
lintian --fail-on error "$door_deb" "$kit_deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$status" = 0 ] || fail "lintian reports errors in the packages"
echo "packages: $door_deb $kit_deb"
