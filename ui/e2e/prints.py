#!/usr/bin/env python3
"""What the printed CVs, letters and the RAV sheet hold, read back from the PDFs that the
shell's print hook writes (text and word coordinates through pdftotext -bbox).

- The workspace's CV in each of the eight built-in templates: the PDF's text holds every word
  of the page exactly (no ligature swallows letters or stands for them), so veskor finds
  "MS Office" in it; it is headed from the profile and keeps the lines of the personal data
  that the header does not show; every page keeps the template's margin of 1.4 cm at head
  and foot and 1.5 cm at the sides, and the first stands where an unpadded print put it.
- The letter over two pages: every word, and the margin on both pages.
- All fixed templates in one print: one page each, every word on every page, under the
  profile's name.
- The RAV sheet with thirty applications of every height, printed by the export when the
  form cannot be had: the table's header on every page, no row split between two pages, the
  signature on the page of the table's end, every page within the sheet's margin of 1.2 cm
  at top and bottom and 1.4 cm at the sides.
- No heading of a CV ends a page without the two lines after it, where a heading would have
  stood alone at a page's foot too, also where its section's entries have no bullets.
- Chinese and Japanese names in the CV, the letter and a native PDF are drawn and read back
  with pdftotext; a print holding a character no installed font has asks first ("Zeichen ohne
  Schrift"): "Abbrechen" prints nothing, "Trotzdem drucken" prints.
- Every print's PDF is titled with its document ("Lebenslauf Lea Profil", "Anschreiben –
  Koch EFZ, Hotel Adler", "RAV-Nachweis <month>"), and the page's title is back after it.
"""
import collections
import datetime
import html
import json
import random
import re
import shutil
import subprocess

from harness import Desktop, check, run, wait_for
from page_support import as_returning_user, open_view, press, reload, screenshots, shown

# A CSS centimetre as the web view prints it (0.8 pt to a CSS pixel), and the margins that
# every page keeps: CVs and letters 1.4 cm at head and foot and 1.5 cm at the sides, the RAV
# sheet 1.2 cm and 1.4 cm.
CENTIMETRE = 595.2756 / 744 * 96 / 2.54
UPRIGHT = (1.4 * CENTIMETRE, 1.5 * CENTIMETRE)
ACROSS = (1.2 * CENTIMETRE, 1.4 * CENTIMETRE)
# What pdftotext may count beyond a line box: a glyph's ascent over a tight line height.
TOLERANCE = 1.2

PROFILE = {"vorname": "Lea", "nachname": "Profil", "plzort": "3011 Bern", "email": "lea.profil@example.ch",
           "nationalitaet": "Schweiz"}
HEADINGS = {"PERSÖNLICHE", "KURZPROFIL", "BERUFSERFAHRUNG", "SPRACHEN"}
# The words that ligatures used to swallow or replace in Calibri's twin, Carlito.
LIGATURE_WORDS = ["Administration", "Nationalität", "Offerten", "Office", "Effizienz", "Pflichtenheft", "Schifffahrt",
                  "Auffahrt", "Kaffee", "Qualifikation", "offiziell", "Flughafen", "Stuffs"]


def cv_text(bullets):
    return "\n".join([
        "Anna Muster",
        "Bahnhofstrasse 1 · 8000 Zürich · anna.muster@example.com",
        "",
        "PERSÖNLICHE DATEN",
        "Geburtsdatum: 01.02.1990",
        "Nationalität: Schweiz",
        "Führerausweis: Kat. B, BE, C",
        "Zivilstand: ledig",
        "",
        "KURZPROFIL",
        "Kauffrau für Administration und Offerten, sicher in MS Office, mit Effizienz und Pflichtenheft.",
        "",
        "BERUFSERFAHRUNG",
        "05.2019 – heute | Sachbearbeiterin Administration | Schifffahrt Auffahrt AG, Zürich",
        *[f"• Offerten Nummer {n} offiziell mit Qualifikation und Kaffee erledigt" for n in range(1, bullets + 1)],
        "2015 – 2019 | Kauffrau | Flughafen Stuffs GmbH, Bern",
        "• Empfang betreut",
        "",
        "SPRACHEN",
        "Deutsch: Muttersprache · Englisch: B2",
    ])


LONG_CV = cv_text(48)
SHORT_CV = cv_text(3)
LETTER = "\n\n".join(
    ["Sehr geehrte Damen und Herren"]
    + [f"Absatz {n}: Ich bringe Effizienz in die Administration, schreibe Offerten in MS Office und kenne das "
       f"Pflichtenheft der Schifffahrt bis zur offiziellen Auffahrt." for n in range(1, 31)]
    + ["Freundliche Grüsse\nAnna Muster"])


def pdf_pages(path):
    """Each page's words as (x min, y min, x max, y max, text), y from the top, in points."""
    layout = subprocess.run(["pdftotext", "-bbox", str(path), "-"], capture_output=True, text=True, timeout=120).stdout
    pages = []
    for page in layout.split("<page ")[1:]:
        pages.append([(float(x0), float(y0), float(x1), float(y1), html.unescape(word)) for x0, y0, x1, y1, word in
                      re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                                 page)])
    return pages


def words(text):
    """The words of a text; the bullet glyph stands apart from its line in print."""
    return text.replace("•", " ").split()


def difference(expected, printed):
    want, got = collections.Counter(expected), collections.Counter(printed)
    return {"missing": sorted((want - got).elements()), "extra": sorted((got - want).elements())}


def within(pages, top, side, width, height):
    """The pages' words that stand outside the margins, if any."""
    outside = []
    for number, page in enumerate(pages, 1):
        for x0, y0, x1, y1, word in page:
            if x0 < side - TOLERANCE or x1 > width - side + TOLERANCE or y0 < top - TOLERANCE or y1 > height - top + TOLERANCE:
                outside.append((number, word, round(x0, 1), round(y0, 1), round(x1, 1), round(y1, 1)))
    return outside


def pdf_title(path):
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True, timeout=60).stdout
    return next((line.split(":", 1)[1].strip() for line in info.splitlines() if line.startswith("Title:")), None)


def stranded_headings(pages, headings):
    """The headings that stand on another page than one of the (up to) two lines of their
    section after them. A line is the words whose boxes share its height, so an entry's
    period in a smaller size on the right stands on its role's line."""
    lines = {}
    for number, sheet in enumerate(pages, 1):
        tops = []
        for word in sorted(sheet, key=lambda word: word[1]):
            middle = (word[1] + word[3]) / 2
            line = next((line for line in tops if line[0] <= middle <= line[1]), None)
            if line is None:
                line = [word[1], word[3], (number, round(word[1]))]
                tops.append(line)
                lines[line[2]] = set()
            lines[line[2]].add(word[4])
    order = sorted(lines)
    found = []
    for index, (number, top) in enumerate(order):
        for heading in lines[(number, top)] & headings:
            section = []
            for line in order[index + 1:]:
                if lines[line] & headings or len(section) == 2:
                    break
                section.append(line)
            if any(line[0] != number for line in section):
                found.append((heading, number, top, section))
    return found


def seed(page, cv, letter, template, applications=(), loaded=""):
    page.invoke("save_app_data", {"name": "Profil", "json": json.dumps(PROFILE, ensure_ascii=False)})
    result = {"anschreiben": letter, "cv_optimiert": cv, "cv_vorschlaege": [], "eingebaute_keywords": [], "hinweise": "",
              "rueckfragen": [], "kuerzungen": []}
    records = json.dumps(list(applications), ensure_ascii=False)
    page.invoke("save_app_data", {"name": "Bewerbungen", "json": records})
    page.run("const [profile, result, cv, letter, template, records, loaded] = arguments;"
             "localStorage.setItem('merovant_profil', profile); localStorage.setItem('merovant_ai_result', result);"
             "localStorage.setItem('merovant_edit_cv', cv); localStorage.setItem('merovant_edit_letter', letter);"
             "localStorage.setItem('merovant_cv_template', template); localStorage.setItem('merovant_bewerbungen', records);"
             "if (loaded) localStorage.setItem('merovant_loaded_application', loaded);"
             "else localStorage.removeItem('merovant_loaded_application');",
             json.dumps(PROFILE, ensure_ascii=False), json.dumps(result, ensure_ascii=False), cv, letter, template, records,
             loaded)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbung")
    check(bool(wait_for(lambda: shown(page, "#cv-print-area .cv-name"), 30)), "the workspace shows the CV preview")


class Prints:
    def __init__(self, desktop):
        self.desktop = desktop
        self.count = 0

    def take(self, page, label, name, title=None):
        """Presses the button and returns the print's pages, or None when none came; with
        `title`, checks the PDF's title and that the page's is back after the print."""
        self.count += 1
        before = page.run("return document.title")
        press(page, "button", label)
        if not check(self.desktop.prints.wait_for(self.count, 300), f"„{label}“ prints ({name})"):
            return None
        shutil.copy(self.desktop.prints.file(self.count), self.desktop.artifacts / f"{name}.pdf")
        wait_for(lambda: page.run("return document.body.className") == "", 30)
        checked = subprocess.run(["qpdf", "--check", str(self.desktop.prints.file(self.count))], capture_output=True,
                                 text=True, timeout=120)
        check(checked.returncode == 0, f"{name}: qpdf finds the print sound ({checked.stdout[-300:]})")
        if title is not None:
            printed = pdf_title(self.desktop.prints.file(self.count))
            check(printed == title, f"{name}: the PDF is titled „{title}“ ({printed!r})")
            after = wait_for(lambda: page.run("return document.title") == before, 30)
            check(bool(after), f"{name}: the page's title is back after the print ({page.run('return document.title')!r}, "
                  f"before {before!r})")
        return pdf_pages(self.desktop.prints.file(self.count))


def check_margins(pages, what, margins, width, height):
    top, side = margins
    outside = within(pages, top, side, width, height)
    check(not outside, f"{what}: every word of every page keeps the margin ({outside[:6]})")
    if len(pages) > 1 and pages[1]:
        first_top = min(word[1] for word in pages[1])
        check(first_top < top + 20, f"{what}: page 2 begins at its top margin ({first_top:.1f} pt)")


def veskor_terms(desktop, cv_pdf):
    """The present and the missing terms of veskor's report on the printed CV against a job ad."""
    job = desktop.work / "stelle.txt"
    job.write_text("Sachbearbeiter/in Administration (m/w/d)\nIhr Profil: sehr gute Kenntnisse in MS Office und "
                   "Erfahrung mit Offerten.\n")
    answer = subprocess.run([str(desktop.program.parent / "veskor"), str(cv_pdf), str(job)], capture_output=True,
                            text=True, timeout=120)
    report = json.loads(answer.stdout or "{}")
    return [hit["term"] for hit in report.get("present", [])], [hit["term"] for hit in report.get("missing", [])]


def built_in_templates(desktop, page, prints):
    seed(page, LONG_CV, "", "klassisch")
    screenshots(page, "workspace-cv-preview", "document.getElementById('cv-print-area').scrollIntoView({block: 'start'})")
    ids = page.run("return [...document.querySelectorAll('[data-template]')].map((card) => card.dataset.template).slice(0, 8)")
    check(ids == ["klassisch", "modern", "kompakt", "elegant", "serioes", "minimal", "frisch", "premium"],
          f"the picker offers the eight built-in templates first ({ids})")
    for template in ids:
        page.click(f"[data-template={template}]")
        wait_for(lambda: page.run("return localStorage.getItem('merovant_cv_template')") == template, 10)
        shown_text = page.run("return document.getElementById('cv-print-area').innerText")
        pages = prints.take(page, "🖨️ Drucken (Browser)", f"cv-{template}", title="Lebenslauf Lea Profil")
        if pages is None:
            continue
        printed = words(" ".join(word[4] for sheet in pages for word in sheet))
        missing = difference(words(shown_text), printed)
        check(missing == {"missing": [], "extra": []}, f"{template}: the PDF holds every word of the page exactly ({missing})")
        lost = [word for word in LIGATURE_WORDS if word not in " ".join(printed)]
        check(not lost and not re.search("[\ufb00-\ufb06]", " ".join(printed)),
              f"{template}: the ligature-prone words keep their letters ({lost})")
        present, missing = veskor_terms(desktop, desktop.prints.file(prints.count))
        check("MS Office" in present and not missing, f"{template}: veskor finds MS Office in the print ({present}, {missing})")
        # The profile shows the nationality but no birth date: the CV's stays, its nationality goes.
        check("Lea" in printed and "Anna" not in printed and "Zivilstand:" in printed and "Kat." in printed
              and "Geburtsdatum:" in printed and printed.count("Nationalität:") == 1,
              f"{template}: the profile's header, with the licence, the civil status and the birth date under "
              "the personal data")
        check(len(pages) >= 2, f"{template}: the long CV runs over {len(pages)} pages")
        check_margins(pages, template, UPRIGHT, 595, 842)
        stranded = stranded_headings(pages, HEADINGS)
        check(not stranded, f"{template}: no heading ends a page without the two lines after it ({stranded})")
        # Where an unpadded print put it: the name at the head's and the side's margin, the
        # periods of the entries against the right one, so the page keeps its scale too.
        name = next((word for word in pages[0] if word[4] == "Lea"), None)
        right = max(word[2] for word in pages[0])
        check(name is not None and abs(name[0] - UPRIGHT[1]) < 1.5 and UPRIGHT[0] - TOLERANCE < name[1] < UPRIGHT[0] + 10
              and abs(right - (595.28 - UPRIGHT[1])) < 1.5,
              f"{template}: the first page stands where it always did (name {name}, right edge {right:.1f})")


def headings_at_the_foot(desktop, page, prints):
    """A CV whose last heading falls at a page's foot, by the number of bullets before it;
    and one whose last section holds entries without bullets, one line each, by the number
    of lines before it."""
    for bullets in (37, 38, 39):
        seed(page, cv_text(bullets).replace("\n2015 – 2019 | Kauffrau | Flughafen Stuffs GmbH, Bern\n• Empfang betreut", ""),
             "", "klassisch")
        pages = prints.take(page, "🖨️ Drucken (Browser)", f"cv-heading-{bullets}")
        if pages is None:
            continue
        stranded = stranded_headings(pages, HEADINGS)
        check(not stranded and any(word[4] == "SPRACHEN" for word in pages[-1]),
              f"{bullets} bullets: SPRACHEN goes onto the page of its line ({stranded})")
    for lines in (30, 31, 32):
        cv = "\n".join(["Anna Muster", "Bahnhofstrasse 1 · 8000 Zürich", "", "KURZPROFIL",
                        *[f"Satz {n}: Kauffrau mit Erfahrung in Administration." for n in range(1, lines + 1)],
                        "", "AUSBILDUNG", "2012 – 2015 | Kauffrau EFZ | Berufsschule Bern", "2008 – 2012 | Sekundarschule | Bern"])
        seed(page, cv, "", "klassisch")
        pages = prints.take(page, "🖨️ Drucken (Browser)", f"cv-entries-{lines}")
        if pages is None:
            continue
        stranded = stranded_headings(pages, HEADINGS | {"AUSBILDUNG"})
        check(not stranded and any(word[4] == "Sekundarschule" for word in pages[-1]),
              f"{lines} lines: AUSBILDUNG goes onto the page of both its entries ({stranded})")


def letter(desktop, page, prints):
    # The letter of a saved application, which names the position and the company.
    application = {"id": "1767225600045", "titel": "Koch EFZ", "datum": "1.12.2026", "job": "", "status": "beworben",
                   "art": "Elektronisch (Online/E-Mail)", "zuweisung": False, "firma": "Hotel Adler", "anschreiben": LETTER,
                   "cv_optimiert": SHORT_CV}
    seed(page, SHORT_CV, LETTER, "modern", [application], application["id"])
    shown_text = page.run("return document.getElementById('letter-print-area').innerText")
    pages = prints.take(page, "🖨️ Drucken (Browser)", "letter-modern", title="Anschreiben – Koch EFZ, Hotel Adler")
    if pages is None:
        return
    printed = words(" ".join(word[4] for sheet in pages for word in sheet))
    missing = difference(words(shown_text), printed)
    check(missing == {"missing": [], "extra": []}, f"the letter's PDF holds every word exactly ({missing})")
    check(len(pages) >= 2, f"the long letter runs over {len(pages)} pages")
    check_margins(pages, "the letter", UPRIGHT, 595, 842)


def all_templates(desktop, page, prints):
    seed(page, SHORT_CV, "Brief", "klassisch")
    shown_text = page.run("return document.getElementById('cv-print-area').innerText")
    expected = collections.Counter(word.lower() for word in words(shown_text))
    pages = prints.take(page, "📑 Alle", "all-templates", title="Lebenslauf Lea Profil")
    if pages is None:
        return
    check(len(pages) == 58, f"one page per fixed template ({len(pages)})")
    wrong = [number for number, sheet in enumerate(pages, 1)
             if collections.Counter(words(" ".join(word[4] for word in sheet).lower())) != expected]
    check(not wrong, f"every page holds every word of the CV exactly (not: pages {wrong})")
    check(all(any(word[4] == "Profil" for word in sheet) for sheet in pages), "every page is headed with the profile's name")
    # Each page is one template's CV, which keeps its own padding inside the margin as ever.
    outside = within(pages, *UPRIGHT, 595, 842)
    check(not outside, f"all templates: every word of every page keeps the margin ({outside[:6]})")


# Words of the RAV rows' texts, in the scripts the names of Swiss employers and contacts come in.
RAV_WORDS = ["Herr", "Dragan", "Đorđević", "Παπαδόπουλος", "Ελένη", "Пётр", "Жуков", "Nguyễn", "Văn", "Đức", "Şahin",
             "Łukasiewicz", "Bahnhofstrasse", "Personalabteilung", "Kontaktperson", "Telefon", "044", "123", "45", "Zürich",
             "Genève", "Stellvertretende", "Leiterin", "Logistikzentrum", "AG", "GmbH", "und", "für", "die", "mit"]
RAV_ROWS = 30


def rav_records(today):
    """Thirty applications whose rows differ in height, so that some would cross a page's foot."""
    choice = random.Random(45)

    def text(words):
        return " ".join(choice.choice(RAV_WORDS) for _ in range(words))

    return [{"id": str(1767225600000 + number), "titel": f"Stelle{number} " + text(choice.randint(0, 14)),
             "datum": f"{(number - 1) % 28 + 1}.{today.month}.{today.year}", "job": "", "status": "beworben",
             "art": "Elektronisch (Online/E-Mail)", "zuweisung": False, "firma": f"Firma{number} " + text(choice.randint(0, 8)),
             "anschreiben": "", "cv_optimiert": "", "adresse": f"Adresse{number} " + text(choice.randint(0, 40)),
             "plzort": "8000 Zürich", "kontakt": text(choice.randint(0, 5))}
            for number in range(RAV_ROWS, 0, -1)]


def rav_sheet(desktop, page, prints):
    today = datetime.date.today()
    records = rav_records(today)
    page.invoke("save_app_data", {"name": "Bewerbungen", "json": json.dumps(records, ensure_ascii=False)})
    page.run("localStorage.setItem('merovant_bewerbungen', arguments[0])", json.dumps(records, ensure_ascii=False))
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbungen")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('#rav-print-area tr.application').length")
                        == RAV_ROWS, 30)), f"the RAV sheet holds the {RAV_ROWS} applications")
    # The export prints the RAV view when the form cannot be had: here its file is not found.
    page.run("const fetched = window.fetch; window.fetch = (address, ...rest) => String(address).endsWith('/716007.pdf')"
             " ? Promise.resolve(new Response('', { status: 404 })) : fetched(address, ...rest);")
    months = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
              "Dezember"]
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Ja, beim RAV")
    pages = prints.take(page, "📋 Export (PDF)", "rav-30", title=f"RAV-Nachweis {months[today.month - 1]} {today.year}")
    log = desktop.dialogs.log()[start:]
    check([entry["dialog"] for entry in log] == ["message"], f"only the question comes before the print ({log})")
    if pages is None:
        return
    check(len(pages) >= 2, f"{RAV_ROWS} rows take {len(pages)} pages")
    check(all(any(word[4] == "Stellenbezeichnung" for word in sheet) for sheet in pages),
          f"every page repeats the table's header ({len(pages)} pages)")
    pages_of = collections.defaultdict(set)
    for number, sheet in enumerate(pages, 1):
        for word in sheet:
            pages_of[word[4]].add(number)
    split = [number for number in range(1, RAV_ROWS + 1)
             if len(pages_of[f"Adresse{number}"] | pages_of[f"Firma{number}"] | pages_of[f"Stelle{number}"]) != 1]
    check(not split, f"no row is split between two pages (rows {split})")
    # A row ends at the foot of the page where its last line stands; no page holds the end
    # of a row alone.
    check(all(any(word[4].startswith("Firma") and word[4][5:].isdigit() for word in sheet) for sheet in pages),
          "every page begins rows of its own")
    last_row = pages_of[f"Adresse{RAV_ROWS}"]
    check(pages_of["Unterschrift"] == last_row, f"the signature stands on the page of the last row ({pages_of['Unterschrift']}, "
          f"{last_row})")
    check_margins(pages, "the RAV sheet", ACROSS, 842, 595)


CJK_NAMES = ["王伟", "渡邊", "髙橋", "さくら", "김민준"]
CJK_CV = SHORT_CV + "\n\nREFERENZEN\nHerr 王伟, Shanghai · Frau 渡邊 さくら, Tokio · 髙橋 Trading AG · 김민준, Seoul"
CJK_LETTER = "Sehr geehrte Frau 渡邊 さくら\n\nGerne bewerbe ich mich bei 髙橋 Trading AG (王伟, 김민준).\n\nFreundliche Grüsse\nAnna Muster"
NO_FONT = "\u0378"


def unspaced(pages):
    return "".join(word[4] for sheet in pages for word in sheet)


def cjk_names(desktop, page, prints):
    start = len(desktop.dialogs.log())
    # With a letter, its print button comes first; without one, the CV's is the first.
    for what, cv, letter_text in (("letter", SHORT_CV, CJK_LETTER), ("CV", CJK_CV, "")):
        seed(page, cv, letter_text, "klassisch")
        pages = prints.take(page, "🖨️ Drucken (Browser)", f"{what}-cjk")
        if pages is not None:
            lost = [name for name in CJK_NAMES if name not in unspaced(pages)]
            check(not lost, f"the printed {what} holds the Chinese, Japanese and Korean names ({lost})")
    check(len(desktop.dialogs.log()) == start, "names that a font holds print without a question")

    native = desktop.work / "Lebenslauf-cjk.pdf"
    answer = page.invoke("export_pdf", {"path": str(native), "title": "Lebenslauf 王伟", "text": CJK_CV})
    check("ok" in answer, f"the native PDF of the CV is written ({answer})")
    if native.exists():
        lost = [name for name in CJK_NAMES if name not in unspaced(pdf_pages(native))]
        check(not lost, f"the native PDF holds the Chinese, Japanese and Korean names ({lost})")

    seed(page, CJK_CV + " " + NO_FONT, "", "klassisch")
    start = len(desktop.dialogs.log())
    # Every mark a print puts on the page, watched from before the first press.
    page.run("window.__printMarks = []; new MutationObserver(() => window.__printMarks.push(document.body.className))"
             ".observe(document.body, { attributes: true, attributeFilter: ['class'] });")
    desktop.dialogs.answer("Abbrechen")
    press(page, "button", "🖨️ Drucken (Browser)")
    log = desktop.dialogs.wait_for_log(start + 1)[start:]
    check(len(log) == 1 and log[0]["title"] == "Zeichen ohne Schrift" and log[0]["kind"] == "warning"
          and log[0]["buttons"] == ["Trotzdem drucken", "Abbrechen"] and "U+0378" in log[0]["message"]
          and not any(name in log[0]["message"] for name in CJK_NAMES),
          f"a print with a character no font holds asks first, naming only it ({log})")
    desktop.dialogs.answer("Trotzdem drucken")
    pages = prints.take(page, "🖨️ Drucken (Browser)", "cv-no-font")
    check(pages is not None, "„Trotzdem drucken“ prints")
    marks = page.run("return window.__printMarks")
    check(marks.count("print-cv") == 1, f"and only it: „Abbrechen“ printed nothing ({marks})")


def test(desktop: Desktop):
    page = desktop.start()
    as_returning_user(page)
    prints = Prints(desktop)
    cjk_names(desktop, page, prints)
    built_in_templates(desktop, page, prints)
    headings_at_the_foot(desktop, page, prints)
    letter(desktop, page, prints)
    all_templates(desktop, page, prints)
    rav_sheet(desktop, page, prints)


if __name__ == "__main__":
    run(test)
