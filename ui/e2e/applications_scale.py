#!/usr/bin/env python3
"""Years of applications in the real window: a store of 3,000 applications of a heavy user's
mix (a third saved from the workspace with ad, letter and CV), built through the program's
own commands. The log opens with only the cards around the visible part drawn, scrolls to
its last entry and finds one by the search field; one application is added by hand and one
edited by typing its contact person, and the window is closed at once, within the half
second after which the typing goes to the store. After a restart every change is there and
the store holds each record once. Screenshots at 800 × 600 and 1280 × 900 land in the
artefacts."""
import json

from harness import Desktop, check, run, wait_for
from page_support import (as_returning_user, button, click, fill, heavy_user_applications, main_text, open_view,
                          painted, reload, restart, screenshots, stored_applications, type_into, wait_for_text)

COUNT = 3000
OLDEST = "1500000000001"
# A record entered by hand (every third is saved from the workspace), with its company.
SOUGHT = 1234
SEARCH = "input[type=search]"


def cards(page):
    return page.run("return document.querySelectorAll('main article').length")


def open_log(page, count):
    open_view(page, "bewerbungen")
    return wait_for_text(page, f"📁 Meine Bewerbungen ({count})", where=main_text, timeout=60)


def scroll_to_the_end(page):
    """Scrolls down until the oldest application's card is drawn and in view; true when it is."""
    return wait_for(lambda: page.run(
        "window.scrollTo(0, document.documentElement.scrollHeight);"
        "const card = document.querySelector(`article[data-id='${arguments[0]}']`);"
        "if (!card) return false;"
        "const box = card.getBoundingClientRect(); return box.top < window.innerHeight && box.bottom > 0;", OLDEST), 60)


def search(page, text):
    """Empties the search field and types `text` into it key by key."""
    page.run("window.scrollTo(0, 0)")
    fill(page, SEARCH, "")
    if text:
        type_into(page, "//input[@id=//label[normalize-space(.)='Suchen']/@for]", text)


def test(desktop: Desktop):
    page = desktop.start()
    check(heavy_user_applications(page, COUNT) == COUNT, "the store takes 3,000 applications")
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")

    check(bool(open_log(page, COUNT)), "the log opens with all 3,000 applications")
    drawn = cards(page)
    check(0 < drawn <= 80, f"only the cards around the visible part are drawn ({drawn})")
    screenshots(page, "applications-scale-top", "window.scrollTo(0, 0)")
    check(bool(scroll_to_the_end(page)), "the log scrolls to its last entry")
    drawn = cards(page)
    check(0 < drawn <= 120, f"and still holds only the cards around it ({drawn})")
    painted(page)
    page.screenshot("applications-scale-end-800x600")

    search(page, f"Firma {SOUGHT} AG")
    found = wait_for(lambda: page.run("return [...document.querySelectorAll('main article h2')].map((h) => h.textContent)")
                     == [f"Stelle {SOUGHT}"], 30)
    check(bool(found), "the search finds the one application of that company")
    check(f"1 von {COUNT} Bewerbungen passen" in main_text(page), "and says how many of all it found")
    screenshots(page, "applications-scale-search", "window.scrollTo(0, 0)")

    # Typed into the found card's contact person, key by key; the window closes right after
    # the last key, before the pause after which the typing would go to the store.
    click(page, "(//article)[1]" + button("🏢 Firma/Kontakt"))
    type_into(page, "(//article)[1]//label[normalize-space(text()[1])='Kontaktperson']/input", "Frau Meier")
    search(page, "")
    click(page, button("➕ Manuell"))
    type_into(page, "//label[contains(., 'Firma')]/input", "Neu AG")
    type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", "Köchin")
    click(page, button("Speichern"))
    check(bool(wait_for_text(page, f"📁 Meine Bewerbungen ({COUNT + 1})", where=main_text)), "the new application is in the log")
    click(page, "(//article)[1]" + button("🏢 Firma/Kontakt"))
    type_into(page, "(//article)[1]//label[normalize-space(text()[1])='Telefon']/input", "031 123 45 67")
    page = restart(desktop, page, 1280, 900)

    stored = stored_applications(page)
    ids = [entry["id"] for entry in stored]
    check(len(stored) == COUNT + 1 and len(set(ids)) == len(ids), f"the store holds each record once ({len(stored)}, {len(set(ids))})")
    first = stored[0] if stored else {}
    check(first.get("firma") == "Neu AG" and first.get("telefon") == "031 123 45 67",
          f"with the new application and what was typed into it just before the close ({json.dumps(first)[:200]})")
    sought = next((entry for entry in stored if entry.get("firma") == f"Firma {SOUGHT} AG"), {})
    check(sought.get("kontakt") == "Frau Meier", f"and the contact person typed into the found one ({sought.get('kontakt')!r})")
    check(bool(open_log(page, COUNT + 1)), "the log shows them after the restart")
    search(page, "Frau Meier")
    check(bool(wait_for(lambda: page.run("return [...document.querySelectorAll('main article h2')].map((h) => h.textContent)")
                        == [f"Stelle {SOUGHT}"], 30)), "the search finds it by its contact person")


if __name__ == "__main__":
    run(test)
