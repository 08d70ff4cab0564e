#!/usr/bin/env bash
# Regenerates every committed asset (cursors, and the images and sounds as they arrive).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
python3 "$here/assets/make_cursor.py" "$root/res/cursors/hand.cur"
bash "$here/assets/make_sounds.sh" "$root/sound/default"
