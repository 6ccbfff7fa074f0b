#!/usr/bin/env python3
"""The applications log loses nothing and hides nothing, in the real window:

- A store file with one byte that is no UTF-8 in one record, one cut off within its last
  record, and an empty one: at the next start the band names the kept file with every byte
  and says how many records could not be read, and the log shows every record that still
  reads (for the empty file, the list as it stood before it was last written whole, the
  store's previous version, which the band names). A new entry goes into the mended list.
- With local storage full to its quota, a new application saved while another program holds
  the account's lock (the store cannot answer yet), and the program killed with SIGKILL
  before the store answered: after a restart the application is in the log and in the
  store's file, noted beside the list before it was sent although local storage refused it.
Screenshots at 1280 × 900 land in the artefacts."""
import fcntl
import json
import os
import signal

from harness import Desktop, check, process_running, run, wait_for
from page_support import (as_returning_user, button, click, fill_storage, main_text, reload, resize, screenshots, storage,
                          stored_applications, type_into, wait_for_text)


def record(number):
    return {"id": str(1767225600000 + number), "titel": f"Stelle {number}", "datum": "5.1.2026", "job": "",
            "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "firma": f"Firma {number} AG",
            "anschreiben": "", "cv_optimiert": ""}


def account(desktop, page):
    users = page.invoke("list_users").get("ok") or []
    slug = next(user["slug"] for user in users if user["active"])
    return desktop.home.documents / "Merovant" / "Benutzer" / slug


def compact(records):
    return json.dumps(records, ensure_ascii=False, separators=(",", ":"))


def kept_lines(page):
    return page.run("return [...document.querySelectorAll('#kept-records .kept-line')].map((line) => line.textContent)")


def open_log(page, count):
    wait_for(lambda: page.run("return !!document.querySelector('nav [data-view=bewerbungen]')"), 30)
    page.click("[data-view=bewerbungen]")
    return wait_for_text(page, f"📁 Meine Bewerbungen ({count})", where=main_text)


def restart_with(desktop, page, damage):
    """Ends the program, lets `damage` change the store's files, and starts it anew."""
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    damage()
    page = desktop.start()
    resize(page, 1280, 900)
    return page


def damaged_files(desktop, page):
    folder = account(desktop, page)
    path = folder / "Bewerbungen.json"
    five = [record(number) for number in range(5, 0, -1)]
    whole = compact(five).encode()
    one_byte = bytearray(whole)
    one_byte[whole.index(b"Stelle 3") + 2] = 0xFF
    cut = whole[: whole.rindex(b'{"id"') + 30]
    cases = [
        ("one byte that is no UTF-8", bytes(one_byte), "ungültige UTF-8-Zeichenfolge an Byte "
         f"{whole.index(b'Stelle 3') + 3}; 4 Bewerbungen übernommen, 1 nicht lesbar",
         [r for r in five if r["titel"] != "Stelle 3"]),
        ("a cut end", cut, "kein gültiges JSON; 4 Bewerbungen übernommen, 1 nicht lesbar", five[:-1]),
        # The list before the last whole write stands in for a file that holds nothing.
        ("an empty file", b"", "leere Datei; keine Bewerbung darin lesbar, es gilt der letzte lesbare Stand „"
         f"{folder / 'Bewerbungen.vorher.json'}“ mit 4 Bewerbungen", five[1:]),
    ]
    for what, damaged, cause, readable in cases:
        # The store's list as a sound file, written whole twice: the previous version holds
        # the first.
        check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": compact(five[1:])}), "the store takes a list")
        check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": compact(five)}), "and the next one")
        for old in folder.glob("Bewerbungen.beschädigt-*"):
            old.unlink()
        page = restart_with(desktop, page, lambda: path.write_bytes(damaged))
        shown = wait_for(lambda: kept_lines(page), 60)
        kept = sorted(folder.glob("Bewerbungen.beschädigt-*.json"))
        check(len(kept) == 1 and kept[0].read_bytes() == damaged, f"{what}: the damaged file is kept with every byte ({kept})")
        check(bool(kept) and shown == [f"⚠️ Bewerbungen: Nicht lesbar, aufbewahrt als „{kept[0]}“: {cause}"],
              f"{what}: the band names the kept file and says what it could read ({shown})")
        check(bool(open_log(page, len(readable))), f"{what}: the log shows every record that still reads")
        check(all(entry["titel"] in main_text(page) for entry in readable), f"{what}: by their titles")
        check(stored_applications(page) == readable, f"{what}: the store's list holds them")
        check(json.loads(path.read_text(encoding="utf-8")) == readable, f"{what}: in a sound file")
        screenshots(page, f"damaged-store-{what.replace(' ', '-')}", "window.scrollTo(0, 0)")
        # A new entry goes into the mended list.
        click(page, button("➕ Manuell"))
        type_into(page, "//label[contains(., 'Firma')]/input", "Neu AG")
        type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", f"Neu nach {what}")
        click(page, button("Speichern"))
        check(bool(open_log(page, len(readable) + 1)), f"{what}: the new entry is in the log")
        saved = stored_applications(page, until=lambda records: len(records) == len(readable) + 1)
        check([entry["titel"] for entry in saved] == [f"Neu nach {what}"] + [entry["titel"] for entry in readable],
              f"{what}: and in the store, before the records that still read ({[entry['titel'] for entry in saved]})")
        click(page, "//div[@id='kept-records']" + button("Verstanden"))
        check(bool(wait_for(lambda: page.run("return !document.querySelector('#save-failures')"), 30)),
              f"{what}: „Verstanden“ lets the band go")
    return page


def killed_mid_save(desktop, page):
    folder = account(desktop, page)
    parts = fill_storage(page)
    check(parts is not None, f"local storage has a quota to fill ({parts} parts)")
    before = len(stored_applications(page))
    # Another program holds the account's lock: the store waits for it and answers nothing.
    lock = os.open(folder / ".sperre", os.O_RDWR | os.O_CREAT, 0o600)
    fcntl.flock(lock, fcntl.LOCK_EX)
    try:
        open_log(page, before)
        click(page, button("➕ Manuell"))
        type_into(page, "//label[contains(., 'Firma')]/input", "Gerettet AG")
        type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", "Köchin")
        click(page, button("Speichern"))
        check(bool(open_log(page, before + 1)), "the new application is in the log")
        note = folder / "Bewerbungen.offen.json"
        check(bool(wait_for(lambda: note.exists() and "Gerettet AG" in note.read_text(encoding="utf-8"), 30)),
              "it is noted beside the store's list before the store answers")
        check("Gerettet AG" not in (storage(page).get("merovant_bewerbungen_offen") or ""),
              "while the full local storage refused to note it")
        program = int(desktop.pids.read_text().split()[-1])
        os.kill(program, signal.SIGKILL)
        check(bool(wait_for(lambda: not process_running(program), 30)), "the program is killed before the store answered")
        check(desktop.exit_code() == "137", "the killed program's end is recorded")
        page.end()
    finally:
        fcntl.flock(lock, fcntl.LOCK_UN)
        os.close(lock)
    page = desktop.start()
    resize(page, 1280, 900)
    page.run("Object.keys(localStorage).filter((key) => key.startsWith('e2e_filler_')).forEach((key) => localStorage.removeItem(key))")
    check(bool(open_log(page, before + 1)), "after the restart the application is in the log")
    check("Gerettet AG" in main_text(page), "by its company")
    saved = json.loads((folder / "Bewerbungen.json").read_text(encoding="utf-8"))
    check(saved[0].get("firma") == "Gerettet AG" and len(saved) == before + 1, "and first in the store's file")
    check(bool(wait_for(lambda: not (folder / "Bewerbungen.offen.json").exists(), 30)), "the note is let go")
    screenshots(page, "killed-mid-save-kept", "window.scrollTo(0, 0)")
    return page


def test(desktop: Desktop):
    page = desktop.start()
    resize(page, 1280, 900)
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    page = damaged_files(desktop, page)
    page = killed_mid_save(desktop, page)
    page.end()


if __name__ == "__main__":
    run(test)
