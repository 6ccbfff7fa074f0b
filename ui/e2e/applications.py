#!/usr/bin/env python3
"""The applications log as a user meets it: a manual entry, "Zusage" and "Absage" by the
real status selector with their popups, a job-room copy button, the RAV export filling the
form that the shell saves where the dialog says (with the warning beyond 14 rows), and the
overview through the export confirmation. Names in other scripts reach the form's fields
whole, as poppler and MuPDF both draw them; a character the form's font lacks is named
before the form is saved. Screenshots of the log land in the artefacts."""
import datetime
import json
import re
import subprocess

from harness import Desktop, check, run, wait_for
from page_support import (as_returning_user, button, click, main_text, observed_label, painted, reload, resize,
                          screenshots, stored_applications, type_into, wait_for_text, watch_labels)

CELEBRATION_TEXTS = [
    "Du hast den Job! Kestrune ist überglücklich für dich! 🥳",
    "Geschafft! Aus all der Mühe ist ein JA geworden. 🎊",
    "Zusage! Du hast es dir mehr als verdient. 📜🎉",
    "Wahnsinn — der neue Job gehört dir! Kestrune tanzt vor Freude!",
    "Endlich! Dein Einsatz hat sich gelohnt. Herzlichen Glückwunsch! 🎉",
    "Du hast JA gehört! Zeit zu feiern. 🥂",
    "Kestrune ist mega stolz auf dich — auf in dein neues Kapitel!",
    "Eine Zusage! Genau dafür haben wir gekämpft. 🎈",
    "Bravo! Der richtige Platz hat dich gefunden. 📜",
    "Juhuu! Du startest bald durch — Kestrune feiert mit dir! 🎉",
    "Dein Durchhalten hat sich gelohnt. Riesengratulation! 🎊",
    "Was für ein Tag! Neuer Job, neues Glück — du hast's geschafft! 📜🎉",
    "Félicitations ! Tu as décroché le poste ! 🎉",
    "Complimenti! Hai ottenuto il lavoro! 🥳",
    "Congratulations — you got the job! 🎉",
]

MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]


def dialog_text(page):
    """The popup's text as written (innerText would give its title in capitals)."""
    return page.run("return document.querySelector('[role=dialog]')?.textContent ?? ''")


def shot(page, name):
    """A screenshot once the page has painted what the last step changed."""
    painted(page)
    page.screenshot(name)


def seed(page, records, profile):
    """Puts the records into the store and local storage and reloads, as after a restart."""
    answer = page.invoke("save_app_data", {"name": "Bewerbungen", "json": json.dumps(records, ensure_ascii=False)})
    check("ok" in answer, f"the store takes the seeded list ({answer})")
    as_returning_user(page)
    page.run(
        "const [list, profile] = arguments;"
        "localStorage.setItem('merovant_bewerbungen', list);"
        "localStorage.setItem('merovant_profil', profile);",
        json.dumps(records, ensure_ascii=False), json.dumps(profile, ensure_ascii=False))
    check(bool(reload(page)), "the page comes back after the reload")
    page.click("[data-view=bewerbungen]")
    wait_for_text(page, f"📁 Meine Bewerbungen ({len(records)})", where=main_text)


def record(number, today, **fields):
    entry = {
        "id": str(1767225600000 + number),
        "titel": f"Stelle {number}",
        "datum": f"{number}.{today.month}.{today.year}",
        "job": "",
        "status": "beworben",
        "art": "Elektronisch (Online/E-Mail)",
        "zuweisung": False,
        "firma": f"Firma {number}",
        "anschreiben": "",
        "cv_optimiert": "",
    }
    entry.update(fields)
    return entry


def form_fields(path):
    """Name → value of every field of a saved PDF form, read with qpdf."""
    report = subprocess.run(["qpdf", "--json", "--json-key=acroform", str(path)], capture_output=True, text=True,
                            timeout=60)
    fields = json.loads(report.stdout)["acroform"]["fields"]

    # qpdf writes text strings as "u:<text>" and names as "/<name>".
    def plain(value):
        return value[2:] if isinstance(value, str) and value.startswith("u:") else value

    return {field["fullname"]: plain(field["value"]) for field in fields}


def drawn_text(path):
    """The form's page as poppler and as MuPDF draw it, each with its lines joined by spaces."""
    poppler = subprocess.run(["pdftotext", str(path), "-"], capture_output=True, text=True, timeout=60).stdout
    mupdf = subprocess.run(["mutool", "draw", "-q", "-F", "txt", "-o", "-", str(path)], capture_output=True, text=True,
                           timeout=60).stdout
    return {"poppler": " ".join(poppler.split()), "MuPDF": " ".join(mupdf.split())}


def test(desktop: Desktop):
    today = datetime.date.today()
    label = f"{MONTHS[today.month - 1]} {today.year}"
    profile = {"vorname": "Anna", "nachname": "Muster", "ahv": "756.1234.5678.97"}
    page = desktop.start()
    resize(page, 1280, 900)
    seed(page, [], profile)
    check("Noch nichts gespeichert." in main_text(page), "an empty log says so")

    # A manual entry: typed into the form, saved at the front of the list.
    click(page, button("➕ Manuell"))
    type_into(page, "//label[contains(., 'Firma')]/input", "Hotel Adler")
    type_into(page, "//label[contains(., 'Stellenbezeichnung')]/input", "Koch EFZ")
    shot(page, "applications-manual-entry")
    click(page, button("Speichern"))
    check(bool(wait_for_text(page, "📁 Meine Bewerbungen (1)", where=main_text)), "the manual entry is saved")
    text = main_text(page)
    check("Koch EFZ" in text and "🏢 Hotel Adler" in text and f"📅 {today.day}.{today.month}.{today.year}" in text,
          "its card shows title, company and today")
    stored = stored_applications(page, lambda records: len(records) == 1)
    check(list(stored[0].keys()) == ["id", "titel", "datum", "job", "status", "art", "zuweisung", "firma",
                                     "anschreiben", "cv_optimiert"], f"the record keeps its key order ({stored})")

    # "Zusage" by the real selector: the party popup with one of the fifteen texts. Every
    # celebration sound starts inside that click, so the web view's autoplay policy refuses
    # none of them (where the machine has no audio output, they fail for that reason only).
    page.run("""
      window.__e2eSounds = [];
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
        const entry = { src: new URL(this.src).pathname, muted: this.muted, refusal: null, settled: false };
        window.__e2eSounds.push(entry);
        const started = play.call(this);
        started.then(() => { entry.settled = true; }, (error) => { entry.refusal = error.name; entry.settled = true; });
        return started;
      };""")
    select = "//article//select[@aria-label='Status der Bewerbung']"
    click(page, select)
    click(page, select + "/option[.='Zusage']")
    check(bool(wait_for_text(page, "🎉 Zusage! 🎉", where=dialog_text)), "the party popup opens on Zusage")
    shown = dialog_text(page)
    check(sum(text in shown for text in CELEBRATION_TEXTS) == 1, "it shows one of the fifteen celebration texts")
    sounds = wait_for(lambda: (lambda found: found if found and all(sound["settled"] for sound in found) else None)(
        page.run("return window.__e2eSounds")), 30) or page.run("return window.__e2eSounds")
    check([(sound["src"], sound["muted"]) for sound in sounds[:3]]
          == [("/fanfare.ogg", False), ("/applause.ogg", True), ("/fanfare.ogg", True)],
          f"the click starts the fanfare, and the applause and second fanfare muted ({sounds})")
    check(all(sound["refusal"] != "NotAllowedError" for sound in sounds), f"no sound is refused as not allowed ({sounds})")
    shot(page, "applications-zusage")
    click(page, button("Juhuu! 🎉"))
    check(bool(wait_for(lambda: "🎉 Zusage! 🎉" not in dialog_text(page), 30)), "the popup closes")

    # "Absage": the consolation.
    click(page, select)
    click(page, select + "/option[.='Absage']")
    check(bool(wait_for_text(page, "Kestrune ist für dich da", where=dialog_text)), "the consolation opens on Absage")
    click(page, button("Danke, Kestrune 📜"))
    stored = stored_applications(page, lambda records: records[0]["status"] == "Absage")
    check(stored[0]["status"] == "Absage", "the status is saved")

    # A job-room copy button confirms with "✓ ".
    click(page, "//summary[contains(., 'job-room-Felder kopieren')]")
    watch_labels(page, "main button")
    click(page, button("Wann"))
    check(observed_label(page, "main button", "✓ Wann"), "the copy button shows ✓ Wann")
    shot(page, "applications-log-1280")
    resize(page, 800, 600)
    shot(page, "applications-log-800")
    resize(page, 1280, 900)

    # The details correct the position, key by key, as the card and the RAV form show it.
    click(page, button("🏢 Firma/Kontakt"))
    type_into(page, "//article//label[normalize-space(text()[1])='Stellenbezeichnung']/input", " im Hotel Adler")
    corrected = wait_for(lambda: page.run("return document.querySelector('article h2')?.textContent")
                         == "Koch EFZ im Hotel Adler", 30)
    check(bool(corrected), "the card shows the corrected position")
    stored = stored_applications(page, lambda records: records[0]["titel"] == "Koch EFZ im Hotel Adler")
    check(stored[0]["titel"] == "Koch EFZ im Hotel Adler" and list(stored[0].keys())[1] == "titel",
          f"the record keeps the corrected position in its place ({stored[0]})")
    screenshots(page, "applications-details", "document.querySelector('.details')?.scrollIntoView({block: 'center'})")
    resize(page, 1280, 900)

    # Fifteen applications this month: the form holds the newest fourteen, the warning names one more.
    records = [record(number, today) for number in range(15, 0, -1)]
    records[0].update(titel="Koch 🍳 im Hotel", job="Pensum 60%", art="Brieflich", zuweisung=True)
    records[1].update(firma="F" * 181, status="Zusage")
    records[2].update(status="Eingangsbestätigung erhalten", adresse="Bahnhofstrasse 1", plzort="8000 Zürich",
                      email="hr@firma.ch")
    # Names as Swiss employers and their contacts write them, in a firm and in a contact.
    names = {3: ("Herr Dragan Đorđević", None), 4: ("Şahin Gıda AG", "Παπαδόπουλος Ελένη"),
             5: ("Łukasiewicz Sp. z o.o.", "Пётр Жуков"), 6: ("Nguyễn Văn Đức", "Ștefan Dvořák"),
             # A word processor's non-breaking hyphen, which the form's font lacks, takes the hyphen.
             9: ("Meier\u2011Müller AG", "Guðrún Þórsdóttir")}
    for index, (firm, contact) in names.items():
        records[index].update(firma=firm, **({"kontakt": contact} if contact else {}))
    # And in positions, which the overview lists too; an ad's soft hyphen shows no gap.
    positions = {7: "Koch bei Đorđević & Παπαδόπουλος", 8: "Verkäufer Жуков, Nguyễn, Şahin",
                 10: "Lager\u00admitarbeiter Dritë Çeku, Kőszegi"}
    for index, position in positions.items():
        records[index].update(titel=position)
    # A contact in Hebrew script, drawn in the order it is read; one in Japanese script, drawn
    # in the wide font; and one in Arabic script, whose letters the form cannot join: named,
    # then left out with its form of address.
    records[11].update(kontakt="שרה לוי")
    records[12].update(kontakt="Herr محمد")
    records[13].update(kontakt="Frau 渡邊 さくら")
    seed(page, records, profile)
    shot(page, "applications-fifteen")
    target = desktop.work / "Ablage"
    target.mkdir(exist_ok=True)
    saved = target / f"RAV-Nachweis-{label.replace(' ', '-')}.pdf"
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Ja, beim RAV", "Ohne diese Zeichen speichern", str(saved), "Ok", "Ok")
    page.listen("download")
    click(page, button("📋 Export (PDF)"))
    log = desktop.dialogs.wait_for_log(start + 5)[start:]
    check([entry["dialog"] for entry in log] == ["message", "message", "download", "message", "message"],
          "question, the character the font lacks, download, warning and the fields left empty in that order "
          f"({[entry['dialog'] for entry in log]})")
    if len(log) == 5:
        check(log[0]["title"] == "Bewerbungs-Export" and log[0]["kind"] == "info"
              and log[0]["buttons"] == ["Ja, beim RAV", "Nein, eigene Liste"]
              and log[0]["message"].startswith("Bist du beim RAV (Arbeitslosenversicherung) gemeldet?\n\nJa   → "),
              f"the question ({log[0]})")
        check(log[1]["title"] == "Zeichen ohne Schrift" and log[1]["kind"] == "warning"
              and log[1]["buttons"] == ["Ohne diese Zeichen speichern", "Abbrechen"]
              and f"• Bitte prüfe Zeile 14, Stellenbezeichnung (Bewerbung vom 15.{today.month}.{today.year}): "
                  "„Koch 🍳 im Hotel“ — „🍳“" in log[1]["message"]
              and f"• Bitte prüfe Zeile 2, Firma (Bewerbung vom 3.{today.month}.{today.year}): „Firma 3, Herr محمد“ — "
                  "„م“, „ح“, „د“" in log[1]["message"]
              and log[1]["message"].count("• ") == 2 and "ש" not in log[1]["message"] and "渡" not in log[1]["message"],
              f"the emoji and the Arabic name are named with their rows and fields, and only they ({log[1]})")
        check(log[2]["defaultPath"] == saved.name, f"the download proposes {saved.name} ({log[2]})")
        check(log[3]["title"] == "Mehr als 14 Bewerbungen" and log[3]["kind"] == "warning"
              and "— 1 weitere passen nicht aufs Blatt." in log[3]["message"], f"the warning ({log[3]})")
        check(log[4]["title"] == "Bitte von Hand ergänzen"
              and f"\n\n• Zeile 13 (Bewerbung vom 14.{today.month}.{today.year}): Firma, Adresse / Kontaktperson, "
                  "Telefon-Nr.\n\n" in log[4]["message"]
              and log[4]["message"].endswith(
                  "ergänze sie bitte von Hand:\n\n"
                  f"• Zeile 2 (Bewerbung vom 3.{today.month}.{today.year}): Firma, Adresse / Kontaktperson, Telefon-Nr. — "
                  "„م“, „ح“, „د“\n"
                  f"• Zeile 14 (Bewerbung vom 15.{today.month}.{today.year}): Stellenbezeichnung — „🍳“"),
              f"the over-long company and the fields saved without characters are named with their rows ({log[4]})")
    events = page.wait_for_events("download", 1)
    check(events[:1] and events[0].get("state") == "saved", f"the shell saved the form ({events})")
    check(saved.exists(), "the filled form lies where the dialog said")
    said = f"✓ RAV-Nachweis gespeichert: „{saved.name}“ im Ordner „{saved.parent}“"
    check(bool(wait_for_text(page, said, where=main_text)), f"the log says which file it wrote and where ({said})")
    shot(page, "applications-rav-saved")
    if saved.exists():
        fields = form_fields(saved)
        check(len(fields) == 201, f"the form has its 201 fields ({len(fields)})")
        check(fields.get("Name und Vorname") == "Muster Anna" and fields.get("Monat und Jahr") == label
              and fields.get("AHVNr") == "756.1234.5678.97", "the head is filled")
        check(fields.get("Stellenbezeichnung_1") == "Stelle 2" and fields.get("Stellenbezeichnung_14") == "Koch im Hotel",
              f"row 1 holds the earliest of the newest fourteen, row 14 the newest ({fields.get('Stellenbezeichnung_1')}, "
              f"{fields.get('Stellenbezeichnung_14')})")
        check(fields.get("Tag-Monat 1") == f"0 2  {str(today.month).zfill(2)[0]} {str(today.month).zfill(2)[1]}",
              f"the day and month of row 1 ({fields.get('Tag-Monat 1')})")
        check(fields.get("Firma Adresse_13") in (None, ""), "the over-long company leaves its field empty")
        check(fields.get("Firma Adresse_12") == "Firma 13, Bahnhofstrasse 1, 8000 Zürich",
              f"company and address without the e-mail ({fields.get('Firma Adresse_12')})")
        check(fields.get("Zuweisung RAV_14") == "/Ja" and fields.get("Teilzeit (%)_14") == "/Ja"
              and fields.get("schriftlich_14") == "/Ja" and fields.get("noch offen_14") == "/Ja",
              "the newest row's boxes are ticked with Ja")
        check(fields.get("Anstellung_13") == "/Ja" and fields.get("noch offen_12") == "/Ja",
              "the results are ticked by their mapping")
        # Row n holds record 15 - n: the names' rows, as the fields hold them and as each
        # renderer draws them from the appearances the form carries.
        def drawn(value):
            return value.replace("\u2011", "\u2010").replace("\u00ad", "")

        expected = {f"Firma Adresse_{14 - index}": drawn(", ".join(part for part in (firm, contact) if part))
                    for index, (firm, contact) in names.items()}
        expected.update({f"Stellenbezeichnung_{14 - index}": drawn(position) for index, position in positions.items()})
        expected["Firma Adresse_3"] = "Firma 4, שרה לוי"
        expected["Firma Adresse_2"] = "Firma 3"
        expected["Firma Adresse_1"] = "Firma 2, Frau 渡邊 さくら"
        held = {name: fields.get(name) for name in expected}
        check(held == expected, f"the fields hold the names as written ({held})")
        for renderer, text in drawn_text(saved).items():
            # Poppler reads the Hebrew words back in the order they are read, MuPDF as the glyphs
            # stand from left to right; either way they stand in their right order on the page.
            hebrew = "Firma 4, שרה לוי" if renderer == "poppler" else "Firma 4, יול הרש"
            text = text.replace("\u202b", "").replace("\u202c", "")
            shown = [value for value in expected.values() if "ש" not in value]
            lost = [value for value in [*shown, hebrew, "Muster Anna", "Koch im Hotel"] if value not in text]
            check(not lost, f"{renderer} draws every name whole ({lost})")
        fonts = subprocess.run(["pdffonts", str(saved)], capture_output=True, text=True, timeout=60).stdout.splitlines()[2:]
        ours = [line for line in fonts if "LiberationSans" in line]
        check(ours and all(re.match(r"[A-Z]{6}\+LiberationSans\S*\s.*TrueType.*\syes\s+yes\s+(yes|no)\s+\d+\s+\d+$", line)
                           for line in ours),
              f"the fields' font is Liberation Sans, embedded as a subset ({fonts})")
        wide = [line for line in fonts if "WenQuanYiMicroHei" in line]
        check(len(wide) == 1 and re.match(r"[A-Z]{6}\+WenQuanYiMicroHei\s.*TrueType.*\syes\s+yes\s+(yes|no)\s+\d+\s+\d+$",
                                          wide[0]),
              f"the Japanese name's field is drawn in WenQuanYi Micro Hei, embedded as a subset ({fonts})")
        checked = subprocess.run(["qpdf", "--check", str(saved)], capture_output=True, text=True, timeout=60)
        check(checked.returncode == 0, f"qpdf finds the form sound ({checked.stdout[-300:]})")

    # "Nein": the overview goes through the export confirmation and the save dialog.
    overview = target / "Meine-Bewerbungen.pdf"
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer("Nein, eigene Liste", str(overview))
    click(page, button("📋 Export (PDF)"))
    check(bool(wait_for_text(page, "Kurz prüfen, bitte 📜")), "the export confirmation opens")
    shot(page, "applications-export-confirmation")
    click(page, "//label[contains(., 'Ich habe das Dokument gelesen')]//input")
    click(page, button("Bestätigen & speichern"))
    check(bool(wait_for(lambda: overview.exists() and overview.stat().st_size > 0, 30)), "the overview is saved")
    log = desktop.dialogs.wait_for_log(start + 2)[start:]
    check([entry["dialog"] for entry in log[:2]] == ["message", "save"] and log[1]["defaultPath"] == "Meine-Bewerbungen.pdf",
          f"question, then the save dialog with Meine-Bewerbungen.pdf ({log})")
    if overview.exists():
        lines = subprocess.run(["pdftotext", "-layout", str(overview), "-"], capture_output=True, text=True,
                               timeout=60).stdout.splitlines()
        text = "\n".join(lines)
        check("MEINE BEWERBUNGEN — ÜBERSICHT" in text and "Anna Muster" in text and "Total: 15" in text,
              f"the overview's head ({lines[:4]})")
        rows = [line for line in lines if line.strip().startswith(f"1.{today.month}.{today.year}")]
        check(len(rows) == 1 and "Stelle 1" in rows[0] and "beworben" in rows[0], f"the earliest row ({rows})")
        lost = [position for position in positions.values() if position.replace("\u00ad", "") not in text]
        check(not lost, f"the overview keeps every name's letters (not: {lost})")
        checked = subprocess.run(["qpdf", "--check", str(overview)], capture_output=True, text=True, timeout=60)
        check(checked.returncode == 0, f"qpdf finds the overview sound ({checked.stdout[-300:]})")
    check(main_text(page).find("fehlgeschlagen") < 0, "no failure shows in the log")
    page.end()


if __name__ == "__main__":
    run(test)
