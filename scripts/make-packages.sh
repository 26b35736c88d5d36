#!/bin/sh
# Builds the Debian packages quizdoor and libdoorkit-dev in a build
# directory of their own and prints their paths, one a line. `make package`
# and the package test both come here.
#
#   make-packages.sh BUILD_DIR [JOBS]
#
# The packages' programs load ncursesw, libtelnet and the C++ runtime as
# shared libraries (DOOR_STATIC_DEPS=OFF): a copy of zlib or ncurses built
# into a program is one Debian's security updates never reach, and lintian
# rejects it as an embedded library. The prefix is /usr, so GNUInstallDirs
# gives Debian's multiarch library directory.
set -eu
build=$1
jobs=${2:-8}
source=$(cd "$(dirname "$0")/.." && pwd)

# cpack names the programs' library packages through dpkg-shlibdeps.
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-shlibdeps is missing: install it with: sudo apt-get install dpkg-dev" >&2
  exit 1
fi

# Directories the install makes are 0755 whatever the caller's umask, as
# Debian wants them in a package.
umask 022

# The compiler's and linker's hardening flags, as Debian builds its own
# packages with them, where dpkg-buildflags is there to name them; without
# -g, as the programs are stripped and the kit's archives would only grow.
# Named from the source directory, which they map to "." in file names.
flags='' ldflags=''
if command -v dpkg-buildflags >/dev/null; then
  buildflags() { (cd "$source" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  flags=$(printf '%s %s\n' "$(buildflags CPPFLAGS)" "$(buildflags CXXFLAGS)" | sed 's/\(^\| \)-g\( \|$\)/ /g')
  ldflags=$(buildflags LDFLAGS)
fi

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DDOOR_TESTS=OFF -DDOOR_STATIC_DEPS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log" >&2; exit 1; }
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/packages/*.deb
