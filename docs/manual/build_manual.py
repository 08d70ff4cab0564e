#!/usr/bin/env python3
"""Builds the user manual: manual.md (a small Markdown dialect, below) becomes one HTML file,
which WeasyPrint turns into the PDF. Python standard library only; WeasyPrint is run as the
Debian package's command.

    build_manual.py --source docs/manual --html OUT.html [--pdf OUT.pdf --weasyprint PATH]

The dialect, one construct per block (blocks are separated by empty lines):
    # Title / ## Section / ### Subsection   headings; "#" starts a chapter on a new page
    {toc}                                  the table of contents (chapters and sections)
    - item / 1. item                       lists; an indented "- " nests one level
    | a | b |  with a |---| line            a table; the first row is its header
    > text                                 a note box; "> !" makes it a warning
    ![caption](images/x.png){.class}       alone in a block: a figure; several: side by side;
                                           {.small} draws it smaller, {.right} puts the
                                           paragraphs and lists that follow beside it
    <...>                                  a block that starts with "<" is raw HTML
Inline: **strong**, `code`, [[screen text]] (a label, button, menu item as the program shows
it), a → between menu steps.
"""

import argparse
import html
import pathlib
import re
import subprocess
import sys

INLINE_RULES = [
    (re.compile(r"\*\*(.+?)\*\*"), r"<strong>\1</strong>"),
    (re.compile(r"`(.+?)`"), r'<code>\1</code>'),
    (re.compile(r"\[\[(.+?)\]\]"), r'<span class="ui">\1</span>'),
    (re.compile(r" → "), r'<span class="step"> → </span>'),
]


def inline(text):
    """Escapes the text and applies the inline markup."""
    out = html.escape(text, quote=False)
    for pattern, replacement in INLINE_RULES:
        out = pattern.sub(replacement, out)
    return out


class Headings:
    """Numbers the headings and remembers them for the table of contents."""

    def __init__(self):
        self.chapter = 0
        self.section = 0
        self.entries = []  # (level, id, number, title)

    def add(self, level, title):
        if level == 1:
            self.chapter += 1
            self.section = 0
            ident = f"ch{self.chapter}"
            number = str(self.chapter)
        elif level == 2:
            self.section += 1
            ident = f"ch{self.chapter}-{self.section}"
            number = f"{self.chapter}.{self.section}"
        else:
            return None, None
        self.entries.append((level, ident, number, title))
        return ident, number


JAPANESE = "[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]"


def join_text(text, line):
    """Appends a source line: no space where Japanese text meets, one between other words."""
    line = line.strip()
    if re.search(JAPANESE + "$", text) or re.match(JAPANESE, line):
        return text + line
    return text + " " + line


def join_lines(lines):
    out = lines[0].strip()
    for line in lines[1:]:
        out = join_text(out, line)
    return out


def split_blocks(text):
    blocks, current = [], []
    for line in text.splitlines():
        if line.strip():
            current.append(line.rstrip())
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return blocks


def render_heading(line, headings):
    level = len(line) - len(line.lstrip("#"))
    title = line[level:].strip()
    ident, number = headings.add(level, title)
    if ident is None:
        return f"<h{level}>{inline(title)}</h{level}>"
    return (f'<h{level} id="{ident}"><span class="number">{number}</span>'
            f'<span class="title">{inline(title)}</span></h{level}>')


LIST_ITEM = re.compile(r"^( *)(-|\d+\.) (.*)$")


def render_list(lines):
    """A list of one or two levels; a line without a marker continues the item above."""
    items = []  # (depth, ordered, text)
    for line in lines:
        match = LIST_ITEM.match(line)
        if match:
            depth = 1 if len(match.group(1)) >= 2 else 0
            items.append([depth, match.group(2) != "-", match.group(3)])
        else:
            items[-1][2] = join_text(items[-1][2], line)
    out, open_tags = [], []
    for depth, ordered, text in items:
        tag = "ol" if ordered else "ul"
        while len(open_tags) > depth + 1:
            out.append(f"</li></{open_tags.pop()}>")
        if len(open_tags) == depth + 1:
            out.append("</li>")
        else:
            open_tags.append(tag)
            out.append(f"<{tag}>")
        out.append(f"<li>{inline(text)}")
    while open_tags:
        out.append(f"</li></{open_tags.pop()}>")
    return "".join(out)


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def render_table(lines):
    header = table_cells(lines[0])
    out = ["<table><thead><tr>"]
    out += [f"<th>{inline(cell)}</th>" for cell in header]
    out.append("</tr></thead><tbody>")
    for line in lines[2:]:
        out.append("<tr>" + "".join(f"<td>{inline(c)}</td>" for c in table_cells(line)) + "</tr>")
    out.append("</tbody></table>")
    return "".join(out)


def render_note(lines):
    text = join_lines([line[1:] for line in lines])
    kind = "note"
    if text.startswith("!"):
        kind, text = "note warning", text[1:].strip()
    return f'<div class="{kind}"><p>{inline(text)}</p></div>'


FIGURE = re.compile(r"!\[((?:\[\[.*?\]\]|[^\]])*)\]\(([^)\s]+)\)(?:\{\.([\w-]+)\})?")


def render_figures(block_text, source):
    figures = FIGURE.findall(block_text)
    parts = []
    for caption, path, css_class in figures:
        if not (source / path).is_file():
            raise SystemExit(f"manual: picture {path} is missing")
        extra = f" {css_class}" if css_class else ""
        parts.append(f'<figure class="figure{extra}"><img src="{html.escape(path)}" alt="">'
                     f"<figcaption>{inline(caption)}</figcaption></figure>")
    if len(parts) == 1:
        return parts[0]
    return '<div class="figure-row">' + "".join(parts) + "</div>"


def render_toc(headings):
    out = ['<nav class="toc"><h2 class="toc-title">目次</h2><ul>']
    for level, ident, number, title in headings.entries:
        out.append(f'<li class="toc-{level}"><a href="#{ident}">'
                   f'<span class="toc-number">{number}</span>{inline(title)}</a></li>')
    out.append("</ul></nav>")
    return "".join(out)


class Body:
    """The rendered blocks. A figure of class "right" takes the paragraphs and lists that follow
    it beside it, up to the next block of another kind; the group never splits across pages."""

    def __init__(self):
        self.parts = []
        self.side_figure = None
        self.side_text = []

    def add(self, part, text_like=False):
        if self.side_figure is not None:
            if text_like:
                self.side_text.append(part)
                return
            self.flush()
        self.parts.append(part)

    def start_side(self, figure):
        self.flush()
        self.side_figure = figure

    def flush(self):
        if self.side_figure is None:
            return
        self.parts.append('<div class="side"><div class="side-text">' + "".join(self.side_text)
                          + '</div><div class="side-figure">' + self.side_figure + "</div></div>")
        self.side_figure, self.side_text = None, []


def convert(markdown, source):
    headings = Headings()
    body = Body()
    for block in split_blocks(markdown):
        first = block[0]
        joined = "\n".join(block)
        if first.startswith("#"):
            body.add(render_heading(first, headings))
            if len(block) > 1:  # a paragraph right under its heading
                body.add(f"<p>{inline(join_lines(block[1:]))}</p>", text_like=True)
        elif first.strip() == "{toc}":
            body.add("{toc}")
        elif first.startswith("<"):
            body.add(joined)
        elif LIST_ITEM.match(first):
            body.add(render_list(block), text_like=True)
        elif first.startswith("|") and len(block) > 1 and set(block[1]) <= set("|-: "):
            body.add(render_table(block))
        elif first.startswith(">"):
            body.add(render_note(block))
        elif all(FIGURE.fullmatch(line.strip()) for line in block):
            figure = render_figures(joined, source)
            if len(block) == 1 and FIGURE.fullmatch(first.strip()).group(3) == "right":
                body.start_side(figure)
            else:
                body.add(figure)
        else:
            body.add(f"<p>{inline(join_lines(block))}</p>", text_like=True)
    body.flush()
    toc = render_toc(headings)
    return "\n".join(toc if part == "{toc}" else part for part in body.parts), headings


PAGE = """<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>{title}</title>
<meta name="author" content="Ticklark">
<link rel="stylesheet" href="manual.css">
</head>
<body>
{body}
</body>
</html>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="folder of manual.md, manual.css, images")
    parser.add_argument("--html", required=True, help="the HTML file to write")
    parser.add_argument("--pdf", help="the PDF file to write")
    parser.add_argument("--weasyprint", default="weasyprint", help="the weasyprint command")
    args = parser.parse_args()

    source = pathlib.Path(args.source).resolve()
    markdown = (source / "manual.md").read_text(encoding="utf-8")
    body, _ = convert(markdown, source)
    title = "ティックラーク ユーザーマニュアル"
    page = PAGE.format(title=title, body=body)

    html_path = pathlib.Path(args.html)
    html_path.parent.mkdir(parents=True, exist_ok=True)
    html_path.write_text(page, encoding="utf-8")
    if not args.pdf:
        return 0

    pdf_path = pathlib.Path(args.pdf)
    pdf_path.parent.mkdir(parents=True, exist_ok=True)
    partial = pdf_path.with_name(pdf_path.name + ".part")
    # Relative addresses (the style sheet, the pictures) resolve against the source folder.
    command = [args.weasyprint, "--base-url", str(source) + "/", "--presentational-hints",
               str(html_path), str(partial)]
    result = subprocess.run(command, capture_output=True, text=True)
    problems = [line for line in result.stderr.splitlines()
                if "ERROR" in line or "WARNING" in line]
    if result.returncode != 0 or problems:
        sys.stderr.write(result.stderr)
        partial.unlink(missing_ok=True)
        return 1
    partial.replace(pdf_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
