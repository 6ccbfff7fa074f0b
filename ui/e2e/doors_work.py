#!/usr/bin/env python3
"""Work the user did is not lost to a load, an AI result or a double click, in the real window at
800 × 600, against a loopback stand-in for the AI relay that this script starts; every question
is answered through the shell's dialog hook, and local storage and the store are read
afterwards (doors_saving.py walks the doors that save and remove work):

- "📄 Aus Dokumenten", "PDF importieren" (CV pane), "📷 Foto lesen" (job pane, with its note
  under the ad) and "📥 In Lebenslauf übernehmen" of "✨ CV erstellen" ask "Du hast … schon
  ausgefüllt. … Trotzdem ersetzen?" over a text of the user's own: "Nein, behalten" keeps
  the field (and the store's copy of the ad), "Ja, ersetzen" replaces it. Over a text that a
  load put there (the stored CV) nothing is asked.
- A double click on "✨ Lebenslauf verbessern" and on "Mit KI erstellen", whose second press
  comes right after the quick stand-in's answer, sends one request; the button shows itself
  off meanwhile.
- An answer cut off at the token limit ("stop_reason": "max_tokens"), and one without the
  CV, say "Unvollständige KI-Antwort — bitte nochmals versuchen." and leave the editors and
  their copies in local storage as they were.
- The result of "Mit KI erstellen", neither edited nor saved, is work: a second "Mit KI
  erstellen" and "➕ Neue Bewerbung" ask about it; "Nein, behalten" keeps it.
- The CV studio's result and the user's edit of it are there again after a restart, from
  local storage; the unsaved result of the workspace too, and "➕ Neue Bewerbung" still asks.
- What the user typed into the studio's "Dein Lebenslauf" and into the free text of its
  create mode, with the window closed right after typing, is there again after a restart.
- An ad that "Laden →" brought from the log is asked about like a typed one: "📷 Foto lesen"
  over it asks, "Nein, behalten" keeps it (in local storage and the store), "Ja, ersetzen"
  reads the photo.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import base64
import json

from doors_saving import account_folder, stored_file
from harness import Desktop, check, run, wait_for
from page_support import (AiStandIn, as_returning_user, button, click, fill, open_view, reload, resize, restart, screenshots,
                          storage, text, tool_answer, value_of, wait_for_text_under)

TOKEN = "tok-doors-work-e2e"
CV_PANE = "textarea[aria-label='Dein Lebenslauf']"
JOB_PANE = "textarea[aria-label='Stellenanzeige']"
LETTER = "textarea[aria-label='Motivationsschreiben (bearbeitbar)']"
CV_EDITOR = "textarea[aria-label='Optimierter Lebenslauf (bearbeitbar)']"
STUDIO_CV = "textarea[aria-label='Dein Lebenslauf (bearbeitbar)']"
KEEP = "Nein, behalten"
REPLACE = "Ja, ersetzen"
OWN_CV = ("Anna Muster, Hauswartin\nSeit 2016 Hauswartin bei der Wohnbau Genossenschaft Bern, davor Reinigungsfachfrau.\n"
          "Mein eigener Text, von Hand geschrieben.")
STORED_CV = ("Lebenslauf\nAnna Muster\nBahnhofstrasse 1, 3000 Bern\n\nBerufserfahrung\n2016 – heute Hauswartin, Wohnbau "
             "Genossenschaft Bern\n2010 – 2016 Reinigungsfachfrau, Sauber AG\n\nAusbildung\n2007 – 2010 Fachfrau Betriebsunterhalt EFZ")
PDF_CV = ("Anna Muster\nBahnhofstrasse 1, 3000 Bern\n\nBERUFSERFAHRUNG\n01/2016 – heute  Hauswartin, Wohnbau Genossenschaft Bern\n"
          "- Unterhalt von 120 Wohnungen, Gartenpflege, Winterdienst\n\nAUSBILDUNG\n2007 – 2010 Fachfrau Betriebsunterhalt EFZ\n\n"
          "SPRACHEN\nDeutsch: Muttersprache\nFranzösisch: B1")
OWN_AD = "Hauswart/in 80%\nImmobilien Muster AG, Thun\nVon Hand eingefügt: Wir suchen eine zuverlässige Person."
PHOTO_LINES = ["Hauswartin / Hauswart 100 %", "Siedlung Sonnenhof, Bern", "Unterhalt, Reinigung, Gartenpflege",
               "Bewerbung an: info@sonnenhof.example"]
MAKER = {"vorname": "Anna", "nachname": "Muster", "kurzprofil": "Erfahrene Hauswartin mit Sinn für Ordnung.",
         "erfahrung": [{"rolle": "Hauswartin", "firma": "Wohnbau Genossenschaft", "ort": "Bern", "von": "2016", "bis": "heute",
                        "bullets": "Unterhalt von 120 Wohnungen"}]}
STUDIO_ANSWER = {"cv": "ANNA MUSTER\nHauswartin\n\nBERUFSERFAHRUNG\n2016 – heute  Hauswartin, Wohnbau Genossenschaft, Bern\n"
                       "- Unterhalt von 120 Wohnungen",
                 "aenderungen": ["Profil gestrafft"], "rueckfragen": [{"punkt": "Winterdienst", "frage": "Machst du auch den "
                                                                      "Winterdienst?", "beispiel": "ja, mit Schneefräse"}],
                 "hinweise": "", "kuerzungen": []}
STUDIO_EDITED = STUDIO_ANSWER["cv"] + "\n\nWEITERBILDUNG\n2025 Kurs Gebäudetechnik"
STUDIO_DRAFT = "Anna Muster\nEntwurf im Studio, von Hand getippt: seit 2016 Hauswartin, Winterdienst, Gartenpflege."
STUDIO_FREE_TEXT = "Stichworte: Hauswartin, Reinigung, Führerausweis B"
FREE_TEXT = "textarea[aria-label='Freitext']"
INCOMPLETE = "KI-Erstellung fehlgeschlagen: Unvollständige KI-Antwort — bitte nochmals versuchen."


def generation(letter, cv):
    return {"anschreiben": letter, "cv_optimiert": cv, "cv_vorschlaege": [], "eingebaute_keywords": [], "hinweise": "",
            "rueckfragen": [], "kuerzungen": []}


def cut_off(value):
    """An answer the service stopped at its token limit: whole JSON, half a letter."""
    return json.dumps({"content": [{"type": "tool_use", "id": "t1", "name": "bewerbung", "input": value}],
                       "stop_reason": "max_tokens"}, ensure_ascii=False)


def field_question(field, effect):
    return f"Du hast {field} schon ausgefüllt. {effect} Trotzdem ersetzen?"


WORKSPACE_CV = "das Feld „Dein Lebenslauf“ unter 🎯 Bewerbung"
AD_FIELD = "das Feld „Stellenanzeige“"


def questions(desktop, answers, action):
    """Runs `action` with `answers` queued for its dialogs; returns the questions (message dialogs) it asked."""
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer(*answers)
    action()
    return [entry for entry in desktop.dialogs.wait_for_log(start + len(answers))[start:] if entry["dialog"] == "message"]


def asks_to_replace(log, message, what):
    check(len(log) == 1 and log[0]["title"] == "Text ersetzen?" and log[0]["kind"] == "warning"
          and log[0]["buttons"] == [REPLACE, KEEP] and log[0]["message"] == message, f"{what} asks first ({log})")


def ready(page, label):
    return page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === arguments[0]"
                    " && !b.disabled)", label)


def double_press(page, label, shown_css):
    """Presses the button twice as a double click does, the second press right after the answer
    came: at the change of the page that shows it (`shown_css`), watched from before the first
    press. Returns whether the button was off at the second press."""
    page.run(
        "const [label, css] = arguments; const find = () => [...document.querySelectorAll('button')]"
        ".find((b) => b.textContent.trim() === label);"
        "window.__secondPress = null;"
        "const watch = new MutationObserver(() => { const again = find();"
        "  if (!document.querySelector(css) || !again) return;"
        "  watch.disconnect(); window.__secondPress = { off: again.disabled }; again.click(); });"
        "watch.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });"
        "const first = find(); first.click(); first.click();", label, shown_css)
    second = wait_for(lambda: page.run("return window.__secondPress"), 60)
    return bool(second) and second["off"]


def one_request_for_double_click(desktop, page, ai, label, shown_css):
    asked = len(desktop.dialogs.log())
    check(double_press(page, label, shown_css), f"right after the answer „{label}“ is off")
    check(bool(wait_for(lambda: ready(page, label), 30)), "and takes a press again a moment later")
    check(len(ai.seen()) == 1, f"a double click on „{label}“ sends one request ({len(ai.seen())})")
    check(len(desktop.dialogs.log()) == asked, "and asks nothing (not even about the result it just brought)")


def photo_png(page):
    """An ad as a photo: its lines drawn large on white, as the page's canvas makes a PNG of them."""
    data = page.run(
        "const lines = arguments[0]; const canvas = document.createElement('canvas'); canvas.width = 1400;"
        "canvas.height = 120 + lines.length * 90; const pen = canvas.getContext('2d'); pen.fillStyle = '#fff';"
        "pen.fillRect(0, 0, canvas.width, canvas.height); pen.fillStyle = '#000'; pen.font = '56px sans-serif';"
        "lines.forEach((line, index) => pen.fillText(line, 50, 100 + index * 90));"
        "return canvas.toDataURL('image/png').split(',')[1];", PHOTO_LINES)
    return base64.b64decode(data)


def cv_loads(desktop, page):
    source = desktop.work / "Lebenslauf Anna.txt"
    source.write_text(STORED_CV, encoding="utf-8")
    check("ok" in page.invoke("add_document", {"src": str(source)}), "the CV is stored among the documents")
    open_view(page, "bewerbung")
    fill(page, CV_PANE, OWN_CV)

    log = questions(desktop, [KEEP], lambda: click(page, button("📄 Aus Dokumenten")))
    asks_to_replace(log, field_question(WORKSPACE_CV, "Der Lebenslauf aus deinen Dokumenten ersetzt, was darin steht."),
                    "„📄 Aus Dokumenten“ over the user's own CV")
    check(value_of(page, CV_PANE) == OWN_CV and storage(page).get("merovant_cv") == OWN_CV, "„Nein, behalten“ keeps the field")
    questions(desktop, [REPLACE], lambda: click(page, button("📄 Aus Dokumenten")))
    check(bool(wait_for(lambda: value_of(page, CV_PANE) == STORED_CV, 30)), "„Ja, ersetzen“ loads the stored CV")
    check(storage(page).get("merovant_cv") == STORED_CV, "and local storage keeps it")

    pdf = desktop.work / "Lebenslauf Anna.pdf"
    check("ok" in page.invoke("export_pdf", {"path": str(pdf), "title": "Lebenslauf", "text": PDF_CV}), "the CV PDF is made")
    # The stored CV is still in the documents: a PDF over it asks nothing.
    log = questions(desktop, [str(pdf)], lambda: click(page, "//button[@data-import='cv']"))
    check(bool(wait_for(lambda: "Wohnungen" in (value_of(page, CV_PANE) or ""), 60)), "the PDF's text fills the CV field")
    check(log == [], f"over the CV a load put there, without a question ({log})")
    from_pdf = value_of(page, CV_PANE)

    fill(page, CV_PANE, OWN_CV)
    log = questions(desktop, [str(pdf), KEEP], lambda: click(page, "//button[@data-import='cv']"))
    asks_to_replace(log, field_question(WORKSPACE_CV, "Der Text des PDFs ersetzt, was darin steht."), "„PDF importieren“ over own text")
    check(value_of(page, CV_PANE) == OWN_CV and storage(page).get("merovant_cv") == OWN_CV, "„Nein, behalten“ keeps the field")
    screenshots(page, "cv-kept-after-no", "window.scrollTo(0, 0)")
    resize(page, 800, 600)
    questions(desktop, [str(pdf), REPLACE], lambda: click(page, "//button[@data-import='cv']"))
    check(bool(wait_for(lambda: value_of(page, CV_PANE) == from_pdf, 60)), "„Ja, ersetzen“ takes the PDF's text")
    check(storage(page).get("merovant_cv") == from_pdf, "and local storage keeps it")


def photo_over_ad(desktop, page):
    photo = desktop.work / "Aushang.png"
    photo.write_bytes(photo_png(page))
    fill(page, JOB_PANE, OWN_AD)
    folder = account_folder(desktop, page)
    check(bool(wait_for(lambda: stored_file(folder, "Stellenanzeige") == OWN_AD, 30)), "the store keeps the pasted ad")
    log = questions(desktop, [str(photo), KEEP], lambda: click(page, button("📷 Foto lesen")))
    asks_to_replace(log, field_question(AD_FIELD, "Der Text vom Foto ersetzt, was darin steht."), "„📷 Foto lesen“ over the pasted ad")
    check(bool(wait_for(lambda: ready(page, "📷 Foto lesen"), 60)), "the reading ends")
    check(value_of(page, JOB_PANE) == OWN_AD and storage(page).get("merovant_jobtext") == OWN_AD, "„Nein, behalten“ keeps the ad")
    check(text(page, ".ws-note") is None, "and writes no note under it")
    check(stored_file(folder, "Stellenanzeige") == OWN_AD, "the store's copy stays the pasted ad")

    questions(desktop, [str(photo), REPLACE], lambda: click(page, button("📷 Foto lesen")))
    check(wait_for_text_under(page, ".ws-note", "✓ Foto gelesen.", 120), "„Ja, ersetzen“ reads the photo and says so under the ad")
    read = value_of(page, JOB_PANE)
    check("Sonnenhof" in read and read != OWN_AD, f"the photo's text is the ad ({read!r})")
    check(storage(page).get("merovant_jobtext") == read, "and local storage keeps it")
    check(bool(wait_for(lambda: stored_file(folder, "Stellenanzeige") == read, 30)), "and the store")
    screenshots(page, "photo-read-over-ad", f"document.querySelector(\"{JOB_PANE}\")?.scrollIntoView({{block: 'start'}})")
    screenshots(page, "photo-read-note", "document.querySelector('.ws-note')?.scrollIntoView({block: 'center'})")
    resize(page, 800, 600)


def maker_takeover(desktop, page):
    fill(page, CV_PANE, OWN_CV)
    open_view(page, "cvmaker")
    take = button("📥 In Lebenslauf übernehmen")
    log = questions(desktop, [KEEP], lambda: click(page, take))
    asks_to_replace(log, field_question(WORKSPACE_CV, "Der Lebenslauf aus „✨ CV erstellen“ ersetzt, was darin steht."),
                    "„📥 In Lebenslauf übernehmen“ over the user's own CV")
    check(page.run("return document.querySelector('main')?.dataset.view") == "cvmaker", "„Nein, behalten“ stays in the CV maker")
    check(storage(page).get("merovant_cv") == OWN_CV, "and keeps the workspace's CV")
    screenshots(page, "maker-kept-after-no", "window.scrollTo(0, 0)")
    resize(page, 800, 600)
    questions(desktop, [REPLACE], lambda: click(page, take))
    check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "lebenslauf", 30)),
          "„Ja, ersetzen“ opens the CV studio")
    made = value_of(page, CV_PANE)
    check(made is not None and "KURZPROFIL" in made and storage(page).get("merovant_cv") == made,
          f"with the maker's CV as its input and as the workspace's CV ({made!r})")


def studio_result(desktop, page, ai):
    # One answer: a second request would find none and fail, and be counted below.
    ai.script((200, tool_answer("lebenslauf", STUDIO_ANSWER)))
    one_request_for_double_click(desktop, page, ai, "✨ Lebenslauf verbessern", STUDIO_CV)
    check(value_of(page, STUDIO_CV) == STUDIO_ANSWER["cv"], "the improved CV is shown")
    fill(page, STUDIO_CV, STUDIO_EDITED)
    kept = storage(page)
    check(json.loads(kept.get("merovant_studio_result") or "null") == STUDIO_ANSWER, "local storage keeps the studio's result")
    check(kept.get("merovant_studio_cv") == STUDIO_EDITED, "and the user's edit of it")
    screenshots(page, "studio-result-edited", f"document.querySelector(\"{STUDIO_CV}\")?.scrollIntoView({{block: 'center'}})")
    resize(page, 800, 600)


def workspace_result(desktop, page, ai):
    open_view(page, "bewerbung")
    click(page, button("ATS-Check starten"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.dial').length") == 3, 60)), "the analysis ran")
    first = generation("Erster Brief der KI", "Erster CV der KI")
    ai.script((200, tool_answer("bewerbung", first)))
    one_request_for_double_click(desktop, page, ai, "Mit KI erstellen", LETTER)
    check(value_of(page, LETTER) == "Erster Brief der KI", "the letter fills the editor")
    kept_keys = ("merovant_ai_result", "merovant_edit_letter", "merovant_edit_cv")
    before = {key: storage(page).get(key) for key in kept_keys}
    check(json.loads(before["merovant_ai_result"] or "{}").get("anschreiben") == "Erster Brief der KI",
          "local storage keeps the unsaved result")

    regenerate = ("Du hast das Anschreiben und den Lebenslauf noch nicht gespeichert. Ein neuer Entwurf ersetzt sie. "
                  "Trotzdem neu erstellen?")
    for what, answer in (("cut off at the token limit", cut_off(generation("Halber Brief", "Halber CV"))),
                         ("without the CV", tool_answer("bewerbung", {"anschreiben": "Nur ein Brief"}))):
        ai.script((200, answer), (200, answer))
        log = questions(desktop, ["Ja, neu erstellen"], lambda: click(page, button("Mit KI erstellen")))
        check(len(log) == 1 and log[0]["message"] == regenerate and log[0]["buttons"] == ["Ja, neu erstellen", KEEP],
              f"a second „Mit KI erstellen“ asks about the unsaved result ({log})")
        check(bool(wait_for(lambda: len(ai.seen()) == 2 and ready(page, "Mit KI erstellen"), 60)),
              f"an answer {what} is tried twice ({len(ai.seen())})")
        check(wait_for_text_under(page, ".result-block", INCOMPLETE), f"an answer {what} is called incomplete")
        check(value_of(page, LETTER) == "Erster Brief der KI" and value_of(page, CV_EDITOR) == "Erster CV der KI",
              f"and leaves the editors ({what})")
        check({key: storage(page).get(key) for key in kept_keys} == before, f"and their copies in local storage ({what})")
    screenshots(page, "incomplete-answer", "document.querySelector('.result-block')?.scrollIntoView({block: 'start'})")
    resize(page, 800, 600)

    new_application(desktop, page, KEEP)
    check(value_of(page, LETTER) == "Erster Brief der KI" and {key: storage(page).get(key) for key in kept_keys} == before,
          "„Nein, behalten“ keeps the result, in view and in local storage")
    return before


def new_application(desktop, page, answer):
    log = questions(desktop, [answer], lambda: click(page, button("➕ Neue Bewerbung")))
    check(len(log) == 1 and log[0]["title"] == "Bearbeiteten Text verwerfen?"
          and log[0]["message"] == "Du hast das Anschreiben und den Lebenslauf noch nicht gespeichert. Eine neue Bewerbung "
                                   "leert Anschreiben und Lebenslauf, sie gehen verloren. Trotzdem neu beginnen?",
          f"„➕ Neue Bewerbung“ asks about the result nobody edited or saved ({log})")


def studio_draft(page):
    """Types into the studio's inputs; the restart that follows closes the window at once."""
    open_view(page, "lebenslauf")
    click(page, button("🆕 Neu erstellen"))
    fill(page, FREE_TEXT, STUDIO_FREE_TEXT)
    click(page, button("✨ Verbessern"))
    fill(page, CV_PANE, STUDIO_DRAFT)


def over_restart(desktop, page, kept):
    page = restart(desktop, page)
    open_view(page, "lebenslauf")
    check(bool(wait_for(lambda: value_of(page, CV_PANE) == STUDIO_DRAFT, 60)),
          f"after a restart the studio's „Dein Lebenslauf“ holds what was typed ({value_of(page, CV_PANE)!r})")
    click(page, button("🆕 Neu erstellen"))
    check(bool(wait_for(lambda: value_of(page, FREE_TEXT) == STUDIO_FREE_TEXT, 30)), "and its free text too")
    click(page, button("✨ Verbessern"))
    check(bool(wait_for(lambda: value_of(page, STUDIO_CV) == STUDIO_EDITED, 60)), "after a restart the studio shows the edited CV")
    check(text(page, ".screen") is not None and "Machst du auch den Winterdienst?" in text(page, ".screen"),
          "with the result's questions")
    after = storage(page)
    check(json.loads(after.get("merovant_studio_result") or "null") == STUDIO_ANSWER and after.get("merovant_studio_cv") == STUDIO_EDITED,
          "from local storage")
    screenshots(page, "studio-after-restart", f"document.querySelector(\"{STUDIO_CV}\")?.scrollIntoView({{block: 'center'}})")
    resize(page, 800, 600)

    open_view(page, "bewerbung")
    check(bool(wait_for(lambda: value_of(page, LETTER) == "Erster Brief der KI", 60)), "the workspace's unsaved result is back")
    new_application(desktop, page, "Ja, neu beginnen")
    check(bool(wait_for(lambda: value_of(page, LETTER) is None, 30)), "„Ja, neu beginnen“ lets it go")
    check(not storage(page).get("merovant_ai_result") and kept["merovant_ai_result"], "from local storage too")
    screenshots(page, "new-application-after-yes", "window.scrollTo(0, 0)")
    return page


LOADED_AD = ("Hauswart/in 100%\nWohnbau Genossenschaft Bern\n\nWir suchen eine Hauswartin für 120 Wohnungen, mit "
             "Gartenpflege und Winterdienst.")
LOADED = {"id": "1767225600048", "titel": "Hauswart/in 100%", "datum": "5.1.2026", "job": LOADED_AD, "status": "beworben",
          "art": "Elektronisch (Online/E-Mail)", "anschreiben": "", "cv_optimiert": ""}


def photo_over_loaded_ad(desktop, page):
    records = json.dumps([LOADED], ensure_ascii=False)
    check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": records}), "the store takes the saved application")
    page.run("localStorage.setItem('merovant_bewerbungen', arguments[0])", records)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbungen")
    start = len(desktop.dialogs.log())
    click(page, f"//article[@data-id='{LOADED['id']}']" + button("Laden →"))
    check(bool(wait_for(lambda: value_of(page, JOB_PANE) == LOADED_AD, 30)), "„Laden →“ brings the saved ad into the field")
    check(len(desktop.dialogs.log()) == start, "over an empty field without a question")

    photo = desktop.work / "Aushang.png"
    folder = account_folder(desktop, page)
    check(bool(wait_for(lambda: stored_file(folder, "Stellenanzeige") == LOADED_AD, 30)), "the store keeps the loaded ad")
    log = questions(desktop, [str(photo), KEEP], lambda: click(page, button("📷 Foto lesen")))
    asks_to_replace(log, field_question(AD_FIELD, "Der Text vom Foto ersetzt, was darin steht."),
                    "„📷 Foto lesen“ over the ad loaded from the log")
    check(bool(wait_for(lambda: ready(page, "📷 Foto lesen"), 60)), "the reading ends")
    check(value_of(page, JOB_PANE) == LOADED_AD and storage(page).get("merovant_jobtext") == LOADED_AD,
          "„Nein, behalten“ keeps the loaded ad")
    check(stored_file(folder, "Stellenanzeige") == LOADED_AD, "and the store's copy")
    screenshots(page, "photo-kept-over-loaded-ad", f"document.querySelector(\"{JOB_PANE}\")?.scrollIntoView({{block: 'start'}})")
    resize(page, 800, 600)

    questions(desktop, [str(photo), REPLACE], lambda: click(page, button("📷 Foto lesen")))
    check(wait_for_text_under(page, ".ws-note", "✓ Foto gelesen.", 120), "„Ja, ersetzen“ reads the photo")
    check("Sonnenhof" in (value_of(page, JOB_PANE) or ""), "and its text is the ad")


def test(desktop: Desktop):
    ai = AiStandIn()
    try:
        page = desktop.start()
        resize(page, 800, 600)
        check("ok" in page.invoke("plugin:secrets|store", {"key": "merovant_ki_token", "value": TOKEN}),
              "the token goes to the shell's secret store")
        page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', arguments[0]);"
                 "localStorage.setItem('merovant_cvmaker', arguments[1]);", ai.endpoint, json.dumps(MAKER, ensure_ascii=False))
        as_returning_user(page)
        check(bool(reload(page)), "the page comes back after the reload")
        check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 60)),
              "the workspace is the first screen")
        cv_loads(desktop, page)
        photo_over_ad(desktop, page)
        maker_takeover(desktop, page)
        studio_result(desktop, page, ai)
        kept = workspace_result(desktop, page, ai)
        studio_draft(page)
        page = over_restart(desktop, page, kept)
        photo_over_loaded_ad(desktop, page)
        page.end()
    finally:
        ai.stop()


if __name__ == "__main__":
    run(test)
