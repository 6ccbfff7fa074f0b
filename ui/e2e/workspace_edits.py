#!/usr/bin/env python3
"""The workspace keeps what the user wrote, in the real window, against a loopback stand-in
for the AI relay that this script starts:

- A second "Mit KI erstellen" after the user edited the letter asks through the confirm
  dialog (answered through the shell's dialog hook): "Nein, behalten" keeps the edited
  letter and sends no request; "Ja, neu erstellen" sends one and fills the editors anew.
- A scanned PDF without any readable text imported into the job pane leaves the ad there
  and says so.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
from harness import Desktop, check, run, wait_for
from page_support import (AiStandIn, as_returning_user, blank_pdf, body_text, button, click, fill, reload, resize, screenshots,
                          tool_answer, value_of)

TOKEN = "tok-workspace-edits-e2e"
CV_TEXT = ("Anna Muster\nBahnhofstrasse 1, 8000 Zürich\n\nBERUFSERFAHRUNG\n01/2018 – heute  Logistikerin EFZ, Transporte AG\n"
           "- Kommissionierung mit SAP, Warenannahme, Inventur\n\nAUSBILDUNG\n2011 – 2014 Logistikerin EFZ\n")
AD_TEXT = ("Logistiker/in EFZ 100%\nBeispiel Transport AG, Bern\n\nIhre Aufgaben: Kommissionierung mit SAP, Staplerfahren, "
           "Warenannahme. Ihr Profil: Lehre als Logistiker/in EFZ, Staplerausweis, Führerausweis Kat. B.")
LETTER = "textarea[aria-label='Motivationsschreiben (bearbeitbar)']"
CV_EDITOR = "textarea[aria-label='Optimierter Lebenslauf (bearbeitbar)']"
JOB_PANE = "textarea[aria-label='Stellenanzeige']"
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
        page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', arguments[0]);", ai.endpoint)
        as_returning_user(page)
        check(bool(reload(page)), "the page comes back after the reload")
        check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 30)),
              "the workspace is the first screen")
        second_generation(desktop, page, ai)
        scan_into_job_pane(desktop, page)
    finally:
        ai.stop()


if __name__ == "__main__":
    run(test)
