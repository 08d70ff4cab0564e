#!/usr/bin/env python3
"""Checks the built user manual (manual.pdf) with poppler-utils:

- A4 pages, a few dozen of them;
- every chapter title in its text, in the table of contents and at the chapter itself, and the
  chapters the manual must have;
- every font embedded, the Japanese ones among them;
- every screen text the source marks [[like this]] is a text the programs really show: it occurs
  in the resource scripts, the sources or the asset generator (menu access keys "&" and line
  breaks removed),
  or is one of the few texts Windows itself shows.

    check_manual.py --pdf manual.pdf --source docs/manual --root .
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys

# The chapters the manual must have, in this order.
REQUIRED_CHAPTERS = [
    "はじめに",
    "インストール",
    "初回起動と利用規約",
    "画面の見かた",
    "アラートとサウンド",
    "ニュースとお知らせ",
    "MetaTrader 4 との連携",
    "設定",
    "アップデート",
    "アンインストール",
    "トラブルシューティング",
    "ファイルの保存場所",
]

# Screen texts that Windows shows (message box buttons) or that only name something.
NOT_FROM_THE_PROGRAMS = {"はい", "いいえ", "このように"}

# Where the programs' screen texts are written.
TEXT_SOURCES = [
    "res/*.rc",
    "src/**/*.cpp",
    "src/**/*.h",
    "tools/assets/make_images.py",
    "installer/*.nsi",
]


def run(tool, *args):
    if shutil.which(tool) is None:
        raise SystemExit(f"{tool} is missing: install the Debian package poppler-utils "
                         "(scripts/install-deps.sh)")
    return subprocess.run([tool, *args], check=True, capture_output=True,
                          text=True).stdout


def squeeze(text):
    return re.sub(r"\s+", "", text)


def check_pages(pdf, failures):
    info = run("pdfinfo", str(pdf))
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+(.*)$", info, re.M).group(1)
    if "(A4)" not in size:
        failures.append(f"page size is {size}, not A4")
    if not 15 <= pages <= 80:
        failures.append(f"{pages} pages")
    return pages


def check_chapters(pdf, source, failures):
    titles = [line[2:].strip() for line in
              (source / "manual.md").read_text(encoding="utf-8").splitlines()
              if line.startswith("# ")]
    if titles != REQUIRED_CHAPTERS:
        failures.append(f"chapters {titles}, expected {REQUIRED_CHAPTERS}")
    text = squeeze(run("pdftotext", "-enc", "UTF-8", str(pdf), "-"))
    for title in titles:
        # Once in the table of contents, once as the chapter's heading (and in page heads).
        count = text.count(squeeze(title))
        if count < 2:
            failures.append(f"chapter title {title!r} found {count} time(s) in the text")
    return len(titles)


def check_fonts(pdf, failures):
    rows = run("pdffonts", str(pdf)).splitlines()[2:]
    if not rows:
        failures.append("no fonts listed")
    for row in rows:
        # name type encoding emb sub uni object ID: the three yes/no columns come before the
        # object number and generation.
        fields = row.split()
        if fields[-5] != "yes":
            failures.append(f"font not embedded: {row}")
    if not any("IPA" in row for row in rows):
        failures.append("no IPA (Japanese) font in the PDF")
    return len(rows)


def check_screen_texts(source, root, failures):
    corpus = []
    for pattern in TEXT_SOURCES:
        for path in sorted(root.glob(pattern)):
            corpus.append(path.read_text(encoding="utf-8", errors="replace"))
    # A line break inside a text ("\n" in the source) is no break in the manual's sentence.
    corpus = "\n".join(corpus).replace("&", "").replace("\\n", "")
    markdown = (source / "manual.md").read_text(encoding="utf-8")
    texts = sorted(set(re.findall(r"\[\[(.+?)\]\]", markdown)))
    for text in texts:
        if text not in NOT_FROM_THE_PROGRAMS and text not in corpus:
            failures.append(f"screen text [[{text}]] is not shown by the programs")
    return len(texts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pdf", required=True)
    parser.add_argument("--source", required=True, help="docs/manual")
    parser.add_argument("--root", required=True, help="the repository's root")
    args = parser.parse_args()
    pdf = pathlib.Path(args.pdf)
    if not pdf.is_file():
        raise SystemExit(f"{pdf} does not exist: build the Windows tree first")

    failures = []
    pages = check_pages(pdf, failures)
    chapters = check_chapters(pdf, pathlib.Path(args.source), failures)
    fonts = check_fonts(pdf, failures)
    texts = check_screen_texts(pathlib.Path(args.source), pathlib.Path(args.root), failures)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{pdf}: {pages} pages, {chapters} chapters, {fonts} fonts, {texts} screen texts; "
          + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
