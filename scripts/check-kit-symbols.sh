#!/usr/bin/env bash
# Every external symbol the kit's library defines is in namespace doorkit,
# so a door may define a Session, a Field or a Host of its own and still
# link. Allowed beside doorkit's own names (its functions, data, vtables,
# typeinfo, guard variables, thunks): what the compiler emits as weak
# copies for the standard library's and {fmt}'s templates (the kit takes
# {fmt} header-only) and for typeinfo of compound
# types, clang's own helpers, and what a sanitizer or the fuzzer's
# coverage adds. Anything else fails the check, each symbol named.
#
# usage: check-kit-symbols.sh BUILD_DIR   (the build holding libdoorkit.a)
set -euo pipefail
build="${1:?usage: check-kit-symbols.sh BUILD_DIR}"
library="$build/libdoorkit.a"
[[ -f "$library" ]] || { echo "no library: $library" >&2; exit 1; }

# The mangled names tell the namespace apart from a return type: N7doorkit
# after the kind of symbol (vtable _ZTV, typeinfo _ZTI/_ZTS, guard _ZGV,
# thread-local _ZTH/_ZTW, a local entity _ZZ, a thunk _ZTh/_ZTv).
offenders=$(nm --defined-only --extern-only "$library" | awk '
  NF < 3 { next }
  {
    type = $2; name = $3
    if (name ~ /^_Z(T[VTISHW]|GV|Th[n0-9_]*|Tv[n0-9_]*)?Z?(N[rVKOR]*)?7doorkit/) next
    if (type ~ /^[WVu]$/) {
      if (name ~ /^_Z(T[VTIS]|GV|Z)?(N[rVKOR]*)?(St|Sa|Sb|Ss|Si|So|Sd|9__gnu_cxx|3fmt)/) next
      if (name ~ /^_ZT[IS]/) next
    }
    if (name ~ /^(__odr_asan|___asan|__asan|__sancov|__ubsan)/) next
    # clang: the terminate helper and the personality pointer of its unwind tables.
    if (type ~ /^[WVu]$/ && name ~ /^(__clang_call_terminate|DW\.ref\.__gxx_personality_v0)$/) next
    print name
  }' | sort -u)

if [[ -n "$offenders" ]]; then
  echo "libdoorkit.a defines symbols outside namespace doorkit:"
  c++filt <<<"$offenders" | sed 's/^/  /'
  exit 1
fi
echo "libdoorkit.a: every defined external symbol is in namespace doorkit"
