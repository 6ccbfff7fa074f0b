#!/usr/bin/env python3
"""The application workspace in the real window, against loopback stand-ins that this script
starts: a job page with a JSON-LD posting, Zefix and the AI relay.

- A certificate PDF (made by the program's own export) chosen for the CV pane is not loaded:
  the notice asks and offers its three buttons.
- The ad is loaded from a link typed with "http://" (a completed "https://" could not reach
  the loopback page); the company named in it is found in the Zefix stand-in with the stored
  login.
- The analysis shows its three dials, the keyword chips and the cards.
- "Mit KI erstellen" through the relay fills the letter and CV editors (a long link in a CV
  proposal or a question wraps in the window); a letter typed into the editor is marked by
  the letter check, and one automatic fix is applied.
- The application is saved: one record, two PDFs in "Bewerbungen-PDF" (read with pdftotext);
  a second save of the unchanged application asks nothing and saves nothing.
- Printing the letter through the print hook gives the letter and nothing of the CV; the
  re-check of the optimised CV shows its row.
- An ad whose first line is its employer, saved and pasted again after "➕ Neue Bewerbung",
  warns about the duplicate as soon as it is pasted, before any analysis.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import base64
import json
import subprocess
import time

from harness import Desktop, check, run, wait_for
from page_support import (AiStandIn, PostStandIn, as_returning_user, body_text, button, click, fill, find,
                          observed_label, reload, resize, screenshots, stored_applications, tool_answer, type_into,
                          value_of, wait_for_text, watch_labels)

TOKEN = "tok-workspace-e2e"
ZEFIX_USER = "zefix-demo"
ZEFIX_PASS = "zefix-geheim"

CV_TEXT = """Anna Muster
Bahnhofstrasse 1, 8000 Zürich
Tel. 079 123 45 67 · anna.muster@example.ch

BERUFSERFAHRUNG
01/2018 – heute  Logistikerin EFZ, Transporte AG, Zürich
- Kommissionierung mit SAP, Warenannahme, Inventur
03/2014 – 12/2017  Lageristin, Muster Logistik AG, Bern

AUSBILDUNG
2011 – 2014 Logistikerin EFZ

SPRACHEN
Deutsch (Muttersprache), Englisch (B1)
"""

POSTING_DESCRIPTION = (
    "<p>Für unser Verteilzentrum in Bern suchen wir per sofort eine/n Logistiker/in EFZ 100%.</p>"
    "<ul><li>Kommissionierung und Verlad mit SAP</li><li>Warenannahme und Inventur</li>"
    "<li>Staplerfahren (Staplerausweis erforderlich)</li></ul>"
    "<p>Ihr Profil: abgeschlossene Lehre als Logistiker/in EFZ, mind. 3 Jahre Erfahrung, "
    "Führerausweis Kat. B, sehr gute Deutschkenntnisse. Bitte senden Sie Ihre Unterlagen "
    "(Lebenslauf, Arbeitszeugnisse) an jobs@beispiel.ch.</p>"
)
POSTING = {
    "@context": "https://schema.org",
    "@type": "JobPosting",
    "title": "Logistiker/in EFZ 100%",
    "hiringOrganization": {"@type": "Organization", "name": "Beispiel Transport AG"},
    "jobLocation": {"@type": "Place", "address": {"addressLocality": "Bern", "addressRegion": "BE"}},
    "description": POSTING_DESCRIPTION,
}
JOB_PAGE = (
    "<html><head><title>Stelle</title><script type=\"application/ld+json\">" + json.dumps(POSTING, ensure_ascii=False) +
    "</script></head><body><h1>Navigation</h1><p>Cookie-Hinweis und Menü.</p></body></html>"
).encode("utf-8")

CERTIFICATE = (
    "ARBEITSZEUGNIS\n\nFrau Anna Muster, geboren am 1. Mai 1990, war vom 1. Januar 2018 bis 31. Dezember 2023 in "
    "unserem Unternehmen als Logistikerin tätig. Sie erledigte die ihr übertragenen Aufgaben stets zu unserer vollsten "
    "Zufriedenheit. Ihr Verhalten gegenüber Vorgesetzten und Mitarbeitenden war stets einwandfrei. Frau Muster verlässt "
    "uns auf eigenen Wunsch. Wir danken ihr für ihre wertvolle Mitarbeit und wünschen ihr alles Gute.\n"
    "Zürich, 31. Dezember 2023\nTransporte AG"
)

AI_LETTER = "Anna Muster\nBahnhofstrasse 1, 8000 Zürich\n\nBewerbung als Logistikerin EFZ\n\nSehr geehrte Frau Beispiel\n\nIn meinen sechs Jahren bei der Transporte AG habe ich täglich mit SAP kommissioniert.\n\nFreundliche Grüsse\nAnna Muster"
AI_CV = "Anna Muster\n\nBERUFSERFAHRUNG\n01/2018 – heute Logistikerin EFZ, Transporte AG\n- Kommissionierung mit SAP, Staplerfahren und Verlad\n- Warenannahme und Inventur\n\nAUSBILDUNG\n2011 – 2014 Logistikerin EFZ"
GENERATION = {
    "anschreiben": AI_LETTER,
    "cv_optimiert": AI_CV,
    # A link is one long word: the proposal must wrap in its card.
    "cv_vorschlaege": [{"bereich": "Kenntnisse", "vorschlag": "Staplerausweis mit Jahr nennen, Kurs unter "
                        "https://www.beispiel.ch/StaplerfahrerGrundkursMitPruefungUndAusweisFuerLogistikerinnenUndLogistiker"}],
    "eingebaute_keywords": ["SAP", "Stapler"],
    "hinweise": "Staplerausweis nur angeben, wenn vorhanden.",
    "rueckfragen": [{"frage": "Haben Sie einen gültigen Staplerausweis? Kursliste: https://www.beispiel.ch/"
                               "StaplerkurseUndWeiterbildungenFuerLogistikerinnenUndLogistikerImKantonBern", "optionen": []}],
    "kuerzungen": [{"titel": "Inventur zusammenfassen", "vorher": "- Warenannahme und Inventur", "nachher": "- Warenannahme"}],
}
# The employer leads the ad; the saved application is named after the position below it.
EMPLOYER_FIRST_AD = ("Beispiel Lager AG\nLagermitarbeiter/in Kommissionierung 80–100%\n\nIhre Aufgaben: Kommissionierung mit SAP, "
                     "Warenannahme und Verlad. Ihr Profil: Erfahrung in der Logistik, Staplerausweis.")
TYPED_LETTER = "Sehr geehrte Frau Beispiel\nIch bin ein Teamplayer und freue mich auf die Zusammenarbeit mit Ihnen.\nMit freundlichen Grüßen"


def clear(page, expression):
    page.call("POST", f"/element/{find(page, expression)}/clear", {})


def shots(page, name, css=None):
    """One screenshot per window size, scrolled to the element when one is named."""
    scroll = f"document.querySelector({json.dumps(css)})?.scrollIntoView({{block: 'start'}})" if css else "window.scrollTo(0, 0)"
    screenshots(page, name, scroll)


def application_pdfs(desktop):
    return sorted(path for path in desktop.files_under() if path.parent.name == "Bewerbungen-PDF" and path.suffix == ".pdf")


def pdf_text(path):
    return subprocess.run(["pdftotext", str(path), "-"], capture_output=True, text=True, timeout=60).stdout


def certificate_into_cv_pane(desktop, page):
    certificate = desktop.work / "Arbeitszeugnis.pdf"
    made = page.invoke("export_pdf", {"path": str(certificate), "title": "Arbeitszeugnis", "text": CERTIFICATE})
    check("ok" in made and certificate.exists(), f"the certificate PDF is made by the program's export ({made})")
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer(str(certificate))
    click(page, "//button[@data-import='cv']")
    asked = '⚠️ Das ist ein „Arbeitszeugnis", kein Lebenslauf. Was soll ich tun?'
    check(wait_for_text(page, asked), "a certificate chosen for the CV pane asks first")
    log = desktop.dialogs.wait_for_log(start + 1)[start:]
    check(bool(log) and log[0]["dialog"] == "open" and log[0]["filters"] == [{"name": "PDF", "extensions": ["pdf"]}],
          f"the open dialog offers PDF files only ({log[:1]})")
    for label in ("📁 Zu meinen Dokumenten", "Trotzdem laden", "Abbrechen"):
        check(page.run("const [label] = arguments; return [...document.querySelectorAll('button')]"
                       ".some((b) => b.textContent.trim() === label)", label), f"the notice offers „{label}“")
    check(value_of(page, "textarea[aria-label='Dein Lebenslauf']") == "", "the CV pane is not changed")
    shots(page, "certificate-asks", ".actions")
    click(page, button("Abbrechen"))
    check(wait_for(lambda: asked not in body_text(page), 30), "„Abbrechen“ clears the question")


def ad_from_link(page, job_server):
    link = job_server.base + "/stelle/7"
    type_into(page, "//input[@aria-label='Link zur Stelle']", link)
    click(page, button("📥 Anzeige laden"))
    check(wait_for(lambda: "Verteilzentrum in Bern" in (value_of(page, "textarea[aria-label='Stellenanzeige']") or ""), 30),
          "the ad of the JSON-LD posting fills the job pane")
    ad = value_of(page, "textarea[aria-label='Stellenanzeige']") or ""
    check(ad.startswith("Logistiker/in EFZ 100%\nBeispiel Transport AG\nBern, BE\n\n"), f"title, company and place lead the ad ({ad[:80]!r})")
    check(value_of(page, "input[aria-label='Link zur Stelle']") == link, "a link typed with http:// stays as typed")
    check(("GET", "/stelle/7") in job_server.requests, "the page was fetched from the loopback server")


def company_check(page, zefix):
    placeholder = page.run("return document.querySelector('input[aria-label=Firmenname]')?.placeholder")
    check(placeholder == "Firma prüfen (erkannt: Beispiel Transport AG)", f"the company is detected in the ad ({placeholder})")
    zefix.script((200, json.dumps([{"name": "Beispiel Transport AG", "uidFormatted": "CHE-123.456.789", "legalSeat": "Bern",
                                    "canton": "BE", "status": "ACTIVE"}])))
    click(page, button("🏢 Firma prüfen"))
    check(wait_for_text(page, "✅ Im Handelsregister gefunden:"), "the company is found in the register")
    check(wait_for_text(page, "Beispiel Transport AG · Bern (BE) · aktiv · CHE-123.456.789", 30), "the hit's line names seat, canton, status and uid")
    seen = zefix.seen()
    check(len(seen) == 1 and seen[0]["path"] == "/ZefixPublicREST/api/v1/company/search", f"one search reached the stand-in ({seen})")
    if seen:
        expected = "Basic " + base64.b64encode(f"{ZEFIX_USER}:{ZEFIX_PASS}".encode()).decode()
        check(seen[0]["headers"].get("authorization") == expected, "the stored Zefix login is sent")
        check(seen[0]["body"].get("name") == "Beispiel Transport AG", f"the detected name is searched ({seen[0]['body']})")


def analysis(page):
    fill(page, "textarea[aria-label='Dein Lebenslauf']", CV_TEXT)
    click(page, button("ATS-Check starten"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.dial').length") == 3, 30)), "the analysis shows three dials")
    captions = page.run("return [...document.querySelectorAll('.dial figcaption')].map((c) => c.textContent)")
    check(captions == ["Gesamt-Match", "Pflicht-Anforderungen", "Plausibilität"], f"the dials are labelled ({captions})")
    chips = page.run("return document.querySelectorAll('.keywords .ws-chip').length")
    check(chips > 0, f"the keyword lists show chips ({chips})")
    for heading in ("🇨🇭 Schweizer CV-Check", "🎯 Muss-Anforderungen der Stelle", "🎯 Dein Aktionsplan", "🎤 Interview-Vorbereitung",
                    "✍️ KI: Anschreiben & CV-Tipps erstellen"):
        check(heading in body_text(page), f"the card „{heading}“ is shown")
    check("Schritt 2: Anschreiben & CV von der KI erstellen lassen — oder den Text selbst einfügen." in body_text(page),
          "the next step is the letter")
    shots(page, "report-top", ".scores")
    shots(page, "report-plan", ".plan")


def generation(page, ai):
    usage = {"input_tokens": 2400, "output_tokens": 1600}
    ai.script((200, tool_answer("bewerbung", GENERATION, usage)))
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.result-block')"), 60)), "the result block appears")
    seen = ai.seen()
    check(len(seen) == 1, f"one request for the letter ({len(seen)})")
    if seen:
        body = seen[0]["body"]
        check(seen[0]["headers"].get("authorization") == f"Bearer {TOKEN}", "the relay carries the bearer token")
        check(body["tools"][0]["name"] == "bewerbung" and body["max_tokens"] == 4000, "the tool „bewerbung“ with 4000 tokens")
        prompt = body["messages"][0]["content"]
        check("=== STELLENANZEIGE ===\nLogistiker/in EFZ 100%" in prompt, "the prompt carries the loaded ad")
        check(prompt.startswith("Hier sind die Unterlagen.\n\n=== LEBENSLAUF (IST-ZUSTAND) ===\n" + CV_TEXT), "the prompt starts with the CV")
    check(value_of(page, "textarea[aria-label='Motivationsschreiben (bearbeitbar)']") == AI_LETTER, "the letter editor holds the AI's letter")
    check(value_of(page, "textarea[aria-label='Optimierter Lebenslauf (bearbeitbar)']") == AI_CV, "the CV editor holds the AI's CV")
    # The letter check's card comes a moment after the letter and pushes everything below
    # it down: a click aimed before it lands would hit whatever moved under the pointer.
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.result-block .letter .check')"), 30)),
          "the letter check reports on the AI's letter")
    check(wait_for_text(page, "🧮 Dieser Aufruf: ~$0.031", 30), "the cost line is shown")
    check("📜 Kestrune fragt nach (1)" in body_text(page) and "✂️ Kürzungs-Vorschläge (1)" in body_text(page),
          "the follow-up question and the shortening are offered")
    shots(page, "result-top", ".result-block")
    resize(page, 800, 600)
    # The layout follows the new width a moment after the window's; wait until it fits.
    fits = wait_for(lambda: page.run("return document.documentElement.scrollWidth <= document.documentElement.clientWidth"), 10)
    check(bool(fits), "the result block fits a window 800 wide (a long link in a proposal or a question wraps)")
    hint = page.run(
        "const field = document.querySelector('.follow-up input'); const style = getComputedStyle(field);"
        "const context = document.createElement('canvas').getContext('2d'); context.font = style.font;"
        "return [context.measureText(field.placeholder).width, field.clientWidth - parseFloat(style.paddingLeft)"
        "  - parseFloat(style.paddingRight)];")
    check(hint[0] <= hint[1], f"the answer field shows its whole hint at 800 × 600 ({hint})")
    resize(page, 1280, 900)

    click(page, button("✓ kürzen übernehmen"))
    shortened = wait_for(lambda: (lambda cv: "- Warenannahme\n" in cv + "\n" and "Inventur" not in cv)(
        value_of(page, "textarea[aria-label='Optimierter Lebenslauf (bearbeitbar)']") or ""), 30)
    check(shortened, "the shortening changes the CV editor")
    check(value_of(page, "textarea[aria-label='Motivationsschreiben (bearbeitbar)']") == AI_LETTER, "and leaves the letter")


def letter_check(page):
    editor = "//textarea[@aria-label='Motivationsschreiben (bearbeitbar)']"
    clear(page, editor)
    type_into(page, editor, TYPED_LETTER)
    typed = time.monotonic()
    marked = wait_for(lambda: page.run("return document.querySelectorAll('.layer mark').length") >= 2, 30)
    elapsed = time.monotonic() - typed
    print(f"marks shown {elapsed:.2f} s after the last keystroke", flush=True)
    check(bool(marked), "the typed letter is marked by the letter check")
    marks = page.run("return [...document.querySelectorAll('.layer mark')].map((m) => m.textContent)")
    check("Teamplayer" in marks, f"the stock phrase is marked ({marks})")
    check(page.run("return document.querySelector('.layer').getAttribute('aria-hidden')") == "true", "the layer is hidden from screen readers")
    shots(page, "letter-check", ".result-block .letter")
    click(page, button("✓ automatisch korrigieren („ss“)"))
    letter, wanted = "textarea[aria-label='Motivationsschreiben (bearbeitbar)']", TYPED_LETTER.replace("ß", "ss")
    wait_for(lambda: value_of(page, letter) == wanted, 30)
    fixed = value_of(page, letter)
    check(fixed == wanted, f"the automatic fix replaces the hit ({fixed!r})")


def save_application(desktop, page):
    watch_labels(page, ".result-block button")
    click(page, button("💾 Bewerbung speichern"))
    check(wait_for_text(page, '✓ Gespeichert — 2 PDF(s) im Ordner „Bewerbungen-PDF" abgelegt.'), "the saving note counts two PDFs")
    # The popup writes its title in capitals through its style; the text stays as it is.
    check(bool(wait_for(lambda: page.run("return document.getElementById('popup-title')?.textContent") == "Viel Glück! 🍀", 30)),
          "the good-luck popup opens")
    page.screenshot("good-luck")
    click(page, button("Danke, Kestrune 📜"))
    records = stored_applications(page, lambda records: len(records) == 1)
    check(len(records) == 1 and records[0]["titel"] == "Logistiker/in EFZ 100%", f"one record with the ad's first line ({records[:1]})")
    pdfs = application_pdfs(desktop)
    check(len(pdfs) == 2, f"two PDFs in „Bewerbungen-PDF“ ({[path.name for path in pdfs]})")
    texts = {path.name: pdf_text(path) for path in pdfs}
    cv_pdf = next((text for name, text in texts.items() if name.endswith("Lebenslauf.pdf")), "")
    letter_pdf = next((text for name, text in texts.items() if name.endswith("Anschreiben.pdf")), "")
    check("Staplerfahren" in cv_pdf, "the CV PDF holds the optimised CV")
    check("Teamplayer" in letter_pdf and "Grüssen" in letter_pdf, "the letter PDF holds the edited letter")

    check(observed_label(page, ".result-block button", "✓ in Meine Bewerbungen gespeichert"), "the button confirms the save")
    # Its own label comes back after a moment.
    wait_for(lambda: page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === "
                              "'💾 Bewerbung speichern')"), 30)
    # Saved again unchanged, the application is in the log already: nothing is asked or filed.
    start = len(desktop.dialogs.log())
    click(page, button("💾 Bewerbung speichern"))
    check(wait_for_text(page, "✓ Schon gespeichert — an dieser Bewerbung hat sich seither nichts geändert."),
          "the second save says the application is saved already")
    check(len(desktop.dialogs.log()) == start, "and asks nothing")
    check(len(stored_applications(page)) == 1, "the second save files no second record")
    check(len(application_pdfs(desktop)) == 2, "and no further PDF")


def print_letter(desktop, page):
    click(page, button("🖨️ Drucken (Browser)", "//section[contains(@class, 'template')][.//h3[contains(., '✉️')]]"))
    check(desktop.prints.wait_for(1), "the letter is printed through the print hook")
    text = desktop.prints.text(1)
    check("Teamplayer" in text, "the print holds the letter")
    check("Staplerfahren" not in text and "Dein Lebenslauf" not in text and "Vorlage wählen" not in text,
          "and nothing but the letter")


def duplicate_as_soon_as_pasted(page, ai):
    job_pane = "textarea[aria-label='Stellenanzeige']"
    click(page, button("➕ Neue Bewerbung"))
    check(bool(wait_for(lambda: value_of(page, job_pane) == "", 30)), "„➕ Neue Bewerbung“ clears the saved application's job")
    fill(page, job_pane, EMPLOYER_FIRST_AD)
    click(page, button("ATS-Check starten"))
    check(bool(wait_for(lambda: page.run("return document.querySelectorAll('.dial').length") == 3, 30)), "the employer-first ad is analysed")
    ai.script((200, tool_answer("bewerbung", {**GENERATION, "rueckfragen": [], "kuerzungen": []})))
    click(page, button("Mit KI erstellen"))
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('.result-block')"), 60)), "and gets its letter")
    saved_before = len(stored_applications(page))
    # The button shows the feedback of the save before for a moment longer.
    wait_for(lambda: page.run("return [...document.querySelectorAll('.result-block button')]"
                              ".some((b) => b.textContent.trim() === '💾 Bewerbung speichern')"), 10)
    click(page, button("💾 Bewerbung speichern"))
    check(bool(wait_for(lambda: page.run("return document.getElementById('popup-title')?.textContent") == "Viel Glück! 🍀", 30))
          and len(stored_applications(page, lambda records: len(records) == saved_before + 1)) == saved_before + 1,
          "the application is saved")
    click(page, button("Danke, Kestrune 📜"))
    title = stored_applications(page)[0]["titel"]
    check(title != "Beispiel Lager AG", f"it is named after the position, not the employer line ({title})")

    click(page, button("➕ Neue Bewerbung"))
    check(bool(wait_for(lambda: value_of(page, job_pane) == "" and page.run("return document.querySelectorAll('.dial').length") == 0, 30)),
          "a new application starts without a report")
    fill(page, job_pane, EMPLOYER_FIRST_AD)
    warning = f"⚠️ Auf diese Stelle hast du dich schon am {stored_applications(page)[0]['datum']} beworben („{title}\")."
    check(wait_for_text(page, warning, 30), "pasting the same ad again warns at once")
    check(page.run("return document.querySelectorAll('.dial').length") == 0, "before any analysis")
    shots(page, "duplicate-when-pasted", ".duplicate")


def test(desktop: Desktop):
    ai = AiStandIn()
    zefix = PostStandIn()
    job_server = desktop.serve({"/stelle/7": (200, {"Content-Type": "text/html; charset=utf-8"}, JOB_PAGE)})
    try:
        page = desktop.start(extra_environment={"MEROVANT_ZEFIX_URL": zefix.base})
        for key, value in (("merovant_ki_token", TOKEN), ("merovant_zefix_pass", ZEFIX_PASS)):
            stored = page.invoke("plugin:secrets|store", {"key": key, "value": value})
            check("ok" in stored, f"{key} goes to the shell's secret store ({stored})")
        page.run("localStorage.clear(); const [endpoint, user] = arguments;"
                 "localStorage.setItem('merovant_ki_endpoint', endpoint); localStorage.setItem('merovant_zefix_user', user);",
                 ai.endpoint, ZEFIX_USER)
        as_returning_user(page)
        check(bool(reload(page)), "the page comes back after the reload")
        check(bool(wait_for(lambda: page.run("return document.querySelector('main')?.dataset.view") == "bewerbung", 30)),
              "the workspace is the first screen without the guided start")
        check(wait_for_text(page, "Schritt 1: Lebenslauf und Stellenanzeige eingeben (oder PDF importieren)."), "the next step asks for the texts")
        shots(page, "empty")
        certificate_into_cv_pane(desktop, page)
        ad_from_link(page, job_server)
        company_check(page, zefix)
        analysis(page)
        generation(page, ai)
        letter_check(page)
        save_application(desktop, page)
        print_letter(desktop, page)
        click(page, button("🎯 Optimierten CV gegen die Stelle prüfen"))
        check(wait_for_text(page, "Gesamt-Match: ", 30) and "Pflicht: " in body_text(page), "the re-check row compares the scores")
        shots(page, "result-cv", ".result-block .cv")
        shots(page, "result-follow-up", ".follow-up")
        duplicate_as_soon_as_pasted(page, ai)
    finally:
        ai.stop()
        zefix.stop()


if __name__ == "__main__":
    run(test)
