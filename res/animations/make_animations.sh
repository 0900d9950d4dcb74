#!/usr/bin/env bash
# Draws the two progress animations with ImageMagick (Debian package
# imagemagick). Run by hand after changing a drawing; the GIFs are checked in.
#   181 scan.gif: a folder with a ring of dots going round (while a scan runs)
#   128 done.gif: the folder, then a check mark drawn over it (after a scan)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
im=/usr/bin/convert
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

folder=(-fill '#f2c14e' -stroke '#9c6b12' -strokewidth 1
        -draw 'polygon 4,14 4,10 16,10 19,14'
        -draw 'roundrectangle 4,14 36,34 2,2')

frames=()
for i in 0 1 2 3 4 5 6 7; do
  args=("${folder[@]}")
  for k in 0 1 2 3 4 5 6 7; do
    # eight dots on a circle around (36,34); the current one dark, its trail fading
    read -r x y < <(awk -v k="$k" 'BEGIN { a = k * 3.14159265 / 4; printf "%d %d\n", 36 + 8 * cos(a), 34 + 8 * sin(a) }')
    d=$(( (k - i + 8) % 8 ))
    case $d in 0) c='#1f4e9c';; 7) c='#5b82c4';; 6) c='#9db4de';; *) c='#d8e2f2';; esac
    args+=(-stroke none -fill "$c" -draw "circle $x,$y $((x + 2)),$y")
  done
  "$im" -size 48x48 xc:white "${args[@]}" "$work/scan$i.png"
  frames+=("$work/scan$i.png")
done
"$im" -delay 12 -loop 0 "${frames[@]}" -layers Optimize scan.gif

frames=()
checks=('' 'line 20,30 24,34' 'line 20,30 26,36' 'line 20,30 26,36 line 26,36 32,28' \
        'line 20,30 26,36 line 26,36 38,20' 'line 20,30 26,36 line 26,36 42,16')
for i in 0 1 2 3 4 5; do
  args=("${folder[@]}")
  if [ -n "${checks[$i]}" ]; then
    for seg in $(echo "${checks[$i]}" | sed 's/line /\n/g' | sed '/^$/d' | tr ' ' '_'); do
      args+=(-stroke '#1c8a2e' -strokewidth 4 -fill none -draw "line ${seg//_/ }")
    done
  fi
  "$im" -size 48x48 xc:white "${args[@]}" "$work/done$i.png"
  frames+=("$work/done$i.png")
done
# the last frame stays long: the picture rests on the finished mark
"$im" -delay 10 "${frames[@]:0:5}" -delay 200 "${frames[5]}" -loop 0 -layers Optimize done.gif
