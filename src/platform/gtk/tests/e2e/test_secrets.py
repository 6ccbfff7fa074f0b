#!/usr/bin/env python3
"""The secret store without a desktop keyring: the secrets round-trip across a restart, live
in one file of mode 0600 and in no other file, and unknown keys are refused."""
import stat

from harness import IDENTIFIER, Desktop, check, run

SECRETS = {
    "merovant_anthropic_key": "sk-ant-e2e-4f9c2d71",
    "merovant_ki_token": "token-e2e-8a13b5",
    "merovant_adzuna_key": "adzuna-e2e-77c1",
    "merovant_jooble_key": "jooble-e2e-90ab",
    "merovant_rapidapi_key": "rapid-e2e-3e5f",
    "merovant_zefix_pass": "zefix-e2e-Grüezi-6d2",
}


def test(desktop: Desktop):
    page = desktop.start()
    for key, value in SECRETS.items():
        stored = page.invoke("plugin:secrets|store", {"key": key, "value": value})
        check(stored == {"ok": None}, f"{key} is stored ({stored})")
    loaded = page.invoke("plugin:secrets|load")
    check(loaded == {"ok": SECRETS}, f"the secrets load as stored ({loaded})")

    refused = page.invoke("plugin:secrets|store", {"key": "merovant_model", "value": "claude"})
    check(refused == {"err": "Unbekannte geheime Einstellung: merovant_model"}, f"an unknown key is refused ({refused})")
    missing = page.invoke("plugin:secrets|store", {"key": "merovant_ki_token"})
    check("err" in missing and missing["err"].startswith("invalid args `value` for command `plugin:secrets|store`"),
          f"a store without a value is refused ({missing})")

    # Half an emoji from a cut text is kept as U+FFFD.
    cut = page.run_async(
        "const done = arguments[arguments.length - 1];"
        "window.__merovant.invoke('plugin:secrets|store', { key: 'merovant_jooble_key', value: 'jooble-' + '😀'.slice(0, 1) })"
        ".then(() => window.__merovant.invoke('plugin:secrets|load')).then((all) => done(all.merovant_jooble_key),"
        "  (error) => done(String(error)));")
    check(cut == "jooble-\ufffd", f"a lone surrogate in a secret becomes U+FFFD ({cut!r})")
    check(page.invoke("plugin:secrets|store", {"key": "merovant_jooble_key", "value": SECRETS["merovant_jooble_key"]})
          == {"ok": None}, "the key is stored again")

    # An empty value deletes.
    page.invoke("plugin:secrets|store", {"key": "merovant_rapidapi_key", "value": ""})
    expected = {key: value for key, value in SECRETS.items() if key != "merovant_rapidapi_key"}
    check(page.invoke("plugin:secrets|load") == {"ok": expected}, "an empty value deletes the key")

    # The next start and the scan of the files below wait for this program to have ended.
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()

    again = desktop.start()
    check(again.invoke("plugin:secrets|load") == {"ok": expected}, "the secrets survive a restart")
    again.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the restarted program")
    again.end()

    # The secrets live in the program's own file, the owner's alone, and in no other file.
    store = desktop.home.home / ".local/share" / IDENTIFIER / "merovant_secrets.json"
    check(store.exists(), "without a keyring the secrets are kept in the program's data folder")
    if store.exists():
        mode = stat.S_IMODE(store.stat().st_mode)
        check(mode == 0o600, f"the secrets file has mode 0600 ({oct(mode)})")
    holders = {}
    for path, content in desktop.file_contents(desktop.work):
        for key, value in SECRETS.items():
            if value.encode() in content:
                holders.setdefault(key, []).append(str(path.relative_to(desktop.work)))
    store_name = str(store.relative_to(desktop.work))
    check(all(files == [store_name] for files in holders.values()) and len(holders) == len(expected),
          f"no secret appears in any file but the secrets file ({holders})")


if __name__ == "__main__":
    run(test)
