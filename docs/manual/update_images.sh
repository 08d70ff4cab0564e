#!/usr/bin/env bash
# Refreshes the manual's pictures from the pictures the Windows GUI tests save
# (build/windows/artifacts/*.bmp, written when the lead's Windows tests run). Reads that folder
# only; writes small PNG files into docs/manual/images. Dialog pictures lose the frame and the
# caption bar, which Wine leaves black in a window picture.
# Usage: docs/manual/update_images.sh [ARTIFACT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${1:-$here/../../build/windows/artifacts}
images=$here/images

# picture in the manual:picture of the tests (what it shows)
gadget_pictures=(
    "gadget-calendar:gadget-calendar-from-server"        # 指標 tab: calendar and the day list
    "gadget-index-only:gadget-index-only"                # calendar collapsed, list only
    "gadget-news:gadget-news-from-server"                # ニュース tab, first item open
    "gadget-notices:gadget-notices-from-server"          # その他 tab: a notice
    "gadget-signals:gadget-signals-from-server"          # シグナル tab, a notice balloon over it
    "history-chart:history-chart"                        # the chart of a release's past results
)
dialog_pictures=(
    "dialog-first-run-setup:dialog-first-run-setup"      # ティックラーク セットアップ
    "dialog-general-settings:dialog-general-settings"    # 一般設定
    "dialog-sound-settings:dialog-sound-settings"        # 通知・サウンド設定
    "dialog-adviser-setup:dialog-adviser-setup"          # 自動売買EA設定
    "dialog-auto-trade-list:dialog-auto-trade-list"      # 自動売買シグナル設定
    "dialog-auto-trade-currencies:dialog-auto-trade-currencies"  # 対象通貨設定
    "dialog-signal-trade:dialog-signal-trade"            # シグナル配信自動トレード設定
    "dialog-release-filter:release-filter-dialog"        # 表示の絞り込み
)

convert_picture() {  # name source [crop options...]
    local name=$1 source=$artifacts/$2.bmp
    shift 2
    if [ ! -f "$source" ]; then
        echo "missing: $source (left as it is)" >&2
        return
    fi
    convert "$source" "$@" +repage -strip -define png:exclude-chunks=date,time \
        "PNG8:$images/$name.png"
    echo "$images/$name.png"
}

mkdir -p "$images"
for pair in "${gadget_pictures[@]}"; do
    convert_picture "${pair%%:*}" "${pair#*:}"
done
# A dialog's picture: a 3-pixel frame on three sides and a 22-pixel caption bar on top.
for pair in "${dialog_pictures[@]}"; do
    convert_picture "${pair%%:*}" "${pair#*:}" -crop +3+22 -crop -3-3
done
