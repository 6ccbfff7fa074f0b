#!/usr/bin/env python3
"""Page downloads: an <a download> of the page's own blob: or data: address asks for its
destination and lands there byte for byte; a cancel writes nothing; every other download is
refused."""
import base64

from harness import Desktop, check, run

# Every byte value, often enough to take several chunks.
CONTENT = bytes(range(256)) * 1200

OFFER = (
    "const [id, name, href] = arguments;"
    "const a = document.createElement('a'); a.id = id; a.download = name; a.href = href; a.textContent = id;"
    "a.style.display = 'block'; a.style.position = 'relative'; a.style.zIndex = '100000'; a.style.fontSize = '24px';"
    # While a dialog holds the page (the onboarding of a first start), everything behind it is
    # inert: the link goes where a user could click it, into the dialog.
    "(document.querySelector('[aria-modal=\"true\"]') ?? document.body).prepend(a); return a.href;"
)

# The page's own way: a blob of the bytes behind an <a download>, clicked and released
# after 3 s.
OFFER_BLOB = (
    "const [id, name, encoded] = arguments;"
    "const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));"
    "const url = URL.createObjectURL(new Blob([bytes], { type: 'application/pdf' }));"
    "const a = document.createElement('a'); a.id = id; a.download = name; a.href = url;"
    "document.body.append(a); a.click(); setTimeout(() => { URL.revokeObjectURL(url); a.remove(); }, 3000);"
)


def test(desktop: Desktop):
    target = desktop.work / "Ablage"
    target.mkdir()
    server = desktop.serve({"/Bericht.pdf": (200, {"Content-Type": "application/pdf",
                                                   "Content-Disposition": "attachment; filename=Bericht.pdf"},
                                             b"%PDF-1.4 fremd")})
    page = desktop.start()
    page.listen("download")
    dialogs_before = len(desktop.dialogs.log())
    encoded = base64.b64encode(CONTENT).decode()

    # A blob download lands at the queued path, byte for byte.
    desktop.dialogs.answer(str(target / "RAV-Nachweis-Dezember-2026.pdf"))
    page.run(OFFER_BLOB, "e2e-blob", "RAV-Nachweis-Dezember-2026.pdf", encoded)
    events = page.wait_for_events("download", 1)
    check(events[:1] == [{"state": "saved", "name": "RAV-Nachweis-Dezember-2026.pdf",
                          "path": str(target / "RAV-Nachweis-Dezember-2026.pdf")}],
          f"the page hears that the download was saved ({events})")
    saved = target / "RAV-Nachweis-Dezember-2026.pdf"
    check(saved.exists() and saved.read_bytes() == CONTENT, "the download landed at the queued path byte for byte")
    log = desktop.dialogs.log()[dialogs_before:]
    check(log[:1] == [{"dialog": "download", "title": "Speichern unter", "message": None, "kind": None,
                       "buttons": None, "defaultPath": "RAV-Nachweis-Dezember-2026.pdf",
                       "filters": [{"name": "PDF", "extensions": ["pdf"]}],
                       "answer": str(target / "RAV-Nachweis-Dezember-2026.pdf")}],
          f"the save dialog suggested the file name with a PDF filter ({log[:1]})")

    # A second download over the same file replaces it whole.
    desktop.dialogs.answer(str(saved))
    page.run(OFFER_BLOB, "e2e-blob-2", "RAV-Nachweis-Dezember-2026.pdf", base64.b64encode(b"%PDF neu").decode())
    events = page.wait_for_events("download", 2)
    check(len(events) == 2 and events[1]["state"] == "saved" and saved.read_bytes() == b"%PDF neu",
          "a download over an existing file replaces it")

    # A data: address with a name that is no PDF: no PDF filter.
    desktop.dialogs.answer(str(target / "notiz.txt"))
    page.run(OFFER, "e2e-data", "notiz.txt", "data:text/plain;base64," + base64.b64encode("Grüezi\n".encode()).decode())
    page.click("#e2e-data")
    events = page.wait_for_events("download", 3)
    check(len(events) == 3 and events[2]["state"] == "saved" and (target / "notiz.txt").read_bytes() == "Grüezi\n".encode(),
          f"a data: download lands too ({events[2:]})")
    check(desktop.dialogs.log()[-1]["filters"] == [], "a file that is no PDF gets no PDF filter")

    # A cancel writes nothing: no file and no partial file.
    before = sorted(path.name for path in target.iterdir())
    desktop.dialogs.answer(None)
    page.run(OFFER_BLOB, "e2e-cancel", "Abgebrochen.pdf", encoded)
    events = page.wait_for_events("download", 4)
    check(len(events) == 4 and events[3] == {"state": "cancelled", "name": "Abgebrochen.pdf"},
          f"the page hears of the cancel ({events[3:]})")
    after = sorted(path.name for path in target.iterdir())
    check(after == before, f"a cancelled download writes nothing ({after})")

    # A download from another origin is refused: nothing fetched, no dialog, no file. The
    # click is a real one; the link goes to the system's handler as every followed web link.
    dialogs = len(desktop.dialogs.log())
    page.run(OFFER, "e2e-foreign", "Bericht.pdf", server.base + "/Bericht.pdf")
    page.click("#e2e-foreign")
    # A data: link that opens a new window is how outside addresses look: never saved.
    page.run(OFFER, "e2e-blank-data", "Lebenslauf.pdf", "data:application/pdf;base64,JVBERi0xLjQ=")
    page.run("const a = document.getElementById('e2e-blank-data'); a.target = '_blank'; a.removeAttribute('download');")
    page.click("#e2e-blank-data")
    # The page's own file through the app scheme is no page download either.
    page.run(OFFER, "e2e-own-file", "index.html", "/index.html")
    page.click("#e2e-own-file")
    events = page.wait_for_events("download", 5)
    check(len(events) == 5 and events[4]["state"] == "refused" and events[4]["url"].startswith("merovant://"),
          f"a download of another address is refused ({events[4:]})")
    # Dialogs open in order: a later download's dialog comes after any the refused ones
    # would have opened.
    desktop.dialogs.answer(str(target / "danach.pdf"))
    page.run(OFFER_BLOB, "e2e-after", "danach.pdf", base64.b64encode(b"%PDF danach").decode())
    events = page.wait_for_events("download", 6)
    check(len(events) == 6 and events[5]["state"] == "saved", "a page download after them still lands")
    check([entry["defaultPath"] for entry in desktop.dialogs.log()[dialogs:]] == ["danach.pdf"],
          "the refused downloads asked for no destination")
    check(server.requests == [], f"the other origin was never asked for the file ({server.requests})")
    check(not any(desktop.home.downloads.iterdir()), "nothing landed in the downloads folder")
    check(page.run("return window.location.href") == "merovant://localhost/index.html", "the page stayed")
    page.end()


if __name__ == "__main__":
    run(test)
