#!/usr/bin/env python3
"""A full disk loses nothing and leaves no dead window, in the real window with the whole
HOME on a small file system of its own (a tmpfs; where the machine does not let the script
mount one, the script is skipped and says why):

- With the disk filled to the last byte, the user types the CV, opens the applications log
  and files an application by hand, waits until the band names both failed saves, and types
  again (the CV maker's first name); screens are drawn for the first time all the while.
  The page's web process lives through it (the same pid), the page answers, and the band
  shows each failed save once.
- Once there is room again, the band goes by itself (the saves are tried again on a timer,
  without a further change), and everything typed is in the store's files and, read from
  the web view's own database after the program has ended, in local storage (the
  applications only in the store: local storage held the new record only while the store
  had not taken it).
- A start on the full disk shows the page with its screens and its local storage as it was
  (the program gives up a reserve it keeps for that), a change brings the band, and with
  room again the band goes.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import json
import os
import shutil
import sqlite3
import tempfile

from harness import IDENTIFIER, Desktop, check, run, wait_for
from page_support import (as_returning_user, button, click, fill, open_view, painted, reload, screenshots, shown,
                          storage, stored_applications, type_into, wait_for_text)

DISK_FULL = "Kein Speicherplatz mehr frei (os error 28)"
CV_FIELD = "textarea[aria-label='Dein Lebenslauf']"
FIRST_CV = "Anna Muster\nKöchin EFZ\n\nBERUFSERFAHRUNG\n2018 – heute  Köchin, Hotel Sonne, Bern"
FULL_CV = FIRST_CV + "\n2015 – 2018  Jungköchin, Gasthof Löwen, Thun\n\nSPRACHEN\nDeutsch, Französisch"
LATER_CV = FULL_CV + "\n\nKENNTNISSE\nHACCP, à-la-carte"


def save_lines(page):
    return page.run("return [...document.querySelectorAll('#save-failures .status')].map((line) => line.textContent)")


def band_names(page, *prefixes):
    """Waits until the band holds a line for each of the prefixes; returns its lines."""
    wanted = [prefix + DISK_FULL for prefix in prefixes]
    return wait_for(lambda: (lambda lines: lines if all(line in lines for line in wanted) else None)(save_lines(page)), 60)


def fill_disk(desktop):
    """Fills the HOME's file system to its last byte."""
    for name, chunk in (("filler", 1 << 16), ("filler-last", 512)):
        try:
            with open(desktop.home.home / name, "ab") as out:
                while True:
                    out.write(b"\0" * chunk)
                    out.flush()
        except OSError:
            pass
    free = os.statvfs(desktop.home.home)
    return free.f_bavail * free.f_frsize


def make_room(desktop):
    for name in ("filler", "filler-last"):
        (desktop.home.home / name).unlink(missing_ok=True)


def user_folder(desktop):
    folders = list((desktop.home.documents / "Merovant" / "Benutzer").iterdir())
    return folders[0] if len(folders) == 1 else None


def stored_file(desktop, name):
    folder = user_folder(desktop)
    try:
        return (folder / f"{name}.json").read_text(encoding="utf-8") if folder else None
    except FileNotFoundError:
        return None


def local_storage_on_disk(desktop):
    """What the web view's local storage holds on disk, once the program has ended: its
    database with the journal beside it, read from a copy."""
    folder = desktop.home.home / ".local/share" / IDENTIFIER / "webview/localstorage"
    databases = [path for path in folder.glob("*.localstorage")]
    if len(databases) != 1:
        return {}
    with tempfile.TemporaryDirectory() as copy:
        for path in folder.glob(databases[0].name + "*"):
            shutil.copy(path, copy)
        connection = sqlite3.connect(os.path.join(copy, databases[0].name))
        try:
            rows = connection.execute("SELECT key, value FROM ItemTable").fetchall()
        finally:
            connection.close()
    return {key: value.decode("utf-16-le") if isinstance(value, bytes) else value for key, value in rows}


def web_process(desktop):
    found = desktop.web_processes()
    return found[0] if len(found) == 1 else None


def typed_while_full(desktop, page):
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbung")
    fill(page, CV_FIELD, FIRST_CV)
    check(bool(wait_for(lambda: stored_file(desktop, "Lebenslauf") == FIRST_CV, 60)),
          "with room on the disk the CV text goes to the store")
    before = web_process(desktop)
    check(before is not None, "one web process draws the page")

    left = fill_disk(desktop)
    check(left == 0, f"the disk is full ({left} bytes left)")
    fill(page, CV_FIELD, FULL_CV)
    # The band comes in above the screen when the CV's save has failed, which moves what is
    # below it; the manual form is opened only once it is there, so no click lands beside it.
    check(bool(band_names(page, "Speichern des Lebenslaufs fehlgeschlagen: ")),
          f"the CV's failed save brings the band ({save_lines(page)})")
    open_view(page, "bewerbungen")
    click(page, button("➕ Manuell"))
    type_into(page, "//label[contains(., 'Firma')]/input", "Neu AG")
    type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", "Köchin")
    click(page, button("Speichern"))
    check(bool(wait_for_text(page, "📁 Meine Bewerbungen (1)")), "the new application is in the log")
    lines = band_names(page, "Speichern der Bewerbungen fehlgeschlagen: ", "Speichern des Lebenslaufs fehlgeschlagen: ")
    check(bool(lines), f"the band names the failed saves of the applications and the CV ({save_lines(page)})")
    open_view(page, "cvmaker")
    type_into(page, "//input[@data-field='vorname']", "Anna")
    lines = band_names(page, "Speichern der Bewerbungen fehlgeschlagen: ", "Speichern des Lebenslaufs fehlgeschlagen: ",
                       "Speichern des CV-Formulars fehlgeschlagen: ")
    check(bool(lines) and len(lines) == 3, f"and the CV maker's, each once ({save_lines(page)})")
    for view in ("profil", "settings", "lebenslauf", "jobsuche", "bewerbung"):
        open_view(page, view)
        painted(page)
    check(web_process(desktop) == before, f"the page's web process lives on ({before}, now {desktop.web_processes()})")
    check(page.run("return document.querySelector('main.content')?.dataset.view") == "bewerbung", "the page answers")
    screenshots(page, "full-disk-band", "window.scrollTo(0, 0)")
    held = storage(page)
    check(held.get("merovant_cv") == FULL_CV and "Neu AG" in (held.get("merovant_bewerbungen_offen") or "")
          and json.loads(held.get("merovant_cvmaker") or "{}").get("vorname") == "Anna",
          "the page holds everything typed, the application among the changes the store has not taken")


def saved_once_there_is_room(desktop, page):
    make_room(desktop)
    # No change after the room came back: the saves are tried again on their timer.
    check(bool(wait_for(lambda: not shown(page, "#save-failures"), 120)), f"the band goes by itself ({save_lines(page)})")
    check(stored_file(desktop, "Lebenslauf") == FULL_CV, "the store holds the CV typed on the full disk")
    applications = stored_applications(page)
    check([entry.get("firma") for entry in applications] == ["Neu AG"], f"and the application filed by hand ({applications})")
    check(json.loads(stored_file(desktop, "CvMaker") or "{}").get("vorname") == "Anna", "and the CV maker's first name")
    check("merovant_saves_in_doubt" not in storage(page), "the page no longer doubts its local storage")
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    on_disk = local_storage_on_disk(desktop)
    check(on_disk.get("merovant_cv") == FULL_CV, f"local storage on disk holds the CV ({on_disk.get('merovant_cv')!r})")
    check("merovant_bewerbungen_offen" not in on_disk and "merovant_bewerbungen" not in on_disk,
          "and no copy of the applications that the store holds")
    check(json.loads(on_disk.get("merovant_cvmaker") or "{}").get("vorname") == "Anna", "and the CV maker's first name")
    check(on_disk.get("merovant_onboarded") == "1", "and what was written before the disk was full")


def start_on_a_full_disk(desktop):
    check(fill_disk(desktop) == 0, "the disk is full again")
    page = desktop.start()
    check(bool(wait_for(lambda: shown(page, "main.content") and shown(page, "nav [data-view=bewerbung]"), 60)),
          "a start on the full disk shows the page with its screens")
    # The program gave up its reserve for the web view's storage, which therefore opened.
    held = storage(page)
    check(held.get("merovant_onboarded") == "1" and held.get("merovant_cv") == FULL_CV,
          f"local storage reads as it was written ({sorted(held)})")
    check(not shown(page, ".onboarding"), "so the returning user is not greeted as a new one")
    check(fill_disk(desktop) == 0, "the disk is full once more")
    open_view(page, "bewerbung")
    check(page.run("return document.querySelector(arguments[0]).value", CV_FIELD) == FULL_CV, "with the CV kept")
    fill(page, CV_FIELD, LATER_CV)
    check(bool(band_names(page, "Speichern des Lebenslaufs fehlgeschlagen: ")), f"a change brings the band ({save_lines(page)})")
    before = web_process(desktop)
    open_view(page, "bewerbungen")
    painted(page)
    check(before is not None and web_process(desktop) == before, "the page's web process lives on")
    screenshots(page, "full-disk-start", "window.scrollTo(0, 0)")
    make_room(desktop)
    check(bool(wait_for(lambda: not shown(page, "#save-failures"), 120)), "with room again the band goes")
    check(stored_file(desktop, "Lebenslauf") == LATER_CV, "and the store holds the CV typed since")
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()


def test(desktop: Desktop):
    desktop.small_home(48)
    page = desktop.start()
    typed_while_full(desktop, page)
    saved_once_there_is_room(desktop, page)
    start_on_a_full_disk(desktop)


if __name__ == "__main__":
    run(test)
