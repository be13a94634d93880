#!/usr/bin/env python3
"""Makes the release zip: the programs, the user guides as HTML and SHA256SUMS.

    release.py --version 1.0.0 --time EPOCH --out dist/tessmo-1.0.0.zip \
        --file tessmo_fs2002.exe=PATH --file tessmo_fs2004.exe=PATH \
        --guide guide.ja.html=docs/guide.ja.md --guide guide.en.html=docs/guide.en.md

The zip is the same, byte for byte, whenever its inputs are: its entries come
in a fixed order, each with the time given and the same attributes, compressed at a fixed level.
After writing it, the zip is read back and every file is checked against
SHA256SUMS.

The guides are Markdown of our own: headings, paragraphs, lists, tables,
fenced code, `code`, **bold**, links and pictures. A picture is put into the
page itself, so that one HTML file opens complete in any browser on Windows.
A link names a heading as a forge shows the Markdown (`#undoing-an-action-by-hand`,
`guide.en.md#messages`); in the HTML it points at that heading's plain ASCII id
(old browsers match no other) and at the .html page. A link that leads nowhere
in the zip stops the release.
"""
import argparse
import base64
import hashlib
import html
import io
import os
import re
import sys
import time
import unicodedata
import zipfile


# ---- Markdown to HTML -------------------------------------------------------

_INLINE = re.compile(
    r"(?P<code>`[^`]+`)"
    r"|(?P<image>!\[(?P<alt>[^\]]*)\]\((?P<src>[^)\s]+)\))"
    r"|(?P<link>\[(?P<text>[^\]]+)\]\((?P<href>[^)\s]+)\))"
    r"|(?P<bold>\*\*(?P<strong>.+?)\*\*)")


class GuideError(Exception):
    pass


def _plain(words):
    """A heading's text as a reader sees it: without the marks of code, bold and links."""
    words = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", words)
    return words.replace("`", "").replace("**", "")


def heading_slug(words):
    """The anchor a forge gives a heading: lower case, letters, digits, '-' and '_', blanks as '-'."""
    kept = "".join(c for c in _plain(words).strip().lower()
                   if unicodedata.category(c)[0] in "LMN" or c in " -_")
    return kept.replace(" ", "-")


def heading_anchors(text):
    """{slug: id} of a guide's headings below its title, in the order markdown_to_html numbers them."""
    anchors, seen, number, titled, fenced = {}, {}, 0, False, False
    for line in text.splitlines():
        if line.startswith("```"):
            fenced = not fenced
            continue
        heading = None if fenced else re.match(r"^(#{1,4})\s+(.*)$", line)
        if not heading:
            continue
        if len(heading.group(1)) == 1 and not titled:
            titled = True
            continue
        number += 1
        slug = heading_slug(heading.group(2))
        # A repeated heading gets -1, -2, ... as on a forge.
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        anchors[slug if count == 0 else "%s-%d" % (slug, count)] = "s%d" % number
    return anchors


def _target(href, own, pages):
    """The HTML link for a Markdown link: .md pages become .html, anchors their heading's id."""
    if re.match(r"^[a-z][a-z0-9+.-]*:", href, re.I):
        return href  # http:, mailto: and the like go out as they are
    page, _, fragment = href.partition("#")
    page = re.sub(r"\.md$", ".html", page)
    if fragment:
        anchors = own if not page else pages.get(page, {})
        if fragment not in anchors:
            raise GuideError(f"link to a heading that is not there: {href}")
        fragment = anchors[fragment]
    return page + ("#" + fragment if fragment else "")


def _picture(src, base_dir):
    path = os.path.normpath(os.path.join(base_dir, src))
    if not os.path.isfile(path):
        raise GuideError(f"picture not found: {src}")
    kinds = {".png": "image/png", ".jpg": "image/jpeg", ".gif": "image/gif"}
    kind = kinds.get(os.path.splitext(path)[1].lower())
    if kind is None:
        raise GuideError(f"not a picture: {src}")
    with open(path, "rb") as f:
        return f"data:{kind};base64," + base64.b64encode(f.read()).decode("ascii")


def _inline_links(text, base_dir, links=lambda href: href):
    out, at = [], 0
    for m in _INLINE.finditer(text):
        out.append(html.escape(text[at:m.start()], quote=False))
        if m.group("code"):
            out.append("<code>" + html.escape(m.group("code")[1:-1], quote=False) + "</code>")
        elif m.group("image"):
            out.append('<img src="%s" alt="%s">' % (_picture(m.group("src"), base_dir),
                                                    html.escape(m.group("alt"))))
        elif m.group("link"):
            out.append('<a href="%s">%s</a>' % (html.escape(links(m.group("href"))),
                                                _inline_links(m.group("text"), base_dir, links)))
        else:
            out.append("<strong>" + _inline_links(m.group("strong"), base_dir, links) + "</strong>")
        at = m.end()
    out.append(html.escape(text[at:], quote=False))
    return "".join(out)


def _cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def markdown_to_html(text, base_dir, lang, pages=None):
    """pages: {"guide.en.html": heading_anchors(...), ...} of the other pages its links may name."""
    own = heading_anchors(text)

    def inline(words, base_dir):
        return _inline_links(words, base_dir, lambda href: _target(href, own, pages or {}))

    lines = text.splitlines()
    body, toc, title, headings = [], [], None, 0
    i = 0
    list_stack = []  # "ul" / "ol"

    def close_lists():
        while list_stack:
            body.append("</li></%s>" % list_stack.pop())

    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("```"):
            close_lists()
            block = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                block.append(lines[i])
                i += 1
            i += 1
            body.append("<pre>" + html.escape("\n".join(block), quote=False) + "</pre>")
            continue
        heading = re.match(r"^(#{1,4})\s+(.*)$", line)
        if heading:
            close_lists()
            level, words = len(heading.group(1)), heading.group(2).strip()
            if level == 1 and title is None:
                title = words
                body.append("<h1>%s</h1>" % inline(words, base_dir))
            else:
                headings += 1
                anchor = "s%d" % headings
                if level == 2:
                    toc.append((anchor, words))
                body.append('<h%d id="%s">%s</h%d>' % (level, anchor, inline(words, base_dir), level))
            i += 1
            continue
        if line.lstrip().startswith("|") and i + 1 < len(lines) and re.match(r"^\s*\|[\s:|-]+\|\s*$", lines[i + 1]):
            close_lists()
            head = _cells(line)
            body.append("<table><thead><tr>" +
                        "".join("<th>%s</th>" % inline(c, base_dir) for c in head) + "</tr></thead><tbody>")
            i += 2
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                body.append("<tr>" + "".join("<td>%s</td>" % inline(c, base_dir)
                                             for c in _cells(lines[i])) + "</tr>")
                i += 1
            body.append("</tbody></table>")
            continue
        item = re.match(r"^(\s*)([-*]|\d+\.)\s+(.*)$", line)
        if item:
            depth = len(item.group(1)) // 2 + 1
            kind = "ol" if item.group(2)[0].isdigit() else "ul"
            while len(list_stack) > depth:
                body.append("</li></%s>" % list_stack.pop())
            if len(list_stack) < depth:
                list_stack.append(kind)
                body.append("<%s><li>" % kind)
            else:
                body.append("</li><li>")
            words = [item.group(3)]
            i += 1
            # Continuation lines, indented deeper than the marker.
            while i < len(lines) and lines[i].strip() and re.match(r"^\s{%d,}\S" % (len(item.group(1)) + 2), lines[i]) \
                    and not re.match(r"^\s*([-*]|\d+\.)\s+", lines[i]):
                words.append(lines[i].strip())
                i += 1
            body.append(inline(" ".join(words), base_dir))
            continue
        close_lists()
        para = []
        while i < len(lines) and lines[i].strip() and not re.match(r"^(#{1,4}\s|```|\s*\||\s*([-*]|\d+\.)\s)", lines[i]):
            para.append(lines[i].strip())
            i += 1
        # A line that ends in a backslash breaks the line, as in Markdown.
        joined = []
        for n, p in enumerate(para):
            if p.endswith("\\") and n + 1 < len(para):
                joined.append(inline(p[:-1], base_dir) + "<br>")
            else:
                # Japanese runs on without spaces between lines.
                sep = "" if lang == "ja" else " "
                joined.append(inline(p, base_dir) + (sep if n + 1 < len(para) else ""))
        body.append("<p>" + "".join(joined) + "</p>")
    close_lists()

    contents = "".join('<li><a href="#%s">%s</a></li>' % (a, inline(w, base_dir)) for a, w in toc)
    if contents:
        # After the first paragraph below the title: the reader sees what this is first.
        at = next((n for n, b in enumerate(body) if b.startswith("<p>")), 0) + 1
        body.insert(at, "<nav><ul>%s</ul></nav>" % contents)
    style = ("body{font-family:'Meiryo','MS PGothic',sans-serif;max-width:60em;margin:1em auto;padding:0 1em;"
             "line-height:1.6}table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid #999;"
             "padding:.2em .5em;vertical-align:top;text-align:left}th{background:#eee}"
             "code,pre{font-family:Consolas,'MS Gothic',monospace;background:#f4f4f4}"
             "pre{padding:.5em;overflow:auto}img{max-width:100%;border:1px solid #ccc}"
             "h2{border-bottom:1px solid #999;margin-top:2em}")
    return ("<!DOCTYPE html>\n<html lang=\"%s\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">\n<title>%s</title>\n"
            "<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
            % (lang, html.escape(title or ""), style, "\n".join(body)))


def broken_links(pages, names):
    """What in the HTML pages leads nowhere: a link to a file that is not among names (the
    zip's files), to an id that is not in its page, or a picture not held in the page."""
    ids = {name: set(re.findall(r'\sid="([^"]+)"', page)) for name, page in pages.items()}
    broken = []
    for name, page in pages.items():
        for href in map(html.unescape, re.findall(r'<a href="([^"]*)"', page)):
            if re.match(r"^[a-z][a-z0-9+.-]*:", href, re.I):
                continue
            target, _, fragment = href.partition("#")
            if target and target not in names:
                broken.append(f"{name}: link to {href}: no {target} in the zip")
            elif fragment and fragment not in ids.get(target or name, set()):
                broken.append(f"{name}: link to {href}: no such id in {target or name}")
        for src in re.findall(r'<img src="([^"]*)"', page):
            if not src.startswith("data:"):
                broken.append(f"{name}: picture {src[:60]} is not in the page")
    return broken


def guide_pages(guides):
    """guides: (name.html, path.md) pairs; gives {name: html}, each page's links resolved against all."""
    texts = {}
    for name, path in guides:
        with open(path, encoding="utf-8") as f:
            texts[name] = (f.read(), path)
    anchors = {name: heading_anchors(text) for name, (text, _) in texts.items()}
    pages = {}
    for name, (text, path) in texts.items():
        lang = re.search(r"\.(\w+)\.html$", name).group(1)
        try:
            pages[name] = markdown_to_html(text, os.path.dirname(path), lang, anchors)
        except GuideError as error:
            raise GuideError(f"{path}: {error}")
    return pages


# ---- the zip ------------------------------------------------------------------

def zip_time(epoch):
    # A zip holds local times from 1980 on, in steps of two seconds; UTC here.
    t = time.gmtime(max(epoch, 315532800))
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)


def _entry(name, when, attributes):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 0  # MS-DOS attributes, as Windows' own zips carry
    info.external_attr = attributes
    info.compress_type = zipfile.ZIP_DEFLATED if not name.endswith("/") else zipfile.ZIP_STORED
    return info


def make_zip(out, folder, files, when):
    """files: (name, bytes) in the order they go into the zip."""
    sums = "".join("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name) for name, data in files)
    entries = list(files) + [("SHA256SUMS", sums.encode("ascii"))]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(_entry(folder + "/", when, 0x10), b"")
        for name, data in entries:
            z.writestr(_entry(folder + "/" + name, when, 0x20), data, compresslevel=9)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    temporary = out + ".part"
    with open(temporary, "wb") as f:
        f.write(buffer.getvalue())
    os.replace(temporary, out)
    return entries


def verify_zip(path, folder):
    """Reads the zip back and checks every file against its SHA256SUMS."""
    with zipfile.ZipFile(path) as z:
        names = [n for n in z.namelist() if not n.endswith("/")]
        sums = z.read(folder + "/SHA256SUMS").decode("ascii").splitlines()
        listed = set()
        for line in sums:
            digest, name = line.split("  ", 1)
            if hashlib.sha256(z.read(folder + "/" + name)).hexdigest() != digest:
                raise SystemExit(f"release.py: {name} does not match SHA256SUMS")
            listed.add(folder + "/" + name)
        unlisted = set(names) - listed - {folder + "/SHA256SUMS"}
        if unlisted:
            raise SystemExit("release.py: not in SHA256SUMS: " + ", ".join(sorted(unlisted)))
    return len(listed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--time", type=int, required=True, help="the files' time, seconds since 1970")
    parser.add_argument("--file", action="append", default=[], metavar="NAME=PATH")
    parser.add_argument("--guide", action="append", default=[], metavar="NAME.html=PATH.md")
    parser.add_argument("--html-only", metavar="DIR", help="write the guides' HTML there and stop")
    args = parser.parse_args()

    files = []
    for spec in args.file:
        name, path = spec.split("=", 1)
        with open(path, "rb") as f:
            files.append((name, f.read()))
    try:
        pages = guide_pages([spec.split("=", 1) for spec in args.guide])
    except GuideError as error:
        raise SystemExit(f"release.py: {error}")
    broken = broken_links(pages, {name for name, _ in files} | set(pages) | {"SHA256SUMS"})
    if broken:
        raise SystemExit("release.py: " + "\n".join(broken))
    files += [(name, page.encode("utf-8")) for name, page in pages.items()]
    if args.html_only:
        os.makedirs(args.html_only, exist_ok=True)
        for name, data in files:
            if name.endswith(".html"):
                with open(os.path.join(args.html_only, name), "wb") as f:
                    f.write(data)
        return

    folder = "tessmo-" + args.version
    entries = make_zip(args.out, folder, files, zip_time(args.time))
    checked = verify_zip(args.out, folder)
    with open(args.out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    for name, data in entries:
        print("  %-20s %9d bytes" % (name, len(data)))
    print("%s: %d files checked against SHA256SUMS\nSHA-256 %s" % (args.out, checked, digest))


if __name__ == "__main__":
    main()
