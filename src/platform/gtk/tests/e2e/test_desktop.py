#!/usr/bin/env python3
"""The window, the app scheme, the command bridge and the navigation lock of the desktop
program; the bridge's round trip; exit codes of a closed window, an exit request and a
failed start; local storage across a restart."""
import json
import stat
import statistics
import subprocess

from harness import IDENTIFIER, Desktop, check, run, wait_for


def test(desktop: Desktop):
    # A failed context ends the start before any window, whatever the display.
    failed = desktop.run_program([], {"MEROVANT_TEST_FAIL_APP_CONTEXT": "1"})
    check(failed.returncode == 101, f"a failed context exits 101 (got {failed.returncode})")
    check("application context failed" in failed.stderr, "a failed context is reported on standard error")

    session = desktop.start(hooks=False)
    # The page names its screen before the program: "Start – Kestrune".
    title = session.call("GET", "/title")
    check(title == "Kestrune" or title.endswith(" – Kestrune"), f"the page's title ends in Kestrune ({title})")
    check(session.run("return document.documentElement.lang") == "de", "the page's language is de")
    check(session.run("return !!document.getElementById('root')") is True, "the page has its root element")
    location = session.run("return window.location.href")
    check(location == "merovant://localhost/index.html", f"the page is served on the app scheme ({location})")

    # A command through the bridge answers what the command table answers.
    letter = {"text": "Sehr geehrte Damen und Herren, hiermit bewerbe ich mich."}
    through_bridge = session.invoke("analyze_letter", letter)
    direct = subprocess.run([str(desktop.invoker), "analyze_letter", json.dumps(letter)],
                            env=desktop.environment(), capture_output=True, text=True, timeout=60)
    check(through_bridge == json.loads(direct.stdout),
          f"a command answers through the bridge as the command table does ({through_bridge} / {direct.stdout})")
    wrong = session.invoke("audit_cv", {})
    check("err" in wrong and wrong["err"].startswith("invalid args `text` for command `audit_cv`"),
          f"an argument error is answered as a rejection ({wrong})")
    unknown = session.invoke("no_such_command", {})
    check(unknown == {"err": "Command no_such_command not found"}, "an unknown command is answered as not found")
    unknown_shell = session.invoke("plugin:window|close", {})
    check(unknown_shell == {"err": "Command plugin:window|close not found"},
          "a shell function outside the permissions is refused")
    check(session.invoke("plugin:app|version") == {"ok": "0.0.9"}, "the shell answers the version")
    check(session.invoke("plugin:updater|check") == {"ok": None}, "without an update host there is no update")
    refused = session.invoke("plugin:opener|open_url", {"url": "file:///etc/passwd"})
    check("err" in refused, "the opener refuses a file: address")

    # A page string with half an emoji (a lone UTF-16 surrogate) still makes a call.
    cut = session.run_async(
        "const done = arguments[arguments.length - 1];"
        "const text = 'Projektleiter, Muster AG, 2019–2024 ' + '😀'.slice(0, 1);"
        "window.__merovant.invoke('audit_cv', { text }).then((value) => done({ ok: value }),"
        "  (error) => done({ err: String(error) }));")
    check(isinstance(cut, dict) and isinstance(cut.get("ok"), dict) and "score" in cut["ok"],
          f"a call carrying a lone surrogate is answered ({cut})")
    named = session.run_async(
        "const done = arguments[arguments.length - 1];"
        "window.__merovant.invoke('plugin:app|version', { note: '\\ud83d' }).then((value) => done({ ok: value }),"
        "  (error) => done({ err: String(error) }));")
    check(named == {"ok": "0.0.9"}, f"a shell function with a lone surrogate in its arguments runs ({named})")

    # The app scheme: content types, the policy and a 404.
    served = session.run_async(
        "const done = arguments[arguments.length - 1];"
        "Promise.all(['/index.html', '/kestrune-icon.svg', '/no/such/file.js'].map((p) => fetch(p).then("
        "  (r) => ({ status: r.status, type: r.headers.get('content-type'), csp: r.headers.get('content-security-policy') }))))"
        ".then(done, (e) => done(String(e)));")
    check(isinstance(served, list) and served[0]["status"] == 200, f"index.html is served ({served})")
    if isinstance(served, list):
        policy = served[0]["csp"] or ""
        check(policy.startswith("default-src 'self'; script-src 'self' 'sha256-") and "object-src 'none'" in policy,
              "the content policy is sent with the page")
        check(served[1]["type"] == "image/svg+xml", "the icon is served as SVG")
        check(served[2]["status"] == 404, "an unknown path answers 404")

    # Links: the web goes to the system's handler, file: goes nowhere, the page stays.
    session.run(
        "for (const [id, href] of [['link-http', 'http://example.invalid/stelle'], ['link-file', 'file:///etc/hostname']]) {"
        "  const a = document.createElement('a'); a.id = id; a.href = href; a.target = '_blank';"
        "  a.textContent = id; a.style.display = 'block'; a.style.fontSize = '24px';"
        "  a.style.position = 'relative'; a.style.zIndex = '100000';"
        # Into the dialog that holds the page on a first start: the page behind it is inert.
        "  (document.querySelector('[aria-modal=\"true\"]') ?? document.body).prepend(a); }")
    session.click("#link-file")
    session.click("#link-http")
    recorded = wait_for(lambda: desktop.home.opened(), 30)
    check(recorded == ["http://example.invalid/stelle"], f"the http link went to the system's handler only ({recorded})")
    check(session.run("return window.location.href") == "merovant://localhost/index.html", "the page did not navigate")

    # The bridge's round trip, for a shell function and for a small command.
    timings = session.run_async(
        "const done = arguments[arguments.length - 1];"
        "(async () => { const result = {};"
        "  for (const [key, name, args] of [['shell', 'plugin:app|version', {}], ['command', 'audit_cv', {}]]) {"
        "    const times = []; const begin = performance.now();"
        "    for (let i = 0; i < 300; i++) { const start = performance.now();"
        "      try { await window.__merovant.invoke(name, args); } catch {}"
        "      times.push(performance.now() - start); }"
        "    result[key] = { times, mean: (performance.now() - begin) / 300 }; }"
        "  return result; })().then(done, (e) => done(String(e)));", timeout=120)
    if isinstance(timings, dict):
        # The page's clock counts whole milliseconds, so the mean over all calls is kept too.
        figures = {key: {"median_ms": statistics.median(value["times"]), "mean_ms": round(value["mean"], 3)}
                   for key, value in timings.items()}
        (desktop.artifacts / "bridge-round-trip.json").write_text(json.dumps(figures, indent=2) + "\n")
        print(f"bridge round trip: {json.dumps(figures)}")
    check(isinstance(timings, dict), "the round trip was measured")

    session.run("localStorage.setItem('merovant_e2e', 'bleibt')")
    shot = session.screenshot("merovant-window")
    check(shot.stat().st_size > 1000, "a screenshot was saved")

    # Without answers queued and without the hooks, the confirmation box stays open until
    # the window closes.
    pending = session.run("const answer = window.confirm('Weiter?'); return answer instanceof Promise")
    check(pending is True, "window.confirm returns a pending answer at once")

    # Closing the window ends the program with 0.
    session.close_window()
    code = desktop.exit_code()
    check(code == "0", f"closing the window exits 0 (got {code})")
    session.end()

    # The page's data (local storage holds the CV, the profile and the applications) is the
    # user's alone. An earlier version left it readable by everyone; the start closes it.
    webview_data = desktop.home.data / "webview"
    webview_cache = desktop.home.home / ".cache" / IDENTIFIER
    left_open = [webview_data, webview_cache, *webview_data.rglob("*"), *webview_cache.rglob("*")]
    left_open = [path for path in left_open if not path.is_symlink()]
    for path in left_open:
        path.chmod(0o755 if path.is_dir() else 0o644)

    # Local storage survives the restart.
    again = desktop.start(hooks=False)
    kept = again.run("return localStorage.getItem('merovant_e2e')")
    check(kept == "bleibt", f"local storage survives a restart ({kept})")
    check(any(webview_data.rglob("*")), "the web view keeps its data in the program's data folder")
    check(all(stat.S_IMODE(folder.stat().st_mode) == 0o700 for folder in (webview_data, webview_cache)),
          "the web view's data and cache folders are the user's alone (0700)")
    still_open = [str(path) for path in left_open
                  if path.exists() and stat.S_IMODE(path.stat().st_mode) & 0o077]
    check(not still_open, f"what an earlier start left readable by others is closed ({still_open[:3]})")
    # The page can end the program with a code of its choice.
    again.run("setTimeout(() => window.__merovant.invoke('plugin:process|exit', { code: 7 }), 200); return true")
    code = desktop.exit_code()
    check(code == "7", f"an exit request ends the program with its code (got {code})")
    again.end()


if __name__ == "__main__":
    run(test)
