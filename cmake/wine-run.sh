#!/usr/bin/env bash
# Runs a Windows program under Wine: one private prefix per time zone inside the build tree,
# so tests that need a zone get a wineserver that started with it. With TKL_WINE_DESKTOP set to
# a size (e.g. 1280x1024), the programs run inside a Wine desktop of that size (a prefix of its
# own), as on a desktop with a shell: on a bare X server without a window manager, Wine waits up
# to two seconds whenever a window goes. With TKL_WINE_DPI set (e.g. 144), the prefix (again one
# of its own) has that screen resolution in dots per inch, as "LogPixels" in the user's desktop
# settings: a test sees the programs on a high-resolution screen. With TKL_WINE_ISOLATE set to a
# name, the programs get a prefix and wineserver of that name: tests that find windows by class
# and title never see another suite's windows. With TKL_WINE_FRESH set, that prefix is made anew
# first: a user profile where nothing was ever installed.
set -eu
root=$1
shift
# Windows programs with windows need a display: lend them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$root" "$@"
fi
zone=${TZ:-Asia/Tokyo}
export TZ=$zone
prefix="prefix-${zone//\//_}${TKL_WINE_DESKTOP:+-desktop}${TKL_WINE_DPI:+-dpi$TKL_WINE_DPI}${TKL_WINE_ISOLATE:+-$TKL_WINE_ISOLATE}"
export WINEPREFIX="$root/$prefix"
export WINEDEBUG=-all
# No menu entries or desktop files for the shortcuts the programs make: they would go to the
# host's own menus and desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Imports registry keys into the prefix: printf's format and arguments for the text after the
# file's header.
import_registry() {
    { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; printf "$@"; } > "$WINEPREFIX/settings.reg"
    wine regedit /S "$WINEPREFIX/settings.reg" >/dev/null 2>&1 || true
}
mkdir -p "$root"
(
    flock 9
    if [ -n "${TKL_WINE_FRESH:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    if [ ! -f "$WINEPREFIX/.ready" ]; then
        wineboot -i >/dev/null 2>&1 || true
        # The dialogs' and panes' Japanese font names are not installed here: map them to IPA fonts.
        iconv -f UTF-8 -t UTF-16LE "$(dirname "$0")/wine-fonts.reg" | { printf '\xff\xfe'; cat; } \
            > "$WINEPREFIX/fonts.reg"
        wine regedit /S "$WINEPREFIX/fonts.reg" >/dev/null 2>&1 || true
        if [ -n "${TKL_WINE_DESKTOP:-}" ]; then
            import_registry '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%s"\r\n' \
                "$TKL_WINE_DESKTOP"
        fi
        if [ -n "${TKL_WINE_DPI:-}" ]; then
            import_registry '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' \
                "$TKL_WINE_DPI"
        fi
        wineserver -w
        touch "$WINEPREFIX/.ready"
    fi
    # The profile's Desktop, Documents and the like are links to the host's home folder: real
    # folders of the prefix instead, so that what the programs put there stays inside it.
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm -f "$link" && mkdir "$link"
        fi
    done
) 9>"$root/.lock-$prefix"
exec wine "$@"
