#!/usr/bin/env bash
# The kit's layers, bottom first: each folder may include only the folders
# on its own line. The platform stands in rooms: its mechanisms (base), the
# clock and the one wait (time), DOS files and programs (dos), the PC's
# screen and keyboard (pc), every kind of line (line), the sysop's console
# (console) and the node monitor (monitor); a room reaches only the rooms
# below it. The building blocks (blocks/: keys by name, menus, boxes,
# windows, masked fields, formatted print, the sysop's chat) stand on
# supervision. The spine (spine/: the entry point, start-up, line choice,
# exit) stands on the whole kit. The public headers (include/doorkit/)
# declare the door's API and include nothing but each other, so every
# folder of the kit may include them (to share a type such as DoorInfo);
# api/ implements them on the kit below the spine. A door (src/door/ and
# examples/) includes the public headers alone, with <doorkit/...>, besides
# its own headers.
# The node monitor (tools/doormon/) stands on the platform rooms it draws and
# talks with alone. The test kit for doors (testing/, its own library
# behind <doorkit/testing.h>) stands outside the kit's layers: it starts a
# door as a process and reads the caller's screen, and needs of the kit only
# the public face and the code page 437 table the caller's screen shows its
# text through. Any other include fails the check, naming the file.
#
# usage: check-layers.sh [SOURCE_ROOT]   (the checkout; default: this one)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

platform="platform/base platform/time platform/dos platform/pc platform/line platform/console platform/monitor"
declare -A allowed=(
  [platform/base]="doorkit"
  [platform/time]="doorkit platform/base"
  [platform/dos]="doorkit platform/base platform/time"
  [platform/pc]="doorkit platform/base platform/time"
  [platform/line]="doorkit platform/base platform/time platform/pc"
  [platform/console]="doorkit platform/base platform/time platform/pc platform/line"
  [platform/monitor]="doorkit platform/base platform/time platform/pc"
  [util]="doorkit $platform"
  [session]="doorkit $platform util"
  [serial]="doorkit $platform util session"
  [input]="doorkit $platform util session serial"
  [texts]="doorkit $platform util session serial input"
  [term]="doorkit $platform util session serial input texts"
  [supervise]="doorkit $platform util session serial input texts term"
  [blocks]="doorkit $platform util session serial input texts term supervise"
  [spine]="doorkit $platform util session serial input texts term supervise blocks"
  [api]="doorkit $platform util session serial input texts term supervise blocks"
  [door]="doorkit"
  [doorkit]="doorkit"
  # The node monitor draws and decodes with the console's own code and
  # knows nothing of a door's session.
  [tools/doormon]="platform/base platform/time platform/pc platform/console platform/monitor"
  [testing]="doorkit platform/pc"
)

failures=0
# A door's files include the kit only as <doorkit/...>: a quoted kit header
# or any other angle include with a folder (but the standard library's
# own, which has none) would reach past the public face.
check_door_angles() {
  local file="$1" included
  while IFS= read -r included; do
    included="${included#*<}"
    included="${included%%>*}"
    [[ "$included" != */* || "$included" == doorkit/* ]] && continue
    echo "$file: includes <$included>; a door includes only <doorkit/...> and the standard library"
    failures=$((failures + 1))
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$root/$file" || true)
}
check_file() {
  local file="$1" folder="$2" line included target
  while IFS= read -r line; do
    included="${line#*\"}"
    included="${included%%\"*}"
    target="${included%/*}"
    [[ "$included" == */* ]] || target="."
    [[ "$target" == "$folder" ]] && continue
    # A tool's own headers sit beside it and are included by name alone.
    [[ "$target" == "." && "$folder" == tools/* ]] && continue
    if [[ -z "${allowed[$folder]+set}" ]]; then
      echo "$file: folder $folder is not in the layer table"
      failures=$((failures + 1))
      return
    fi
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file: includes \"$included\"; $folder may include only: ${allowed[$folder]:-nothing outside itself}"
      failures=$((failures + 1))
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$file" || true)
}

while IFS= read -r -d '' file; do
  rel="${file#"$root"/src/}"
  check_file "src/$rel" "${rel%/*}"
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

while IFS= read -r -d '' file; do
  check_door_angles "${file#"$root"/}"
done < <(find "$root/src/door" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

# The examples are doors built outside the kit: their own headers by name,
# the kit by <doorkit/...>.
if [[ -d "$root/examples" ]]; then
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/}"
    while IFS= read -r line; do
      included="${line#*\"}"
      included="${included%%\"*}"
      [[ "$included" != */* ]] && continue
      echo "$rel: includes \"$included\"; an example includes its own headers by name and the kit as <doorkit/...>"
      failures=$((failures + 1))
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    check_door_angles "$rel"
  done < <(find "$root/examples" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

if [[ -d "$root/include" ]]; then
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/include/}"
    check_file "include/$rel" "${rel%/*}"
  done < <(find "$root/include" -type f -name '*.h' -print0 | sort -z)
fi

if [[ -d "$root/tools/doormon" ]]; then
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/}"
    check_file "$rel" "tools/doormon"
  done < <(find "$root/tools/doormon" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

if [[ -d "$root/testing" ]]; then
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/}"
    check_file "$rel" "testing"
  done < <(find "$root/testing" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi

if ((failures > 0)); then
  echo "layering: $failures include(s) outside the table"
  exit 1
fi

# No circle between two units of the kit either (a unit is a header and its
# source file together): tsort refuses a graph with a loop and names it.
unit_edges() {
  local file unit included
  while IFS= read -r -d '' file; do
    unit="${file#"$root"/src/}"
    unit="${unit%.*}"
    echo "$unit $unit"
    while IFS= read -r included; do
      included="${included#*\"}"
      included="${included%%\"*}"
      [[ -f "$root/src/$included" && "${included%.*}" != "$unit" ]] && echo "$unit ${included%.*}"
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
}
if ! loops=$(unit_edges | tsort 2>&1 >/dev/null) || [[ -n "$loops" ]]; then
  echo "$loops"
  echo "layering: the units above include each other in a circle"
  exit 1
fi
echo "layering: every include follows the table, and no units include each other in a circle"
