#!/usr/bin/env bash
# Runs a Windows program under Wine: one private prefix per time zone inside the build tree,
# so tests that need a zone get a wineserver that started with it.
set -eu
root=$1
shift
# Windows programs with windows need a display: lend them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$root" "$@"
fi
zone=${TZ:-Asia/Tokyo}
export TZ=$zone
export WINEPREFIX="$root/prefix-${zone//\//_}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$root"
(
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
        wineboot -i >/dev/null 2>&1 || true
        # The dialogs' and panes' Japanese font names are not installed here: map them to IPA fonts.
        iconv -f UTF-8 -t UTF-16LE "$(dirname "$0")/wine-fonts.reg" | { printf '\xff\xfe'; cat; } \
            > "$WINEPREFIX/fonts.reg"
        wine regedit /S "$WINEPREFIX/fonts.reg" >/dev/null 2>&1 || true
        wineserver -w
        touch "$WINEPREFIX/.ready"
    fi
) 9>"$root/.lock-${zone//\//_}"
exec wine "$@"
