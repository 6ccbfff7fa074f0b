#!/usr/bin/env python3
"""The settings block when the shell's secret store fails: a secrets file that cannot be
read is named in the block instead of empty fields without a word, a key longer than the
store takes is refused in the block, and saving a key puts the unreadable file aside, after
which the block shows what the store holds."""
import json

from harness import IDENTIFIER, Desktop, check, run, wait_for
from page_support import (as_returning_user, fill, observed_label, open_view, press, reload, screenshots, text, watch_labels,
                          wait_for_text_under)

STATUS = "#ai-settings-status"
SAVE = "button[data-feedback]"
SHOW_STATUS = "document.querySelector('#ai-settings-status')?.scrollIntoView({block: 'end'})"


def test(desktop: Desktop):
    data = desktop.home.home / ".local/share" / IDENTIFIER
    data.mkdir(parents=True, exist_ok=True)
    unreadable = json.dumps({"merovant_anthropic_key": "k" * (5 * 1024 * 1024), "merovant_zefix_pass": "z"})
    (data / "merovant_secrets.json").write_text(unreadable)
    (data / "merovant_secrets.json").chmod(0o600)

    page = desktop.start()
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "settings")
    check(wait_for_text_under(page, STATUS, "Schlüssel laden fehlgeschlagen: Geheime Einstellungen nicht lesbar: "
                                            "Die Datei ist zu gross."),
          f"the block says why the secrets are missing ({text(page, STATUS)})")
    check(page.run("return document.querySelector('#setting-api-key').value") == "", "the key field is empty")
    screenshots(page, "settings-unreadable", SHOW_STATUS)

    fill(page, "#setting-api-key", "k" * (70 * 1024))
    press(page, SAVE, "Einstellungen speichern")
    check(wait_for_text_under(page, STATUS, "Speichern fehlgeschlagen: Geheime Einstellungen nicht gespeichert: "
                                            "Der Wert ist länger als 64 KiB."),
          f"a key over 64 KiB is refused in the block ({text(page, STATUS)})")
    check((data / "merovant_secrets.json").read_text() == unreadable, "the refused save left the file as it was")
    screenshots(page, "settings-too-long", SHOW_STATUS)

    fill(page, "#setting-api-key", "sk-ant-e2e-1")
    watch_labels(page, SAVE)
    press(page, SAVE, "Einstellungen speichern")
    check(observed_label(page, SAVE, "✓ gespeichert"), "saving a key confirms")
    check(wait_for(lambda: text(page, STATUS) is None, 10), f"and the failure line goes ({text(page, STATUS)})")
    loaded = page.invoke("plugin:secrets|load")
    check(loaded == {"ok": {"merovant_anthropic_key": "sk-ant-e2e-1"}}, f"the store holds the new key ({loaded})")
    aside = data / "merovant_secrets.unlesbar.json"
    check(aside.exists() and aside.read_text() == unreadable, "the unreadable file was put aside whole")
    screenshots(page, "settings-saved", SHOW_STATUS)
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()


if __name__ == "__main__":
    run(test)
