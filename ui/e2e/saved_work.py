#!/usr/bin/env python3
"""What the user entered is kept, in the real window:

- A save of the applications that the store cannot write (its file is a folder here, which
  even a privileged user cannot write over) shows one line at the top of the screen, also
  after further keystrokes; meanwhile no screen says its data is saved ("Lokal gespeichert."),
  and the line, a band at the window's top edge, leaves the log's own buttons reachable when
  they are brought into view. Once the store can write again, a restart puts the changes it
  had not taken into its list (local storage held only those changes), and the line is gone.
- A CV file in the store that holds a byte that is no UTF-8 (one damaged byte, as a sync
  tool may leave it) is not lost to the next save: at the next start it is kept under a name
  of its own with every byte, the band names that file until „Verstanden“, and the store
  takes the page's copy as the new record.
- An applications list in the store that was cut off (a sync tool's half copy) while a change
  of it waited unanswered in local storage: at the next start the store keeps the file aside
  with every byte, the band names it and the one record it could not read at once, and the
  records before the cut, the changed one changed, are the new list's.
- "Löschen" in the applications log asks through the confirm dialog (answered through the
  shell's dialog hook): "Abbrechen" keeps the record, "Ja, löschen" removes only the card
  that was clicked of two records sharing one id.
- A "Neuer Benutzer" that the store refuses says so on the users screen.
- A switch to another user while local storage is nearly full stops with a message and
  removes nothing; with room again it goes through and keeps the CV for the leaving user.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import json
import shutil

from harness import Desktop, check, run, wait_for
from page_support import (as_returning_user, button, click, fill, fill_storage, main_text, open_view, painted, press, reload,
                          resize, screenshots, storage, stored_applications, type_into, wait_for_text, wait_for_text_under)

SAVE_FAILED = "Speichern der Bewerbungen fehlgeschlagen: "
SWITCH_STOPPED = ("Benutzer wechseln fehlgeschlagen: Der lokale Speicher ist voll, deine Texte (Lebenslauf, Anschreiben, "
                  "CV-Formular …) liessen sich nicht beiseitelegen. Es wurde nichts entfernt.")


def save_lines(page):
    return page.run("return [...document.querySelectorAll('#save-failures .status')].map((line) => line.textContent)")


def active_slug(page):
    users = page.invoke("list_users").get("ok") or []
    return next((user["slug"] for user in users if user["active"]), None)


def applications_file(desktop, slug):
    return desktop.home.documents / "Merovant" / "Benutzer" / slug / "Bewerbungen.json"


def record(number, **fields):
    entry = {"id": str(1767225600000 + number), "titel": f"Stelle {number}", "datum": "5.1.2026", "job": "",
             "status": "beworben", "art": "Elektronisch (Online/E-Mail)", "anschreiben": "", "cv_optimiert": ""}
    entry.update(fields)
    return entry


def seed(page, records):
    """The list in the store, as after a restart; opens the log."""
    text = json.dumps(records, ensure_ascii=False)
    check("ok" in page.invoke("save_app_data", {"name": "Bewerbungen", "json": text}), "the store takes the seeded list")
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    page.click("[data-view=bewerbungen]")
    wait_for_text(page, f"📁 Meine Bewerbungen ({len(records)})", where=main_text)


def open_log(page, count):
    wait_for(lambda: page.run("return !!document.querySelector('nav [data-view=bewerbungen]')"), 30)
    page.click("[data-view=bewerbungen]")
    return wait_for_text(page, f"📁 Meine Bewerbungen ({count})", where=main_text)


def failed_save_and_restart(desktop, page):
    slug = active_slug(page)
    stored_file = applications_file(desktop, slug)
    older = [record(1, titel="Alte Stelle")]
    seed(page, older)

    # The store cannot write the file any more, as with a full disk.
    stored_file.unlink()
    stored_file.mkdir()
    (stored_file / "blockiert").write_text("")
    click(page, button("➕ Manuell"))
    type_into(page, "//label[contains(., 'Firma')]/input", "Neu AG")
    type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", "Köchin")
    click(page, button("Speichern"))
    check(bool(wait_for_text(page, "📁 Meine Bewerbungen (2)", where=main_text)), "the new application is in the log")
    lines = wait_for(lambda: (lambda shown: shown if shown and shown[0].startswith(SAVE_FAILED) else None)(save_lines(page)), 30)
    check(bool(lines) and len(lines) == 1, f"the failed save shows one line ({save_lines(page)})")
    check(bool(lines) and lines[0] == SAVE_FAILED + "Pfad ist ein Ordner (os error 21)",
          f"the line gives the system's cause in German ({save_lines(page)})")
    first = save_lines(page)
    check("Neu AG" in (storage(page).get("merovant_bewerbungen_offen") or ""),
          "local storage keeps the new application until the store takes it")

    # Every keystroke in the details saves again and fails again: the line stays one line.
    click(page, "(//article)[1]" + button("🏢 Firma/Kontakt"))
    type_into(page, "(//article)[1]//label[normalize-space(text()[1])='Adresse']/input", "Bahnhofstrasse 1")
    wait_for(lambda: "Bahnhofstrasse 1" in (storage(page).get("merovant_bewerbungen_offen") or ""), 30)
    check(save_lines(page) == first, f"further failed saves leave the one line as it was ({save_lines(page)})")
    screenshots(page, "save-failed", "window.scrollTo(0, 0)")
    check("Lokal gespeichert." not in main_text(page), "the log does not say „Lokal gespeichert.“ beside the failed save")
    resize(page, 800, 600)
    page.run("window.scrollTo(0, document.body.scrollHeight)")
    painted(page)
    check(page.run("const box = document.querySelector('#save-failures').getBoundingClientRect();"
                   "return window.scrollY > 100 && box.top >= 0 && box.top < 40"),
          "the line stays in sight when the user scrolls down")
    page.screenshot("save-failed-scrolled-800x600")
    header_buttons_reachable(page)
    resize(page, 1280, 900)
    open_view(page, "bewerbung")
    check("💾 Wird automatisch gespeichert" not in main_text(page), "nor does the workspace claim its saves work meanwhile")
    open_log(page, 2)

    # The disk has room again once the program has ended, and the store still holds its older
    # list when the program restarts. Freed while the program runs, the file would meet the
    # page's retries half written: a retry that read the emptied file would give the store a
    # list of the new application alone, and the older one would be lost to the test.
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    shutil.rmtree(stored_file)
    stored_file.write_text(json.dumps(older, ensure_ascii=False))
    page = desktop.start()
    # The new application and the address typed into it afterwards, should they come in two writes.
    written = wait_for(lambda: all(part in stored_file.read_text(encoding="utf-8") for part in ("Neu AG", "Bahnhofstrasse 1")), 30)
    check(bool(written), "the restart gives the store the changes it had not taken")
    saved = json.loads(stored_file.read_text(encoding="utf-8"))
    check([entry["titel"] for entry in saved] == ["Köchin", "Alte Stelle"] and saved[0].get("adresse") == "Bahnhofstrasse 1",
          f"with the new application and its address ({saved})")
    check(bool(open_log(page, 2)), "the log shows both applications after the restart")
    check(wait_for(lambda: "merovant_bewerbungen_offen" not in storage(page), 30),
          "and local storage no longer keeps them")
    check(save_lines(page) == [], "no save line shows once the save went through")
    check("Lokal gespeichert." in main_text(page), "and the log says „Lokal gespeichert.“ again")
    return page


def kept_record_named(desktop, page):
    folder = applications_file(desktop, active_slug(page)).parent
    damaged = "Anna Muster\nK\xf6chin EFZ\n".encode("latin-1")
    own_cv = "Anna Muster\nKöchin EFZ\n\nBERUFSERFAHRUNG\n2018 – heute  Köchin, Hotel Sonne"
    page.run("localStorage.setItem('merovant_cv', arguments[0])", own_cv)
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    (folder / "Lebenslauf.json").write_bytes(damaged)
    page = desktop.start()
    resize(page, 1280, 900)
    shown = wait_for(lambda: page.run("return [...document.querySelectorAll('#kept-records .kept-line')].map((l) => l.textContent)"), 60)
    kept = sorted(folder.glob("Lebenslauf.beschädigt-*.json"))
    check(len(kept) == 1 and kept[0].read_bytes() == damaged, f"the damaged file is kept with every byte ({kept})")
    check(bool(kept) and shown == [f"⚠️ Lebenslauf: Nicht lesbar, aufbewahrt als „{kept[0]}“: ungültige UTF-8-Zeichenfolge an Byte 14"],
          f"the band names the kept file ({shown})")
    check(bool(wait_for(lambda: (folder / "Lebenslauf.json").exists()
                        and (folder / "Lebenslauf.json").read_text(encoding="utf-8") == own_cv, 30)),
          "the store takes the page's CV as the new record")
    check(save_lines(page) == [], "no save failed")
    screenshots(page, "kept-record-named", "window.scrollTo(0, 0)")
    resize(page, 800, 600)
    click(page, "//div[@id='kept-records']" + button("Verstanden"))
    check(bool(wait_for(lambda: page.run("return !document.querySelector('#save-failures')"), 30)), "„Verstanden“ lets the band go")
    resize(page, 1280, 900)
    return page


def kept_list_keeps_changes(desktop, page):
    slug = active_slug(page)
    path = applications_file(desktop, slug)
    stored = json.loads(path.read_text(encoding="utf-8"))
    check(len(stored) > 1, f"the store holds applications ({len(stored)})")
    changed = dict(stored[0], kontakt="Frau Gerber")
    page.run("localStorage.setItem('merovant_bewerbungen_offen', arguments[0])",
             json.dumps([{"before": stored[0], "after": changed}], ensure_ascii=False))
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    # Cut within the last record, as a sync tool's half copy leaves it.
    whole = path.read_bytes()
    damaged = whole[: whole.rindex('{"id"'.encode()) + 12]
    path.write_bytes(damaged)
    page = desktop.start()
    resize(page, 1280, 900)
    shown = wait_for(lambda: page.run("return [...document.querySelectorAll('#kept-records .kept-line')].map((l) => l.textContent)"), 60)
    kept = sorted(path.parent.glob("Bewerbungen.beschädigt-*.json"))
    check(len(kept) == 1 and kept[0].read_bytes() == damaged, f"the cut list is kept with every byte ({kept})")
    read = len(stored) - 1
    check(bool(kept) and shown == [f"⚠️ Bewerbungen: Nicht lesbar, aufbewahrt als „{kept[0]}“: kein gültiges JSON; "
                                   f"{read} {'Bewerbung' if read == 1 else 'Bewerbungen'} übernommen, 1 nicht lesbar"],
          f"the band names the kept file and the records it could not read at the start ({shown})")
    check(bool(wait_for(lambda: "merovant_bewerbungen_offen" not in storage(page), 30)), "the store answered the change")
    expected = [changed] + stored[1:-1]
    check(stored_applications(page) == expected, "the records before the cut are the new list's, the changed one changed")
    check(bool(open_log(page, read)), "and the log shows them")
    check(save_lines(page) == [], "no save failed")
    screenshots(page, "kept-list-named", "window.scrollTo(0, 0)")
    resize(page, 1280, 900)
    click(page, "//div[@id='kept-records']" + button("Verstanden"))
    check(bool(wait_for(lambda: page.run("return !document.querySelector('#save-failures')"), 30)), "„Verstanden“ lets the band go")
    return page


def header_buttons_reachable(page):
    """The line is a band at the window's top edge: nothing of the log shows above it, and the
    log's own buttons, reached with the Tab key or brought into view by a script, land below
    it, where a click reaches them."""
    band = page.run("const box = document.querySelector('#save-failures').getBoundingClientRect();"
                    "const content = document.querySelector('main.content').getBoundingClientRect();"
                    "const x = (content.left + content.right) / 2;"
                    "return {top: box.top, bottom: box.bottom, above: document.elementFromPoint(x, 1)?.closest('#save-failures') !== null}")
    check(band["top"] == 0 and band["above"], f"the band starts at the window's edge with nothing showing above it ({band})")
    find_button = "const button = [...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === arguments[0]);"
    for label in ("➕ Manuell", "📋 Export (PDF)"):
        for bring in ("Tab", "scrollIntoView"):
            page.run("window.scrollTo(0, document.body.scrollHeight)")
            if bring == "Tab":
                # The control before it in the tab order has the focus; the Tab key moves on to it.
                page.run(find_button + "const order = [...document.querySelectorAll('button, a[href], input, select, textarea')]"
                         ".filter((e) => !e.disabled && e.getClientRects().length > 0);"
                         "order[order.indexOf(button) - 1].focus({preventScroll: true});", label)
                page.call("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
                    {"type": "keyDown", "value": "\ue004"}, {"type": "keyUp", "value": "\ue004"}]}]})
                page.call("DELETE", "/actions")
            else:
                page.run(find_button + "button.scrollIntoView({block: 'start'})", label)
            spot = page.run(
                find_button + "const box = button.getBoundingClientRect();"
                "const band = document.querySelector('#save-failures').getBoundingClientRect();"
                "const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);"
                "return {top: box.top, band: band.bottom, reached: hit === button || button.contains(hit),"
                " focused: document.activeElement === button, scrolled: window.scrollY}", label)
            check(spot["top"] >= spot["band"] and spot["reached"] and (bring != "Tab" or spot["focused"]),
                  f"„{label}“ reached by {bring} is not under the band ({spot})")
    # Scrolled by hand, a little and far: the buttons stay below the band, whole and reachable.
    for by in (60, 400):
        page.run(f"document.activeElement?.blur(); window.scrollTo(0, 0); window.scrollBy(0, {by})")
        painted(page)
        for label in ("➕ Manuell", "📋 Export (PDF)"):
            spot = page.run(
                find_button + "const box = button.getBoundingClientRect();"
                "const band = document.querySelector('#save-failures').getBoundingClientRect();"
                "const hit = document.elementFromPoint((box.left + box.right) / 2, box.top + 2);"
                "return {top: box.top, band: band.bottom, reached: hit === button || button.contains(hit),"
                " scrolled: window.scrollY}", label)
            check(spot["scrolled"] > 0 and spot["top"] >= spot["band"] and spot["reached"],
                  f"„{label}“ stays below the band when the log is scrolled by {by} px ({spot})")
    page.run("window.scrollTo(0, 0); window.scrollBy(0, 60)")
    painted(page)
    page.screenshot("save-failed-log-scrolled-a-little-800x600")


def delete_with_question(desktop, page):
    twins = [record(9, titel="Zwilling A"), record(9, titel="Zwilling B"), record(8)]
    seed(page, twins)
    second = "(//article)[2]" + button("Löschen")
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Abbrechen")
    click(page, second)
    log = desktop.dialogs.wait_for_log(start + 1)[start:]
    check(bool(log) and log[0]["dialog"] == "message" and log[0]["title"] == "Bewerbung löschen?"
          and log[0]["kind"] == "warning" and log[0]["buttons"] == ["Ja, löschen", "Abbrechen"]
          and log[0]["message"] == "Bewerbung „Zwilling B“ aus deiner Liste löschen? Sie fehlt danach auch im RAV-Nachweis.",
          f"„Löschen“ asks first ({log[:1]})")
    check(bool(wait_for_text(page, "📁 Meine Bewerbungen (3)", where=main_text)), "„Abbrechen“ keeps the record")

    desktop.dialogs.answer("Ja, löschen")
    click(page, second)
    desktop.dialogs.wait_for_log(start + 2)
    check(bool(wait_for_text(page, "📁 Meine Bewerbungen (2)", where=main_text)), "„Ja, löschen“ removes it")
    saved = stored_applications(page, until=lambda records: all(entry["titel"] != "Zwilling B" for entry in records))
    titles = [entry["titel"] for entry in saved]
    check(titles == ["Zwilling A", "Stelle 8"], f"only the clicked one of the two records sharing an id is gone ({titles})")


def users(desktop, page):
    page.click("[data-view=benutzer]")
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.user').length") == 1, 30)),
          "the users screen lists the one account")
    anna = active_slug(page)
    # A file where the new user's folder would go: the store cannot create the account.
    blocker = desktop.home.documents / "Merovant" / "Benutzer" / "dora"
    blocker.write_text("")
    fill(page, "#new-user", "Dora")
    press(page, ".create button", "Neuer Benutzer")
    check(wait_for_text_under(page, "#users-status", "Benutzer anlegen fehlgeschlagen: "),
          "a refused „Neuer Benutzer“ says so on the users screen")
    screenshots(page, "users-create-failed")
    blocker.unlink()
    fill(page, "#new-user", "Bert")
    press(page, ".create button", "Neuer Benutzer")
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.user[data-user=bert]')"), 30)),
          "a second user appears")
    check(wait_for(lambda: page.run("return !document.querySelector('#users-status')"), 30),
          "the failure goes with the next try")

    cv = "Anna Beispiel\nKöchin EFZ\n" + "Berufserfahrung und Kurse. " * 8000
    page.run("localStorage.setItem('merovant_cv', arguments[0]); localStorage.setItem('merovant_edit_letter', 'Brief')", cv)
    parts = fill_storage(page)
    check(parts is not None, f"local storage has a quota to fill ({parts} parts)")
    before = {key: value for key, value in storage(page).items() if key.startswith("merovant_")}
    page.click(".user[data-user=bert] .pick")
    check(wait_for_text_under(page, "#users-status", SWITCH_STOPPED), "the switch stops with a message")
    after = {key: value for key, value in storage(page).items() if key.startswith("merovant_")}
    check(after == before, "nothing of the leaving user's copies is removed or added")
    check(active_slug(page) == anna, "the store did not switch")
    screenshots(page, "users-switch-stopped")

    page.run("Object.keys(localStorage).filter((key) => key.startsWith('e2e_filler_')).forEach((key) => localStorage.removeItem(key))")
    check(bool(reload(page, lambda: page.click(".user[data-user=bert] .pick"))), "with room again the switch reloads the page")
    stored = storage(page)
    check(stored.get(f"merovant_u_{anna}_cv") == cv and "merovant_cv" not in stored,
          "the CV is kept for the leaving user and gone from the working copies")
    check(active_slug(page) == "bert", "Bert is the active user")


def test(desktop: Desktop):
    page = desktop.start()
    resize(page, 1280, 900)
    page = failed_save_and_restart(desktop, page)
    page = kept_record_named(desktop, page)
    page = kept_list_keeps_changes(desktop, page)
    delete_with_question(desktop, page)
    users(desktop, page)
    page.end()


if __name__ == "__main__":
    run(test)
