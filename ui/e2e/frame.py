#!/usr/bin/env python3
"""The page's frame as a user meets it: the first start with the onboarding, a second user
behind a password (wrong, right, and back again with the CV text restored), documents
dropped onto the window with the certificate check, the service settings kept out of local
storage, and the reset of all data (stopped by closing a question, then into a backup
folder). Reports the built script's size and the time to the first screen."""
import json
import os
import stat
import time

import pathlib

from harness import IDENTIFIER, Desktop, check, run, wait_for
from page_support import (attempt, fill, observed_label, press, reload, resize, screenshots, storage, text, watch_labels,
                          wait_for_text_under)

CV_TEXT = "Anna Beispiel\nKöchin EFZ\n\nBERUFSERFAHRUNG\n2015–2019 Köchin, Muster AG, Zürich"
CERTIFICATE = (
    "Arbeitszeugnis\n\nMuster AG, Zürich\n\nFrau Anna Beispiel war vom 1. März 2015 bis 31. Dezember 2019 als Köchin "
    "in unserem Restaurant tätig. Sie erledigte die ihr übertragenen Aufgaben stets zu unserer vollsten Zufriedenheit. "
    "Ihr Verhalten gegenüber Vorgesetzten und Mitarbeitenden war stets vorbildlich. Wir bedauern ihren Weggang sehr, "
    "danken ihr für die wertvolle Mitarbeit und wünschen ihr für die Zukunft alles Gute und weiterhin viel Erfolg.\n"
)
SETTINGS = {
    "#setting-api-key": ("merovant_anthropic_key", "sk-ant-e2e-frame-5c1d"),
    "#setting-token": ("merovant_ki_token", "token-e2e-frame-88"),
    "#setting-adzuna-id": ("merovant_adzuna_id", "adzuna-id-e2e"),
    "#setting-adzuna-key": ("merovant_adzuna_key", "adzuna-key-e2e-41"),
    "#setting-jooble": ("merovant_jooble_key", "jooble-e2e-frame-2b"),
    "#setting-rapidapi": ("merovant_rapidapi_key", "rapid-e2e-frame-9f"),
    "#setting-careerjet": ("merovant_careerjet_affid", "careerjet-e2e"),
    "#setting-zefix-user": ("merovant_zefix_user", "anna.zefix"),
    "#setting-zefix-pass": ("merovant_zefix_pass", "zefix-e2e-Grüezi-frame"),
}
SECRET_KEYS = {"merovant_anthropic_key", "merovant_ki_token", "merovant_adzuna_key", "merovant_jooble_key",
               "merovant_rapidapi_key", "merovant_zefix_pass"}
KEPT_ON_RESET = {"merovant_anthropic_key", "merovant_model", "merovant_adzuna_id", "merovant_adzuna_key",
                 "merovant_jooble_key", "merovant_rapidapi_key", "merovant_careerjet_affid", "merovant_zefix_user",
                 "merovant_zefix_pass"}
# What a reset with "Ja, löschen" removes: the work every reset names, the saved data and the
# onboarding flag; every other key (settings, the AI access, preferences) stays.
REMOVED_WITH_SAVED_DATA = {"merovant_cv", "merovant_jobtext", "merovant_joburl", "merovant_edit_letter", "merovant_edit_cv",
                           "merovant_ai_result", "merovant_loaded_application", "merovant_cvmaker", "merovant_job_favs",
                           "merovant_zeugnis_report", "merovant_bewerbungen", "merovant_profil", "merovant_unsaved",
                           "merovant_onboarded"}
# What a start writes by itself: the running version, and the certificate report of the
# automatic check while certificates are stored.
WRITTEN_AT_START = {"merovant_last_version", "merovant_zeugnis_report"}


def mounted(page):
    return attempt(lambda: page.run(
        "return !!document.querySelector('main.content') && "
        "performance.getEntriesByName('merovant-first-screen').length > 0"), False)


def process_start_epoch(desktop):
    """When the program's process started, in seconds since the epoch (10 ms steps)."""
    pid = desktop.pids.read_text().split()[0]
    ticks = int(pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[19])
    # The boot time from the uptime, which is finer than /proc/stat's whole seconds.
    boot = time.time() - float(pathlib.Path("/proc/uptime").read_text().split()[0])
    return boot + ticks / os.sysconf("SC_CLK_TCK")


def first_start(desktop, page, started):
    check(bool(wait_for(lambda: mounted(page), 60)), "the page shows its first screen")
    shown = time.monotonic()
    origin, marked = page.run("return [performance.timeOrigin, "
                              "performance.getEntriesByName('merovant-first-screen')[0].startTime]")
    since_process = (origin + marked) / 1000 - attempt(lambda: process_start_epoch(desktop), float("nan"))
    print(f"figure: first screen painted {since_process * 1000:.0f} ms after the program's process started "
          f"({marked:.0f} ms after the page's navigation started; "
          f"{(shown - started) * 1000:.0f} ms from the driver's start request to the screen seen by the test)", flush=True)
    scripts = list((desktop.program.parent / "ui/dist/assets").glob("*.js"))
    for script in scripts:
        print(f"figure: built script {script.name}: {script.stat().st_size} bytes", flush=True)
    check(len(scripts) == 1, f"the page is built as one script ({[script.name for script in scripts]})")

    check(text(page, "main.content").find("Willkommen zurück") >= 0, "the guided start is the first screen")
    check(wait_for_text_under(page, ".onboarding h2", "Willkommen bei Kestrune! 📜"), "the onboarding greets the new user")
    screenshots(page, "onboarding")
    fill(page, ".onboarding input", "Anna")
    press(page, ".onboarding button", "Weiter →")
    check(wait_for_text_under(page, ".onboarding h2", "Schön, dich kennenzulernen, Anna! 📜"), "the CV step names the user")
    fill(page, "#onboarding-cv", "zu kurz")
    press(page, ".onboarding button", "✨ Angaben automatisch übernehmen →")
    check(wait_for_text_under(page, ".onboarding [role=alert]", "Bitte füg deinen Lebenslauf ein — oder wähle ein CV-PDF."),
          "a short pasted CV is refused")
    press(page, ".onboarding button", "ohne Lebenslauf weiter")
    check(wait_for_text_under(page, ".onboarding h2", "Fast geschafft, Anna! 📜"), "then comes the photo step")
    press(page, ".onboarding button", "Weiter →")
    check(wait_for_text_under(page, ".onboarding h2", "Fehlt noch was, Anna? 📜"), "then the missing basic fields")
    press(page, ".onboarding button", "Fertig — los geht's →")
    check(wait_for(lambda: page.run("return !document.querySelector('.onboarding')"), 30), "the onboarding closes")
    check(page.run("return document.querySelector('main.content').dataset.view") == "profil",
          "the onboarding ends on the profile screen")
    check(wait_for_text_under(page, "[data-view=benutzer]", "Anna"), "the sidebar names the user Anna")
    stored = storage(page)
    check(stored.get("merovant_onboarded") == "1", "the onboarding is marked done")
    check(json.loads(stored.get("merovant_profil", "{}")).get("vorname") == "Anna", "the profile holds the first name")
    page.click("[data-view=start]")
    check(wait_for_text_under(page, "main.content h1", "Willkommen zurück, Anna"), "the start screen greets Anna")
    screenshots(page, "start")


def users_and_passwords(desktop, page):
    page.click("[data-view=benutzer]")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.user').length") == 1, 30)),
          "the users screen lists the one account")
    anna = page.run("return document.querySelector('.user.active').dataset.user")
    fill(page, "#new-user", "Bert")
    press(page, ".create button", "Neuer Benutzer")
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.user[data-user=bert]')"), 30)),
          "a second user appears")
    press(page, ".user[data-user=bert] button", "Passwort setzen")
    check(wait_for_text_under(page, "#account-dialog-title", "Passwort setzen für „Bert“"), "the set-password dialog opens")
    fill(page, ".dialog input", "geheim")
    press(page, ".dialog button", "Speichern")
    check(wait_for_text_under(page, ".user[data-user=bert] .pick", "🔒"), "Bert is protected")
    screenshots(page, "users")

    page.run("localStorage.setItem('merovant_cv', arguments[0]); localStorage.setItem('merovant_edit_letter', 'Brief')",
             CV_TEXT)
    page.click(".user[data-user=bert] .pick")
    check(wait_for_text_under(page, "#account-dialog-title", "Passwort für „Bert“"), "switching to Bert asks his password")
    fill(page, ".dialog input", "falsch")
    press(page, ".dialog button", "Wechseln")
    check(wait_for_text_under(page, ".dialog [role=alert]", "Falsches Passwort."), "a wrong password says „Falsches Passwort.“")
    check(storage(page).get("merovant_cv") == CV_TEXT, "nothing changed after the wrong password")
    fill(page, ".dialog input", "geheim")
    check(bool(reload(page, lambda: press(page, ".dialog button", "Wechseln"))), "the right password reloads the page")
    stored = storage(page)
    check("merovant_cv" not in stored and "merovant_edit_letter" not in stored, "Anna's working copies are gone")
    check(stored.get(f"merovant_u_{anna}_cv") == CV_TEXT, "and kept for her under her own key")
    check(wait_for_text_under(page, "[data-view=benutzer]", "Bert"), "the sidebar names Bert")

    page.click("[data-view=benutzer]")
    check(bool(wait_for(lambda: page.run(f"return !!document.querySelector('.user[data-user={anna}] .pick:not(:disabled)')"),
                        20)), "Anna is listed as inactive")
    check(bool(reload(page, lambda: page.click(f".user[data-user={anna}] .pick"))), "switching back reloads the page")
    stored = storage(page)
    check(stored.get("merovant_cv") == CV_TEXT and stored.get("merovant_edit_letter") == "Brief",
          "switching back restores Anna's CV text")
    check(not any(key.startswith(f"merovant_u_{anna}_") for key in stored), "and her kept copies are used up")
    return anna


def drop(page, paths):
    page.run("window.__merovant.__emit('drag-drop', { type: 'enter', paths: arguments[0], position: { x: 300, y: 300 } });"
             "window.__merovant.__emit('drag-drop', { type: 'drop', paths: arguments[0], position: { x: 300, y: 300 } });",
             paths)


def documents(desktop, page):
    certificate = desktop.home.home / "Arbeitszeugnis_Muster.txt"
    certificate.write_text(CERTIFICATE)
    archive = desktop.home.home / "Unterlagen.zip"
    archive.write_bytes(b"PK\x05\x06" + bytes(18))
    page.click("[data-view=start]")
    drop(page, [str(archive)])
    check(wait_for_text_under(page, "#documents-status", "Keine unterstützten Dateien — bitte PDF, Word, Bilder oder TXT."),
          "a dropped .zip alone is refused on the profile screen")
    check(page.run("return document.querySelector('main.content').dataset.view") == "profil", "the drop opens the profile")
    drop(page, [str(certificate), str(archive)])
    check(wait_for_text_under(page, "#documents-status", "✓ 1 Datei(en) zu Meine Dokumente hinzugefügt. Tipp: eingescannte Dateien "
                    "danach mit Einlesen (🔄) per Texterkennung lesen."), "the .txt of the drop is stored")
    row = '[data-document="Arbeitszeugnis_Muster.txt"]'
    check(wait_for_text_under(page, f"{row} .kind", "Arbeitszeugnis"), "it is listed with its kind label")
    report = wait_for(lambda: storage(page).get("merovant_zeugnis_report"), 30)
    check(bool(report) and json.loads(report).get("chars", 0) >= 50, "the certificate check ran and its report is stored")
    screenshots(page, "profile", "document.querySelector('#dokumente').scrollIntoView()")


def settings(desktop, page):
    page.click("[data-view=settings]")
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('#setting-api-key')"), 30)),
          "the settings screen shows the AI settings")
    for css, (_key, value) in SETTINGS.items():
        fill(page, css, f"  {value} ")
    page.run("const model = document.querySelector('#setting-model'); model.value = 'claude-haiku-4-5';"
             "model.dispatchEvent(new Event('change', { bubbles: true }));")
    watch_labels(page, "button[data-feedback]")
    press(page, "button[data-feedback]", "Einstellungen speichern")
    check(observed_label(page, "button[data-feedback]", "✓ gespeichert"), "saving confirms with „✓ gespeichert“")
    stored = storage(page)
    check(not (SECRET_KEYS & stored.keys()), f"no secret is in local storage ({sorted(SECRET_KEYS & stored.keys())})")
    plain = {key: value for key, value in SETTINGS.values() if key not in SECRET_KEYS}
    check(all(stored.get(key) == value for key, value in plain.items()) and stored.get("merovant_model") == "claude-haiku-4-5",
          "the other settings are stored trimmed in local storage")
    secrets = page.invoke("plugin:secrets|load").get("ok") or {}
    check(all(secrets.get(key) == value for key, value in SETTINGS.values() if key in SECRET_KEYS),
          "the secrets are in the shell's secret store, trimmed")
    store = desktop.home.home / ".local/share" / IDENTIFIER / "merovant_secrets.json"
    check(store.exists() and stat.S_IMODE(store.stat().st_mode) == 0o600, "the secrets file has mode 0600")
    screenshots(page, "settings")


SAVED_IN_THE_STORE = {"Bewerbungen.json", "Profil.json", "Lebenslauf.json", "CvMaker.json", "Stellenanzeige.json"}


def user_folder(desktop, slug):
    return desktop.home.documents / "Merovant" / "Benutzer" / slug


def reset(desktop, page, anna):
    page.invoke("save_app_data", {"name": "Bewerbungen", "json": '[{"id":"e2e-1","titel":"Koch","datum":"3.1.26"}]'})
    folder = user_folder(desktop, anna)
    check((folder / "Bewerbungen.json").exists() and (folder / "Profil.json").exists(), "Anna has saved data in the store")
    page.run("window.__e2eBefore = true")
    before = storage(page)
    held_before = {key for key in before if key.startswith("merovant_")} | set(page.invoke("plugin:secrets|load").get("ok") or {})

    for answers, what in (((("Weiter", "Abbrechen")), "closing the second question"),
                          (("Weiter", "Ja, löschen", None), "closing the backup question")):
        logged = len(desktop.dialogs.log())
        desktop.dialogs.answer(*answers)
        press(page, ".danger-zone button", "Zurücksetzen")
        desktop.dialogs.wait_for_log(logged + len(answers))
        check(bool(wait_for(lambda: page.run("return !document.querySelector('.danger-zone button').disabled"), 30)),
              f"the reset is over after {what}")
        check(page.run("return window.__e2eBefore === true") and storage(page) == before,
              f"{what} changes nothing")
        check((folder / "Bewerbungen.json").exists() and (folder / "Profil.json").exists(), f"{what} keeps the saved data")

    backup = desktop.work / "Sicherung"
    backup.mkdir()
    # The backup takes the page's working copies in the store (the CV text, the CV maker, the ad) along.
    saved = sorted(path.name for path in folder.iterdir() if path.name in SAVED_IN_THE_STORE)
    check({"Bewerbungen.json", "Profil.json"} <= set(saved), f"the store holds the saved data before the reset ({saved})")
    logged = len(desktop.dialogs.log())
    desktop.dialogs.answer("Weiter", "Ja, löschen", "Sichern (Ordner wählen)", str(backup), "Ok")
    check(bool(reload(page, lambda: press(page, ".danger-zone button", "Zurücksetzen"))), "the reset reloads the page")
    log = desktop.dialogs.log()[logged:]
    moved = backup / "Meine Bewerbungsunterlagen"
    check(sorted(path.name for path in moved.iterdir()) == saved if moved.exists() else False,
          f"the saved data and the working copies are in „Meine Bewerbungsunterlagen“ ({saved})")
    check(len(log) == 5 and log[4].get("message") == f"{len(saved)} Datei(en) gesichert nach:\n{moved}",
          f"the page says where they went ({log[4].get('message') if len(log) == 5 else log})")
    stored = storage(page)
    secrets = page.invoke("plugin:secrets|load").get("ok") or {}
    kept = ({key for key in stored if key.startswith("merovant_")} | set(secrets)) - WRITTEN_AT_START
    check(kept == held_before - REMOVED_WITH_SAVED_DATA - WRITTEN_AT_START and KEPT_ON_RESET | {"merovant_ki_token"} <= kept,
          f"the settings and the AI access are kept, the work and the saved data gone ({sorted(kept)})")
    check(all(stored.get(key) == value for key, value in SETTINGS.values() if key in stored)
          and all(secrets.get(key) == value for key, value in SETTINGS.values() if key in secrets),
          "with their values")
    check(wait_for_text_under(page, ".onboarding h2", "Willkommen bei Kestrune! 📜"), "the page starts with the onboarding again")


def no_secret_on_disk(desktop):
    store = desktop.home.home / ".local/share" / IDENTIFIER / "merovant_secrets.json"
    holders = set()
    for path, content in desktop.file_contents(desktop.work):
        if path == store:
            continue
        for key, value in SETTINGS.values():
            if key in SECRET_KEYS and value.encode() in content:
                holders.add(str(path.relative_to(desktop.work)))
    check(not holders, f"no secret lies in any other file ({sorted(holders)})")


def test(desktop: Desktop):
    started = time.monotonic()
    page = desktop.start()
    resize(page, 1280, 900)
    first_start(desktop, page, started)
    anna = users_and_passwords(desktop, page)
    documents(desktop, page)
    settings(desktop, page)
    reset(desktop, page, anna)
    page.close_window()
    # The scan of what lies on disk waits for the program to have ended.
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    no_secret_on_disk(desktop)


if __name__ == "__main__":
    run(test)
