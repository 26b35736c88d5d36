#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are present.
# As root with apt-get they are installed; otherwise the command that
# installs them is printed and the build stops.
set -euo pipefail
need_headers=(libfmt-dev libtelnet-dev libvterm-dev libncurses-dev libgtest-dev libbenchmark-dev zlib1g-dev pkg-config cmake g++)
# clang's fuzzer and sanitizer runtimes come with libclang-rt-dev, which
# apt installs with clang only where recommended packages are installed.
need_tools=(socat faketime strace tmux telnet clang libclang-rt-dev doxygen)
missing=()
for p in "${need_headers[@]}" "${need_tools[@]}" ${EXTRA_PACKAGES:-}; do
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
