#!/usr/bin/env python3
"""Makes the program's local help folder from the user guide and the README.

    make_help_pages.py docs/user-guide.md README.md OUTPUT_FOLDER

The folder gets one page per help key, OUTPUT_FOLDER/<key>/index.html, and the pictures the
pages show in OUTPUT_FOLDER/images. The quick tour is the README's "Your first hour", the user's
library is the whole guide (the reference), and the questions page is the guide's "Questions and
answers"; the other keys of the Help and Examples menus open the one of these that answers them.
Only the Markdown the two files use is read: headings, paragraphs, lists, tables, code blocks,
code spans, emphasis, links and pictures.
"""
import html
import os
import re
import shutil
import sys

FIRST_HOUR = "Your first hour"
QUESTIONS = "Questions and answers"

# Which page each help key opens: the quick tour, the reference or the questions.
PAGE_OF_KEY = {
    "quicktour": "quicktour", "training": "quicktour", "teacher": "quicktour",
    "students": "quicktour",
    "userslib": "userslib", "gallery": "userslib", "plugintest": "userslib",
    "download": "userslib",
    "faq": "faq", "support": "faq", "zvboard": "faq", "zvstorage": "faq",
}
TITLES = {
    "quicktour": "Zorvanta: your first hour",
    "userslib": "Zorvanta user guide",
    "faq": "Zorvanta: questions and answers",
}


def slug(heading):
    """The anchor a heading gets, as the project's Markdown viewers make it."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def section(lines, title):
    """The lines of the section headed `title`, up to the next heading of its level or higher."""
    for i, line in enumerate(lines):
        match = re.match(r"(#+) (.*)", line)
        if match and match.group(2).strip() == title:
            level = len(match.group(1))
            end = i + 1
            while end < len(lines):
                other = re.match(r"(#+) ", lines[end])
                if other and len(other.group(1)) <= level:
                    break
                end += 1
            return lines[i:end]
    sys.exit("make_help_pages: no section '%s'" % title)


class Converter:
    """Markdown lines to HTML, links and pictures pointed at the help folder."""

    def __init__(self, key, source_folder, pictures):
        self.key = key
        self.source_folder = source_folder
        self.pictures = pictures  # picture paths found, to copy

    def target(self, address):
        if re.match(r"[a-z]+:", address):
            return address
        path, _, anchor = address.partition("#")
        anchor = "#" + anchor if anchor else ""
        if not path:  # a heading of the guide
            return anchor if self.key == "userslib" else "../userslib/index.html" + anchor
        name = os.path.basename(path)
        if name == "user-guide.md":
            return ("" if self.key == "userslib" else "../userslib/index.html") + anchor
        if name == "README.md":
            return "../quicktour/index.html"
        if re.search(r"\.(png|gif)$", name):
            self.pictures.add(os.path.normpath(os.path.join(self.source_folder, path)))
            return "../images/" + name
        return None  # a developer's file: its name stays as text

    def inline(self, text):
        # Code spans stand aside while links and emphasis are made, so that neither reads them.
        spans = []

        def aside(m):
            spans.append("<code>" + html.escape(m.group(1)) + "</code>")
            return "\x00%d\x00" % (len(spans) - 1)

        made = self.links(re.sub(r"`([^`]*)`", aside, text))
        return re.sub(r"\x00(\d+)\x00", lambda m: spans[int(m.group(1))], made)

    def links(self, text):
        def picture(m):
            where = self.target(m.group(2))
            return '<img src="%s" alt="%s">' % (html.escape(where or ""), html.escape(m.group(1)))

        def link(m):
            where = self.target(m.group(2))
            shown = self.emphasis(html.escape(m.group(1)))
            return '<a href="%s">%s</a>' % (html.escape(where), shown) if where else shown

        pieces = []
        at = 0
        for m in re.finditer(r"!\[([^\]]*)\]\(([^)]*)\)|\[([^\]]*)\]\(([^)]*)\)", text):
            pieces.append(self.emphasis(html.escape(text[at:m.start()])))
            if m.group(0).startswith("!"):
                pieces.append(picture(m))
            else:
                pieces.append(link(re.match(r"\[(.*)\]\((.*)\)", m.group(0))))
            at = m.end()
        pieces.append(self.emphasis(html.escape(text[at:])))
        return "".join(pieces)

    @staticmethod
    def emphasis(text):
        text = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", text)
        return re.sub(r"(?<![\w*])\*([^*\s][^*]*?)\*(?![\w*])", r"<em>\1</em>", text)

    def convert(self, lines):
        out = []
        i = 0
        while i < len(lines):
            line = lines[i]
            if not line.strip():
                i += 1
                continue
            heading = re.match(r"(#+) (.*)", line)
            if heading:
                level = min(len(heading.group(1)), 6)
                title = heading.group(2).strip()
                out.append('<h%d id="%s">%s</h%d>' % (level, slug(title), self.inline(title), level))
                i += 1
            elif line.startswith("```"):
                end = i + 1
                while end < len(lines) and not lines[end].startswith("```"):
                    end += 1
                out.append("<pre>" + html.escape("\n".join(lines[i + 1:end])) + "</pre>")
                i = end + 1
            elif line.startswith("    "):
                end = i
                while end < len(lines) and (lines[end].startswith("    ") or not lines[end].strip()):
                    end += 1
                block = [l[4:] for l in lines[i:end]]
                while block and not block[-1].strip():
                    block.pop()
                out.append("<pre>" + html.escape("\n".join(block)) + "</pre>")
                i = end
            elif line.startswith("|"):
                end = i
                while end < len(lines) and lines[end].startswith("|"):
                    end += 1
                out.append(self.table(lines[i:end]))
                i = end
            elif re.match(r"\s*[-*] ", line):
                i = self.bullets(lines, i, out)
            else:
                end = i
                while (end < len(lines) and lines[end].strip() and not lines[end].startswith("#")
                       and not lines[end].startswith("|") and not re.match(r"\s*[-*] ", lines[end])):
                    end += 1
                out.append("<p>" + self.inline(" ".join(l.strip() for l in lines[i:end])) + "</p>")
                i = end
        return "\n".join(out)

    def bullets(self, lines, i, out):
        items = []
        while i < len(lines) and lines[i].strip():
            if re.match(r"\s*[-*] ", lines[i]):
                items.append(re.sub(r"^\s*[-*] ", "", lines[i]).strip())
            elif items:
                items[-1] += " " + lines[i].strip()
            i += 1
        out.append("<ul>\n" + "\n".join("<li>" + self.inline(t) + "</li>" for t in items) + "\n</ul>")
        return i

    def table(self, rows):
        cells = [[c.strip() for c in row.strip().strip("|").split("|")] for row in rows]
        body = [r for r in cells[1:] if not all(re.match(r"^:?-+:?$", c) for c in r)]
        head = "<tr>" + "".join("<th>" + self.inline(c) + "</th>" for c in cells[0]) + "</tr>"
        rest = "".join("<tr>" + "".join("<td>" + self.inline(c) + "</td>" for c in r) + "</tr>"
                       for r in body)
        return "<table>\n" + head + "\n" + rest + "\n</table>"


STYLE = """body { font-family: sans-serif; max-width: 50em; margin: 2em auto; line-height: 1.45; }
code, pre { font-family: monospace; background: #f2f2f2; }
pre { padding: 0.5em; } img { max-width: 100%; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 0.2em 0.4em; }
nav a { margin-right: 1em; }"""


def page(key, title, body):
    links = " ".join('<a href="../%s/index.html">%s</a>' % (k, html.escape(TITLES[k]))
                     for k in ("quicktour", "userslib", "faq") if k != key)
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<style>\n%s\n</style>\n</head>\n<body>\n<nav>%s</nav>\n%s\n"
            "</body>\n</html>\n" % (html.escape(title), STYLE, links, body))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    guide_path, readme_path, output = sys.argv[1:]
    with open(guide_path, encoding="utf-8") as f:
        guide = f.read().splitlines()
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read().splitlines()
    pictures = set()
    sources = {
        "quicktour": (section(readme, FIRST_HOUR), os.path.dirname(os.path.abspath(readme_path))),
        "userslib": (guide, os.path.dirname(os.path.abspath(guide_path))),
        "faq": (section(guide, QUESTIONS), os.path.dirname(os.path.abspath(guide_path))),
    }
    bodies = {}
    for key, (lines, folder) in sources.items():
        bodies[key] = Converter(key, folder, pictures).convert(lines)
    if os.path.isdir(output):
        shutil.rmtree(output)
    os.makedirs(os.path.join(output, "images"))
    for picture in sorted(pictures):
        shutil.copy(picture, os.path.join(output, "images", os.path.basename(picture)))
    for key, shown in PAGE_OF_KEY.items():
        os.makedirs(os.path.join(output, key))
        body = bodies[shown]
        if key != shown:  # its links are made for the page it shows
            body = body.replace('href="#', 'href="../%s/index.html#' % shown)
        with open(os.path.join(output, key, "index.html"), "w", encoding="utf-8") as f:
            f.write(page(shown, TITLES[shown], body))


if __name__ == "__main__":
    main()
