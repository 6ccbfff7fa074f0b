#!/usr/bin/env python3
"""Every screen with the keyboard alone and as a screen reader meets it, in one run of the real
program with a temporary HOME and a loopback stand-in for the Arbeitnow job board.

- axe-core (from the page's node_modules, handed to the page by the driver, never loaded from
  the network) on the onboarding and on every screen at 800 × 600 and 1280 × 900: no
  violation of WCAG 2.1 A or AA, each one named by rule and element.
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
Screenshots of every screen at both sizes and at 200 % land in the artefacts."""
import json
import pathlib
import shutil
import subprocess

from harness import Desktop, check, run, wait_for
from page_support import (attempt, fill, focused, keys, main_text, painted, press, reload, resize, screenshots,
                          stored_applications, text, wait_for_text, wait_for_text_under)

AXE = pathlib.Path(__file__).resolve().parents[1] / "node_modules/axe-core/axe.min.js"
WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]
# Every screen, with the text its first-level heading begins with.
SCREENS = [
    ("start", "📜 Willkommen zurück"), ("bewerbung", "Bewerbung"), ("lebenslauf", "📝 Lebenslauf-Studio"),
    ("cvmaker", "✨ CV erstellen"), ("tpldesigner", "🎨 Vorlagen-Designer"), ("muster", "📚 Muster-Lebensläufe"),
    ("jobsuche", "🔎 Jobsuche"), ("boersen", "📋 Jobbörsen"), ("training", "🎯 Arbeitstraining"),
    ("bewerbungen", "📁 Meine Bewerbungen"), ("tipps", "💡 Tipps"), ("lohn", "💰 Lohn-Check"),
    ("benutzer", "👥 Benutzer"), ("profil", "👤 Mein Profil"), ("settings", "⚙️ Einstellungen"),
]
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


def axe(page, where):
    """Runs axe on the page as it stands; one check, naming every violation's rule and elements."""
    page.run("if (!window.axe) {" + AXE.read_text() + "\n} return !!window.axe")
    found = page.run_async(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']}).then("
        "  (result) => done(result.violations.map((rule) => `${rule.id} (${rule.help}): ` +"
        "    rule.nodes.slice(0, 5).map((node) => node.target.join(' ')).join(' | '))),"
        "  (error) => done([`axe failed: ${error}`]));", WCAG)
    check(not found, f"axe finds no WCAG 2.1 A/AA violation on {where}" + ("" if not found else ": " + "; ".join(found)))


def sizes(page, where, shoot):
    for width, height in ((800, 600), (1280, 900)):
        resize(page, width, height)
        painted(page)
        axe(page, f"{where} at {width} × {height}")
        page.screenshot(f"{shoot}-{width}x{height}")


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
    job_preview(page)
    documents_row(desktop, page)
    print_table()


if __name__ == "__main__":
    run(test)
