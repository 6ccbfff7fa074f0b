#!/usr/bin/env python3
"""An application is saved once, with its ad, and nothing goes without being named, in the real
window at 800 × 600; every question is answered through the shell's dialog hook, and the store
and local storage are read afterwards:

- "Laden →", a correction, "💾 Bewerbung speichern" asks "Bewerbung aktualisieren?":
  "Abbrechen" saves nothing and keeps the correction in the editor, "Aktualisieren" keeps the
  record's id, date and status and gives it the new letter, "Als neue Bewerbung" files a
  second one without asking about the duplicate again; an unchanged save asks nothing and
  files nothing.
- Another ad pasted over the loaded one drops its link and the tie to the saved
  application; the duplicate question then names the new ad's job.
- The ad is kept over a restart, in local storage and as "Stellenanzeige" in the store, which
  brings it back when local storage lost it. Without an ad nothing is saved, and neither the
  workspace's nor the start screen's step "Stelle" is ticked.
- "🗑️ Zurücksetzen" with "Nein, behalten": the first question names the work it removes, and
  exactly that goes (the store's copy of the ad too); the AI endpoint, its token, the cost
  totals, the applications and the onboarding flag stay.
- "🗑️ Alle Zeugnisse löschen" names and deletes the certificates and the course certificate
  only; the CV, the letter, the ad and the unclear note stay.
- "📁 Ordner importieren …" names every file it leaves out with its reason and passes over
  hidden files.
Screenshots land in the artefacts."""
import json

from harness import Desktop, check, run, wait_for
from page_support import (as_returning_user, body_text, button, click, fill, main_text, open_view, press, reload,
                          resize, restart, screenshots, shown, storage, stored_applications, text, value_of,
                          wait_for_text, wait_for_text_under)

LETTER = "textarea[aria-label='Motivationsschreiben (bearbeitbar)']"
JOB_PANE = "textarea[aria-label='Stellenanzeige']"
LINK = "input[aria-label='Link zur Stelle']"
# "💾 Bewerbung speichern", found by its place: after a save it says "✓ in Meine Bewerbungen
# gespeichert" for a moment.
SAVE = "(//div[contains(concat(' ', @class, ' '), ' result-block ')]//button)[1]"
TOKEN = "tok-doors-saving-e2e"
ENDPOINT = "http://127.0.0.1:9/ki/v1/messages"
ADLER_AD = "Köchin EFZ 100%\nHotel Adler, Zürich\n\nWir suchen eine Köchin mit Erfahrung in der à-la-carte-Küche."
SAVED = {"id": "1767225600001", "titel": "Köchin EFZ 100%", "datum": "5.1.2026", "job": ADLER_AD,
         "url": "https://jobs.example/koechin-adler", "status": "Vorstellungsgespräch", "art": "Elektronisch (Online/E-Mail)",
         "anschreiben": "Sehr geehrte Damen und Herren\n\nmit grosser Freude bewerbe ich mich als Köchin.",
         "cv_optimiert": "Anna Muster\nKöchin EFZ\n\nBERUFSERFAHRUNG\n2018 – heute  Köchin, Hotel Sonne"}
POST_AD = ("Servicefachfrau 60%\nRestaurant Post, Thun\n\nDu bedienst unsere Gäste freundlich und speditiv, berätst sie zu "
           "Weinen und sorgst für einen schönen Abend.")
SECOND = {"id": "1767225600002", "titel": "Servicefachfrau 60%", "datum": "8.1.2026", "job": POST_AD, "status": "beworben",
          "art": "Elektronisch (Online/E-Mail)", "anschreiben": "Brief an die Post", "cv_optimiert": ""}
CORRECTED = SAVED["anschreiben"] + "\n\nIch bringe fünf Jahre Erfahrung in der à-la-carte-Küche mit."
UPDATE_QUESTION = ("Du hast die gespeicherte Bewerbung „Köchin EFZ 100%“ vom 5.1.2026 geändert. „Aktualisieren“ übernimmt "
                   "deine Änderungen in diese Bewerbung (Datum und Status bleiben). „Als neue Bewerbung“ legt eine zweite an, "
                   "die im RAV-Nachweis doppelt zählt. Wie möchtest du speichern?")
ALREADY_SAVED = "✓ Schon gespeichert — an dieser Bewerbung hat sich seither nichts geändert."
NO_AD = ("Ohne Stellenanzeige wird keine Bewerbung gespeichert — füg zuerst die Anzeige ins Feld „Stellenanzeige“ ein (oder "
         "lade sie über den Link).")
RESET_QUESTION = (
    "Zurückgesetzt werden: dein Lebenslauf-Text, die Stellenanzeige mit ihrem Link, Anschreiben und Lebenslauf der aktuellen "
    "Bewerbung (auch ein nicht gespeichertes KI-Ergebnis), der Lebenslauf im Lebenslauf-Studio, das Formular von „✨ CV "
    "erstellen“, deine Job-Favoriten und der "
    "Dokumenten-Cache mit der Zeugnis-Auswertung.\n\n"
    "Deine Einstellungen (API-Schlüssel für Claude, Adzuna …, KI-Zugang, Vorlagen, RAV-Ziel) UND deine schreibgeschützten "
    "Originaldokumente bleiben erhalten.\n\n"
    "Im nächsten Schritt fragen wir, ob auch deine Bewerbungen + Profil gelöscht werden sollen.")
# The work a reset names, and what it keeps.
REMOVED_BY_RESET = {"merovant_cv", "merovant_jobtext", "merovant_joburl", "merovant_edit_letter", "merovant_edit_cv",
                    "merovant_ai_result", "merovant_loaded_application", "merovant_cvmaker", "merovant_job_favs"}
KEPT_BY_RESET = {"merovant_ki_endpoint": ENDPOINT, "merovant_ki_calls": "3", "merovant_ki_cost": "0.42",
                 "merovant_onboarded": "1", "merovant_guided_start": "1", "merovant_model": "claude-haiku-4-5"}
CERTIFICATE = ("Arbeitszeugnis\n\nBäckerei Muster AG, Bern\n\nFrau Anna Muster war vom 1. März 2015 bis 31. Dezember 2019 bei "
               "uns tätig. Sie erledigte ihre Aufgaben stets zu unserer vollsten Zufriedenheit. Ihr Verhalten gegenüber "
               "Vorgesetzten war stets vorbildlich. Wir bedauern ihren Weggang und wünschen ihr alles Gute für die Zukunft.")
DOCUMENTS = {
    "Arbeitszeugnis Bäckerei.txt": CERTIFICATE,
    "Kursbestätigung Stapler.txt": ("Teilnahmebestätigung\nWeiterbildung Staplerfahrerin SUVA\nDer Lehrgang wurde erfolgreich "
                                    "abgeschlossen. Zertifikat Nr. 4711"),
    "Motivationsschreiben.txt": ("Sehr geehrte Damen und Herren\n\nhiermit bewerbe ich mich als Köchin. Ich freue mich auf "
                                 "ein Gespräch.\n\nMit freundlichen Grüssen\nAnna Muster"),
    "Inserat Logistik.txt": ("Logistiker/in EFZ\nWir suchen per sofort oder nach Vereinbarung eine Logistikerin. Ihre Aufgaben: "
                             "Kommissionierung. Ihr Profil: Lehre. Wir bieten: ein tolles Team."),
    "Lebenslauf.txt": ("Lebenslauf\nAnna Muster\n\nBerufserfahrung\n2018 – heute Köchin, Hotel Sonne\n\nKenntnisse\nHACCP, "
                       "à-la-carte"),
    "Notiz.txt": "Milch, Brot, Eier",
}
CERTIFICATES = ["Arbeitszeugnis Bäckerei.txt", "Kursbestätigung Stapler.txt"]


def answered(desktop, answers, action):
    """Runs `action`, which asks len(answers) questions answered in turn; returns them."""
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer(*answers)
    action()
    return desktop.dialogs.wait_for_log(start + len(answers))[start:]


def account_folder(desktop, page):
    users = page.invoke("list_users").get("ok") or []
    slug = next(user["slug"] for user in users if user["active"])
    return desktop.home.documents / "Merovant" / "Benutzer" / slug


def stored_file(folder, name):
    path = folder / f"{name}.json"
    return path.read_text(encoding="utf-8") if path.exists() else None


def local_records(page):
    """The list as the page reads it back from the store."""
    return stored_applications(page)


def store_records(folder):
    return json.loads(stored_file(folder, "Bewerbungen") or "[]")


def both_hold(page, folder, wanted):
    """Waits until local storage and the store's file hold the records `wanted` (a function of the list)."""
    return bool(wait_for(lambda: wanted(local_records(page)) and wanted(store_records(folder)), 30))


def popup_closed_after_luck(page):
    shown_title = wait_for(lambda: page.run("return document.getElementById('popup-title')?.textContent") == "Viel Glück! 🍀", 30)
    if shown_title:
        click(page, button("Danke, Kestrune 📜"))
    return bool(shown_title)


def step_mark(page, key):
    return text(page, f"[data-step={key}]")


def update_loaded(desktop, page, folder):
    open_view(page, "bewerbungen")
    click(page, f"//article[@data-id='{SAVED['id']}']" + button("Laden →"))
    check(bool(wait_for(lambda: value_of(page, LETTER) == SAVED["anschreiben"], 30)), "„Laden →“ brings the saved letter back")
    fill(page, LETTER, CORRECTED)

    log = answered(desktop, ["Abbrechen"], lambda: click(page, SAVE))
    check(bool(log) and log[0]["title"] == "Bewerbung aktualisieren?" and log[0]["kind"] == "warning"
          and log[0]["buttons"] == ["Aktualisieren", "Als neue Bewerbung", "Abbrechen"] and log[0]["message"] == UPDATE_QUESTION,
          f"saving the loaded application asks first ({log[:1]})")
    check(local_records(page) == [SAVED, SECOND] and store_records(folder) == [SAVED, SECOND], "„Abbrechen“ saves nothing")
    check(value_of(page, LETTER) == CORRECTED, "and keeps the correction in the editor")

    start = len(desktop.dialogs.log())
    answered(desktop, ["Aktualisieren"], lambda: click(page, SAVE))
    check(popup_closed_after_luck(page), "„Aktualisieren“ saves and wishes good luck")
    updated = dict(SAVED, anschreiben=CORRECTED)
    check(both_hold(page, folder, lambda records: records == [updated, SECOND]),
          f"the record keeps its id, date and status and takes the correction, in local storage and the store ({local_records(page)})")
    check(len(desktop.dialogs.log()) == start + 1, "no duplicate question came after the answer")
    screenshots(page, "loaded-application-updated", "document.querySelector('.result-block')?.scrollIntoView({block: 'start'})")
    resize(page, 800, 600)

    start = len(desktop.dialogs.log())
    click(page, SAVE)
    check(wait_for_text_under(page, ".result-block", ALREADY_SAVED), "an unchanged save says it is saved already")
    check(len(desktop.dialogs.log()) == start, "and asks nothing")
    check(both_hold(page, folder, lambda records: records == [updated, SECOND]), "and files nothing twice")

    fill(page, LETTER, CORRECTED + " Gerne auch Teilzeit.")
    start = len(desktop.dialogs.log())
    answered(desktop, ["Als neue Bewerbung"], lambda: click(page, SAVE))
    check(popup_closed_after_luck(page), "„Als neue Bewerbung“ saves")
    check(len(desktop.dialogs.log()) == start + 1, "without asking about the duplicate again")
    check(both_hold(page, folder, lambda records: len(records) == 3 and records[0]["anschreiben"] == CORRECTED + " Gerne auch Teilzeit."
                    and records[0]["id"] != SAVED["id"] and records[1:] == [updated, SECOND]),
          f"as a second record in front ({[record['id'] for record in local_records(page)]})")


def new_ad_drops_link(desktop, page, folder):
    check(value_of(page, LINK) == SAVED["url"], "the loaded application's link is in the link field")
    fill(page, JOB_PANE, POST_AD)
    check(value_of(page, LINK) == "" and storage(page).get("merovant_joburl") == "", "another ad pasted over it drops the link")
    log = answered(desktop, ["Cancel"], lambda: click(page, SAVE))
    check(bool(log) and log[0]["message"] == f"Auf diese Stelle hast du dich schon am {SECOND['datum']} beworben "
                                             f"({SECOND['titel']}).\n\nTrotzdem nochmal speichern?",
          f"the save asks no update and its duplicate question names the new ad's job ({log[:1]})")
    check(len(local_records(page)) == 3, "„Abbrechen“ of the duplicate question saves nothing")
    check(bool(wait_for(lambda: stored_file(folder, "Stellenanzeige") == POST_AD, 30)), "the store keeps a copy of the ad")
    screenshots(page, "new-ad-without-old-link", "window.scrollTo(0, 0)")
    resize(page, 800, 600)


def ad_over_restart(desktop, page, folder):
    page = restart(desktop, page)
    check(bool(wait_for(lambda: value_of(page, JOB_PANE) == POST_AD, 60)), "after a restart the ad is back")
    check(storage(page).get("merovant_jobtext") == POST_AD and value_of(page, LINK) == "", "from local storage, without the old link")
    check(step_mark(page, "stelle") == "✓", "and the step „Stelle“ is ticked")

    page.run("localStorage.removeItem('merovant_jobtext')")
    check(bool(reload(page)), "the page comes back after the reload")
    check(bool(wait_for(lambda: value_of(page, JOB_PANE) == POST_AD, 60)), "a lost local copy comes back from the store")
    screenshots(page, "ad-after-restart", "window.scrollTo(0, 0)")
    resize(page, 800, 600)

    fill(page, JOB_PANE, "")
    start = len(desktop.dialogs.log())
    click(page, SAVE)
    check(wait_for_text_under(page, ".result-block", NO_AD), "without an ad the save says why it saves nothing")
    check(len(desktop.dialogs.log()) == start and len(local_records(page)) == 3 and len(store_records(folder)) == 3,
          "and asks nothing and files nothing")
    check(step_mark(page, "stelle") == "2", f"the workspace's step „Stelle“ is not ticked without an ad ({step_mark(page, 'stelle')})")
    screenshots(page, "no-save-without-ad", "document.querySelector('.result-block')?.scrollIntoView({block: 'start'})")
    resize(page, 800, 600)

    open_view(page, "settings")
    click(page, "//label[contains(., 'geführten Start-Bildschirm')]/input")
    check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "start", 30)),
          "the guided start opens")
    check(step_mark(page, "stelle") == "2", f"nor is the start screen's ({step_mark(page, 'stelle')})")
    screenshots(page, "start-without-ad")
    resize(page, 800, 600)
    return page


def reset_keeping(desktop, page, folder):
    open_view(page, "bewerbung")
    fill(page, JOB_PANE, ADLER_AD)
    fill(page, LINK, SAVED["url"])
    check(bool(wait_for(lambda: stored_file(folder, "Stellenanzeige") == ADLER_AD, 30)), "the store holds the ad")
    page.run("localStorage.setItem('merovant_cvmaker', arguments[0]); localStorage.setItem('merovant_job_favs', arguments[1]);"
             "localStorage.setItem('merovant_ki_calls', '3'); localStorage.setItem('merovant_ki_cost', '0.42');"
             "localStorage.setItem('merovant_model', 'claude-haiku-4-5'); localStorage.setItem('merovant_cv', 'Anna Muster, Köchin');",
             json.dumps({"name": "Anna Muster", "beruf": "Köchin"}), json.dumps([SAVED["url"]]))
    before = storage(page)
    # The pasted ad ended the tie to the loaded application; everything else is there.
    present = REMOVED_BY_RESET - {"merovant_loaded_application"}
    check(present <= set(before), f"every kind of work is there before the reset ({sorted(present - set(before))})")

    open_view(page, "settings")
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Weiter", "Nein, behalten")
    check(bool(reload(page, lambda: press(page, ".danger-zone button", "Zurücksetzen"))), "the reset reloads the page")
    log = desktop.dialogs.log()[start:]
    check(len(log) == 2 and log[0]["title"] == "App zurücksetzen?" and log[0]["message"] == RESET_QUESTION,
          f"the first question names everything the reset removes ({log[:1]})")
    check(len(log) == 2 and log[1]["title"] == "Bewerbungen + RAV + Profil löschen?", "the second asks about the saved data")
    after = storage(page)
    check(not (REMOVED_BY_RESET & set(after)), f"exactly the named work is gone ({sorted(REMOVED_BY_RESET & set(after))})")
    check(all(after.get(key) == value for key, value in KEPT_BY_RESET.items()),
          f"the AI endpoint, the cost totals, the onboarding flag and the preferences stay "
          f"({ {key: after.get(key) for key in KEPT_BY_RESET} })")
    check(after.get("merovant_bewerbungen") == before.get("merovant_bewerbungen") and len(store_records(folder)) == 3,
          "the applications stay")
    secrets = page.invoke("plugin:secrets|load").get("ok") or {}
    check(secrets.get("merovant_ki_token") == TOKEN, "and so does the endpoint's token")
    check(stored_file(folder, "Stellenanzeige") == "", "the store's copy of the ad is emptied too")
    check(not shown(page, ".onboarding"), "the page opens without the onboarding")
    open_view(page, "bewerbung")
    check(value_of(page, JOB_PANE) == "" and value_of(page, LINK) == "", "the workspace starts without the ad")
    screenshots(page, "after-reset-kept", "window.scrollTo(0, 0)")
    resize(page, 800, 600)


def delete_certificates(desktop, page):
    sources = desktop.work / "Unterlagen"
    sources.mkdir()
    for name, content in DOCUMENTS.items():
        (sources / name).write_text(content, encoding="utf-8")
    open_view(page, "profil")
    desktop.dialogs.answer([str(sources / name) for name in DOCUMENTS])
    click(page, button("➕ Datei hinzufügen"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('[data-document]').length") == len(DOCUMENTS), 120)),
          "the six documents are stored")
    kinds = {name: text(page, f"[data-document='{name}'] .kind") for name in DOCUMENTS}
    check(kinds == {"Arbeitszeugnis Bäckerei.txt": "Arbeitszeugnis", "Kursbestätigung Stapler.txt": "Weiterbildung/Diplom",
                    "Motivationsschreiben.txt": "Motivationsschreiben", "Inserat Logistik.txt": "Stellenanzeige",
                    "Lebenslauf.txt": "Lebenslauf", "Notiz.txt": "unklar"}, f"each of its kind ({kinds})")

    click(page, button("▸ 🔍 Zeugnis-Code-Checker"))
    click(page, button("🗑️ Alle Zeugnisse löschen"))
    named = wait_for(lambda: page.run("return [...document.querySelectorAll('#zeugnis-checker .question li')]"
                                      ".map((item) => item.textContent.split(' · ')[0].trim())"), 30)
    check(named == CERTIFICATES, f"the question names the certificates only ({named})")
    screenshots(page, "delete-certificates-question", "document.querySelector('#zeugnis-checker .question')?.scrollIntoView({block: 'center'})")
    resize(page, 800, 600)
    click(page, button("Ja, alle löschen"))
    check(wait_for_text_under(page, "#zeugnis-checker", "✓ 2 Zeugnis-/Zertifikat-Datei(en) gelöscht."), "both are deleted")
    left = sorted(path.name for path in desktop.files_under(desktop.home.documents) if path.parent.name == "Originale")
    check(left == sorted(set(DOCUMENTS) - set(CERTIFICATES)), f"the other documents stay in „Originale“ ({left})")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('[data-document]').length") == 4, 30)),
          "and in the list")
    click(page, button("🗑️ Alle Zeugnisse löschen"))
    check(wait_for_text_under(page, "#zeugnis-checker", "In deinen Dokumenten liegen keine Arbeitszeugnisse, Diplome oder "
                                                        "Zertifikate — es gibt nichts zu löschen."),
          "with none left the button asks nothing and says so")
    check(not shown(page, "#zeugnis-checker .question"), "no question shows")


def import_folder(desktop, page):
    folder = desktop.work / "Ordner"
    (folder / ".git").mkdir(parents=True)
    (folder / ".git" / "innen.txt").write_text("intern", encoding="utf-8")
    (folder / "Lebenslauf.txt").write_text(DOCUMENTS["Lebenslauf.txt"], encoding="utf-8")
    (folder / "Zeugnis Gärtnerei.txt").write_text(CERTIFICATE.replace("Bäckerei", "Gärtnerei"), encoding="utf-8")
    (folder / ".versteckt.txt").write_text("Sehr geehrte Damen und Herren, ich bewerbe mich", encoding="utf-8")
    (folder / "leer.txt").write_bytes(b"")
    (folder / "Foto.heic").write_bytes(b"heic")
    desktop.dialogs.answer(str(folder))
    click(page, button("📁 Ordner importieren …"))
    status = wait_for(lambda: (lambda line: line if line and line.startswith("✓ 1 importiert") else None)(
        text(page, "#documents-status")), 120)
    check(bool(status) and "3 übersprungen (" in status and "schon vorhanden: „Lebenslauf.txt“" in status
          and "leer: „leer.txt“" in status and "kein unterstütztes Format: „Foto.heic“" in status,
          f"the summary names every skipped file with its reason ({status})")
    check(bool(status) and "versteckt" not in status and "innen" not in status, "and says nothing of the hidden ones")
    stored = sorted(path.name for path in desktop.files_under(desktop.home.documents) if path.parent.name == "Originale")
    check("Zeugnis Gärtnerei.txt" in stored and ".versteckt.txt" not in stored and "innen.txt" not in stored
          and "leer.txt" not in stored, f"the hidden file is not imported ({stored})")
    screenshots(page, "folder-import-summary", "document.getElementById('documents-status')?.scrollIntoView({block: 'center'})")


def test(desktop: Desktop):
    page = desktop.start()
    resize(page, 800, 600)
    check("ok" in page.invoke("plugin:secrets|store", {"key": "merovant_ki_token", "value": TOKEN}),
          "the token goes to the shell's secret store")
    seeded = json.dumps([SAVED, SECOND], ensure_ascii=False)
    check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": seeded}), "the store takes the saved applications")
    page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', arguments[0]);"
             "localStorage.setItem('merovant_bewerbungen', arguments[1]);", ENDPOINT, seeded)
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 30)),
          "the workspace is the first screen")
    folder = account_folder(desktop, page)
    update_loaded(desktop, page, folder)
    new_ad_drops_link(desktop, page, folder)
    page = ad_over_restart(desktop, page, folder)
    reset_keeping(desktop, page, folder)
    delete_certificates(desktop, page)
    import_folder(desktop, page)
    page.end()


if __name__ == "__main__":
    run(test)
