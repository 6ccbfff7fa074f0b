#!/usr/bin/env python3
"""Every screen reachable and every message where the user looks, in the real program with a
temporary HOME and a loopback stand-in for the AI relay.

- Onboarding with a CV PDF but without AI access: the workspace's CV pane holds the CV at once.
- Settings: the two module switches open the Arbeitstraining entry and screen, its sheltered
  block and the search's option, at once and after a reload; a Zefix user saved shows the
  workspace's company check without a restart; an endpoint without its scheme is refused
  beside the save button and not stored.
- Documents: the hint names this system's originals folder with "/"; a stored scan without
  text is imported once, and the next "🔄 Einlesen" says "Alles aktuell".
- The log's details form labels its fields; the RAV export asks for the month when this month
  and the last both hold applications, and fills the one chosen.
- Workspace and studio: the refusal of the follow-up answers, pressed while the button sits at
  the window's bottom edge, shows beside it, in view, and muted rather than red; so does the
  workspace's failure, in red.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import datetime
import json

from harness import Desktop, check, run, wait_for
from page_support import (OK_COLOUR, SIZES, AiStandIn, as_returning_user, attempt, blank_pdf, button, click, click_at_bottom_edge,
                          fill, main_text, open_view, press, reload, resize, screenshots, shown, status_lines, text, tool_answer,
                          wait_for_text, wait_for_text_under)

MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
CV = "\n".join([
    "Anna Muster",
    "Bahnhofstrasse 1 · 8000 Zürich · anna.muster@example.com",
    "",
    "BERUFSERFAHRUNG",
    "05.2019 – heute | Köchin | Hotel Adler, Zürich",
    "• Menüs geplant und gekocht",
    "2015 – 2019 | Köchin EFZ | Restaurant Sonne, Bern",
    "",
    "AUSBILDUNG",
    "2012 – 2015 | Köchin EFZ | Berufsschule Bern",
    "",
    "SPRACHEN",
    "Deutsch: Muttersprache",
])
STUDIO_ANSWER = {"cv": CV, "aenderungen": ["Kurzprofil ergänzt"], "hinweise": "", "kuerzungen": [],
                 "rueckfragen": [{"punkt": "Führung", "frage": "Wie viele Personen hast du in der Küche geführt?",
                                  "beispiel": "3 Lernende"}]}


def in_view(page, css, wanted):
    """True when an element under `css` holding `wanted` lies wholly inside the window."""
    return attempt(lambda: page.run(
        "const [css, wanted] = arguments;"
        "const found = [...document.querySelectorAll(css)].find((e) => e.textContent.includes(wanted));"
        "if (!found) return false; const r = found.getBoundingClientRect();"
        "return r.top >= 0 && r.bottom <= window.innerHeight;", css, wanted), False)


def tone(page, css, wanted):
    """The status line's tone class ("ok", "error", "hint") of the line under `css` holding `wanted`."""
    return attempt(lambda: page.run(
        "const [css, wanted] = arguments;"
        "const found = [...document.querySelectorAll(css + ' .status')].find((e) => e.textContent.includes(wanted));"
        "return found ? [...found.classList].filter((name) => name !== 'status').join(' ') : null;", css, wanted))


def onboarding_with_cv_pdf(desktop, page):
    pdf = desktop.work / "Lebenslauf Anna.pdf"
    answer = page.invoke("export_pdf", {"path": str(pdf), "title": "Lebenslauf", "text": CV})
    check(answer == {"ok": None} and pdf.exists(), f"the CV PDF is made ({answer})")
    # Direct mode without a key: no AI access, so only the photo step could fill the profile.
    page.run("localStorage.setItem('merovant_ki_endpoint', ' ')")
    reload(page)
    check(wait_for_text_under(page, ".onboarding h2", "Willkommen bei Kestrune! 📜"), "the onboarding greets the new user")
    fill(page, ".onboarding input", "Anna")
    press(page, ".onboarding button", "Weiter →")
    check(wait_for_text_under(page, ".onboarding h2", "Schön, dich kennenzulernen, Anna! 📜"), "the CV step shows")
    desktop.dialogs.answer(str(pdf))
    press(page, ".onboarding button", "📄 Lebenslauf-PDF wählen (Text + Foto)")
    check(wait_for_text_under(page, ".onboarding", "für die restlichen Angaben fehlt der KI-Zugang"),
          "without AI access the onboarding says what is missing")
    check(status_lines(page, ".onboarding") == [("status ok", OK_COLOUR)],
          "the photo and CV taken are shown as a success")
    press(page, ".onboarding button", "weiter →")
    press(page, ".onboarding button", "Weiter →")
    press(page, ".onboarding button", "Fertig — los geht's →")
    check(wait_for(lambda: not shown(page, ".onboarding"), 30), "the onboarding finishes")
    open_view(page, "bewerbung")
    value = page.run("return document.querySelector(\"textarea[aria-label='Dein Lebenslauf']\").value")
    check(value.startswith("Anna Muster") and "Hotel Adler" in value, f"the workspace's CV pane holds the CV ({value[:40]!r})")
    check("✓ Lebenslauf automatisch aus deinen Dokumenten geladen." in main_text(page), "with the note of the automatic load")


def modules(page):
    open_view(page, "settings")
    check(not shown(page, "nav [data-view=training]"), "without the module there is no Arbeitstraining entry")
    screenshots(page, "settings-modules", "document.getElementById('modules-title').scrollIntoView({block: 'start'})")
    click(page, "//label[contains(., 'Arbeitstraining & Integration')]/input")
    check(wait_for(lambda: shown(page, "nav [data-view=training]"), 30), "the switch shows the Arbeitstraining entry at once")
    check(page.run("return localStorage.getItem('merovant_mod_arbeitstraining')") == "1", "and stores the module")
    click(page, "//label[contains(., 'Geschützte Arbeitsplätze')]/input")
    open_view(page, "training")
    check(wait_for_text(page, "♿ Zusatz-Modul: Geschützte Arbeitsplätze (Behinderung)", where=main_text),
          "the Arbeitstraining screen shows the sheltered block")
    screenshots(page, "training")
    open_view(page, "jobsuche")
    check("🎯 Arbeitstraining / Einsatzprogramm" in main_text(page), "the search offers the work-training option")
    reload(page)
    check(wait_for(lambda: shown(page, "nav [data-view=training]"), 30), "the module survives a reload")


def zefix_and_endpoint(page):
    open_view(page, "bewerbung")
    company = "input[aria-label=Firmenname]"
    check(not shown(page, company), "without a Zefix user the workspace has no company check")
    open_view(page, "settings")
    fill(page, "#setting-zefix-user", "anna-zefix")
    # The onboarding left the direct mode on; a typed endpoint needs it off.
    direct = "//label[contains(., 'Direkt mit dem API-Schlüssel verbinden')]/input"
    click(page, direct)
    fill(page, "#setting-endpoint", "ki.example.ch/v1/messages")
    click(page, button("💾 Einstellungen speichern"))
    refusal = 'muss mit „https://" oder „http://" beginnen'
    check(wait_for(lambda: in_view(page, "#ai-settings-status", refusal), 30),
          "an endpoint without its scheme is refused beside the save button, in view")
    check(page.run("return localStorage.getItem('merovant_zefix_user')") is None, "and nothing is saved")
    screenshots(page, "settings-endpoint-refused", "document.getElementById('ai-settings-status').scrollIntoView({block: 'center'})")
    fill(page, "#setting-endpoint", "")
    click(page, direct)
    click(page, button("💾 Einstellungen speichern"))
    check(wait_for(lambda: page.run("return localStorage.getItem('merovant_zefix_user')") == "anna-zefix", 30),
          "a good address saves the settings")
    open_view(page, "bewerbung")
    check(wait_for(lambda: shown(page, company), 30),
          "the saved Zefix user shows the company check without a restart")


def documents(desktop, page):
    open_view(page, "profil")
    folders = list((desktop.home.documents / "Merovant" / "Benutzer").glob("*/Originale"))
    check(len(folders) == 1, f"the user has one originals folder ({folders})")
    originals = folders[0]
    check(wait_for(lambda: f"„{originals}\"" in main_text(page), 30), f"the hint names {originals}")
    (originals / "Scan.pdf").write_bytes(blank_pdf())
    press(page, "button", "🔄 Einlesen")
    check(wait_for(lambda: (text(page, "#documents-status") or "").startswith("✓ 1 importiert"), 120),
          f"the new scan is imported once ({text(page, '#documents-status')})")
    press(page, "button", "🔄 Einlesen", timeout=120)
    check(wait_for(lambda: text(page, "#documents-status") == "✓ Alles aktuell — keine neuen Dateien.", 120),
          f"the unclear scan does not count as new again ({text(page, '#documents-status')})")
    screenshots(page, "documents", "document.getElementById('documents-status').scrollIntoView({block: 'center'})")


def log_and_rav(desktop, page):
    today = datetime.date.today()
    last = (today.replace(day=1) - datetime.timedelta(days=1))
    current_label = f"{MONTHS[today.month - 1]} {today.year}"
    last_label = f"{MONTHS[last.month - 1]} {last.year}"

    def record(number, day, **fields):
        entry = {"id": str(1767225600000 + number), "titel": f"Stelle {number}", "datum": f"{day.day}.{day.month}.{day.year}",
                 "job": "", "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "zuweisung": False,
                 "firma": f"Firma {number}", "anschreiben": "", "cv_optimiert": ""}
        entry.update(fields)
        return entry

    records = [record(2, today, kontakt="Frau Meier", telefon="044 000 00 00"), record(1, last)]
    answer = page.invoke("save_app_data", {"name": "Bewerbungen", "json": json.dumps(records, ensure_ascii=False)})
    check("ok" in answer, f"the store takes the seeded list ({answer})")
    page.run("localStorage.setItem('merovant_bewerbungen', arguments[0])", json.dumps(records, ensure_ascii=False))
    reload(page)
    open_view(page, "bewerbungen")
    click(page, button("🏢 Firma/Kontakt"))
    labels = page.run("return [...document.querySelectorAll('.details label')].map((l) => l.firstChild.textContent.trim())")
    check(labels == ["Stellenbezeichnung", "Firma", "Adresse", "PLZ / Ort", "Kontaktperson", "E-Mail", "Telefon"], f"the details carry labels ({labels})")
    screenshots(page, "applications-details", "document.querySelector('.details').scrollIntoView({block: 'center'})")

    saved = desktop.work / f"RAV-Nachweis-{last_label.replace(' ', '-')}.pdf"
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Ja, beim RAV", last_label, str(saved))
    click(page, button("📋 Export (PDF)"))
    log = desktop.dialogs.wait_for_log(start + 3)[start:]
    check([entry["dialog"] for entry in log] == ["message", "message", "download"],
          f"the RAV question, the month question and the download ({[entry['dialog'] for entry in log]})")
    if len(log) == 3:
        check(log[1]["buttons"] == [current_label, last_label, "Abbrechen"] and current_label in log[1]["message"]
              and last_label in log[1]["message"], f"the month question names both months ({log[1]})")
        check(log[2]["defaultPath"] == saved.name, f"the form of the chosen month is offered ({log[2]['defaultPath']})")
    check(bool(wait_for(lambda: saved.exists(), 30)), "the form of last month is saved")


NO_ANSWER = "Bitte mindestens eine Rückfrage beantworten."


def refusal_beside(page, label, card, name, wanted=NO_ANSWER, wanted_tone="hint"):
    """Presses `label` while it sits at the window's bottom edge, at both sizes: the message
    `wanted` shows in `card`, in view, in the tone `wanted_tone` (a refusal is a muted hint,
    a failure red)."""
    for width, height in SIZES:
        resize(page, width, height)
        # The previews follow the new width a moment after the window: until then the page is
        # wider than the window, and a click aimed at the button's place would miss it.
        wait_for(lambda: page.run("return document.documentElement.scrollWidth <= document.documentElement.clientWidth"), 30)
        click_at_bottom_edge(page, button(label))
        check(wait_for(lambda: in_view(page, f"{card} .status", wanted), 30),
              f"at {width} × {height} „{wanted}“ of „{label}“ shows beside it, in view")
        page.screenshot(f"{name}-{width}x{height}")
    check(tone(page, card, wanted) == wanted_tone, f"„{wanted}“ of „{label}“ is shown as {wanted_tone}")


def workspace_follow_up(page):
    result = {"anschreiben": "Sehr geehrte Damen und Herren", "cv_optimiert": CV, "cv_vorschlaege": [],
              "eingebaute_keywords": [], "hinweise": "", "kuerzungen": [],
              "rueckfragen": [{"frage": "Seit wann hast du den Staplerausweis?", "optionen": []}]}
    page.run("localStorage.setItem('merovant_ai_result', arguments[0])", json.dumps(result, ensure_ascii=False))
    reload(page)
    open_view(page, "bewerbung")
    label = "📜 beantworten & Bewerbung neu erstellen"
    refusal_beside(page, label, ".follow-up", "workspace-follow-up")
    # The relay answers every request with a server error: the failure shows where the refusal did.
    fill(page, "#follow-up-0", "Seit 2019, Kategorie R1")
    refusal_beside(page, label, ".follow-up", "workspace-follow-up-failed", "Einarbeiten fehlgeschlagen: ", "error")


def studio_questions(page, ai):
    open_view(page, "lebenslauf")
    fill(page, "textarea[aria-label='Dein Lebenslauf']", CV)
    ai.script((200, tool_answer("lebenslauf", STUDIO_ANSWER)))
    press(page, "button", "✨ Lebenslauf verbessern")
    check(wait_for_text(page, "Wie viele Personen hast du in der Küche geführt?", where=main_text), "the studio asks its question")
    refusal_beside(page, "✅ Antworten in den CV einbauen", ".questions", "studio-questions")
    check(not shown(page, ".input .status"), "and not under the main button")


def test(desktop: Desktop):
    ai = AiStandIn()
    try:
        page = desktop.start()
        resize(page, 1280, 900)
        onboarding_with_cv_pdf(desktop, page)
        as_returning_user(page)
        modules(page)
        zefix_and_endpoint(page)
        documents(desktop, page)
        log_and_rav(desktop, page)
        page.run("localStorage.setItem('merovant_ki_endpoint', arguments[0])", ai.endpoint)
        workspace_follow_up(page)
        reload(page)
        studio_questions(page, ai)
        page.end()
    finally:
        ai.stop()


if __name__ == "__main__":
    run(test)
