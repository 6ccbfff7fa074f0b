#!/usr/bin/env python3
"""The job search, the directory screens and the update history in the real window: searches
against loopback stand-ins for Arbeitnow and Adzuna, a page of exactly 50 and "Mehr laden",
a failing service's message, the preview and "In App laden" from a loopback ad page (another
ad pasted over it drops its link), a favourite that survives a reload, a portal click
recorded by the URL handler, no update banner without an update host, and a seeded last
version that becomes a history entry."""
import json

from harness import Desktop, check, run, wait_for
from page_support import as_returning_user, body_text, fill, open_view, reload, wait_for_text

LISTINGS = 60
AD_MARK = "Ausfuehrliche Beschreibung der Kochstelle"
# One company name without a break opportunity, as some boards write them.
LONG_COMPANY = "Gastronomiebetriebsgesellschaft" * 6


def board(base):
    entries = [{
        "title": f"Koch {number}",
        "company_name": LONG_COMPANY if number == 1 else "Hotel Baeren AG",
        "location": "Bern" if number % 2 else "Zürich",
        "url": f"{base}/ad/{number}",
        "description": f"Kurzbeschrieb Koch {number}",
    } for number in range(1, LISTINGS + 1)]
    return json.dumps({"data": entries}).encode()


def ad_page(number):
    text = f"<html><body><h1>Koch {number}</h1><p>{(AD_MARK + ' mit Aufgaben, Profil und Angebot. ') * 6}</p></body></html>"
    return text.encode()


def click_text(page, css, text):
    page.run("const [css, text] = arguments;"
             "[...document.querySelectorAll(css)].find((element) => element.textContent.trim() === text).click()", css, text)


def search(page, keyword):
    fill(page, "input[aria-label='Beruf / Stichwort']", keyword)
    page.click("button.search")


def test(desktop: Desktop):
    arbeitnow = desktop.serve({})
    arbeitnow.routes["/api/job-board-api"] = (200, {"Content-Type": "application/json"}, board(arbeitnow.base))
    for number in range(1, LISTINGS + 1):
        arbeitnow.routes[f"/ad/{number}"] = (200, {"Content-Type": "text/html; charset=utf-8"}, ad_page(number))
    adzuna = desktop.serve({})

    page = desktop.start(extra_environment={
        "MEROVANT_ARBEITNOW_URL": arbeitnow.base,
        "MEROVANT_ADZUNA_URL": adzuna.base,
    })
    check("Update verfügbar" not in body_text(page), "no update banner without an update host")

    # A known last version makes this start a version change, recorded after the reload with
    # the notes of the installed release, here one with a long link.
    as_returning_user(page)
    running = page.invoke("plugin:app|version").get("ok", "")
    notes = "Details: https://kestrune.example/releases/" + "a1b2c3d4e5" * 12
    page.run("localStorage.setItem('merovant_last_version', '0.0.1');"
             "localStorage.setItem('merovant_pending_update', arguments[0])",
             json.dumps({"version": running, "notes": notes}))
    reload(page)
    history = wait_for(lambda: json.loads(page.run("return localStorage.getItem('merovant_update_log') || '[]'")), 30)
    check(len(history) == 1 and history[0]["version"] == running and history[0]["notes"] == notes,
          f"the version change is recorded with the release's notes ({history})")
    open_view(page, "settings")
    check(wait_for_text(page, "Version " + history[0]["version"] if history else "Version"), "the settings list the new entry")
    check(page.run("const notes = document.querySelector('section.history .notes');"
                   "return !!notes && notes.scrollWidth <= notes.clientWidth"), "the notes wrap a long link")
    page.run("document.querySelector('section.history')?.scrollIntoView()")
    page.screenshot("settings-history")

    # A first page of exactly 50 offers the next page; the next one holds the remaining 10.
    open_view(page, "jobsuche")
    search(page, "Koch")
    check(wait_for_text(page, "50 Stellen geladen"), "the first page shows 50 listings")
    check(wait_for_text(page, "⬇️ Mehr laden"), "a full page offers more")
    page.screenshot("jobsuche")
    fill(page, "input[aria-label='Beruf / Stichwort']", "Maurer")
    click_text(page, "button", "⬇️ Mehr laden")
    check(wait_for_text(page, "60 Stellen geladen"), "Mehr laden appends the next page of the same search")
    check("⬇️ Mehr laden" not in body_text(page), "a page of 10 offers no more")
    check([path for method, path in arbeitnow.requests].count("/api/job-board-api") == 2, "two searches reached the board")

    # A favourite survives a reload.
    page.click("button.star")
    favourites = json.loads(page.run("return localStorage.getItem('merovant_job_favs')"))
    check(favourites == [f"{arbeitnow.base}/ad/1"], f"the marked link is stored at once ({favourites})")
    reload(page)
    open_view(page, "jobsuche")
    search(page, "Koch")
    check(wait_for_text(page, "nur Favoriten ⭐ (1)"), "the favourite is still there after a reload")
    check(page.run("return document.querySelector('button.star').getAttribute('aria-pressed')") == "true",
          "its star shows it marked")

    # The preview fetches the ad page; "In App laden" puts the fuller text into the workspace.
    click_text(page, ".row-card button", "👁️ Vorschau")
    check(wait_for(lambda: AD_MARK in (page.run("return document.querySelector('[role=dialog] pre')?.textContent") or ""), 30),
          "the preview shows the fetched ad page")
    check(page.run("const meta = document.querySelector('[role=dialog] .meta');"
                   "return meta.scrollWidth <= meta.clientWidth"), "the preview's meta line wraps a long company name")
    page.screenshot("preview")
    click_text(page, "[role=dialog] button", "In App laden")
    check(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 30),
          "In App laden opens the workspace")
    check(page.run("return localStorage.getItem('merovant_joburl')") == f"{arbeitnow.base}/ad/1", "the job link is set")
    check(wait_for(lambda: [path for method, path in arbeitnow.requests].count("/ad/1") == 2, 30),
          "loading into the workspace fetches the ad page once more")
    check(wait_for(lambda: AD_MARK in (page.run(
        "return document.querySelector('textarea[aria-label=Stellenanzeige]')?.value") or ""), 30),
          "the workspace's job pane shows the fetched ad text")
    # Another ad pasted over the loaded one is a new ad: the old job's link goes with the old ad.
    fill(page, "textarea[aria-label=Stellenanzeige]", "Servicefachfrau 60%\nRestaurant Post, Thun\n\nDu bedienst unsere Gäste.")
    check(page.run("return [document.querySelector(\"input[aria-label='Link zur Stelle']\").value,"
                   " localStorage.getItem('merovant_joburl')]") == ["", ""],
          "another ad pasted over the loaded one drops its link, in the field and in local storage")

    # A failing service: Adzuna answers 500.
    # The page moves a key found in local storage into the shell's secret store at start.
    page.run("localStorage.setItem('merovant_adzuna_id', 'id-1'); localStorage.setItem('merovant_adzuna_key', 'key-1')")
    reload(page)
    open_view(page, "jobsuche")
    page.run("const s = document.querySelector('select[aria-label=Jobquelle]'); s.value = 'adzuna';"
             "s.dispatchEvent(new Event('change', { bubbles: true }));")
    search(page, "Koch")
    check(wait_for_text(page, "Suche fehlgeschlagen: Adzuna HTTP 404 Not Found"), "a failing service's message is shown")
    check(any(path.startswith("/v1/api/jobs/ch/search/1?") for method, path in adzuna.requests), "Adzuna was asked")

    # The directories: a portal click reaches the system's URL handler.
    open_view(page, "boersen")
    page.screenshot("boersen")
    click_text(page, "button.link", "jobs.ch ↗")
    check(wait_for(lambda: "https://www.jobs.ch" in desktop.home.opened(), 30), "a portal opens in the system's browser")
    page.run("localStorage.setItem('merovant_mod_arbeitstraining', '1'); localStorage.setItem('merovant_mod_behinderung', '1')")
    reload(page)
    open_view(page, "training")
    check("♿ Zusatz-Modul: Geschützte Arbeitsplätze (Behinderung)" in body_text(page), "the sheltered block shows with its module")
    page.screenshot("training")
    open_view(page, "tipps")
    check("📄 ATS-sicher formatieren" in body_text(page), "the tips show")
    page.screenshot("tipps")
    page.end()


if __name__ == "__main__":
    run(test)
