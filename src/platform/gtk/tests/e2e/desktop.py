#!/usr/bin/env python3
"""Drives the real desktop program through WebKitWebDriver under a virtual display.

Runs in a temporary HOME with a recording stand-in for the system's URL handler, checks
the page, the command bridge, the app scheme and the navigation lock, measures the
bridge's round trip, saves a screenshot, and checks the exit codes of a closed window
and of a failed start.
"""
import argparse
import base64
import json
import os
import pathlib
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

REQUEST_TIMEOUT = 60
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(predicate, timeout, step=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class Driver:
    def __init__(self, executable, environment, log):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen(
            [executable, f"--port={self.port}", "--host=127.0.0.1"],
            env=environment, stdout=log, stderr=subprocess.STDOUT)
        if not wait_for(self._ready, 30):
            raise RuntimeError("WebKitWebDriver did not start")

    def _ready(self):
        try:
            self.request("GET", "/status", timeout=2)
            return True
        except Exception:
            return False

    def request(self, method, path, body=None, timeout=REQUEST_TIMEOUT):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"{method} {path}: {error.code} {error.read().decode(errors='replace')}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Session:
    def __init__(self, driver, binary):
        self.driver = driver
        capabilities = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": str(binary), "args": ["--automation"]},
        }}}
        value = driver.request("POST", "/session", capabilities, timeout=120)
        self.id = value["sessionId"]

    def call(self, method, path, body=None, timeout=REQUEST_TIMEOUT):
        return self.driver.request(method, f"/session/{self.id}{path}", body, timeout)

    def run(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args, timeout=REQUEST_TIMEOUT):
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)}, timeout)

    def invoke(self, name, args=None):
        return self.run_async(
            "const done = arguments[arguments.length - 1];"
            "window.__merovant.invoke(arguments[0], arguments[1]).then("
            "  (value) => done({ ok: value === undefined ? null : value }),"
            "  (error) => done({ err: String(error) }));",
            name, {} if args is None else args)

    def wait_for_page(self):
        return wait_for(lambda: self.run(
            "return document.readyState === 'complete' && !!window.__merovant"), 60, 0.2)


def write_executable(path, text):
    path.write_text(text)
    path.chmod(0o755)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    program = pathlib.Path(options.program).resolve()
    invoker = program.parent / "merovant-invoke"
    artifacts = pathlib.Path(options.artifacts)
    artifacts.mkdir(parents=True, exist_ok=True)

    work = pathlib.Path(tempfile.mkdtemp(prefix="merovant-e2e-"))
    try:
        home = work / "home"
        bin_folder = work / "bin"
        for folder in (home / ".config", home / ".local/share/applications", home / ".cache", bin_folder):
            folder.mkdir(parents=True)
        opened = work / "opened.txt"
        exit_file = work / "exit-code.txt"
        # The system's URL handler, as GIO finds it: a desktop entry naming a program on PATH.
        write_executable(bin_folder / "merovant-test-opener", f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
        (home / ".local/share/applications/merovant-test-opener.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=merovant-test-opener %u\nNoDisplay=true\n"
            "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;\n")
        (home / ".config/mimeapps.list").write_text(
            "[Default Applications]\n" + "".join(
                f"x-scheme-handler/{scheme}=merovant-test-opener.desktop\n" for scheme in ("http", "https", "mailto", "tel")))
        # The driver starts this in place of the program, so the test learns the exit code.
        wrapper = bin_folder / "merovant-recorded"
        pids = work / "pids.txt"
        write_executable(wrapper, (
            "#!/bin/sh\n"
            f'"{program}" "$@" &\n'
            "child=$!\n"
            f'echo $child >> "{pids}"\n'
            "trap 'kill $child 2>/dev/null' TERM INT\n"
            "wait $child\n"
            f'echo $? > "{exit_file}"\n'))

        environment = dict(os.environ)
        environment.update({
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_DOCUMENTS_DIR": str(home / "Dokumente"),
            "PATH": f"{bin_folder}:{environment.get('PATH', '/usr/bin:/bin')}",
            "GIO_USE_VFS": "local",
        })
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        environment.setdefault("ASAN_OPTIONS", "detect_leaks=0")

        # A failed context ends the start before any window, whatever the display.
        failed = subprocess.run([str(program)], env={**environment, "MEROVANT_TEST_FAIL_APP_CONTEXT": "1"},
                                capture_output=True, text=True, timeout=60)
        check(failed.returncode == 101, f"a failed context exits 101 (got {failed.returncode})")
        check("application context failed" in failed.stderr, "a failed context is reported on standard error")

        log = open(artifacts / "webdriver.log", "w")
        driver = Driver(options.driver, environment, log)
        try:
            session = Session(driver, wrapper)
            check(bool(session.wait_for_page()), "the page loads with the bridge")
            check(session.call("GET", "/title") == "Kestrune", "the page's title is Kestrune")
            check(session.run("return document.documentElement.lang") == "de", "the page's language is de")
            check(session.run("return !!document.getElementById('root')") is True, "the page has its root element")
            location = session.run("return window.location.href")
            check(location == "merovant://localhost/index.html", f"the page is served on the app scheme ({location})")
            shown = wait_for(lambda: session.run(
                "const e = document.getElementById('bridge-answer') || document.getElementById('bridge-failure');"
                "return e ? e.textContent : null"), 30)
            check(bool(shown), "the page shows the answer of its command")
            check(session.run("return document.getElementById('product-name').textContent") == "Kestrune Beta",
                  "the page shows the product name")

            # A command through the bridge answers what the command table answers.
            letter = {"text": "Sehr geehrte Damen und Herren, hiermit bewerbe ich mich."}
            through_bridge = session.invoke("analyze_letter", letter)
            direct = subprocess.run([str(invoker), "analyze_letter", json.dumps(letter)], env=environment,
                                    capture_output=True, text=True, timeout=60)
            check(through_bridge == json.loads(direct.stdout), "a command answers through the bridge as the command table does")
            wrong = session.invoke("audit_cv", {})
            check("err" in wrong and wrong["err"].startswith("invalid args `text` for command `audit_cv`"),
                  f"an argument error is answered as a rejection ({wrong})")
            unknown = session.invoke("no_such_command", {})
            check(unknown == {"err": "Command no_such_command not found"}, "an unknown command is answered as not found")
            unknown_shell = session.invoke("plugin:window|close", {})
            check(unknown_shell == {"err": "Command plugin:window|close not found"}, "a shell function outside the permissions is refused")
            check(session.invoke("plugin:app|version") == {"ok": "0.0.9"}, "the shell answers the version")
            check(session.invoke("plugin:updater|check") == {"ok": None}, "without an update host there is no update")
            refused = session.invoke("plugin:opener|open_url", {"url": "file:///etc/passwd"})
            check("err" in refused, "the opener refuses a file: address")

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
                "  document.body.prepend(a); }")
            for link in ("link-file", "link-http"):
                element = session.call("POST", "/element", {"using": "css selector", "value": f"#{link}"})
                element_id = next(iter(element.values()))
                session.call("POST", f"/element/{element_id}/click", {})
            handed = wait_for(lambda: opened.exists() and opened.read_text(), 15)
            time.sleep(1)
            recorded = opened.read_text().split() if opened.exists() else []
            check(recorded == ["http://example.invalid/stelle"], f"the http link went to the system's handler only ({recorded})")
            check(bool(handed), "the opener was called")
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
                (artifacts / "bridge-round-trip.json").write_text(json.dumps(figures, indent=2) + "\n")
                print(f"bridge round trip: {json.dumps(figures)}")
            check(isinstance(timings, dict), "the round trip was measured")

            session.run("localStorage.setItem('merovant_e2e', 'bleibt')")
            shot = session.call("GET", "/screenshot")
            (artifacts / "merovant-window.png").write_bytes(base64.b64decode(shot))
            check(len(shot) > 1000, "a screenshot was saved")

            # The confirmation box stays open until the window closes.
            pending = session.run("const answer = window.confirm('Weiter?'); return answer instanceof Promise")
            check(pending is True, "window.confirm returns a pending answer at once")

            # Closing the window ends the program with 0.
            try:
                session.call("DELETE", "/window", timeout=30)
            except Exception as error:
                print(f"closing the window: {error}")
            wait_for(lambda: exit_file.exists() and exit_file.read_text().strip(), 30)
            code = exit_file.read_text().strip() if exit_file.exists() else "none"
            check(code == "0", f"closing the window exits 0 (got {code})")
            try:
                session.call("DELETE", "", timeout=30)
            except Exception:
                pass

            # Local storage survives the restart.
            exit_file.unlink(missing_ok=True)
            again = Session(driver, wrapper)
            again.wait_for_page()
            kept = again.run("return localStorage.getItem('merovant_e2e')")
            check(kept == "bleibt", f"local storage survives a restart ({kept})")
            check(any((home / ".local/share/com.stellwynworks.merovant-beta/webview").rglob("*")),
                  "the web view keeps its data in the program's data folder")
            # The page can end the program with a code of its choice.
            again.run("setTimeout(() => window.__merovant.invoke('plugin:process|exit', { code: 7 }), 200); return true")
            wait_for(lambda: exit_file.exists() and exit_file.read_text().strip(), 30)
            code = exit_file.read_text().strip() if exit_file.exists() else "none"
            check(code == "7", f"an exit request ends the program with its code (got {code})")
            try:
                again.call("DELETE", "", timeout=30)
            except Exception:
                pass
        finally:
            driver.stop()
            log.close()
            # Whatever the driver left running of the program ends here.
            for pid in (pids.read_text().split() if pids.exists() else []):
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except (ProcessLookupError, ValueError):
                    pass
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
