#!/usr/bin/env bash
# Regenerates every committed asset (cursors, and the images and sounds as they arrive).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
python3 "$here/assets/make_cursor.py" "$root/res/cursors/hand.cur"
bash "$here/assets/make_sounds.sh" "$root/sound/default"
convert -size 8x8 xc:"#1b2129" -fill "#20272f" -draw "point 0,0 point 4,4" -fill "#181d24" -draw "point 4,0 point 0,4" -strip -define png:exclude-chunks=date,time "$root/system/htmlbg.png"
python3 "$here/assets/make_images.py" "$root/res"
