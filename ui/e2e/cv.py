#!/usr/bin/env python3
"""The CV screens as a user meets them, in the real program with a temporary HOME.

- Fonts: the templates' families land on their metric twins (Arial, Calibri, Cambria,
  Helvetica, Palatino), and a family without a twin falls to its list's next one.
- Templates: one sample CV in three templates, with screenshots at 800 × 600 and 1280 × 900.
- CV maker: a photo chosen through the file input is shrunk and survives a reload; "📄 Als PDF"
  prints only the CV, whole, over two pages, through the shell's print hook.
- CV studio against a loopback stand-in for the AI (a long link among the changes wraps at
  800 × 600): the improved CV as DOCX (read back with unzip), the layout PDF from the AI's
  structure, and, with a failing AI, the plain PDF fallback (read back with pdftotext); the
  exports pass the export confirmation first.
- Printing every template gives one page per fixed template; a landscape print is A4 across.
- An own template named with one long word wraps at 800 × 600: neither the designer nor a
  template picker scrolls sideways.
"""
import struct
import shutil
import subprocess
import zlib

from harness import Desktop, check, run, wait_for
from page_support import (AiStandIn, as_returning_user, attempt, fill, observed_label, open_view, painted, press, reload,
                          resize, screenshots, shown, text, tool_answer, watch_labels)

# What every answer of the AI stand-in costs.
USAGE = {"input_tokens": 1200, "output_tokens": 800}
CV = "\n".join([
    "Anna Muster",
    "Bahnhofstrasse 1 · 8000 Zürich · Tel: +41 79 000 00 00 · anna.muster@example.com",
    "",
    "KURZPROFIL",
    "Kauffrau mit acht Jahren Erfahrung in Administration und Kundendienst.",
    "",
    "BERUFSERFAHRUNG",
    "05.2019 – heute | Sachbearbeiterin Administration | Beispiel Handels AG, Zürich",
    "• Rechnungen geprüft und verbucht",
    "2015 – 2019 | Kauffrau | Muster Treuhand GmbH, Bern",
    "• Empfang betreut",
    "",
    "SPRACHEN",
    "Deutsch: Muttersprache",
])
# A link is one long word: the list of changes must wrap it in its card.
CV_ANSWER = {"cv": CV, "aenderungen": ["Kurzprofil geschärft", "Kurs verlinkt: https://www.beispiel.ch/"
                                       "SachbearbeitungGrundkursMitPruefungUndZertifikatFuerKaufleuteUndQuereinsteiger"],
             "rueckfragen": [], "hinweise": "", "kuerzungen": []}
STRUCTURE_ANSWER = {
    "name": "Anna Muster",
    "kontakt": ["8000 Zürich", "anna.muster@example.com"],
    "abschnitte": [{"titel": "Berufserfahrung", "eintraege": [{
        "datum": "05.2019 – heute", "titel": "Sachbearbeiterin Administration", "firma": "Beispiel Handels AG",
        "bullets": ["Rechnungen geprüft und verbucht"], "text": None}]}],
}


def confirm_export(page):
    """The export confirmation that stands before the first export after an AI result."""
    check(wait_for(lambda: shown(page, "[role=dialog][aria-labelledby=export-confirm-title]"), 30),
          "the export asks for the confirmation first")
    page.click("[role=dialog] input[type=checkbox]")
    press(page, "[role=dialog] button", "Bestätigen & speichern")


def png(path, width, height):
    """A plain RGB picture of the given size, striped so that it is not one colour."""
    rows = b"".join(b"\x00" + bytes(value for x in range(width) for value in (x * 7 % 256, y % 256, 120))
                    for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def fonts(page):
    widths = page.run(
        "const context = document.createElement('canvas').getContext('2d');"
        "const width = (family) => { context.font = `40px ${family}`; return context.measureText('Lebenslauf Qualität 2026 — WMiil').width; };"
        "return Object.fromEntries(arguments[0].map((family) => [family, width(family)]));",
        ["Arial", "'Liberation Sans'", "Calibri", "Carlito", "Cambria", "Caladea", "Helvetica", "'Nimbus Sans'",
         "Palatino", "P052", "'DejaVu Sans'", "'DejaVu Serif'", "'Liberation Serif'",
         "Georgia, 'Times New Roman', serif", "Verdana, 'Segoe UI', Arial, sans-serif",
         "'Palatino Linotype', Palatino, 'Book Antiqua', Georgia, serif"])
    for family, twin in (("Arial", "'Liberation Sans'"), ("Calibri", "Carlito"), ("Cambria", "Caladea"),
                         ("Helvetica", "'Nimbus Sans'"), ("Palatino", "P052")):
        check(widths[family] == widths[twin] and widths[twin] not in (widths["'DejaVu Sans'"], widths["'DejaVu Serif'"]),
              f"{family} is drawn in its twin {twin} ({widths[family]:.1f} px)")
    check(widths["Georgia, 'Times New Roman', serif"] == widths["'Liberation Serif'"],
          "Georgia, which has no twin, falls to Times New Roman's twin")
    check(widths["Verdana, 'Segoe UI', Arial, sans-serif"] == widths["'Liberation Sans'"],
          "Verdana and Segoe UI fall to Arial's twin")
    check(widths["'Palatino Linotype', Palatino, 'Book Antiqua', Georgia, serif"] == widths["P052"],
          "the premium list is drawn in Palatino's twin")


def three_templates(page):
    open_view(page, "muster")
    for template, family, capitals in (("klassisch", "Georgia", "none"), ("modern", "Calibri", "uppercase"),
                                       ("tuerkis-arial", "Arial", "uppercase")):
        page.click(f"[data-template={template}]")
        look = page.run(
            "const page = document.getElementById('muster-preview');"
            "return { font: getComputedStyle(page).fontFamily, caps: getComputedStyle(page.querySelector('h2')).textTransform,"
            "  name: page.querySelector('.cv-name').textContent.trim() };")
        check(look["font"].startswith(family) and look["caps"] == capitals and look["name"] == "Sandra Keller",
              f"the sample shows in „{template}“ ({look})")
        screenshots(page, f"template-{template}")


def maker(desktop, page):
    open_view(page, "cvmaker")
    fill(page, "[data-field=vorname]", "Anna")
    fill(page, "[data-field=nachname]", "Muster")
    fill(page, "[data-field=plzort]", "8000 Zürich")
    fill(page, "[data-field=kurzprofil]", "Kauffrau mit acht Jahren Erfahrung.")
    fill(page, "[data-field=erfahrung-0-rolle]", "Sachbearbeiterin")
    fill(page, "[data-field=erfahrung-0-firma]", "Beispiel AG")
    fill(page, "[data-field=erfahrung-0-von]", "2019")
    fill(page, "[data-field=erfahrung-0-bullets]", "\n".join(f"Aufgabe Nummer {n} sauber erledigt" for n in range(1, 71)))

    photo = desktop.work / "foto.png"
    png(photo, 1200, 900)
    page.call("POST", f"/element/{page.element('#cvmaker-photo')}/value", {"text": str(photo)})
    stored = wait_for(lambda: (lambda foto: foto if foto.startswith("data:image/jpeg") else None)(
        page.run("return JSON.parse(localStorage.getItem('merovant_cvmaker') || '{}').foto || ''")), 30)
    check(bool(stored), "the chosen photo is stored as a JPEG")
    width = page.run_async(
        "const done = arguments[arguments.length - 1]; const image = new Image();"
        "image.onload = () => done(image.naturalWidth); image.onerror = () => done(0); image.src = arguments[0];",
        stored or "")
    check(width == 520, f"the photo is shrunk to 520 px wide ({width})")
    reload(page)
    open_view(page, "cvmaker")
    check(wait_for(lambda: (page.run("const image = document.querySelector('.thumb'); return image ? image.src : ''") or "")
                   .startswith("data:image/jpeg"), 30), "the photo is still there after a reload")
    check(shown(page, "#cv-print-area .cv-photo"), "the preview shows the photo")
    screenshots(page, "cvmaker")

    press(page, ".side button", "📄 Als PDF")
    check(desktop.prints.wait_for(1), "„📄 Als PDF“ prints")
    shutil.copy(desktop.prints.file(1), desktop.artifacts / "print-cv.pdf")
    page_text = desktop.prints.text(1)
    check("Anna Muster" in page_text and "Aufgabe Nummer 1 " in page_text and "Aufgabe Nummer 70" in page_text,
          "the print holds the whole CV")
    check(not any(word in page_text for word in ("Personalien", "Vorlage suchen", "Kestrune", "In Lebenslauf")),
          "the print holds nothing but the CV")
    sizes = desktop.prints.page_sizes(1)
    check(len(sizes) >= 2 and all(size == (595, 842) for size in sizes), f"the long CV prints on A4 pages ({sizes})")
    check(wait_for(lambda: page.run("return document.body.className") == "", 30), "the print mode goes on the answer")


def studio(desktop, page, ai):
    open_view(page, "lebenslauf")
    fill(page, "textarea[aria-label='Dein Lebenslauf']", CV)
    ai.script((200, tool_answer("lebenslauf", CV_ANSWER, USAGE)))
    press(page, "button", "✨ Lebenslauf verbessern")
    editor = "textarea[aria-label='Dein Lebenslauf (bearbeitbar)']"
    check(wait_for(lambda: attempt(lambda: page.run("return document.querySelector(arguments[0]).value", editor)) == CV, 30),
          "the improved CV is the working text")
    check(ai.tools() == ["lebenslauf"], f"the studio asked the AI once ({ai.tools()})")
    screenshots(page, "studio")
    resize(page, 800, 600)
    # The layout follows the new width a moment after the window's; wait until it fits.
    check(bool(wait_for(lambda: sideways(page, "html") == [], 10)), "the studio's result fits a window 800 wide (a long link wraps)")
    resize(page, 1280, 900)

    docx = desktop.work / "Lebenslauf.docx"
    desktop.dialogs.answer(str(docx))
    watch_labels(page, "main button")
    press(page, "button", "als Word")
    confirm_export(page)
    check(wait_for(lambda: docx.exists() and docx.stat().st_size > 0, 30), "the Word file is written")
    document = subprocess.run(["unzip", "-p", str(docx), "word/document.xml"], capture_output=True, text=True).stdout
    check("Anna Muster" in document and "Sachbearbeiterin Administration" in document, "the Word file holds the CV")
    check(observed_label(page, "main button", "✓ gespeichert"), "the button confirms the save")
    log = desktop.dialogs.log()
    check(log and log[-1].get("dialog") == "save", "the file went through the save dialog")

    layout = desktop.work / "Lebenslauf-Layout.pdf"
    ai.script((200, tool_answer("cv_struktur", STRUCTURE_ANSWER, USAGE)))
    desktop.dialogs.answer(str(layout))
    press(page, "button", "📄 Als PDF (Layout)")
    check(wait_for(lambda: layout.exists() and layout.stat().st_size > 0, 60), "the layout PDF is written without asking again")
    shutil.copy(layout, desktop.artifacts / layout.name)
    layout_text = subprocess.run(["pdftotext", str(layout), "-"], capture_output=True, text=True).stdout
    check("Sachbearbeiterin Administration" in layout_text and "Rechnungen geprüft" in layout_text,
          "the layout PDF is made from the AI's structure")
    check(ai.tools() == ["cv_struktur"], f"the structure came from „cv_struktur“ ({ai.tools()})")

    # An edit drops the structure, so the next layout export asks the AI again; it fails.
    fill(page, editor, CV + "\nEnglisch: B2 (fliessend)")
    fallback = desktop.work / "Lebenslauf-Fallback.pdf"
    ai.script((500, "{}"), (500, "{}"))
    desktop.dialogs.answer(str(fallback))
    press(page, "button", "📄 Als PDF (Layout)")
    check(wait_for(lambda: fallback.exists() and fallback.stat().st_size > 0, 60), "a failing AI still gives a PDF")
    fallback_text = subprocess.run(["pdftotext", str(fallback), "-"], capture_output=True, text=True).stdout
    shutil.copy(fallback, desktop.artifacts / fallback.name)
    fallback_title = subprocess.run(["pdfinfo", str(fallback)], capture_output=True, text=True).stdout
    check("Title:           Lebenslauf\n" in fallback_title and "Englisch: B2 (fliessend)" in fallback_text
          and "05.2019 – heute | Sachbearbeiterin Administration" in fallback_text,
          "the fallback is the plain CV text under the title „Lebenslauf“")
    check(not (text(page, ".status.error") or ""), "a failing structure call is no error")


def all_templates(desktop, page, number):
    """Printing every template: the workspace's "📑 Alle … drucken" under the result block."""
    page.run(
        "localStorage.setItem('merovant_ai_result', JSON.stringify({anschreiben: 'Brief', cv_optimiert: arguments[0],"
        " cv_vorschlaege: [], eingebaute_keywords: [], hinweise: '', rueckfragen: [], kuerzungen: []}));"
        "localStorage.setItem('merovant_edit_cv', arguments[0]); localStorage.setItem('merovant_edit_letter', 'Brief');", CV)
    reload(page)
    open_view(page, "bewerbung")
    if not check(wait_for(lambda: page.run(
            "return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('📑 Alle'))"), 30),
            "the workspace offers the print of every template"):
        return number
    number += 1
    press(page, "button", "📑 Alle")
    check(desktop.prints.wait_for(number, 240), "every template prints")
    pages = desktop.prints.page_sizes(number)
    check(len(pages) >= 58, f"one page or more per fixed template ({len(pages)})")
    check(wait_for(lambda: not shown(page, "#cv-all-print-area"), 30), "the sheet goes once the print has answered")
    return number


def landscape(desktop, page, number):
    number += 1
    answer = page.invoke("plugin:print|print", {"orientation": "landscape"}, timeout=120)
    check(answer == {"ok": "printed"} and desktop.prints.wait_for(number), f"a landscape print is made ({answer})")
    check(desktop.prints.page_sizes(number)[:1] == [(842, 595)], "a landscape print is A4 across")
    return number


def sideways(page, css):
    """The elements under `css` whose content is wider than they are."""
    return page.run("return [...document.querySelectorAll(arguments[0])].filter((e) => e.scrollWidth > e.clientWidth + 1)"
                    "  .map((e) => e.className)", css)


def long_template_name(page):
    open_view(page, "tpldesigner")
    resize(page, 800, 600)
    name = "Vorlage" + "Lang" * 60
    fill(page, ".controls label input", name)
    press(page, ".controls button", "💾 Vorlage speichern")
    check(wait_for(lambda: name in page.run("return document.querySelector('.own')?.textContent ?? ''"), 30),
          "the template is saved under its long name")
    check(bool(wait_for(lambda: sideways(page, "html, main") == [], 10)), "the designer does not scroll sideways")
    page.run("document.querySelector('.own').scrollIntoView({block: 'center'})")
    painted(page)
    page.screenshot("designer-long-name-800x600")
    open_view(page, "muster")
    check(bool(wait_for(lambda: sideways(page, ".picker-cards, .picker-card") == [], 10)),
          "the template picker does not scroll sideways")
    open_view(page, "tpldesigner")
    press(page, ".own button", "– löschen")
    check(wait_for(lambda: not shown(page, ".own"), 30), "the long-named template is deleted again")


def test(desktop: Desktop):
    ai = AiStandIn()
    try:
        page = desktop.start()
        as_returning_user(page)
        page.run("localStorage.setItem('merovant_ki_endpoint', arguments[0])", ai.endpoint)
        reload(page)
        fonts(page)
        three_templates(page)
        maker(desktop, page)
        studio(desktop, page, ai)
        number = all_templates(desktop, page, 1)
        landscape(desktop, page, number)
        long_template_name(page)
    finally:
        ai.stop()


if __name__ == "__main__":
    run(test)
