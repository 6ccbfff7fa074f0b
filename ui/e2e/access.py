#!/usr/bin/env python3
"""Every screen with the keyboard alone and as a screen reader meets it, in one run of the real
program with a temporary HOME and a loopback stand-in for the Arbeitnow job board.

- axe-core (from the page's node_modules, handed to the page by the driver, never loaded from
  the network) on the onboarding and on every screen at 800 × 600 and 1280 × 900, and in the
  states only an action reaches (the log with applications and with a search, the analysis
  report, every dialog and popup): no violation of WCAG 2.1 A or AA nor of axe's best
  practices (heading order among them), each one named by rule and element.
- No element outside the CV previews draws capitals by CSS: the accessible text keeps its case,
  and a dialog's name ("Kestrune ist für dich da") is read as written.
- The first Tab stop is "Zum Inhalt springen", which leads to the screen's heading; choosing a
  screen from the sidebar with Enter moves focus to its one first-level heading, names it in
  the window's title, and the next Tab reaches the screen's first control.
- A table of the dialogs (onboarding, message popup, export confirmation, the users screen's
  password and rename dialogs, the job preview, the shell's own question): where focus lands
  when each opens, six Tabs and six Shift+Tabs that stay inside, what Escape does, and where
  focus lands once it closed.
- The log's status selector: the arrow keys look through the choices and change nothing; Enter
  takes the one reached and opens the popup once.
- Focus that loses its place: a deleted card or document hands it to the next one, a closed
  form or rename row back to the button that opened it.
- 200 % and 400 % zoom of a 1280-pixel window, set as a user sets it (Ctrl and + reach the
  shell's zoom of the web view): no screen scrolls sideways, each with the page's scroll width.
- Busy buttons keep focus: Enter on "ATS-Check starten" and on "📋 Export (PDF)" (the RAV form
  and the own list) leaves focus on the button all through the work, never on the body; the
  report's summary is said; the export confirmation after "Nein, eigene Liste" gives focus
  back to "📋 Export (PDF)" over repeated closes with Escape.
- Every message is said once through the standing regions (the page's, or the top dialog's):
  the analysis refused with empty panes, the account dialog's wrong password, each again on a
  second try; no line is a live region of its own besides.
- The log's search field is named "Suchen" (the web view's own accessible name, also with text
  typed in it), its example stays its placeholder, and the count is said once the typing
  pauses, not for each key.
- The French, Italian and English celebration texts carry their `lang`, a German one none, and
  so do the French and Italian names of the portal and work-training screens.
Screenshots of every screen at both sizes and at 200 % land in the artefacts."""
import datetime
import json
import pathlib
import shutil
import subprocess

from harness import Desktop, check, run, wait_for
from page_support import (attempt, fill, find, focused, keys, main_text, painted, press, reload, resize, screenshots,
                          shown, stored_applications, text, wait_for_text, wait_for_text_under)

AXE = pathlib.Path(__file__).resolve().parents[1] / "node_modules/axe-core/axe.min.js"
# WCAG 2.1 A and AA, and axe's best practices (heading order, landmarks, one main heading).
RULES = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"]
# Every screen, with the text its first-level heading begins with.
SCREENS = [
    ("start", "📜 Willkommen zurück"), ("bewerbung", "Bewerbung"), ("lebenslauf", "📝 Lebenslauf-Studio"),
    ("cvmaker", "✨ CV erstellen"), ("tpldesigner", "🎨 Vorlagen-Designer"), ("muster", "📚 Muster-Lebensläufe"),
    ("jobsuche", "🔎 Jobsuche"), ("boersen", "📋 Jobbörsen"), ("training", "🎯 Arbeitstraining"),
    ("bewerbungen", "📁 Meine Bewerbungen"), ("tipps", "💡 Tipps"), ("lohn", "💰 Lohn-Check"),
    ("benutzer", "👥 Benutzer"), ("profil", "👤 Mein Profil"), ("settings", "⚙️ Einstellungen"),
]
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
          "Dezember"]
TITLES = {"start": "Start", "bewerbung": "Bewerbung", "lebenslauf": "Lebenslauf", "cvmaker": "CV erstellen",
          "tpldesigner": "Vorlagen-Designer", "muster": "Muster-CVs", "jobsuche": "Jobsuche", "boersen": "Jobbörsen",
          "training": "Arbeitstraining", "bewerbungen": "Bewerbungen", "tipps": "Tipps", "lohn": "Lohn",
          "benutzer": "Benutzer", "profil": "Mein Profil", "settings": "Einstellungen"}
CV = "\n".join([
    "Anna Muster", "Bahnhofstrasse 1 · 8000 Zürich · Tel: +41 79 000 00 00 · anna.muster@example.com", "",
    "BERUFSERFAHRUNG", "05.2019 – heute | Köchin | Hotel Adler, Zürich", "• Menüs geplant und gekocht", "",
    "SPRACHEN", "Deutsch: Muttersprache",
])
AD = "Koch/Köchin 80–100 %\nHotel Bären AG — Bern\n\nWir suchen eine Köchin mit Erfahrung in der À-la-carte-Küche."
LETTER = "Sehr geehrte Damen und Herren\n\nGerne bewerbe ich mich als Köchin.\n\nFreundliche Grüsse\nAnna Muster"


def record(number, **fields):
    entry = {"id": str(1767225600000 + number), "titel": f"Köchin {number}", "datum": f"{number}.1.2026", "job": AD,
             "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "zuweisung": False, "firma": f"Hotel {number}",
             "anschreiben": "", "cv_optimiert": ""}
    entry.update(fields)
    return entry


RECORDS = [record(3, url="https://example.com/stelle/3", anschreiben=LETTER, cv_optimiert=CV),
           record(2, status="Vorstellungsgespräch"), record(1, status="Absage")]


def board(base):
    return json.dumps({"data": [{"title": f"Koch {number}", "company_name": "Hotel Bären AG", "location": "Bern",
                                 "url": f"{base}/ad/{number}", "description": "Kurzbeschrieb"} for number in (1, 2)]}).encode()


def ad_page(number):
    return f"<html><body><h1>Koch {number}</h1><p>{'Aufgaben, Profil und Angebot der Kochstelle. ' * 400}</p></body></html>".encode()


AXE_SCRIPT = (
    "const done = arguments[arguments.length - 1];"
    "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']}).then("
    "  (result) => done(JSON.stringify(result.violations.map((rule) => `${rule.id} (${rule.help}): ` +"
    "    rule.nodes.slice(0, 5).map((node) => node.target.join(' ')).join(' | ')))),"
    "  (error) => done(JSON.stringify([`axe failed: ${error}`])));")


def axe(page, where):
    """Runs axe on the page as it stands; one check, naming every violation's rule and elements.
    The answer comes as one JSON text; a run whose answer the driver could not read (it
    happens now and then on a loaded machine) is run again, up to three times."""
    found = None
    for _ in range(3):
        page.run("if (!window.axe) {" + AXE.read_text() + "\n} return !!window.axe")
        try:
            found = json.loads(page.run_async(AXE_SCRIPT, RULES))
            break
        except RuntimeError as error:
            if "Could not parse script result" not in str(error):
                raise
            print(f"note: axe's answer on {where} could not be read, once more ({error})", flush=True)
    check(found is not None and not found, f"axe finds no violation (WCAG 2.1 A/AA, best practices) on {where}"
          + ("" if not found else ": " + "; ".join(found)))


def css_capitals(page):
    """The elements outside the CV previews (which print as the template sets them) whose
    capitals come from CSS: a reader would get them as capitals, spelled out letter by letter."""
    return page.run(
        "return [...document.querySelectorAll('body *')].filter((e) => !e.closest('.cv-page')"
        "  && /uppercase|capitalize/.test(getComputedStyle(e).textTransform) && e.textContent.trim() !== '')"
        "  .map((e) => e.tagName.toLowerCase() + ': ' + e.textContent.trim().slice(0, 40))")


def sizes(page, where, shoot):
    for width, height in ((800, 600), (1280, 900)):
        resize(page, width, height)
        painted(page)
        axe(page, f"{where} at {width} × {height}")
        page.screenshot(f"{shoot}-{width}x{height}")
    capitals = css_capitals(page)
    check(not capitals, f"{where}: no capitals by CSS ({capitals})")


def in_dialog_after(page, name, count=6, held=()):
    """Presses Tab (with `held`) `count` times; the names focus went through, and whether every
    one lay inside the dialog named `name`."""
    path = []
    inside = True
    for _ in range(count):
        keys(page, "Tab", held=held)
        now = focused(page)
        path.append(now["name"])
        inside = inside and now["dialog"] == name
    return path, inside


TABLE = []


def dialog_row(page, what, title_id, opened_by, escape_closes, expect_first, after=None):
    """One row of the dialog table: opens the dialog with Enter on `opened_by` (an element's
    XPath; None for a dialog that stands already), checks where focus lands, that Tab and Shift+Tab stay inside, what
    Escape does and where focus lands when it closed (`after`: the opener when None)."""
    dialog = f"[role=dialog][aria-labelledby={title_id}]"
    if opened_by:
        page.run("const found = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;"
                 "found.scrollIntoView({block: 'center'}); found.focus();", opened_by)
        opener = focused(page)
        keys(page, "Enter")
    else:
        opener = {"name": "(beim Start)"}
    check(bool(wait_for(lambda: attempt(lambda: page.run("return !!document.querySelector(arguments[0])", dialog), False), 60)),
          f"{what}: it stands")
    first = focused(page)
    check(first["dialog"] == title_id and expect_first in first["name"],
          f"{what}: focus moves into it, to „{expect_first}“ ({first})")
    axe(page, what)
    forward, forward_inside = in_dialog_after(page, title_id)
    check(forward_inside and len(set(forward)) < len(forward), f"{what}: Tab goes round inside it ({forward})")
    backward, backward_inside = in_dialog_after(page, title_id, held=("Shift",))
    check(backward_inside, f"{what}: Shift+Tab goes round inside it ({backward})")
    behind = page.run("const controls = 'button, input, a[href], select, textarea';"
                      "return [...document.querySelectorAll('#root > *')]"
                      ".filter((e) => !e.contains(document.querySelector(arguments[0])) && !e.closest('[inert]')"
                      "  && (e.matches(controls) || e.querySelector(controls))).length", dialog)
    check(behind == 0, f"{what}: the page behind it is inert ({behind} part(s) are not)")
    keys(page, "Escape")
    closed = bool(wait_for(lambda: not page.run("return !!document.querySelector(arguments[0])", dialog), 10)) \
        if escape_closes else not page.run("return !!document.querySelector(arguments[0])", dialog)
    check(closed == escape_closes, f"{what}: Escape {'closes it' if escape_closes else 'leaves it open'}")
    landed = focused(page)
    if escape_closes:
        wanted = after or opener["name"]
        check(landed["dialog"] == "" and landed["name"] == wanted, f"{what}: focus is back on „{wanted}“ ({landed})")
    TABLE.append((what, opener["name"], first["name"], " → ".join(forward), " → ".join(backward),
                  "closes" if closed else "stays open", landed["name"]))


def print_table():
    print("figure: dialog | opened from | focus on opening | 6 × Tab | 6 × Shift+Tab | Escape | focus after Escape", flush=True)
    for row in TABLE:
        print("figure: " + " | ".join(row), flush=True)


def onboarding(page):
    check(bool(wait_for(lambda: attempt(lambda: page.run("return !!document.querySelector('.onboarding')"), False), 60)),
          "a first start shows the onboarding")
    sizes(page, "the onboarding", "onboarding")
    dialog_row(page, "Onboarding", "onboarding-title", None, False, "Dein Vorname")
    page.run("document.querySelector('.onboarding input').focus()")
    keys(page, *"Anna", "Enter")
    check(wait_for_text_under(page, "#onboarding-title", "Schön, dich kennenzulernen, Anna! 📜"), "Enter in the name field goes on")
    now = focused(page)
    check(now["tag"] == "h2" and now["name"] == "Schön, dich kennenzulernen, Anna! 📜", f"the next step starts on its heading ({now})")
    watch_announcements(page)
    press(page, ".onboarding button", "Angaben automatisch übernehmen")
    check(bool(wait_for(lambda: times_said(page, NO_CV) == 1, 30)), f"without a CV the step says why ({said(page)})")
    inside = page.run("return document.querySelector('.onboarding [data-announcer=urgent]')?.textContent ?? ''")
    check(NO_CV in inside, f"in the dialog's own region, which a reader hears while the dialog stands ({inside!r})")
    check(live_lines(page, NO_CV) == 0, "and its line is no live region of its own besides")
    press(page, ".onboarding button", "ohne Lebenslauf weiter")
    press(page, ".onboarding button", "Foto später")
    check(wait_for_text_under(page, "#onboarding-title", "Fehlt noch was, Anna? 📜"), "the last step opens")
    page.run("[...document.querySelectorAll('.onboarding button')].find((b) => b.textContent.includes('Fertig')).focus()")
    keys(page, "Enter")
    check(bool(wait_for(lambda: page.run("return !document.querySelector('.onboarding')"), 30)), "the onboarding closes")
    now = focused(page)
    check(now["tag"] == "h1" and now["name"].startswith("👤 Mein Profil"), f"focus is on the profile's heading then ({now})")
    check(page.run("return document.title") == "Mein Profil – Kestrune", "the window's title names the profile")


def seed(page):
    answer = page.invoke("save_app_data", {"name": "Bewerbungen", "json": json.dumps(RECORDS, ensure_ascii=False)})
    check("ok" in answer, f"the store takes the seeded list ({answer})")
    page.run(
        "const [cv, ad] = arguments;"
        "localStorage.setItem('merovant_cv', cv);"
        "localStorage.setItem('merovant_jobtext', ad); localStorage.setItem('merovant_mod_arbeitstraining', '1');"
        "localStorage.setItem('merovant_profil', JSON.stringify({vorname: 'Anna', nachname: 'Muster', nationalitaet: 'Italien'}));",
        CV, AD)
    check(bool(reload(page)), "the page comes back with the seeded data")
    wait_for_text(page, "Willkommen zurück", where=main_text)


def first_tab(page):
    page.run("document.activeElement?.blur()")
    keys(page, "Tab")
    now = focused(page)
    check(now["name"] == "Zum Inhalt springen", f"the first Tab stop is „Zum Inhalt springen“ ({now})")
    shown = page.run("const r = document.activeElement.getBoundingClientRect(); return r.top >= 0 && r.width > 0")
    check(shown, "and it shows while it has focus")
    keys(page, "Enter")
    now = focused(page)
    check(now["tag"] == "h1" and now["name"].startswith("📜 Willkommen zurück"), f"Enter on it leads to the screen's heading ({now})")
    keys(page, "Tab")
    check(page.run("return !!document.querySelector('main').contains(document.activeElement)"),
          f"the next Tab reaches the screen's first control ({focused(page)})")


def choose_by_keys(page, view, heading):
    page.run("document.querySelector(`nav [data-view=${arguments[0]}]`).focus()", view)
    keys(page, "Enter")
    wait_for(lambda: page.run("return document.querySelector('main.content')?.dataset.view") == view, 30)
    now = wait_for(lambda: (lambda f: f if f["tag"] == "h1" else None)(focused(page)), 10) or focused(page)
    check(now["tag"] == "h1" and now["name"].startswith(heading), f"choosing {view} moves focus to its heading ({now})")
    headings = page.run("return [...document.querySelectorAll('h1')].filter((h) => !h.closest('[aria-hidden=true]')).length")
    check(headings == 1, f"{view} has one first-level heading ({headings})")
    title = f"{TITLES[view]} – Kestrune"
    check(page.run("return document.title") == title, f"the window's title is „{title}“")
    keys(page, "Tab")
    check(page.run("return document.querySelector('main').contains(document.activeElement)"),
          f"the next Tab reaches a control of {view} ({focused(page)})")


def window_titles():
    """The names of the X windows on this display, where the tool to list them is there."""
    if not shutil.which("xwininfo"):
        return None
    listed = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=30)
    return listed.stdout


def screens(page):
    for view, heading in SCREENS:
        choose_by_keys(page, view, heading)
        if view == "bewerbungen":
            listed = wait_for(lambda: (lambda names: names if names is None or "Bewerbungen – Kestrune" in names else None)(
                window_titles()), 30)
            if listed is not None:
                check("Bewerbungen – Kestrune" in listed, "the window itself carries the screen's title")
        sizes(page, view, view)
        resize(page, 1280, 900)


def zoom_to(page, wanted_width):
    for _ in range(12):
        if page.run("return window.innerWidth") <= wanted_width:
            break
        keys(page, "+", held=("Control",))
    return bool(wait_for(lambda: page.run("return window.innerWidth") == wanted_width, 30))


def sideways(page):
    """The page's scroll width against its width, and every box on it that scrolls sideways."""
    return page.run(
        "const boxes = [...document.querySelectorAll('body *')].filter((e) => {"
        "  const style = getComputedStyle(e); return /(auto|scroll)/.test(style.overflowX)"
        "    && e.scrollWidth > e.clientWidth + 1 && e.getClientRects().length > 0; })"
        "  .map((e) => e.tagName.toLowerCase() + (e.className ? '.' + String(e.className).split(' ')[0] : ''));"
        "return {scroll: document.documentElement.scrollWidth, width: window.innerWidth, boxes};")


def zoomed(desktop, page):
    resize(page, 1280, 900)
    for percent, width in ((200, 640), (400, 320)):
        check(zoom_to(page, width), f"Ctrl and + zoom the page to {percent} % ({page.run('return window.innerWidth')} pixels across)")
        for view, _heading in SCREENS:
            # By the keyboard: the driver's clicks miss under the web view's zoom.
            page.run("document.querySelector(`nav [data-view=${arguments[0]}]`).focus()", view)
            keys(page, "Enter")
            check(bool(wait_for(lambda: page.run("return document.querySelector('main.content')?.dataset.view") == view, 30)),
                  f"{view} opens at {percent} %")
            found = sideways(page)
            print(f"figure: {view} at {percent} %: scroll width {found['scroll']} of {found['width']}", flush=True)
            check(found["scroll"] <= found["width"] and not found["boxes"],
                  f"{view} does not scroll sideways at {percent} % ({found})")
            if percent == 200 or view in ("start", "profil", "bewerbungen"):
                page.screenshot(f"{view}-zoom{percent}")
        kept = attempt(lambda: float((desktop.home.data / "zoom-level").read_text()))
        check(kept == percent / 100, f"the zoom of {percent} % is kept for the next start ({kept})")
    keys(page, "0", held=("Control",))
    check(bool(wait_for(lambda: page.run("return window.innerWidth") == 1280, 30)), "Ctrl and 0 bring the usual size back")
    check(not (desktop.home.data / "zoom-level").exists(), "and the usual size needs no file")


def open_screen(page, view):
    page.click(f"nav [data-view={view}]")
    wait_for(lambda: page.run("return document.querySelector('main.content')?.dataset.view") == view, 30)


def status_selector(page):
    open_screen(page, "bewerbungen")
    card = f"article[data-id='{RECORDS[0]['id']}']"
    page.run("window.__e2ePopups = 0; new MutationObserver((changes) => { for (const change of changes)"
             "  for (const node of change.addedNodes) if (node.querySelector?.('#popup-title')) window.__e2ePopups += 1; })"
             ".observe(document.body, {childList: true, subtree: true});")
    page.run("document.querySelector(arguments[0] + ' select').focus()", card)
    # The log keeps no copy of its own: the store's record is the one.
    stored = lambda: next((entry.get("status") for entry in stored_applications(page) if entry["id"] == RECORDS[0]["id"]), None)
    shown = []
    for _ in range(4):
        keys(page, "ArrowDown")
        shown.append(page.run("return document.querySelector(arguments[0] + ' select').value", card))
    check(shown == ["Eingangsbestätigung erhalten", "Antwort erhalten", "Vorstellungsgespräch", "Absage"],
          f"the arrow keys look through the choices ({shown})")
    check(stored() == "beworben" and page.run("return window.__e2ePopups") == 0,
          f"and change nothing: the record stays „beworben“, no popup ({stored()})")
    return card, stored


def lands(page, what, wanted):
    """Waits until focus has left the body, then checks it is where `wanted` says (a name and
    the card or document row it lies in)."""
    now = wait_for(lambda: (lambda f: f if f["tag"] != "body" else None)(focused(page)), 10) or focused(page)
    within = page.run("const a = document.activeElement;"
                      "return a?.closest('article')?.dataset.id || a?.closest('[data-document]')?.dataset.document || ''")
    check((now["name"], within) == wanted, f"{what}: focus lands on „{wanted[0]}“ in {wanted[1] or 'the screen'} ({now}, {within})")


def focus_on(page, name):
    return bool(wait_for(lambda: focused(page)["name"] == name, 30))


def by_keys(page, expression):
    page.run("const found = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;"
             "found.scrollIntoView({block: 'center'}); found.focus();", expression)
    keys(page, "Enter")


def focus_after_removals(desktop, page):
    """What closes or goes away with focus in it gives focus on, never to the page's body."""
    by_keys(page, "//button[contains(., 'Manuell')]")
    check(focus_on(page, "Datum"), f"the manual form opens on its first field ({focused(page)})")
    by_keys(page, "//form//button[normalize-space(.)='Abbrechen']")
    lands(page, "the manual form cancelled", ("➕ Manuell", ""))
    gone = RECORDS[1]["id"]
    desktop.dialogs.answer("Ja, löschen")
    by_keys(page, f"//article[@data-id='{gone}']//button[normalize-space(.)='Löschen']")
    check(bool(wait_for(lambda: not page.run("return !!document.querySelector(`article[data-id='${arguments[0]}']`)", gone), 30)),
          "the card deleted goes")
    lands(page, "a card deleted", ("Status der Bewerbung", RECORDS[2]["id"]))


def documents_row(desktop, page):
    for name in ("zeugnis-a.txt", "zeugnis-b.txt"):
        source = desktop.work / name
        source.write_text("Arbeitszeugnis\nFrau Anna Muster war bei uns als Köchin tätig.\n", encoding="utf-8")
        check("ok" in page.invoke("add_document", {"src": str(source)}), f"{name} is stored among the documents")
    check(bool(reload(page)), "the page comes back with the documents")
    open_screen(page, "profil")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('[data-document]').length") == 2, 30)),
          "the profile lists the two documents")
    rename = "//div[@data-document='zeugnis-a.txt']//button[contains(., 'Umbenennen')]"
    by_keys(page, rename)
    # The row opens once the shell has proposed a name.
    check(focus_on(page, "Neuer Dateiname"), f"renaming starts in its field ({focused(page)})")
    keys(page, "Escape")
    lands(page, "a rename given up", ("✏️ Umbenennen", "zeugnis-a.txt"))
    desktop.dialogs.answer("Ja, löschen")
    by_keys(page, "//div[@data-document='zeugnis-a.txt']//button[normalize-space(.)='Löschen']")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('[data-document]').length") == 1, 30)),
          "the document deleted goes")
    lands(page, "a document deleted", ("Öffnen", "zeugnis-b.txt"))


def dialogs(desktop, page):
    card, stored = status_selector(page)
    select = f"//article[@data-id='{RECORDS[0]['id']}']//select[@aria-label='Status der Bewerbung']"
    keys(page, "Enter")
    check(bool(wait_for(lambda: stored() == "Absage", 30)), "Enter takes the choice reached")
    check(bool(wait_for(lambda: text(page, "#popup-title") == "Kestrune ist für dich da", 30)), "and opens the popup")
    check(page.run("return window.__e2ePopups") == 1, f"once ({page.run('return window.__e2ePopups')})")
    # The popup stands: its row starts from there.
    first = focused(page)
    check(first["dialog"] == "popup-title" and first["name"] == "Danke, Kestrune 📜", f"Popup: focus is on its button ({first})")
    forward, forward_inside = in_dialog_after(page, "popup-title")
    backward, backward_inside = in_dialog_after(page, "popup-title", held=("Shift",))
    check(forward_inside and backward_inside, f"Popup: Tab and Shift+Tab stay on its button ({forward}, {backward})")
    axe(page, "the popup")
    keys(page, "Escape")
    check(bool(wait_for(lambda: not page.run("return !!document.getElementById('popup-title')"), 10)), "Popup: Escape closes it")
    landed = focused(page)
    check(landed["name"] == "Status der Bewerbung", f"Popup: focus is back on the status selector ({landed})")
    TABLE.append(("Popup „Kestrune ist für dich da“", "Status der Bewerbung (Enter)", first["name"], " → ".join(forward),
                  " → ".join(backward), "closes", landed["name"]))

    # The shell's own question (GTK's dialog, answered here by the test hook) leaves focus where it was.
    logged = len(desktop.dialogs.log())
    desktop.dialogs.answer("Abbrechen")
    delete = f"//article[@data-id='{RECORDS[0]['id']}']//button[normalize-space(.)='Löschen']"
    page.run("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.focus()", delete)
    keys(page, "Enter")
    log = desktop.dialogs.wait_for_log(logged + 1)
    check(len(log) > logged and log[logged].get("title") == "Bewerbung löschen?", "Löschen asks in the shell's own dialog")
    landed = wait_for(lambda: (lambda f: f if f["name"] == "Löschen" else None)(focused(page)), 10) or focused(page)
    check(landed["name"] == "Löschen", f"after the answer focus is still on „Löschen“ ({landed})")
    TABLE.append(("Frage der Shell „Bewerbung löschen?“ (GTK)", "Löschen", "(GTK-Dialog)", "(GTK)", "(GTK)",
                  "schliesst (GTK)", landed["name"]))
    focus_after_removals(desktop, page)

    # The export confirmation, before the first export of the letter loaded from the log.
    load = f"//article[@data-id='{RECORDS[0]['id']}']//button[normalize-space(.)='Laden →']"
    page.run("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.click()", load)
    check(bool(wait_for(lambda: page.run("return !!document.evaluate(\"//button[normalize-space(.)='als Word (.docx)']\","
                                         " document, null, 9, null).singleNodeValue"), 30)), "the letter is in the workspace")
    logged = len(desktop.dialogs.log())
    dialog_row(page, "Exportbestätigung „Kurz prüfen, bitte 📜“", "export-confirm-title",
               "(//button[normalize-space(.)='als Word (.docx)'])[1]", True,
               "Ich habe das Dokument gelesen")
    check(len(desktop.dialogs.log()) == logged, "cancelling it saves nothing")

    # The users screen's dialogs.
    open_screen(page, "benutzer")
    fill(page, "#new-user", "Bert")
    press(page, ".create button", "Neuer Benutzer")
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.user[data-user=bert]')"), 60)), "a second user appears")
    set_password = "//div[@data-user='bert']//button[contains(., 'Passwort setzen')]"
    dialog_row(page, "Passwort setzen für „Bert“", "account-dialog-title", set_password, True, "Passwort")
    dialog_row(page, "Benutzer umbenennen", "account-dialog-title", "//div[@data-user='bert']//button[contains(., 'Umbenennen')]",
               True, "Neuer Name")
    # Confirmed, the dialog gives focus back to its button too, which now offers the opposite.
    page.run("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.focus()", set_password)
    keys(page, "Enter")
    wait_for_text_under(page, "#account-dialog-title", "Passwort setzen für „Bert“")
    keys(page, *"geheim", "Enter")
    check(wait_for_text_under(page, ".user[data-user=bert] .pick", "🔒", 120), "Bert is protected")
    landed = wait_for(lambda: (lambda f: f if "Passwort entfernen" in f["name"] else None)(focused(page)), 30) or focused(page)
    check("Passwort entfernen" in landed["name"], f"focus stays on the password button after saving ({landed})")


def scrolled_by_keys(page, css, what):
    """Focuses the scrolling box under `css` as Tab would reach it and scrolls it with the arrow key."""
    reachable = bool(wait_for(lambda: page.run("return document.querySelector(arguments[0])?.tabIndex === 0", css), 30))
    check(reachable, f"{what} is a Tab stop while it scrolls")
    page.run("document.querySelector(arguments[0]).focus()", css)
    keys(page, *["ArrowDown"] * 4)
    moved = wait_for(lambda: page.run("return document.querySelector(arguments[0]).scrollTop", css) > 0, 10)
    check(bool(moved), f"and the arrow keys scroll it ({focused(page)})")


def job_preview(page):
    open_screen(page, "jobsuche")
    fill(page, "input[aria-label='Beruf / Stichwort']", "Koch")
    page.click("button.search")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('main button').length > 0 && "
                                         "[...document.querySelectorAll('main button')].some((b) => b.textContent.includes('Vorschau'))"), 60)),
          "the search lists the stand-in's jobs")
    opener = "(//main//button[contains(., 'Vorschau')])[1]"
    dialog_row(page, "Stellenvorschau", "job-preview-title", opener, True, "")
    page.run("document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.click()", opener)
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('[role=dialog] pre')"), 60)), "the preview shows the ad")
    scrolled_by_keys(page, "[role=dialog] [role=region]", "the ad's text")
    keys(page, "Escape")
    open_screen(page, "muster")
    scrolled_by_keys(page, "main [role=region][aria-label='Muster-Lebenslauf']", "the sample CV's preview")


def watch_announcements(page):
    """Records, from now on, every text that a standing region (the page's two or a dialog's)
    takes, as [role, text]; said() reads the record."""
    page.run(
        "const record = window.__e2eSaid = [];"
        "const note = () => { for (const region of document.querySelectorAll('[data-announcer]')) {"
        "  const text = region.textContent;"
        "  if (text.trim() !== '' && text !== region.__e2eLast) record.push([region.getAttribute('role'),"
        "    text.replace(/\u00a0/g, ' ').trim()]);"
        "  region.__e2eLast = text; } };"
        "window.__e2eSaidObserver?.disconnect();"
        "window.__e2eSaidObserver = new MutationObserver(note);"
        "window.__e2eSaidObserver.observe(document.body, {subtree: true, childList: true, characterData: true});"
        "for (const region of document.querySelectorAll('[data-announcer]')) region.__e2eLast = region.textContent;")


def said(page):
    return [tuple(entry) for entry in page.run("return window.__e2eSaid || []")]


def times_said(page, text):
    return sum(1 for _role, line in said(page) if text in line)


def live_lines(page, text):
    """The elements besides the standing regions that are live regions and hold `text`: a
    reader would read it from them a second time."""
    return page.run(
        "return [...document.querySelectorAll('[role=alert], [role=status], [aria-live]')]"
        "  .filter((e) => !e.hasAttribute('data-announcer') && e.textContent.includes(arguments[0])).length", text)


def watch_focus(page, css):
    """Notes, from now on, where focus is at each change of the busy state of the button under
    `css` and after each time focus leaves an element: {busy, on (the button has it), body}."""
    page.run(
        "const button = document.querySelector(arguments[0]); const notes = window.__e2eFocus = [];"
        "const note = () => notes.push({busy: button.getAttribute('aria-busy') === 'true',"
        "  on: document.activeElement === button, body: !document.activeElement || document.activeElement === document.body});"
        "window.__e2eFocusObserver?.disconnect();"
        "window.__e2eFocusObserver = new MutationObserver(note);"
        "window.__e2eFocusObserver.observe(button, {attributes: true, attributeFilter: ['aria-busy', 'disabled']});"
        "if (window.__e2eFocusOut) document.removeEventListener('focusout', window.__e2eFocusOut);"
        "window.__e2eFocusOut = () => setTimeout(note, 0);"
        "document.addEventListener('focusout', window.__e2eFocusOut);", css)


def focus_notes(page):
    return page.run("return window.__e2eFocus || []")


def kept_focus(page, what, button_name):
    """Checks the notes of watch_focus(): the button was busy with focus on it, focus never
    fell to the body, and it is on the button now that the work is done."""
    notes = focus_notes(page)
    check(any(note["busy"] and note["on"] for note in notes), f"{what}: the button is busy and keeps focus ({notes})")
    check(not any(note["body"] for note in notes), f"{what}: focus never falls to the page's body ({notes})")
    now = focused(page)
    check(now["name"] == button_name, f"{what}: focus is on „{button_name}“ afterwards ({now})")


ANALYSE = "button.analyse"
CV_PANE = "textarea[aria-label='Dein Lebenslauf']"
AD_PANE = "textarea[aria-label='Stellenanzeige']"
NO_INPUT = "Bitte Lebenslauf UND Stellenanzeige einfügen (oder als PDF importieren)."
NO_CV = "Bitte füg deinen Lebenslauf ein — oder wähle ein CV-PDF."


def analysis(page):
    """The analysis refused with empty panes and then run: focus on its button, each message
    said once, and the report checked by axe."""
    open_screen(page, "bewerbung")
    fill(page, CV_PANE, "")
    fill(page, AD_PANE, "")
    watch_announcements(page)
    page.run("document.querySelector(arguments[0]).focus()", ANALYSE)
    for attempt_number in (1, 2):
        keys(page, "Enter")
        check(bool(wait_for(lambda: times_said(page, NO_INPUT) == attempt_number, 30)),
              f"refused with empty panes, the message is said (press {attempt_number}: {said(page)})")
        check(said(page)[-1][0] == "alert", f"as a failure, at once ({said(page)})")
        check(live_lines(page, NO_INPUT) == 0, "and its line is no live region of its own besides")
        now = focused(page)
        check(now["name"] == "ATS-Check starten", f"focus stays on „ATS-Check starten“ ({now})")
    painted(page)
    check(times_said(page, NO_INPUT) == 2, f"once for each press ({said(page)})")
    axe(page, "the workspace with the refusal")

    fill(page, CV_PANE, CV)
    fill(page, AD_PANE, AD)
    watch_announcements(page)
    watch_focus(page, ANALYSE)
    page.run("document.querySelector(arguments[0]).focus()", ANALYSE)
    keys(page, "Enter")
    done = wait_for(lambda: page.run(
        "return document.querySelectorAll('.dial').length >= 2 && !document.querySelector(arguments[0]).hasAttribute('aria-busy')"
        "  && document.querySelector(arguments[0]).textContent.trim() === 'ATS-Check starten'", ANALYSE), 120)
    check(bool(done), "the analysis shows its report")
    kept_focus(page, "the analysis", "ATS-Check starten")
    summary = text(page, ".summary p") or ""
    check(summary != "" and bool(wait_for(lambda: times_said(page, summary) == 1, 30)),
          f"the report's summary is said once ({summary!r}, {said(page)})")
    sizes(page, "the analysis report", "report")
    resize(page, 1280, 900)


def account_error(page):
    """A wrong password in the switch dialog: said once in the dialog's own regions, each try."""
    open_screen(page, "benutzer")
    watch_announcements(page)
    by_keys(page, "//div[@data-user='bert']//button[contains(@class, 'pick')]")
    check(bool(wait_for_text_under(page, "#account-dialog-title", "Bert")), "choosing Bert asks for his password")
    for attempt_number in (1, 2):
        keys(page, *f"falsch{attempt_number}", "Enter")
        check(bool(wait_for(lambda: times_said(page, "Falsches Passwort.") == attempt_number, 60)),
              f"a wrong password is said (try {attempt_number}: {said(page)})")
        inside = page.run("return !!document.querySelector('[role=dialog] [data-announcer=urgent]')"
                          "  && document.querySelector('[role=dialog] [data-announcer=urgent]').textContent.includes('Falsches')")
        check(inside, "in the dialog's own region, which a reader hears while the dialog stands")
        check(live_lines(page, "Falsches Passwort.") == 0, "and its line is no live region of its own besides")
        fill(page, "[role=dialog] input", "")
        page.run("document.querySelector('[role=dialog] input').focus()")
    keys(page, "Escape")
    check(bool(wait_for(lambda: not shown(page, "#account-dialog-title"), 10)), "Escape closes the password question")


def computed_label(page, expression):
    """The accessible name the web view itself gives the element (WebDriver's computed label)."""
    element = find(page, expression)
    return page.call("GET", f"/element/{element}/computedlabel")


# Types a query one prefix after another, each drawn before the next, and answers the
# longest gap between two of them in milliseconds.
TYPE_SCRIPT = """
const [css, query] = arguments; const done = arguments[arguments.length - 1];
const field = document.querySelector(css); let last = performance.now(); let gap = 0;
(async () => {
  for (let length = 1; length <= query.length; length++) {
    field.value = query.slice(0, length);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const now = performance.now(); gap = Math.max(gap, now - last); last = now;
  }
})().then(() => done(gap), (error) => done(String(error)));
"""
COUNT_PAUSE_MS = 700


def log_search(page):
    open_screen(page, "bewerbungen")
    field = "//input[@type='search']"
    label = computed_label(page, field)
    check(label == "Suchen", f"the search field's name is „Suchen“ ({label!r})")
    check(page.run("return document.querySelector('input[type=search]').placeholder")
          == "Firma, Stelle, Kontaktperson oder Status", "its example stays its placeholder")
    watch_announcements(page)
    gap = page.run_async(TYPE_SCRIPT, "input[type=search]", "Köchin 3")
    counted = wait_for(lambda: [line for _role, line in said(page) if "passen zu" in line or "passt zu" in line], 30)
    shown_count = text(page, "p.found").strip()
    check(bool(counted) and counted[-1] == shown_count, f"the count is said once the typing pauses ({said(page)}, {shown_count!r})")
    if isinstance(gap, (int, float)) and gap < COUNT_PAUSE_MS:
        painted(page)
        counted = [line for _role, line in said(page) if "passen zu" in line or "passt zu" in line]
        check(counted == [shown_count], f"only the last count, none of the keys before ({counted})")
    else:
        print(f"note: the machine took {gap} ms between two keys; the counts in between are not checked", flush=True)
    label = computed_label(page, field)
    check(label == "Suchen", f"with text typed in it, the name stays „Suchen“ ({label!r})")
    sizes(page, "the log with a search", "log-search")
    resize(page, 1280, 900)
    fill(page, "input[type=search]", "")


def celebration_languages(page):
    """Each "Zusage" text in French, Italian or English carries its language; a German one none."""
    open_screen(page, "bewerbungen")
    card = f"article[data-id='{RECORDS[0]['id']}']"
    select = card + " select[aria-label='Status der Bewerbung']"
    cases = [(12, "fr", "Félicitations"), (13, "it", "Complimenti"), (14, "en", "Congratulations"), (0, None, "Du hast den Job")]
    for index, language, begins in cases:
        fill(page, select, "beworben")
        page.run("Math.random = () => arguments[0]", (index + 0.5) / 15)
        fill(page, select, "Zusage")
        check(bool(wait_for(lambda: (text(page, "#popup-text") or "").startswith(begins), 30)), f"the popup shows „{begins} …“")
        lang = page.run("return document.getElementById('popup-text').getAttribute('lang')")
        spoken = page.run("return document.getElementById('popup-text').closest('[lang]').getAttribute('lang')")
        check(lang == language and spoken == (language or "de"), f"„{begins} …“ is spoken as {language or 'de'} ({lang}, {spoken})")
        keys(page, "Escape")
        check(bool(wait_for(lambda: not shown(page, "#popup-title"), 10)), "Escape closes the popup")
    fill(page, select, "Absage")
    check(bool(wait_for(lambda: shown(page, "#popup-title"), 30)), "an Absage opens the consolation")
    name = computed_label(page, "//*[@role='dialog'][@aria-labelledby='popup-title']")
    caps = page.run("return getComputedStyle(document.getElementById('popup-title')).fontVariantCaps")
    check(name == "Kestrune ist für dich da", f"its title is read as written, not in capitals ({name!r}, drawn with {caps})")
    keys(page, "Escape")
    check(bool(wait_for(lambda: not shown(page, "#popup-title"), 10)), "Escape closes it")


EXPORT = "button[title^='Bewerbungen als PDF exportieren']"


def export_focus(desktop, page):
    """The RAV form and the own list, from "📋 Export (PDF)" by the keyboard."""
    open_screen(page, "bewerbungen")
    today = datetime.date.today()
    label = f"{MONTHS[today.month - 1]} {today.year}"
    saved = desktop.work / f"RAV-Nachweis-{label.replace(' ', '-')}.pdf"
    desktop.dialogs.answer("Ja, beim RAV", str(saved))
    page.listen("download")
    watch_focus(page, EXPORT)
    page.run("document.querySelector(arguments[0]).focus()", EXPORT)
    keys(page, "Enter")
    events = page.wait_for_events("download", 1)
    check(bool(events), f"the RAV form is offered ({events})")
    check(bool(wait_for(lambda: not page.run("return document.querySelector(arguments[0]).hasAttribute('aria-busy')", EXPORT), 60)),
          "the export ends")
    kept_focus(page, "the RAV export", "📋 Export (PDF)")

    dialog = "[role=dialog][aria-labelledby=export-confirm-title]"
    for close in (1, 2, 3):
        desktop.dialogs.answer("Nein, eigene Liste")
        watch_focus(page, EXPORT)
        page.run("document.querySelector(arguments[0]).focus()", EXPORT)
        keys(page, "Enter")
        check(bool(wait_for(lambda: shown(page, dialog), 60)), f"„Nein, eigene Liste“ opens the export confirmation ({close})")
        inside = focused(page)
        check(inside["dialog"] == "export-confirm-title", f"focus moves into it ({inside})")
        if close == 1:
            axe(page, "the export confirmation over the log")
        keys(page, "Escape")
        check(bool(wait_for(lambda: not shown(page, dialog), 10)), f"Escape closes it ({close})")
        landed = wait_for(lambda: (lambda f: f if f["tag"] != "body" else None)(focused(page)), 10) or focused(page)
        check(landed["name"] == "📋 Export (PDF)", f"close {close}: focus is back on „📋 Export (PDF)“ ({landed})")
        check(not any(note["body"] for note in focus_notes(page)), f"close {close}: focus never fell to the body ({focus_notes(page)})")


# The names on the portal and work-training screens that are not German, with their screen.
FOREIGN_NAMES = [("boersen", "Concorsi Cantone Ticino", "it"), ("boersen", "Option Carrière", "fr"),
                 ("boersen", "CdT Lavoro", "it"), ("training", "Fondation Mode d'emploi (Romandie)", "fr")]


def directory_languages(page):
    for view, name, language in FOREIGN_NAMES:
        open_screen(page, view)
        found = page.run("return [...document.querySelectorAll('main button span[lang]')]"
                         "  .filter((span) => span.textContent === arguments[0]).map((span) => span.lang)", name)
        check(found == [language], f"„{name}“ is spoken as {language} ({found})")

def test(desktop: Desktop):
    jobs = desktop.serve({})
    jobs.routes["/api/job-board-api"] = (200, {"Content-Type": "application/json"}, board(jobs.base))
    for number in (1, 2):
        jobs.routes[f"/ad/{number}"] = (200, {"Content-Type": "text/html; charset=utf-8"}, ad_page(number))
    page = desktop.start(extra_environment={"MEROVANT_ARBEITNOW_URL": jobs.base})
    resize(page, 1280, 900)
    onboarding(page)
    seed(page)
    first_tab(page)
    screens(page)
    zoomed(desktop, page)
    dialogs(desktop, page)
    account_error(page)
    log_search(page)
    celebration_languages(page)
    directory_languages(page)
    export_focus(desktop, page)
    analysis(page)
    job_preview(page)
    documents_row(desktop, page)
    print_table()


if __name__ == "__main__":
    run(test)
