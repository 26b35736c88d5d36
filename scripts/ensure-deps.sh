#!/usr/bin/env bash
# Makes sure the Debian packages a profile needs are present:
#
#   scripts/ensure-deps.sh build   what the kit, the programs and the
#                                  installed test kit are built from
#                                  (make install, make demo)
#   scripts/ensure-deps.sh test    build + what the tests, benchmarks,
#                                  fuzzers and docs checks run (the default)
#
# As root with apt-get they are installed; otherwise the command that
# installs them is printed and the build stops.
set -euo pipefail
profile="${1:-test}"
build_packages=(g++ cmake pkg-config libncurses-dev libtelnet-dev libfmt-dev zlib1g-dev libvterm-dev)
# clang's fuzzer and sanitizer runtimes come with libclang-rt-dev, which
# apt installs with clang only where recommended packages are installed.
# mandoc and groff check the man pages, lintian and dpkg-dev
# (dpkg-shlibdeps) the packages.
test_packages=(libgtest-dev libbenchmark-dev socat faketime strace tmux telnet clang libclang-rt-dev doxygen
  mandoc groff-base man-db lintian dpkg-dev)
case "$profile" in
  build) need=("${build_packages[@]}") ;;
  test) need=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: ensure-deps.sh [build|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${need[@]}" ${EXTRA_PACKAGES:-}; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
