#!/usr/bin/env bash
# The layer walls against the faults they stand for. Each case of the table
# below plants one fault in a scratch copy of the tree (never in the tree),
# builds what it touches and runs the three walls on it:
#   text   scripts/check-layers on the copy's sources;
#   build  the build of velmorak_scan_alone (velmorak_scan linked alone) and of
#          the case's other targets: velmorak, whose build refuses Qt Gui,
#          Widgets and DBus, where the fault would reach the program;
#   built  scripts/check-built-layers on what the compiler read.
# Each wall must refuse the case with every message given for it (a part of a
# line), or let it pass where the table says "passes": a fault that one wall
# cannot see is another's.
#
#   tests/scripts/layer_walls_test.sh SOURCE-ROOT BUILD-FOLDER [JOBS]
#
# The copy is configured as BUILD-FOLDER is (build type, sanitizers, -Werror,
# compilers) and laid out alike beneath BUILD-FOLDER/layer-walls, so that the
# compiler cache (with CCACHE_BASEDIR and CCACHE_NOHASHDIR, as scripts/test
# sets them) serves every file but the planted ones. It is removed when every
# case passed, and kept for a look when one failed.
set -euo pipefail
root="$(cd "$1" && pwd)"
parent="$(cd "$2" && pwd)"
jobs="${3:-${VELMORAK_JOBS:-4}}"
cache="$parent/CMakeCache.txt"
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }

case "$parent/" in
  "$root"/*) rel="${parent#"$root"/}" ;;
  *) rel=build/walls ;;
esac
scratch="$parent/layer-walls"
tree="$scratch/tree"
build="$tree/$rel"
rm -rf "$scratch"
mkdir -p "$tree"

# The tree as it stands (also what is not committed yet), without tests,
# benchmarks and fuzz targets, which the walls do not need.
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1 \
  && [ "$(git -C "$root" rev-parse --show-toplevel)" = "$root" ]; then
  files="$(cd "$root" && git ls-files --cached --others --exclude-standard)"
else
  files="$(cd "$root" && find . \( -path ./build -o -path ./.git \) -prune -o -type f -print | sed 's|^\./||')"
fi
printf '%s\n' "$files" | { grep -vE '^(tests|bench|fuzz|build)/' || true; } \
  | (cd "$root" && while IFS= read -r f; do if [ -f "$f" ]; then printf '%s\n' "$f"; fi; done) \
  | tar -C "$root" -cf - -T - | tar -C "$tree" -xf -

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" \
  -DVELMORAK_WERROR="$(setting VELMORAK_WERROR)" -DVELMORAK_SANITIZE="$(setting VELMORAK_SANITIZE)" \
  -DCMAKE_C_COMPILER="$(setting CMAKE_C_COMPILER)" -DCMAKE_CXX_COMPILER="$(setting CMAKE_CXX_COMPILER)" \
  -DVELMORAK_TESTS=OFF -DVELMORAK_BENCH=OFF >"$scratch/configure.log" 2>&1 \
  || { cat "$scratch/configure.log"; exit 1; }

# One case: "== title", then "@ FILE" with the lines to put at the top of FILE
# ("| line"; a new file when FILE is not there; @TREE@ stands for the copy's
# folder), "targets ..." for what the build wall builds besides
# velmorak_scan_alone, then for each wall "WALL passes" or one "WALL MESSAGE"
# line for each message it must print.
table() {
  cat <<'EOF'
== the untouched tree
targets velmorak
text passes
build passes
built passes

== includes only in comments and a raw string literal, which are none
@ scan/Exclude.cpp
| // #include "../framework/MessageBox.h"
| /*
| #include "../framework/MessageBox.h"
| */
| [[maybe_unused]] static const char* const kPlantedText = R"x(
| #include "../framework/MessageBox.h" )"
| )x";
text passes
build passes
built passes

== a quoted include that climbs out of its folder, with a call
targets velmorak
@ scan/Exclude.cpp
| #include "../framework/MessageBox.h"
| int PlantedNotice() { return AfxMessageBox(QStringLiteral("x")); }
text scan/Exclude.cpp:1: includes "../framework/MessageBox.h", which climbs out of the folder with "..": name the header from the top of the tree
build undefined reference to `AfxMessageBox(
build FAILED: layers/alone/velmorak_scan_alone
build velmorak needs libQt6Widgets.so.6 (readelf -d), which it must not load: code that it links calls into a library that does
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== a header of a library above, named from the top of the tree
@ scan/Exclude.cpp
| #include "framework/MessageBox.h"
text scan/Exclude.cpp:1: includes "framework/MessageBox.h" of velmorak_framework, which velmorak_scan does not link (a layer above it)
build fatal error: framework/MessageBox.h: No such file or directory
built is not up to date (1 object(s) not built since a file they read changed); build it first

== a Qt Widgets header, with a widget
@ scan/Exclude.cpp
| #include <QtWidgets/QWidget>
| QWidget* PlantedWindow() { return new QWidget; }
text scan/Exclude.cpp:1: includes <QtWidgets/QWidget> of QtWidgets, which velmorak_scan does not link; nothing below framework uses Qt Gui or Widgets
build fatal error: QtWidgets/QWidget: No such file or directory
built is not up to date (1 object(s) not built since a file they read changed); build it first

== a call declared by hand, without any include
targets velmorak
@ scan/Exclude.cpp
| class QWidget;
| QWidget* AfxGetMainWnd();
| bool PlantedHasWindow() { return AfxGetMainWnd() != nullptr; }
text passes
build undefined reference to `AfxGetMainWnd()'
build FAILED: layers/alone/velmorak_scan_alone
build velmorak needs libQt6Widgets.so.6 (readelf -d), which it must not load: code that it links calls into a library that does
built passes

== an include behind a comment
@ scan/Exclude.cpp
| /**/ #include "../framework/MessageBox.h"
| static_assert(MB_OK == 0);
text scan/Exclude.cpp:1: includes "../framework/MessageBox.h", which climbs out of the folder with "..": name the header from the top of the tree
build passes
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== an include split by a backslash at the end of a line
@ scan/Exclude.cpp
| #inc\
| lude "../framework/MessageBox.h"
| static_assert(MB_OK == 0);
text scan/Exclude.cpp:1: includes "../framework/MessageBox.h", which climbs out of the folder with "..": name the header from the top of the tree
build passes
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== an include of a name that a macro gives
@ scan/Exclude.cpp
| #define PLANTED_HEADER "../framework/MessageBox.h"
| #include PLANTED_HEADER
| static_assert(MB_OK == 0);
text scan/Exclude.cpp:2: includes through a macro (PLANTED_HEADER), which no check can follow: name the header in quotes or angle brackets
build passes
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== an include by an absolute path
@ scan/Exclude.cpp
| #include "@TREE@/framework/MessageBox.h"
| static_assert(MB_OK == 0);
text scan/Exclude.cpp:1: includes "@TREE@/framework/MessageBox.h" by an absolute path: name the header from the top of the tree
build passes
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== an include moved into a file of another kind (.inl)
@ scan/ExcludeNotice.inl
| #include "../framework/MessageBox.h"
@ scan/Exclude.cpp
| #include "ExcludeNotice.inl"
| static_assert(MB_OK == 0);
text scan/ExcludeNotice.inl:1: includes "../framework/MessageBox.h", which climbs out of the folder with "..": name the header from the top of the tree
build passes
built scan/Exclude.cpp: read framework/MessageBox.h of velmorak_framework, which velmorak_scan does not link (a layer above it)

== a Qt Widgets header named through the system's include folder
@ scan/Exclude.cpp
| #include <qt6/QtWidgets/qtwidgets-config.h>
text scan/Exclude.cpp:1: includes <qt6/QtWidgets/qtwidgets-config.h> of QtWidgets, which velmorak_scan does not link; nothing below framework uses Qt Gui or Widgets
build passes
built scan/Exclude.cpp: read <QtWidgets/qtwidgets-config.h> of QtWidgets, which velmorak_scan does not link; nothing below framework uses Qt Gui or Widgets
EOF
}

failures=0
targets=""
planted=()
title=""
declare -A expected
declare -a walls=(text build built)

# Puts the pristine files back, with a new time so that ninja builds them again.
restore() {
  local f
  for f in "${planted[@]}"; do
    if [ -f "$root/$f" ]; then cp "$root/$f" "$tree/$f"; touch "$tree/$f"; else rm -f "$tree/$f"; fi
  done
  planted=()
}

plant() { # FILE, with the lines to put at its top on standard input
  local f="$1" lines
  lines="$(sed "s|@TREE@|$tree|g")"
  planted+=("$f")
  if [ -f "$tree/$f" ]; then
    { printf '%s\n' "$lines"; cat "$tree/$f"; } >"$tree/$f.new"
    mv "$tree/$f.new" "$tree/$f"
  else
    printf '%s\n' "$lines" >"$tree/$f"
  fi
}

run_case() {
  local wall status out
  [ -n "$title" ] || return 0
  echo "-- $title ($SECONDS s)"
  for wall in "${walls[@]}"; do
    out="$scratch/$wall.log"
    status=0
    case "$wall" in
      text) "$tree/scripts/check-layers" "$tree" </dev/null >"$out" 2>&1 || status=$? ;;
      build) cmake --build "$build" -j "$jobs" --target velmorak_scan_alone $targets -- -k 0 </dev/null >"$out" 2>&1 || status=$? ;;
      built) "$tree/scripts/check-built-layers" "$build" </dev/null >"$out" 2>&1 || status=$? ;;
    esac
    local want="${expected[$wall]-}"
    if [ "$want" = "passes" ]; then
      if [ "$status" -eq 0 ]; then
        echo "   $wall: passes"
      else
        echo "FAIL: $wall should pass, but exited with $status:"; tail -n 20 "$out"; failures=$((failures + 1))
      fi
    elif [ -z "$want" ]; then
      echo "FAIL: the table says nothing of $wall"; failures=$((failures + 1))
    else
      if [ "$status" -eq 0 ]; then
        echo "FAIL: $wall should refuse, but passed"; failures=$((failures + 1))
      fi
      while IFS= read -r message; do
        if seen="$(grep -F -m1 -- "$message" "$out")"; then
          echo "   $wall: $seen"
        else
          echo "FAIL: $wall does not say: $message"; tail -n 20 "$out"; failures=$((failures + 1))
        fi
      done <<<"$want"
    fi
  done
  restore
}

file="" lines=""
flush_plant() { if [ -n "$file" ]; then plant "$file" <<<"$lines"; fi; file="" lines=""; }
while IFS= read -r line; do
  case "$line" in
    "== "*) flush_plant; run_case; title="${line#== }"; expected=(); targets="" ;;
    "targets "*) targets="${line#targets }" ;;
    "@ "*) flush_plant; file="${line#@ }" ;;
    "| "*) lines="${lines:+$lines$'\n'}${line#| }" ;;
    "") ;;
    *)
      flush_plant
      wall="${line%% *}" message="${line#* }"
      message="${message//@TREE@/$tree}"
      expected[$wall]="${expected[$wall]:+${expected[$wall]}$'\n'}$message"
      ;;
  esac
done < <(table)
flush_plant
run_case

if [ "$failures" -ne 0 ]; then
  echo "layer walls: $failures fault(s); the copy stays in $scratch"
  exit 1
fi
rm -rf "$scratch"
echo "layer walls: every planted fault refused"
