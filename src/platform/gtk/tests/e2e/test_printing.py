#!/usr/bin/env python3
"""Printing through "plugin:print|print": the page as it stands lands as a PDF in the test
hooks' print folder, A4 in the orientation asked for; one print at a time."""
from harness import Desktop, check, run

MARK = "Druckprobe Kestrune 4711"


def test(desktop: Desktop):
    page = desktop.start()
    dialogs_before = len(desktop.dialogs.log())
    page.run(
        "const [mark] = arguments; const p = document.createElement('p'); p.id = 'e2e-print'; p.textContent = mark;"
        "p.style.fontSize = '32px'; document.body.prepend(p);", MARK)
    # The page's fonts load a moment after it starts, the mark's once it is laid out: a print
    # taken meanwhile lays the text out in one font and draws it in another, its letters
    # spread apart. The print waits until the fonts are loaded and drawn.
    page.run_async("const done = arguments[arguments.length - 1]; void document.body.offsetHeight;"
                   "document.fonts.ready.then(() => done(true));")
    page.painted()

    portrait = page.invoke("plugin:print|print", {"orientation": "portrait"}, timeout=120)
    check(portrait == {"ok": "printed"}, f"a portrait print answers printed once finished ({portrait})")
    # GTK's file printer writes the file after the web view's print has finished: the
    # answer waits for it, so the file is whole the moment "printed" arrives.
    check(desktop.prints.whole(1), "the print landed whole as print-1.pdf when it answered")
    check(MARK in desktop.prints.text(1), "the PDF holds the page's text")
    sizes = desktop.prints.page_sizes(1)
    check(sizes and sizes[0] == (595, 842), f"a portrait print is A4 upright, 595 x 842 pt ({sizes})")

    landscape = page.invoke("plugin:print|print", {"orientation": "landscape"}, timeout=120)
    check(landscape == {"ok": "printed"}, f"a landscape print answers printed ({landscape})")
    sizes = desktop.prints.page_sizes(2)
    check(sizes and all(size == (842, 595) for size in sizes), f"a landscape print is 842 x 595 pt ({sizes})")
    check(MARK in desktop.prints.text(2), "the landscape PDF holds the page's text too")

    # Without an orientation the print is upright.
    plain = page.invoke("plugin:print|print", {}, timeout=120)
    check(plain == {"ok": "printed"} and desktop.prints.page_sizes(3)[:1] == [(595, 842)],
          "a print without an orientation is upright")

    wrong = page.invoke("plugin:print|print", {"orientation": "quer"})
    check(wrong == {"err": 'Drucken fehlgeschlagen: unbekannte Ausrichtung "quer"'},
          f"an unknown orientation is refused ({wrong})")

    # Two prints at once: the second is refused instead of being lost without a word.
    both = page.run_async(
        "const done = arguments[arguments.length - 1];"
        "const print = () => window.__merovant.invoke('plugin:print|print', { orientation: 'portrait' }).then("
        "  (value) => ({ ok: value }), (error) => ({ err: String(error) }));"
        "Promise.all([print(), print()]).then(done);", timeout=120)
    check(both == [{"ok": "printed"}, {"err": "Drucken fehlgeschlagen: Es läuft bereits ein Druck."}],
          f"a print while another runs is refused ({both})")
    check(desktop.prints.whole(4) and not desktop.prints.file(5).exists(),
          "the refused print wrote nothing")
    check(len(desktop.dialogs.log()) == dialogs_before, "printing to the folder opened no dialog")
    page.end()


if __name__ == "__main__":
    run(test)
