#!/usr/bin/env python3
"""From job ads to the RAV form, in the real window at 800 × 600, without AI access:

- The onboarding: a CV pasted without AI access is taken as a success (not in an error's
  colour) and the way on reads „weiter →“; the last step ("Fehlt noch was, …?") shows
  "später ausfüllen" and "Fertig — los geht's →" in the window as it opens, where a real
  click is taken at once.
- A job page from a loopback server whose title and first heading are the same keeps them
  apart as lines in the job pane; the manual panel names its own button; the application
  is saved.
- With two more applications of ads of other languages (title first with the place beside
  the employer, the employer in the last line), the log's company lines, the details form's
  placeholder and the job-room "Wo (Firma)" button name each ad's employer as the program
  reads it (`extract_employer`), and the RAV export writes them into the form: read back
  with pdf-lib, every filled field holds its whole text in a font size and line mode that
  show it whole, written into the field's own settings.
- With the save band showing and the log scrolled, a real click on "➕ Manuell" opens the
  form with its first field in view below the band and the sticky head, and its "Speichern",
  scrolled to, takes a real click.
Screenshots of every screen on the way land in the artefacts."""
import datetime
import json
import pathlib
import shutil
import subprocess

from harness import Desktop, check, run, wait_for
from page_support import (OK_COLOUR, as_returning_user, button, fill, find, main_text, open_view, painted, press,
                          reload, resize, shown, status_lines, stored_applications, type_into, value_of, wait_for_text,
                          wait_for_text_under)

CV_TEXT = ("Anna Muster\nVia Cantonale 3, 6900 Lugano\n\nESPERIENZA\n2018 – oggi  Magazziniera, Logistica Ticino SA\n"
           "- Carrelli elevatori, inventario, SAP\n\nFORMAZIONE\n2012 – 2015 Impiegata in logistica AFC\n")
NO_AI_CV_TAKEN = ("Kein KI-Zugang hinterlegt — dein Lebenslauf ist übernommen und steht unter 🎯 Bewerbung bereit. Klick „weiter "
                  "→“ und trag die übrigen Angaben im Profil ein.")
TITLE = "Magazziniere con patente per carrelli elevatori (m/f) 100%"
JOB_PAGE = (
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + TITLE + "</title></head><body>"
    "<main><article><h1>" + TITLE + "</h1><div class=\"company\">Rossi Logistica SA · 6900 Lugano</div>"
    "<p>Per il nostro centro di distribuzione a Lugano cerchiamo per subito o per data da convenire un magazziniere.</p>"
    "<h2>I tuoi compiti</h2><ul><li>Carico e scarico dei camion con il carrello elevatore</li>"
    "<li>Preparazione delle commissioni con SAP</li><li>Inventario</li></ul>"
    "<h2>Il tuo profilo</h2><ul><li>Patente per carrelli elevatori</li><li>Esperienza in un magazzino</li></ul>"
    "<p>Inviaci la tua candidatura completa.</p></article></main></body></html>"
).encode("utf-8")
GERMAN_AD = ("Lagermitarbeiter/in Kommissionierung und Verlad mit Staplerausweis 100%\nAarewerk Verteilzentren AG, Kirchberg BE\n"
             "Für unser Verteilzentrum in Kirchberg suchen wir per 1. März eine zuverlässige Person.\n\nIhre Aufgaben\n"
             "- Kommissionierung mit SAP\n- Verlad der Lastwagen\n")
FRENCH_AD = ("Chauffeur poids lourds C/CE (H/F) 100%\n\nVos tâches\n- Livraisons dans toute la Suisse romande\n"
             "- Chargement et déchargement\n\nVotre profil\n- Permis C/CE et OACP\n\n"
             "Nous nous réjouissons de recevoir votre candidature.\nTransports Jaquier & Fils SA · Route de la Gare 5 · 2000 Neuchâtel")
# What the program reads as each ad's employer, the place only where it stands beside the name.
EMPLOYERS = {"it": "Rossi Logistica SA · 6900 Lugano", "de": "Aarewerk Verteilzentren AG, Kirchberg BE",
             "fr": "Transports Jaquier & Fils SA"}
GERMAN_TITLE = "Lagermitarbeiter/in Kommissionierung und Verlad mit Staplerausweis 100%"
FRENCH_TITLE = "Chauffeur poids lourds C/CE (H/F) 100%"
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]

# Reads every text field of a PDF form back with pdf-lib: its value, the font size of its
# own default appearance and of its widget's, its multiline flag and its text box.
FIELDS_SCRIPT = r"""
const fs = require("fs");
const [, , library, path] = process.argv;
const { PDFDocument, PDFTextField, StandardFonts } = require(library);
const sizeIn = (appearance) => {
  const found = [...(appearance ?? "").matchAll(/\/[^\s\/]+\s+(\d*\.\d+|\d+)\s+Tf/g)].at(-1);
  return found ? Number(found[1]) : null;
};
(async () => {
  const document = await PDFDocument.load(fs.readFileSync(path));
  const font = await document.embedFont(StandardFonts.Helvetica);
  const fields = {};
  for (const field of document.getForm().getFields()) {
    if (!(field instanceof PDFTextField)) continue;
    const widget = field.acroField.getWidgets()[0];
    const { width, height } = widget.getRectangle();
    const inset = (widget.getBorderStyle()?.getWidth() ?? 0) + 2;
    fields[field.getName()] = {
      value: field.getText() ?? "",
      size: sizeIn(field.acroField.getDefaultAppearance()),
      widgetSize: sizeIn(widget.getDefaultAppearance()),
      multiline: field.isMultiline(),
      width: width - 2 * inset,
      height: height - 2 * inset,
    };
  }
  // Measures for the check: the width of a text and the height of its lines at a size.
  const measure = (text, size) => font.widthOfTextAtSize(text, size);
  for (const entry of Object.values(fields)) {
    if (entry.value === "" || entry.size === null) continue;
    const size = entry.size;
    let lines = [entry.value.replace(/\s+/g, " ").trim()];
    if (entry.multiline) {
      lines = [];
      for (const paragraph of entry.value.split(/\n/)) {
        let line = "";
        for (const word of paragraph.split(" ").filter(Boolean)) {
          const longer = line ? line + " " + word : word;
          if (line && measure(longer, size) >= entry.width) { lines.push(line); line = word; } else line = longer;
        }
        lines.push(line);
      }
    }
    entry.lines = lines;
    entry.widest = Math.max(...lines.map((line) => measure(line, size)));
    entry.tall = entry.multiline ? lines.length * font.heightAtSize(size) * 1.2 : font.heightAtSize(size, { descender: false });
  }
  process.stdout.write(JSON.stringify(fields));
})().catch((error) => { process.stderr.write(String(error)); process.exit(1); });
"""


def shot(page, name):
    painted(page)
    page.screenshot(name)


def element(page, expression):
    return {"element-6066-11e4-a52e-4f735466cecf": find(page, expression)}


def real_click_in_place(page, expression):
    """A real click through the driver on the element where it is, without scrolling it first."""
    page.call("POST", f"/element/{find(page, expression)}/click", {})


def spot(page, expression, cover=""):
    """Where the element lies and whether a click at its middle reaches it; `cover` is a CSS
    selector of what must lie wholly above it (the band, a sticky head)."""
    return page.run(
        "const [target, cover] = arguments; const box = target.getBoundingClientRect();"
        "const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);"
        "const above = cover ? Math.max(0, ...[...document.querySelectorAll(cover)].map((e) => e.getBoundingClientRect().bottom)) : 0;"
        "return {top: box.top, bottom: box.bottom, left: box.left, right: box.right, above,"
        # Scrolled to the window's edge, a box may end a fraction of a pixel beyond it.
        " inside: box.top >= above && box.bottom <= window.innerHeight + 1 && box.left >= 0 && box.right <= window.innerWidth,"
        " reached: hit === target || target.contains(hit), focused: document.activeElement === target, scrolled: window.scrollY}",
        element(page, expression), cover)


def onboarding(page):
    page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', ' ');")
    check(bool(reload(page)), "the page comes back after the reload")
    check(wait_for_text_under(page, ".onboarding h2", "Willkommen bei Kestrune! 📜"), "the onboarding greets the new user")
    shot(page, "onboarding-name-800x600")
    fill(page, ".onboarding input", "Anna")
    press(page, ".onboarding button", "Weiter →")
    check(wait_for_text_under(page, ".onboarding h2", "Schön, dich kennenzulernen, Anna! 📜"), "the CV step shows")
    fill(page, "#onboarding-cv", CV_TEXT)
    real_click_in_place(page, button("✨ Angaben automatisch übernehmen →"))
    check(wait_for_text_under(page, ".onboarding", NO_AI_CV_TAKEN), "without AI access the CV is taken over")
    tones = status_lines(page, ".onboarding")
    check(tones == [("status ok", OK_COLOUR)],
          f"shown as a success, in the success colour ({tones})")
    whole = page.run("const line = document.querySelector('.onboarding .status').getBoundingClientRect();"
                     "const room = document.querySelector('.onboarding .body').getBoundingClientRect();"
                     "return line.top >= room.top && line.bottom <= room.bottom + 1")
    check(whole, "the text shows whole above the buttons")
    shot(page, "onboarding-cv-taken-800x600")
    way_on = "//div[contains(@class, 'onboarding')]" + button("weiter →")
    check(spot(page, way_on)["reached"], "the way on reads „weiter →“ and is in reach")
    real_click_in_place(page, way_on)
    check(wait_for_text_under(page, ".onboarding h2", "Fast geschafft, Anna! 📜"), "„weiter →“ goes on to the photo step")
    shot(page, "onboarding-photo-800x600")
    real_click_in_place(page, "//div[contains(@class, 'onboarding')]" + button("Weiter →"))
    check(wait_for_text_under(page, ".onboarding h2", "Fehlt noch was, Anna? 📜"), "the last step asks for what is missing")
    # As the step opens, before anything scrolls: both buttons whole in the window and on top.
    spots = {label: spot(page, "//div[contains(@class, 'onboarding')]" + button(label))
             for label in ("später ausfüllen", "Fertig — los geht's →")}
    check(all(found["inside"] and found["reached"] for found in spots.values()),
          f"„später ausfüllen“ and „Fertig — los geht's →“ are in view and take a click as the step opens ({spots})")
    scrolled = page.run("return [document.querySelector('.onboarding .body').scrollHeight >"
                        " document.querySelector('.onboarding .body').clientHeight, document.querySelector('.onboarding .body').scrollTop]")
    check(scrolled[1] == 0, f"nothing was scrolled to reach them ({scrolled})")
    shot(page, "onboarding-missing-800x600")
    real_click_in_place(page, "//div[contains(@class, 'onboarding')]" + button("Fertig — los geht's →"))
    check(wait_for(lambda: not shown(page, ".onboarding"), 30), "a real click on „Fertig — los geht's →“ finishes the onboarding")


def application_from_page(page, job_server):
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbung")
    type_into(page, "//input[@aria-label='Link zur Stelle']", job_server.base + "/lavoro/1")
    real_click_in_place(page, button("📥 Anzeige laden"))
    pane = "textarea[aria-label='Stellenanzeige']"
    check(wait_for(lambda: "Rossi Logistica SA" in (value_of(page, pane) or ""), 30), "the page fills the job pane")
    lines = (value_of(page, pane) or "").split("\n")
    check(lines[:2] == [TITLE, "Rossi Logistica SA · 6900 Lugano"] and lines.count(TITLE) == 1,
          f"the page's title repeated as its heading shows once, on a line of its own ({lines[:4]})")
    check(page.invoke("extract_employer", {"job": value_of(page, pane)}) == {"ok": EMPLOYERS["it"]},
          "the program reads the employer beside its place")
    shot(page, "fetched-ad-800x600")

    real_click_in_place(page, button("ATS-Check starten"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.dial').length") == 3, 60)), "the analysis ran")
    page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, button("Mit KI erstellen")))
    real_click_in_place(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: shown(page, "textarea[aria-label='Motivationsschreiben (ohne KI)']"), 30)), "the manual panel opens")
    steps = page.run("return [...document.querySelectorAll('.manual li')].map((item) => item.textContent)")
    panel_buttons = page.run("return [...document.querySelectorAll('.manual button')].map((b) => b.textContent.trim())")
    check("Auf „→ Übernehmen (Vorschau & Export)“ klicken." in steps and panel_buttons == ["→ Übernehmen (Vorschau & Export)"],
          f"the panel's text names the button that is there ({steps}, {panel_buttons})")
    page.run("document.querySelector('.manual').scrollIntoView({block: 'start'})")
    shot(page, "manual-panel-800x600")
    fill(page, "textarea[aria-label='Motivationsschreiben (ohne KI)']", "Gentili signore e signori, mi candido.")
    fill(page, "textarea[aria-label='Optimierter Lebenslauf (ohne KI)']", CV_TEXT)
    page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, button("→ Übernehmen (Vorschau & Export)")))
    real_click_in_place(page, button("→ Übernehmen (Vorschau & Export)"))
    check(bool(wait_for(lambda: page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim()"
                                         " === '💾 Bewerbung speichern')"), 30)), "the texts are taken over")
    page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, button("💾 Bewerbung speichern")))
    real_click_in_place(page, button("💾 Bewerbung speichern"))
    check(bool(wait_for(lambda: page.run("return document.getElementById('popup-title')?.textContent") == "Viel Glück! 🍀", 60)),
          "the application is saved")
    real_click_in_place(page, button("Danke, Kestrune 📜"))
    records = stored_applications(page, lambda records: len(records) == 1)
    check(len(records) == 1 and records[0]["titel"] == TITLE and not records[0].get("firma"),
          f"one record with the title and no company of its own ({[(r['titel'], r.get('firma')) for r in records]})")
    return records


def seeded_record(number, today, titel, job, **fields):
    entry = {"id": str(1767225600000 + number), "titel": titel, "datum": f"{today.day}.{today.month}.{today.year}",
             "job": job, "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "zuweisung": False,
             "anschreiben": "", "cv_optimiert": ""}
    entry.update(fields)
    return entry


def store(page, records):
    text = json.dumps(records, ensure_ascii=False)
    check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": text}), "the store takes the list")
    page.run("localStorage.setItem('merovant_bewerbungen', arguments[0]);"
             "localStorage.setItem('merovant_profil', arguments[1]);", text,
             json.dumps({"vorname": "Anna", "nachname": "Muster", "ahv": "756.1234.5678.97"}, ensure_ascii=False))
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbungen")
    check(bool(wait_for_text(page, f"📁 Meine Bewerbungen ({len(records)})", where=main_text)), "the log lists them")


def card(record):
    return f"//article[@data-id='{record['id']}']"


def log_companies(page, records):
    """The company line, the details' placeholder and job-room's "Wo (Firma)" of each card."""
    lines = wait_for(lambda: page.run(
        "return document.querySelector('article .company.reading') ? null"
        " : [...document.querySelectorAll('article')].map((a) => a.querySelector('.company')?.textContent ?? '')"), 30)
    wanted = [f"🏢 {EMPLOYERS[language]}" for language in ("fr", "de", "it")]
    check(lines == wanted, f"each card names the employer of its ad ({lines})")
    shot(page, "log-companies-800x600")
    page.run("window.__copied = []; const write = navigator.clipboard.writeText.bind(navigator.clipboard);"
             "navigator.clipboard.writeText = (text) => { window.__copied.push(text); return write(text); };")
    for record, language in zip(records, ("fr", "de", "it")):
        page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, card(record) + button("🏢 Firma/Kontakt")))
        real_click_in_place(page, card(record) + button("🏢 Firma/Kontakt"))
        field = card(record) + "//label[normalize-space(text()[1])='Firma']/input"
        wait_for(lambda: page.run("return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue", field), 30)
        placeholder = page.run("return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.placeholder", field)
        check(placeholder == f"Firma (Inserat: {EMPLOYERS[language]})", f"the details' placeholder names the employer ({placeholder})")
        if language == "de":
            page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, field))
            shot(page, "log-details-800x600")
        summary = card(record) + "//summary[contains(., 'job-room-Felder kopieren')]"
        page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, summary))
        real_click_in_place(page, summary)
        copy = card(record) + button("Wo (Firma)")
        page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, copy))
        real_click_in_place(page, copy)
        copied = wait_for(lambda: page.run("return window.__copied.at(-1)"), 30)
        check(copied == EMPLOYERS[language], f"„Wo (Firma)“ copies the employer ({copied})")
        if language == "it":
            shot(page, "log-job-room-800x600")


def rav_form(desktop, page, today):
    label = f"{MONTHS[today.month - 1]} {today.year}"
    saved = desktop.work / "Ablage" / f"RAV-Nachweis-{label.replace(' ', '-')}.pdf"
    saved.parent.mkdir(exist_ok=True)
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Ja, beim RAV", str(saved))
    page.listen("download")
    page.run("window.scrollTo(0, 0)")
    real_click_in_place(page, button("📋 Export (PDF)"))
    log = desktop.dialogs.wait_for_log(start + 2)[start:]
    check([entry["dialog"] for entry in log] == ["message", "download"], f"the question and the download, no warning ({log})")
    events = page.wait_for_events("download", 1)
    check(events[:1] and events[0].get("state") == "saved", f"the shell saved the form ({events})")
    if not saved.exists():
        check(False, "the filled form lies where the dialog said")
        return
    library = pathlib.Path(__file__).resolve().parent.parent / "node_modules" / "pdf-lib"
    script = desktop.work / "fields.cjs"
    script.write_text(FIELDS_SCRIPT)
    read = subprocess.run(["node", str(script), str(library), str(saved)], capture_output=True, text=True, timeout=120)
    check(read.returncode == 0, f"pdf-lib reads the form back ({read.stderr[:300]})")
    fields = json.loads(read.stdout or "{}")
    rows = {1: ("it", TITLE), 2: ("de", GERMAN_TITLE), 3: ("fr", FRENCH_TITLE)}
    for row, (language, title) in rows.items():
        company = fields.get(f"Firma Adresse_{row}", {}).get("value")
        position = fields.get(f"Stellenbezeichnung_{row}", {}).get("value")
        wanted = EMPLOYERS[language] + (", Industriestrasse 12, 3422 Kirchberg BE" if language == "de" else "")
        check(company == wanted, f"row {row} names the employer ({company!r})")
        check(position == title, f"row {row} holds the whole title ({position!r})")
    filled = {name: entry for name, entry in fields.items() if entry["value"] != ""}
    check({"Monat und Jahr", "Tag-Monat 3", "Firma Adresse_3", "Stellenbezeichnung_3"} <= set(filled),
          f"the head and three rows are filled ({sorted(filled)})")
    for name, entry in filled.items():
        check(entry["size"] is not None and entry["size"] > 0 and entry["widgetSize"] in (None, entry["size"]),
              f"„{name}“ carries its font size in its own settings ({entry['size']}, widget {entry['widgetSize']})")
        check(entry.get("widest", 1e9) < entry["width"] and entry.get("tall", 1e9) <= entry["height"] + 1e-6,
              f"„{name}“ shows {entry['value']!r} whole at {entry['size']} pt on {len(entry.get('lines', []))} line(s)"
              f" ({entry.get('widest')} of {entry['width']} wide, {entry.get('tall')} of {entry['height']} high)")
    check(any(entry["multiline"] and len(entry.get("lines", [])) > 1 for entry in filled.values())
          or any(entry["size"] < 9 for entry in filled.values()),
          "a long text gave way to a smaller size or a second line")
    # The form as a viewer shows it.
    subprocess.run(["pdftoppm", "-png", "-r", "110", "-f", "1", "-l", "1", str(saved), str(desktop.artifacts / "rav-form")],
                   capture_output=True, timeout=120)


def manual_form_below_band(desktop, page, records):
    users = page.invoke("list_users").get("ok") or []
    slug = next((user["slug"] for user in users if user["active"]), None)
    stored_file = desktop.home.documents / "Merovant" / "Benutzer" / slug / "Bewerbungen.json"
    kept = stored_file.read_text(encoding="utf-8")
    # The store cannot write the file any more, as with a full disk: the next save fails.
    stored_file.unlink()
    stored_file.mkdir()
    (stored_file / "blockiert").write_text("")
    field = card(records[0]) + "//label[normalize-space(text()[1])='Adresse']/input"
    if not page.run("return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue", field):
        opener = card(records[0]) + button("🏢 Firma/Kontakt")
        page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, opener))
        real_click_in_place(page, opener)
    page.run("arguments[0].scrollIntoView({block: 'center'})", element(page, field))
    type_into(page, field, "Route de la Gare 5")
    check(bool(wait_for(lambda: shown(page, "#save-failures .status"), 30)), "the failed save shows the band")
    page.run("window.scrollTo(0, document.body.scrollHeight)")
    painted(page)
    before = page.run("return window.scrollY")
    check(before > 100, f"the log is scrolled ({before})")
    opener = "//header" + button("➕ Manuell")
    found = spot(page, opener, "#save-failures")
    check(found["inside"] and found["reached"], f"„➕ Manuell“ stays in reach below the band ({found})")
    real_click_in_place(page, opener)
    first = "//form[contains(@class, 'manual')]//input[1]"
    check(bool(wait_for(lambda: shown(page, "form.manual"), 30)), "the manual form opens")
    painted(page)
    first_field = page.run("return document.querySelector('form.manual input')")
    found = page.run(
        "const field = arguments[0]; const box = field.getBoundingClientRect();"
        "const band = document.querySelector('#save-failures').getBoundingClientRect().bottom;"
        "const head = document.querySelector('.applications > header').getBoundingClientRect().bottom;"
        "const heading = document.querySelector('form.manual h2').getBoundingClientRect();"
        "const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);"
        "return {top: box.top, bottom: box.bottom, band, head, heading: heading.top, height: window.innerHeight,"
        " reached: hit === field, focused: document.activeElement === field}", first_field)
    check(found["top"] >= max(found["band"], found["head"]) and found["heading"] >= max(found["band"], found["head"])
          and found["bottom"] <= found["height"] and found["reached"] and found["focused"],
          f"its heading and first field are in view below the band and the head, the field focused ({found})")
    shot(page, "manual-form-below-band-800x600")
    type_into(page, first, "Hotel Bellevue")
    type_into(page, "//form[contains(@class, 'manual')]//label[contains(., 'Stellenbezeichnung')]/input", "Koch EFZ")
    save = "//form[contains(@class, 'manual')]" + button("Speichern")
    for block in ("start", "end", "center"):
        page.run(f"arguments[0].scrollIntoView({{block: '{block}'}})", element(page, save))
        painted(page)
        found = spot(page, save, "#save-failures, .applications > header")
        check(found["inside"] and found["reached"], f"„Speichern“ brought into view ({block}) lies clear of band and head ({found})")
    real_click_in_place(page, save)
    check(bool(wait_for_text(page, f"📁 Meine Bewerbungen ({len(records) + 1})", where=main_text)),
          "a real click on „Speichern“ saves the entry")
    shutil.rmtree(stored_file)
    stored_file.write_text(kept, encoding="utf-8")


def test(desktop: Desktop):
    today = datetime.date.today()
    job_server = desktop.serve({"/lavoro/1": (200, {"Content-Type": "text/html; charset=utf-8"}, JOB_PAGE)})
    page = desktop.start()
    check(bool(resize(page, 800, 600)), "the window is 800 × 600")
    onboarding(page)
    saved = application_from_page(page, job_server)
    records = [
        seeded_record(3, today, FRENCH_TITLE, FRENCH_AD),
        seeded_record(2, today, GERMAN_TITLE, GERMAN_AD, adresse="Industriestrasse 12", plzort="3422 Kirchberg BE"),
        *saved,
    ]
    store(page, records)
    log_companies(page, records)
    rav_form(desktop, page, today)
    manual_form_below_band(desktop, page, records)
    page.end()


if __name__ == "__main__":
    run(test)
