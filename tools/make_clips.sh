#!/usr/bin/env bash
# Draws the two animation clips beside the program (data/clips/): the busy clip
# "turnavi.gif" (a ring of dots turning, 17 x 17) and the download clip "filecopy.gif"
# (a page flying from one folder to another). Needs ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/clips
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Busy clip: 12 frames; dot i of 8 is darker the closer it is behind the leading dot.
frames=12
for f in $(seq 0 $((frames - 1))); do
  args=()
  for i in $(seq 0 7); do
    read -r x y shade < <(awk -v i="$i" -v f="$f" -v n="$frames" 'BEGIN {
      pi = atan2(0, -1); a = 2 * pi * i / 8;
      lead = (f * 8 / n); d = lead - i; while (d < 0) d += 8;
      s = int(40 + d * 26); if (s > 230) s = 230;
      printf "%.2f %.2f %d\n", 8.5 + 6 * cos(a), 8.5 + 6 * sin(a), s }')
    args+=(-fill "rgb($((shade / 3)),$((shade / 2)),$shade)" -draw "circle $x,$y $(awk -v x="$x" 'BEGIN{printf "%.2f", x+1.6}'),$y")
  done
  convert -size 17x17 xc:white "${args[@]}" "$tmp/t$(printf %02d "$f").png"
done
convert -delay 8 -loop 0 "$tmp"/t*.png "$out/turnavi.gif"

# Download clip: 16 frames, 272 x 60.
frames=16
for f in $(seq 0 $((frames - 1))); do
  read -r x y < <(awk -v f="$f" -v n="$frames" 'BEGIN {
    pi = atan2(0, -1); t = f / (n - 1);
    printf "%d %d\n", 40 + t * 180, 30 - sin(t * pi) * 24 }')
  convert -size 272x60 xc:white \
    -fill '#f2c94c' -stroke '#9a7b1c' -draw 'rectangle 10,26 50,54' -draw 'rectangle 10,21 28,26' \
    -draw 'rectangle 222,26 262,54' -draw 'rectangle 222,21 240,26' \
    -fill white -stroke '#555555' -draw "rectangle $x,$y $((x + 18)),$((y + 22))" \
    -stroke '#1f3c73' -draw "line $((x + 4)),$((y + 6)) $((x + 14)),$((y + 6))" \
    -draw "line $((x + 4)),$((y + 11)) $((x + 14)),$((y + 11))" \
    -draw "line $((x + 4)),$((y + 16)) $((x + 14)),$((y + 16))" \
    "$tmp/c$(printf %02d "$f").png"
done
convert -delay 6 -loop 0 "$tmp"/c*.png "$out/filecopy.gif"
echo "wrote $out/turnavi.gif $out/filecopy.gif"
