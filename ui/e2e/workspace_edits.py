#!/usr/bin/env python3
"""Nothing the user wrote is replaced or dropped without asking, in the real window, against a
loopback stand-in for the AI relay that this script starts; every question is answered
through the shell's dialog hook:

- Onboarding without AI access: a CV pasted at the step "cv" becomes the workspace's CV text,
  and the hint says so.
- A second "Mit KI erstellen" after the user edited the letter asks: "Nein, behalten" keeps
  the edited letter and sends no request; "Ja, neu erstellen" sends one and fills the
  editors anew.
- With an edited letter not yet saved, each way that would replace or hide it asks first
  ("… Trotzdem …?", "Ja, …" / "Nein, behalten"): a second "ATS-Check starten", "➕ Neue
  Bewerbung", "Laden →" in the log, "Gespeicherte Bewerbung öffnen" of the duplicate warning
  and "→ Übernehmen (Vorschau & Export)" of the manual panel. "Nein, behalten" leaves the
  edited letter in view and savable (the application is saved with it); yes gives the new
  state (for the analysis: the report without the result block).
- The documents block: a file that cannot be stored says why; "Löschen" of the stored CV asks,
  naming it and that the CV text stays; yes deletes it and refreshes the list without a
  reload, and the workspace keeps its CV and ad.
- A scanned PDF without any readable text imported into the job pane leaves the ad there
  and says so.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import json

from harness import Desktop, check, run, wait_for
from page_support import (OK_COLOUR, AiStandIn, as_returning_user, blank_pdf, body_text, button, click, fill, main_text,
                          open_view, press, reload, resize, screenshots, shown, status_lines, stored_applications, text,
                          tool_answer, value_of, wait_for_text, wait_for_text_under)

TOKEN = "tok-workspace-edits-e2e"
CV_TEXT = ("Anna Muster\nBahnhofstrasse 1, 8000 Zürich\n\nBERUFSERFAHRUNG\n01/2018 – heute  Logistikerin EFZ, Transporte AG\n"
           "- Kommissionierung mit SAP, Warenannahme, Inventur\n\nAUSBILDUNG\n2011 – 2014 Logistikerin EFZ\n")
AD_TEXT = ("Logistiker/in EFZ 100%\nBeispiel Transport AG, Bern\n\nIhre Aufgaben: Kommissionierung mit SAP, Staplerfahren, "
           "Warenannahme. Ihr Profil: Lehre als Logistiker/in EFZ, Staplerausweis, Führerausweis Kat. B.")
LETTER = "textarea[aria-label='Motivationsschreiben (bearbeitbar)']"
CV_EDITOR = "textarea[aria-label='Optimierter Lebenslauf (bearbeitbar)']"
JOB_PANE = "textarea[aria-label='Stellenanzeige']"
KEEP = "Nein, behalten"
SAVED_URL = "https://jobs.example/koechin-adler"
SAVED = {"id": "1767225600001", "titel": "Köchin EFZ 100%", "datum": "5.1.2026",
         "job": "Köchin EFZ 100%\nHotel Adler, Zürich\n\nWir suchen eine Köchin mit Erfahrung.", "url": SAVED_URL,
         "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "anschreiben": "Gespeicherter Brief an das Hotel Adler",
         "cv_optimiert": "Gespeicherter CV für das Hotel Adler"}
NO_AI_CV_TAKEN = ("Kein KI-Zugang hinterlegt — dein Lebenslauf ist übernommen und steht unter 🎯 Bewerbung bereit. Klick „weiter "
                  "→“ und trag die übrigen Angaben im Profil ein.")
SCAN_WITHOUT_TEXT = ("⚠️ Bild-/Scan-PDF erkannt — kein Text lesbar, das Feld bleibt, wie es war. Solche PDFs scheitern auch an "
                     "ATS-Bots. Bitte Text-PDF oder Text einfügen.")


def generation(letter, cv):
    return {"anschreiben": letter, "cv_optimiert": cv, "cv_vorschlaege": [], "eingebaute_keywords": [], "hinweise": "",
            "rueckfragen": [], "kuerzungen": []}


def generate_button_ready(page):
    return page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Mit KI erstellen'"
                    " && !b.disabled)")


def second_generation(desktop, page, ai):
    fill(page, "textarea[aria-label='Dein Lebenslauf']", CV_TEXT)
    fill(page, JOB_PANE, AD_TEXT)
    click(page, button("ATS-Check starten"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.dial').length") == 3, 30)), "the analysis ran")
    ai.script((200, tool_answer("bewerbung", generation("Erster Brief der KI", "Erster CV der KI"))))
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: value_of(page, LETTER) == "Erster Brief der KI", 60)), "the first letter fills the editor")

    edited = "Erster Brief der KI\n\nMit meinem eigenen Absatz über den Staplerkurs 2025."
    fill(page, LETTER, edited)
    ai.script((200, tool_answer("bewerbung", generation("Zweiter Brief der KI", "Zweiter CV der KI"))))
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Nein, behalten")
    # The button rests a moment after the first answer; a press meanwhile does nothing.
    check(bool(wait_for(lambda: generate_button_ready(page), 30)), "the button takes a press again")
    click(page, button("Mit KI erstellen"))
    log = desktop.dialogs.wait_for_log(start + 1)[start:]
    check(bool(log) and log[0]["dialog"] == "message" and log[0]["title"] == "Bearbeiteten Text ersetzen?"
          and log[0]["kind"] == "warning" and log[0]["buttons"] == ["Ja, neu erstellen", "Nein, behalten"]
          and log[0]["message"] == "Du hast das Anschreiben seit der letzten Erstellung bearbeitet. Ein neuer Entwurf "
                                   "ersetzt deine Änderungen. Trotzdem neu erstellen?",
          f"the second generation asks first ({log[:1]})")
    check(bool(wait_for(lambda: generate_button_ready(page), 30)), "the button is ready again after the answer")
    check(ai.seen() == [], f"„Nein, behalten“ sends no request ({len(ai.seen())})")
    check(value_of(page, LETTER) == edited and value_of(page, CV_EDITOR) == "Erster CV der KI", "and keeps the editors")

    desktop.dialogs.answer("Ja, neu erstellen")
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: value_of(page, LETTER) == "Zweiter Brief der KI", 60)), "„Ja, neu erstellen“ fills the editors anew")
    check(len(ai.seen()) == 1 and value_of(page, CV_EDITOR) == "Zweiter CV der KI", f"after one request ({len(ai.seen())})")


def answered(desktop, answer, action):
    """Runs `action`, which asks one question, answered with `answer`; returns the question."""
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer(answer)
    action()
    log = desktop.dialogs.wait_for_log(start + 1)[start:]
    return log[0] if log else {}


def asks(entry, title, yes, what):
    check(entry.get("dialog") == "message" and entry.get("title") == title and entry.get("kind") == "warning"
          and entry.get("buttons") == [yes, KEEP] and "Trotzdem" in entry.get("message", "")
          and entry.get("message", "").startswith("Du hast das Anschreiben bearbeitet und noch nicht gespeichert."),
          f"{what} asks first ({entry})")


def analysis_done(page):
    return bool(wait_for(lambda: page.run(
        "return [...document.querySelectorAll('button.analyse')].some((b) => !b.disabled && b.textContent.trim() === "
        "'ATS-Check starten') && document.querySelectorAll('.dial').length === 3"), 60))


def result_block_shown(page):
    return shown(page, ".result-block")


def savable_with(page, letter):
    """The result block is in view with the letter and its save button."""
    return (result_block_shown(page) and value_of(page, LETTER) == letter
            and page.run("return [...document.querySelectorAll('.result-block button')].some((b) => b.textContent.trim() === "
                         "'💾 Bewerbung speichern')"))


def onboarding_without_ai(page):
    check(wait_for_text_under(page, ".onboarding h2", "Willkommen bei Kestrune! 📜"), "the onboarding greets the new user")
    fill(page, ".onboarding input", "Anna")
    press(page, ".onboarding button", "Weiter →")
    check(wait_for_text_under(page, ".onboarding h2", "Schön, dich kennenzulernen, Anna! 📜"), "the CV step shows")
    fill(page, "#onboarding-cv", CV_TEXT)
    press(page, ".onboarding button", "✨ Angaben automatisch übernehmen →")
    check(wait_for_text_under(page, ".onboarding", NO_AI_CV_TAKEN), "without AI access the hint says the CV is taken over")
    check(status_lines(page, ".onboarding") == [("status ok", OK_COLOUR)],
          "shown as a success, in no error's colour")
    check(page.run("return [...document.querySelectorAll('.onboarding button')].some((b) => b.textContent.trim() === 'weiter →')"),
          "the way on reads „weiter →“")
    check(page.run("return localStorage.getItem('merovant_cv')") == CV_TEXT.strip(), "the pasted CV is the workspace's CV")
    screenshots(page, "onboarding-cv-without-ai")
    resize(page, 1280, 900)
    press(page, ".onboarding button", "weiter →")
    press(page, ".onboarding button", "Weiter →")
    press(page, ".onboarding button", "Fertig — los geht's →")
    check(wait_for(lambda: not shown(page, ".onboarding"), 30), "the onboarding finishes")
    open_view(page, "bewerbung")
    check(value_of(page, "textarea[aria-label='Dein Lebenslauf']") == CV_TEXT.strip(), "the CV pane holds the pasted CV")


def doors_answered_no(desktop, page):
    edited = "Zweiter Brief der KI\n\nMit meinem eigenen Absatz über den Staplerkurs 2025."
    fill(page, LETTER, edited)

    entry = answered(desktop, KEEP, lambda: click(page, button("ATS-Check starten")))
    asks(entry, "Ergebnis ausblenden?", "Ja, ausblenden", "a second analysis")
    check(analysis_done(page), "the new analysis shows its report")
    check(savable_with(page, edited), "„Nein, behalten“ keeps the result block below the report, with the edit and its save button")
    screenshots(page, "analysis-keeps-edits", "document.querySelector('.result-block')?.scrollIntoView({block: 'start'})")
    resize(page, 1280, 900)

    entry = answered(desktop, KEEP, lambda: click(page, button("➕ Neue Bewerbung")))
    asks(entry, "Bearbeiteten Text verwerfen?", "Ja, neu beginnen", "„➕ Neue Bewerbung“")
    check(savable_with(page, edited) and value_of(page, JOB_PANE) == AD_TEXT, "„Nein, behalten“ keeps the job and the edit")

    open_view(page, "bewerbungen")
    entry = answered(desktop, KEEP, lambda: click(page, button("Laden →")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, laden", "„Laden →“ in the log")
    check(page.run("return document.querySelector('main').dataset.view") == "bewerbungen", "„Nein, behalten“ stays in the log")
    open_view(page, "bewerbung")
    check(savable_with(page, edited) and value_of(page, JOB_PANE) == AD_TEXT, "and the workspace keeps the edit")

    fill(page, "input[aria-label='Link zur Stelle']", SAVED_URL)
    check(wait_for_text(page, "⚠️ Auf diese Stelle hast du dich schon am 5.1.2026 beworben", 30, main_text), "the duplicate warning shows")
    entry = answered(desktop, KEEP, lambda: click(page, button("Gespeicherte Bewerbung öffnen")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, laden", "„Gespeicherte Bewerbung öffnen“")
    check(savable_with(page, edited) and value_of(page, JOB_PANE) == AD_TEXT, "„Nein, behalten“ keeps the edit and the ad")
    fill(page, "input[aria-label='Link zur Stelle']", "")

    # Without AI access the generation offers the manual panel, and asks nothing before.
    page.run("localStorage.setItem('merovant_ki_endpoint', ' ')")
    start = len(desktop.dialogs.log())
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: shown(page, "textarea[aria-label='Motivationsschreiben (ohne KI)']"), 30)), "the manual panel opens")
    check(len(desktop.dialogs.log()) == start, "and no question came before it")
    fill(page, "textarea[aria-label='Motivationsschreiben (ohne KI)']", "Eingefügter Brief aus dem Chat")
    fill(page, "textarea[aria-label='Optimierter Lebenslauf (ohne KI)']", "Eingefügter CV aus dem Chat")
    entry = answered(desktop, KEEP, lambda: click(page, button("→ Übernehmen (Vorschau & Export)")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, übernehmen", "„→ Übernehmen (Vorschau & Export)“")
    check(savable_with(page, edited), "„Nein, behalten“ keeps the edit")

    click(page, button("💾 Bewerbung speichern"))
    check(bool(wait_for(lambda: page.run("return document.getElementById('popup-title')?.textContent") == "Viel Glück! 🍀", 30)),
          "the kept edit is saved as an application")
    click(page, button("Danke, Kestrune 📜"))
    records = stored_applications(page, lambda records: len(records) == 2)
    check(len(records) == 2 and records[0]["anschreiben"] == edited, f"with the edited letter ({[r['titel'] for r in records]})")


def doors_answered_yes(desktop, page, ai):
    fill(page, LETTER, "Zweiter Brief der KI\n\nNoch ein Absatz.")
    entry = answered(desktop, "Ja, übernehmen", lambda: click(page, button("→ Übernehmen (Vorschau & Export)")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, übernehmen", "„→ Übernehmen“ again")
    check(bool(wait_for(lambda: value_of(page, LETTER) == "Eingefügter Brief aus dem Chat", 30))
          and value_of(page, CV_EDITOR) == "Eingefügter CV aus dem Chat", "„Ja, übernehmen“ puts the pasted texts in the editors")
    page.run("localStorage.setItem('merovant_ki_endpoint', arguments[0])", ai.endpoint)

    fill(page, LETTER, "Eingefügter Brief aus dem Chat, bearbeitet.")
    # Only the link names the saved application now.
    fill(page, JOB_PANE, "")
    fill(page, "input[aria-label='Link zur Stelle']", SAVED_URL)
    check(wait_for_text(page, "⚠️ Auf diese Stelle hast du dich schon am 5.1.2026 beworben", 30, main_text), "the duplicate warning shows")
    entry = answered(desktop, "Ja, laden", lambda: click(page, button("Gespeicherte Bewerbung öffnen")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, laden", "„Gespeicherte Bewerbung öffnen“ again")
    check(bool(wait_for(lambda: value_of(page, LETTER) == SAVED["anschreiben"], 30)) and value_of(page, JOB_PANE) == SAVED["job"],
          "„Ja, laden“ opens the saved application")

    fill(page, LETTER, SAVED["anschreiben"] + " Bearbeitet.")
    open_view(page, "bewerbungen")
    entry = answered(desktop, "Ja, laden", lambda: click(page, f"//article[@data-id='{SAVED['id']}']" + button("Laden →")))
    asks(entry, "Bearbeiteten Text ersetzen?", "Ja, laden", "„Laden →“ again")
    check(bool(wait_for(lambda: page.run("return document.querySelector('main').dataset.view") == "bewerbung", 30))
          and value_of(page, LETTER) == SAVED["anschreiben"], "„Ja, laden“ loads the record into the workspace")

    fill(page, LETTER, SAVED["anschreiben"] + " Nochmals bearbeitet.")
    entry = answered(desktop, "Ja, neu beginnen", lambda: click(page, button("➕ Neue Bewerbung")))
    asks(entry, "Bearbeiteten Text verwerfen?", "Ja, neu beginnen", "„➕ Neue Bewerbung“ again")
    check(bool(wait_for(lambda: not result_block_shown(page), 30)) and value_of(page, JOB_PANE) == ""
          and value_of(page, "textarea[aria-label='Dein Lebenslauf']") == CV_TEXT, "„Ja, neu beginnen“ clears all but the CV")

    fill(page, JOB_PANE, AD_TEXT)
    click(page, button("ATS-Check starten"))
    check(analysis_done(page), "the analysis of the new application ran")
    ai.script((200, tool_answer("bewerbung", generation("Dritter Brief der KI", "Dritter CV der KI"))))
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: value_of(page, LETTER) == "Dritter Brief der KI", 60)), "a new letter fills the emptied editors")
    fill(page, LETTER, "Dritter Brief der KI, von Hand ergänzt.")
    entry = answered(desktop, "Ja, ausblenden", lambda: click(page, button("ATS-Check starten")))
    asks(entry, "Ergebnis ausblenden?", "Ja, ausblenden", "a second analysis again")
    check(analysis_done(page) and bool(wait_for(lambda: not result_block_shown(page), 30)),
          "„Ja, ausblenden“ shows the new report without the result block")


def documents(desktop, page):
    cv_pdf = desktop.work / "Lebenslauf Anna.pdf"
    made = page.invoke("export_pdf", {"path": str(cv_pdf), "title": "Lebenslauf", "text": CV_TEXT})
    check("ok" in made and cv_pdf.exists(), f"the CV PDF is made by the program's export ({made})")
    page.run("window.__e2eSamePage = true")
    open_view(page, "profil")

    # A file that is gone by the time it is stored, as on a stick pulled out.
    gone = desktop.work / "USB-Stick" / "Zeugnis Bäckerei.pdf"
    desktop.dialogs.answer([str(gone)])
    click(page, button("➕ Datei hinzufügen"))
    check(wait_for_text_under(page, "#documents-status", "Hinzufügen fehlgeschlagen: „Zeugnis Bäckerei.pdf“ — Kopieren fehlgeschlagen: "),
          f"a file that cannot be stored says why ({text(page, '#documents-status')})")
    check("error" in page.run("return document.getElementById('documents-status').className"), "in red")
    screenshots(page, "document-not-added", "document.getElementById('documents-status').scrollIntoView({block: 'center'})")
    resize(page, 1280, 900)

    desktop.dialogs.answer([str(cv_pdf)])
    click(page, button("➕ Datei hinzufügen"))
    row = f"//div[@data-document='{cv_pdf.name}']"
    check(bool(wait_for(lambda: shown(page, f"[data-document='{cv_pdf.name}']"), 60)), "the CV PDF is stored and listed")
    kind = text(page, f"[data-document='{cv_pdf.name}'] .kind")
    entry = answered(desktop, "Abbrechen", lambda: click(page, row + button("Löschen")))
    check(entry.get("title") == "Dokument löschen?" and entry.get("buttons") == ["Ja, löschen", "Abbrechen"]
          and entry.get("message") == f"„{cv_pdf.name}“ ({kind}) aus deinen Dokumenten löschen?"
          + (" Dein Lebenslauf-Text in der Bewerbung bleibt erhalten." if kind == "Lebenslauf" else ""),
          f"„Löschen“ asks first, naming the document ({entry})")
    check(kind == "Lebenslauf", f"the stored CV is recognised as one ({kind})")
    check(shown(page, f"[data-document='{cv_pdf.name}']"), "„Abbrechen“ keeps the document")
    answered(desktop, "Ja, löschen", lambda: click(page, row + button("Löschen")))
    check(bool(wait_for(lambda: not shown(page, f"[data-document='{cv_pdf.name}']"), 30)), "„Ja, löschen“ removes it from the list")
    check(wait_for_text_under(page, "#documents-status", f"✓ „{cv_pdf.name}“ gelöscht."), "and says so")
    stored = [path.name for path in desktop.files_under() if path.parent.name == "Originale"]
    check(cv_pdf.name not in stored, f"the file is gone from „Originale“ ({stored})")
    check(page.run("return window.__e2eSamePage === true"), "the page did not reload")
    open_view(page, "bewerbung")
    check(value_of(page, "textarea[aria-label='Dein Lebenslauf']") == CV_TEXT and value_of(page, JOB_PANE) == AD_TEXT,
          "the workspace keeps its CV text and its ad")


def scan_into_job_pane(desktop, page):
    scan = desktop.work / "Inserat-Scan.pdf"
    scan.write_bytes(blank_pdf())
    desktop.dialogs.answer(str(scan))
    click(page, "//button[@data-import='job']")
    check(bool(wait_for(lambda: SCAN_WITHOUT_TEXT in body_text(page), 60)), "the import says that the scan has no text")
    check(value_of(page, JOB_PANE) == AD_TEXT, "and the job pane keeps its ad")
    screenshots(page, "scan-without-text", "document.querySelector('.actions')?.scrollIntoView({block: 'center'})")


def test(desktop: Desktop):
    ai = AiStandIn()
    try:
        page = desktop.start()
        resize(page, 1280, 900)
        stored = page.invoke("plugin:secrets|store", {"key": "merovant_ki_token", "value": TOKEN})
        check("ok" in stored, f"the token goes to the shell's secret store ({stored})")
        # Direct mode without a key: the onboarding has no AI access.
        page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', ' ');")
        check(bool(reload(page)), "the page comes back after the reload")
        onboarding_without_ai(page)
        seeded = json.dumps([SAVED], ensure_ascii=False)
        check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": seeded}), "the store takes the saved application")
        page.run("localStorage.setItem('merovant_ki_endpoint', arguments[0]); localStorage.setItem('merovant_bewerbungen', arguments[1]);",
                 ai.endpoint, seeded)
        as_returning_user(page)
        check(bool(reload(page)), "the page comes back after the reload")
        check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 30)),
              "the workspace is the first screen")
        second_generation(desktop, page, ai)
        doors_answered_no(desktop, page)
        doors_answered_yes(desktop, page, ai)
        documents(desktop, page)
        scan_into_job_pane(desktop, page)
    finally:
        ai.stop()


if __name__ == "__main__":
    run(test)
