#!/usr/bin/env python3
"""The test hooks' dialog answers: open, save and message dialogs (and the page's alert and
confirm) answer from the queue in order and are logged; once the queue is used up they
cancel or close; a start without --automation ignores the variables."""
import os

from harness import Desktop, check, run


def test(desktop: Desktop):
    # Without --automation the hooks stay off even with both variables set; with it they
    # run. A start without a display ends right after deciding, so both runs end by themselves.
    variables = {**desktop.hook_environment(), "DISPLAY": "", "WAYLAND_DISPLAY": ""}
    plain = desktop.run_program([], variables)
    automated = desktop.run_program(["--automation"], variables)
    check(plain.returncode == 101 and "test hooks" not in plain.stderr,
          f"without --automation the test variables do nothing ({plain.returncode}: {plain.stderr.strip()})")
    check("test hooks: dialogs answered from " + str(desktop.dialogs.path) in automated.stderr
          and "prints written into " + str(desktop.prints.path) in automated.stderr,
          f"with --automation the test hooks run ({automated.stderr.strip()})")
    check(desktop.dialogs.log() == [] and not os.listdir(desktop.prints.path), "no dialog or print happened there")

    page = desktop.start()
    # The page may open dialogs of its own at start; the checks count from here.
    start = len(desktop.dialogs.log())
    desktop.dialogs.answer(
        "/tmp/Lebenslauf.pdf",
        ["/tmp/a.pdf", "/tmp/b.pdf"],
        None,
        "/tmp/Ordner",
        "/tmp/Brief.docx",
        None,
        "Ja, löschen",
        None,
        "Yes",
        "Ok",
        None,
    )
    pdf = [{"name": "PDF", "extensions": ["pdf"]}]
    answers = [
        page.invoke("plugin:dialog|open", {"filters": pdf, "title": "Lebenslauf wählen"}),
        page.invoke("plugin:dialog|open", {"multiple": True}),
        page.invoke("plugin:dialog|open", {}),
        page.invoke("plugin:dialog|open", {"directory": True, "title": "Zielordner für die Sicherung wählen"}),
        page.invoke("plugin:dialog|save", {"defaultPath": "Brief.docx",
                                           "filters": [{"name": "Word", "extensions": ["docx"]}]}),
        page.invoke("plugin:dialog|save", {"defaultPath": "Meine-Bewerbungen.pdf"}),
        page.invoke("plugin:dialog|message", {"message": "Benutzer „Anna“ löschen?", "title": "Benutzer löschen?",
                                              "kind": "warning", "buttons": {"ok": "Ja, löschen", "cancel": "Abbrechen"}}),
        page.invoke("plugin:dialog|message", {"message": "Weiter?", "buttons": "YesNo"}),
    ]
    check(answers == [
        {"ok": "/tmp/Lebenslauf.pdf"},
        {"ok": ["/tmp/a.pdf", "/tmp/b.pdf"]},
        {"ok": None},
        {"ok": "/tmp/Ordner"},
        {"ok": "/tmp/Brief.docx"},
        {"ok": None},
        {"ok": "Ja, löschen"},
        {"ok": "No"},
    ], f"open, save and message dialogs answer from the queue in order ({answers})")

    # The page's alert and confirm are native boxes too.
    confirmed = page.run_async(
        "const done = arguments[arguments.length - 1];"
        "window.confirm('Wirklich speichern?').then(done, (e) => done(String(e)));")
    check(confirmed is False, f"a confirm answered with a label it does not have counts as closed ({confirmed})")
    page.run("window.alert('Gespeichert.')")
    log = desktop.dialogs.wait_for_log(start + 10)[start:]
    check(len(log) == 10 and log[9]["message"] == "Gespeichert." and log[9]["answer"] == "Ok",
          "an alert shows a message box with its text")
    closed = page.invoke("plugin:dialog|message", {"message": "Sichern?", "buttons": "YesNoCancel"})
    check(closed == {"ok": "Cancel"}, f"a message box answered with null counts as closed ({closed})")
    # The queue is used up: dialogs cancel and message boxes close.
    check(page.invoke("plugin:dialog|open", {}) == {"ok": None}, "an open dialog beyond the queue is cancelled")
    check(page.invoke("plugin:dialog|save", {}) == {"ok": None}, "a save dialog beyond the queue is cancelled")
    check(page.invoke("plugin:dialog|message", {"message": "x", "buttons": "OkCancel"}) == {"ok": "Cancel"},
          "a message box beyond the queue is closed")
    confirmed = page.run_async(
        "const done = arguments[arguments.length - 1];"
        "window.confirm('Noch einmal?').then(done, (e) => done(String(e)));")
    check(confirmed is False, "a confirm beyond the queue is closed")

    log = desktop.dialogs.wait_for_log(start + 15)[start:]
    expected = [
        {"dialog": "open", "title": "Lebenslauf wählen", "message": None, "kind": None, "buttons": None,
         "defaultPath": None, "filters": pdf, "answer": "/tmp/Lebenslauf.pdf"},
        {"dialog": "open", "title": "Datei öffnen", "message": None, "kind": None, "buttons": None,
         "defaultPath": None, "filters": [], "answer": ["/tmp/a.pdf", "/tmp/b.pdf"]},
        {"dialog": "open", "title": "Datei öffnen", "message": None, "kind": None, "buttons": None,
         "defaultPath": None, "filters": [], "answer": None},
        {"dialog": "open", "title": "Zielordner für die Sicherung wählen", "message": None, "kind": None,
         "buttons": None, "defaultPath": None, "filters": [], "answer": "/tmp/Ordner"},
        {"dialog": "save", "title": "Speichern unter", "message": None, "kind": None, "buttons": None,
         "defaultPath": "Brief.docx", "filters": [{"name": "Word", "extensions": ["docx"]}],
         "answer": "/tmp/Brief.docx"},
        {"dialog": "save", "title": "Speichern unter", "message": None, "kind": None, "buttons": None,
         "defaultPath": "Meine-Bewerbungen.pdf", "filters": [], "answer": None},
        {"dialog": "message", "title": "Benutzer löschen?", "message": "Benutzer „Anna“ löschen?", "kind": "warning",
         "buttons": ["Ja, löschen", "Abbrechen"], "defaultPath": None, "filters": None, "answer": "Ja, löschen"},
        {"dialog": "message", "title": "Kestrune Beta", "message": "Weiter?", "kind": "info", "buttons": ["Yes", "No"],
         "defaultPath": None, "filters": None, "answer": "No"},
        {"dialog": "message", "title": "Kestrune Beta", "message": "Wirklich speichern?", "kind": "info",
         "buttons": ["Ok", "Cancel"], "defaultPath": None, "filters": None, "answer": "Cancel"},
    ]
    check(log[:9] == expected, "each dialog is logged with what it showed and what it answered")
    if log[:9] != expected:
        for got, want in zip(log, expected):
            if got != want:
                print(f"  logged   {got}\n  expected {want}")
    check([entry["dialog"] for entry in log[10:]] == ["message", "open", "save", "message", "message"],
          f"the dialogs beyond the queue are logged too ({[entry['dialog'] for entry in log[10:]]})")
    check([entry["answer"] for entry in log[11:]] == [None, None, "Cancel", "Cancel"],
          "and logged as cancelled or closed")
    page.end()


if __name__ == "__main__":
    run(test)
