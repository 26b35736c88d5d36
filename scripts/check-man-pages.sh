#!/usr/bin/env bash
# The manual pages of quizdoor, doormon and rafile, as the build made them:
# each formats without a word from groff and mandoc's checks and renders
# through man, and each names every option and exit code its program
# gives in its own usage text (and, for the exit codes, in its source).
#
#   scripts/check-man-pages.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
pages=(quizdoor doormon rafile)

for tool in groff mandoc man; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-man-pages: $tool is missing; install it with: sudo apt-get install groff-base mandoc man-db" >&2
    exit 1
  fi
done

failed=0
fail() {
  echo "check-man-pages: $*" >&2
  failed=1
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The tags of a section's .TP entries, one word a line: the options, types
# and exit codes the section gives an entry of its own.
section_tags() {  # PAGE SECTION
  awk -v want=".SH $2" '
    /^\.SH / { inside = ($0 == want); next }
    inside && tag { print; tag = 0; next }
    inside && /^\.TP/ { tag = 1 }' "$1" |
    sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/^\.[A-Z][A-Z]* *//' | tr -s ' \t,"' '\n'
}

oneline() { echo "$1" | paste -sd' '; }

expect_words() {  # PAGE SECTION WHAT WORDS_FILE LIST...
  local page="$1" section="$2" what="$3" words="$4"
  shift 4
  for word in "$@"; do
    grep -Fxq -- "$word" "$words" || fail "$(basename "$page"): $section has no entry for the $what $word"
  done
}

for name in "${pages[@]}"; do
  page="$build/man/$name.1"
  if [ ! -f "$page" ] || [ ! -f "$page.gz" ]; then
    fail "$page or its .gz is missing; build the man_pages target"
    continue
  fi
  cmp -s "$page" <(gzip -dc "$page.gz") || fail "$page.gz is not $page compressed"
  groff -ww -man -z "$page" 2>"$scratch/groff" || fail "groff fails on $name.1"
  if [ -s "$scratch/groff" ]; then
    fail "groff warns on $name.1:"
    cat "$scratch/groff" >&2
  fi
  if ! mandoc -T lint -W warning "$page" >"$scratch/lint" 2>&1 || [ -s "$scratch/lint" ]; then
    fail "mandoc finds fault with $name.1:"
    cat "$scratch/lint" >&2
  fi
  MANWIDTH=80 man -l "$page" >/dev/null 2>"$scratch/man" || fail "man -l cannot render $name.1: $(cat "$scratch/man")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -Fxq ".SH $section" "$page" || fail "$name.1 has no $section section"
  done
  # The version the page carries is the kit's.
  version="$(sed -n 's/^#define DOORKIT_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
    "$source/include/doorkit/version.h" | paste -sd.)"
  grep -q "^\.TH .*\"quizdoor $version\"" "$page" || fail "$name.1's .TH does not carry version $version"
done
[ "$failed" = 0 ] || exit 1

for program in quizdoor doormon rafile; do
  if [ ! -x "$build/$program" ]; then
    echo "check-man-pages: $build/$program is missing; run make first" >&2
    exit 1
  fi
done

# quizdoor: every option of the usage's left column, and --check.
"$build/quizdoor" --help >"$scratch/quizdoor.help"
mapfile -t options < <(grep -E '^  [-/]' "$scratch/quizdoor.help" | sed -E 's/^  //; s/  .*//' |
  tr ',' '\n' | awk 'NF { print $1 }')
[ "${#options[@]}" -ge 15 ] || fail "quizdoor --help lists only ${#options[@]} options: its usage has changed shape"
section_tags "$build/man/quizdoor.1" OPTIONS >"$scratch/quizdoor.options"
expect_words "$build/man/quizdoor.1" OPTIONS option "$scratch/quizdoor.options" "${options[@]}"
# Every environment variable the usage names.
mapfile -t variables < <(sed -n '/^Environment:/,/^Exit codes:/p' "$scratch/quizdoor.help" |
  awk '/^  [A-Z]/ { print $1 }' | sed -E 's/<.*//')
section_tags "$build/man/quizdoor.1" ENVIRONMENT | sed -E 's/^(FOSSIL_COM|DOS_DRIVE_).*/\1/' \
  >"$scratch/quizdoor.environment"
expect_words "$build/man/quizdoor.1" ENVIRONMENT variable "$scratch/quizdoor.environment" "${variables[@]}"

# quizdoor's exit codes: those its usage names, the codes of a door that
# never started a session, and the run-time errors they are told apart from.
codes="$(sed -n '/^Exit codes:/,$p' "$scratch/quizdoor.help" | tr '\n' ' ' | tr ';' '\n' |
  sed -nE 's/^(Exit codes:)? *([0-9]+) .*/\2/p')"
codes+=" $(sed -nE 's/^constexpr int [A-Za-z]+ = ([0-9]+);.*/\1/p' "$source/src/session/exit_codes.h")"
codes+=" $(grep -E '^//' "$source/src/session/exit_codes.h" | tr -d '\n/' | grep -oE '\(([0-9]+ [a-z ]+, )+[0-9]+ [a-z ]+\)' |
  grep -oE '[0-9]+' || true)"
mapfile -t codes < <(tr -s " " "\n" <<<"$codes" | grep .)
[ "${#codes[@]}" -ge 12 ] || fail "only ${#codes[@]} exit codes found in quizdoor --help and its source: their shape has changed"
section_tags "$build/man/quizdoor.1" "EXIT STATUS" >"$scratch/quizdoor.codes"
mapfile -t codes < <(printf '%s\n' "${codes[@]}" | sort -un)
expect_words "$build/man/quizdoor.1" "EXIT STATUS" "exit code" "$scratch/quizdoor.codes" "${codes[@]}"

# doormon: its options and its exit codes, both ways.
"$build/doormon" --help >"$scratch/doormon.help"
mapfile -t options < <(grep -oE 'doormon --[a-z]+' "$scratch/doormon.help" | awk '{ print $2 }' | sort -u)
[ "${#options[@]}" -ge 2 ] || fail "doormon --help lists only ${#options[@]} options: its usage has changed shape"
section_tags "$build/man/doormon.1" OPTIONS >"$scratch/doormon.options"
expect_words "$build/man/doormon.1" OPTIONS option "$scratch/doormon.options" "${options[@]}"
usage_codes="$(sed -n '/^Exit codes:/,$p' "$scratch/doormon.help" | tr '\n' ' ' | sed 's/^Exit codes://' | tr ',' '\n' |
  sed -nE 's/^ *([0-9]+) .*/\1/p' | sort -un)"
source_codes="$(sed -nE 's/^constexpr int Exit[A-Za-z]+ = ([0-9]+);.*/\1/p' "$source/tools/doormon/attach.h" | sort -un)"
[ "$usage_codes" = "$source_codes" ] || fail "doormon's usage names exit codes $(oneline "$usage_codes") but its source has $(oneline "$source_codes")"
section_tags "$build/man/doormon.1" "EXIT STATUS" >"$scratch/doormon.codes"
# shellcheck disable=SC2086
expect_words "$build/man/doormon.1" "EXIT STATUS" "exit code" "$scratch/doormon.codes" $source_codes
page_codes="$(grep -E '^[0-9]+$' "$scratch/doormon.codes" | sort -un)"
[ "$page_codes" = "$source_codes" ] || fail "doormon.1 lists exit codes $(oneline "$page_codes"), doormon has $(oneline "$source_codes")"

# rafile: its commands, options and file types, and its exit codes both ways.
"$build/rafile" --help >"$scratch/rafile.help"
mapfile -t options < <(grep -oE '(^| )--[a-z]+' "$scratch/rafile.help" | tr -d ' ' | sort -u)
[ "${#options[@]}" -ge 2 ] || fail "rafile --help lists only ${#options[@]} options: its usage has changed shape"
section_tags "$build/man/rafile.1" OPTIONS >"$scratch/rafile.options"
expect_words "$build/man/rafile.1" OPTIONS option "$scratch/rafile.options" "${options[@]}"
mapfile -t types < <(sed -n '/^The type comes from/,/^Lines:/p' "$scratch/rafile.help" | awk '/^  [a-z]/ { print $1 }')
[ "${#types[@]}" -ge 10 ] || fail "rafile --help lists only ${#types[@]} types: its usage has changed shape"
expect_words "$build/man/rafile.1" OPTIONS "file type" "$scratch/rafile.options" "${types[@]}"
mapfile -t commands < <(grep -oE '^(usage:)? *rafile [a-z]+' "$scratch/rafile.help" | awk '{ print $NF }' | sort -u)
grep -E '^\.B rafile [a-z]+' "$build/man/rafile.1" | awk '{ print $3 }' | sort -u >"$scratch/rafile.commands"
expect_words "$build/man/rafile.1" SYNOPSIS command "$scratch/rafile.commands" "${commands[@]}"
source_codes="$( (echo 0; sed -nE 's/^constexpr int [A-Za-z]+ = ([0-9]+);.*/\1/p' "$source/tools/rafile/main.cpp") | sort -un)"
section_tags "$build/man/rafile.1" "EXIT STATUS" >"$scratch/rafile.codes"
page_codes="$(grep -E '^[0-9]+$' "$scratch/rafile.codes" | sort -un)"
[ "$page_codes" = "$source_codes" ] || fail "rafile.1 lists exit codes $(oneline "$page_codes"), rafile has $(oneline "$source_codes")"

[ "$failed" = 0 ] || exit 1
echo "check-man-pages: ${pages[*]}: clean, every option and exit code named"
