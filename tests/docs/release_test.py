"""The guides' links as scripts/release.py makes them for the zip's HTML pages."""
import importlib.util
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_spec = importlib.util.spec_from_file_location("release", os.path.join(ROOT, "scripts", "release.py"))
release = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(release)


def page(markdown, pages=None):
    return release.markdown_to_html(markdown, ROOT, "en", pages)


class HeadingAnchors(unittest.TestCase):
    def test_slugs_are_those_a_forge_gives(self):
        for heading, slug in [
            ("Undoing an action by hand", "undoing-an-action-by-hand"),
            ("手で元に戻すには", "手で元に戻すには"),
            # Full-width brackets and the middle dot are punctuation and go; the long vowel mark is a letter.
            ("ファシリティ・データの登録と復元（FS2002 版）", "ファシリティデータの登録と復元fs2002-版"),
            ("Register and restore the AFCAD file (FS2002)", "register-and-restore-the-afcad-file-fs2002"),
            ("`scenery.cfg` is **kept** [safe](#x)", "scenerycfg-is-kept-safe"),
        ]:
            with self.subTest(heading=heading):
                self.assertEqual(release.heading_slug(heading), slug)

    def test_ids_follow_the_pages_headings(self):
        markdown = "# Title\n\n## Start\n\n```\n# not a heading\n```\n\n### Start\n\n## Messages\n"
        anchors = release.heading_anchors(markdown)
        self.assertEqual(anchors, {"start": "s1", "start-1": "s2", "messages": "s3"})
        html = page(markdown)
        for slug, anchor in anchors.items():
            self.assertIn('id="%s"' % anchor, html, slug)


class Links(unittest.TestCase):
    def test_a_link_becomes_the_html_pages_and_its_headings_id(self):
        other = {"guide.ja.html": {"はじめに": "s1", "メッセージ一覧": "s7"}}
        html = page("# T\n\n## Messages\n\n"
                    "[ja](guide.ja.md) [msg](guide.ja.md#メッセージ一覧) [here](#messages) [web](https://example.org/a#b)\n",
                    other)
        for href in ["guide.ja.html", "guide.ja.html#s7", "#s1", "https://example.org/a#b"]:
            self.assertIn('<a href="%s">' % href, html)
        self.assertNotIn(".md", html)

    def test_a_link_to_a_heading_that_is_not_there_stops(self):
        for markdown in ["# T\n\n## Messages\n\n[x](#message)\n", "# T\n\n[x](guide.ja.md#nowhere)\n"]:
            with self.subTest(markdown=markdown):
                with self.assertRaises(release.GuideError):
                    page(markdown, {"guide.ja.html": {"somewhere": "s1"}})


class BrokenLinks(unittest.TestCase):
    PAGES = {
        "guide.en.html": '<h2 id="s1">A</h2><a href="guide.ja.html#s2">ja</a><a href="#s1">up</a>'
                         '<img src="data:image/png;base64,AA==" alt="">',
        "guide.ja.html": '<h2 id="s1">A</h2><h2 id="s2">B</h2><a href="guide.en.html">en</a>',
    }

    def test_pages_that_lead_somewhere_pass(self):
        self.assertEqual(release.broken_links(self.PAGES, set(self.PAGES)), [])

    def test_each_way_of_leading_nowhere_is_named(self):
        for name, extra, found in [
            ("guide.en.html", '<a href="guide.fr.html">fr</a>', "no guide.fr.html in the zip"),
            ("guide.en.html", '<a href="#s9">x</a>', "no such id in guide.en.html"),
            ("guide.ja.html", '<a href="guide.en.html#s2">x</a>', "no such id in guide.en.html"),
            ("guide.en.html", '<img src="screenshots/main.png" alt="">', "is not in the page"),
        ]:
            with self.subTest(extra=extra):
                pages = dict(self.PAGES)
                pages[name] += extra
                broken = release.broken_links(pages, set(pages))
                self.assertEqual(len(broken), 1, broken)
                self.assertIn(found, broken[0])


if __name__ == "__main__":
    unittest.main()
