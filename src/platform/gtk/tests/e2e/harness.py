"""Drives the real desktop program through WebKitWebDriver, for end-to-end test scripts.

Every script is one program that ctest runs under `xvfb-run -a` (each with a display of
its own, so scripts run in parallel), labelled "e2e":

    <script>.py --program <build>/merovant --driver <WebKitWebDriver> --artifacts <build>/artifacts/<script>

CMake registers src/platform/gtk/tests/e2e/test_*.py and ui/e2e/*.py; PYTHONPATH points at
this folder, so a script imports the harness as `harness`. Run one by hand with
`ctest --test-dir <build> -R <script> --output-on-failure`, or straight:
`PYTHONPATH=src/platform/gtk/tests/e2e xvfb-run -a python3 ui/e2e/x.py --program … --driver WebKitWebDriver --artifacts /tmp/x`.

A script, in short:

    from harness import Desktop, check, run

    def test(desktop: Desktop):
        page = desktop.start()                      # the program under the driver, page loaded
        desktop.dialogs.answer("/tmp/cv.pdf")       # the next dialog answers this path
        check(page.invoke("plugin:dialog|open", {}) == {"ok": "/tmp/cv.pdf"}, "the dialog answers")
        check(desktop.dialogs.log()[-1]["dialog"] == "open", "the dialog was logged")
        page.run("document.body.append(Object.assign(document.createElement('p'), {id: 'x'}))")
        page.click("#x")                            # a real click, with a user gesture
        page.screenshot("after-click")              # <artifacts>/after-click.png

    if __name__ == "__main__":
        run(test)

What a Desktop gives a script:
- A temporary HOME (Documents, data and cache folders, XDG_RUNTIME_DIR without a session
  bus, so no desktop keyring is reached) with a recording stand-in for the system's URL
  handler: `desktop.home.opened()` lists the addresses the program handed to it.
- The test hooks of the program: `desktop.dialogs` (MEROVANT_TEST_DIALOGS: queue answers with
  answer(...), read the log with log() / wait_for_log(n)) and `desktop.prints`
  (MEROVANT_TEST_PRINT_DIR: the printed PDFs, wait_for(n) until one is whole, their text and
  page sizes).
- `desktop.start()` launches the program with --automation through the driver and waits for
  the page and its bridge (a start that the driver never answers, because the program was
  killed from outside or the driver gave up, is made once more on a new driver). The driver
  ends its session when the page's web process ends, and with it a program it started;
  `desktop.launch()` starts the program itself with its remote inspector on a loopback port
  instead, and `desktop.attach()` (again after such an end) gives a session through the
  driver's `targetAddress`; the program's standard error is in `desktop.program_log()`.
  `desktop.web_processes()` lists the pids of the web view's processes.
  `desktop.exit_code()` waits for the program's exit code;
  `desktop.run_program(args)` runs it without the driver (for start-up failures). One program
  runs per HOME: a start while another runs brings that window to the front and ends, so
  close the window and wait for exit_code() before starting again. `desktop.end_processes()`
  kills what still runs of the script's starts, each process known by the HOME it sees at
  the moment of the kill (a pid noted earlier may be another program's by then).
- `desktop.serve(routes)`: a tiny HTTP server on 127.0.0.1 that records its requests.
- `desktop.files_under(folder)` lists the files under a folder (default: the HOME);
  `desktop.file_contents(folder)` gives them with their bytes, for scans of what lies on disk.
- `desktop.small_home(megabytes)` puts the temporary HOME on a file system of its own of that
  size (a tmpfs), which a script can fill to the last byte; it raises Skip where the machine
  does not let the script mount one. `skip(reason)` ends a script as skipped (exit code 77).
- `check(condition, what)` records a check; `wait_for(predicate, timeout)` polls a condition
  until a deadline, never shorter than LEAST_WAIT, which a busy machine needs (never sleep for
  another process: wait for what it does).
- A Session (what start() returns): run(script, *args) (execute/sync), run_async(script)
  (execute/async: the script calls arguments[arguments.length - 1] with its result),
  invoke(name, args) → {"ok": value} or {"err": text} through the page's bridge,
  listen(event) and events(event) to collect the shell's events, element(css), click(css),
  painted() (waits until the page has painted its last change), screenshot(name) (once
  painted), close_window(), end().
The page under test is whatever the build embeds: scripts add their own elements with run()
rather than relying on what the page shows.
"""
import argparse
import base64
import http.server
import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.error
import urllib.request

# On a busy machine a sanitized build takes many times longer for everything: at a load of
# 50 on 8 cores a start took two minutes to its first screen and setting a password (its key
# derivation) over a minute. A wait ends as soon as what it waits for has happened, so a
# deadline only decides how long a failure takes to show: none is shorter than this.
LEAST_WAIT = 180
REQUEST_TIMEOUT = LEAST_WAIT
IDENTIFIER = "com.stellwynworks.merovant-beta"

failures = []

# The exit code of a script that cannot run here; ctest counts it as skipped.
SKIPPED = 77


class Skip(Exception):
    """Ends a script that the machine cannot run, with the reason."""


def skip(reason):
    raise Skip(reason)


def check(condition, what):
    """Records one check; the script fails when any check failed."""
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return bool(condition)


def wait_for(predicate, timeout, step=0.1):
    """Polls `predicate` until it returns something true or the deadline passes (`timeout`
    seconds, and never less than LEAST_WAIT); returns its last value."""
    deadline = time.monotonic() + max(timeout, LEAST_WAIT)
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listens_on(pid, port):
    """True when the process `pid` holds a socket listening on the loopback port `port`."""
    listening = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as rows:
                next(rows)
                for row in rows:
                    fields = row.split()
                    if fields[3] == "0A" and int(fields[1].rsplit(":", 1)[1], 16) == port:
                        listening.add(f"socket:[{fields[9]}]")
        except FileNotFoundError:
            pass
    try:
        descriptors = os.listdir(f"/proc/{pid}/fd")
    except FileNotFoundError:
        return False
    for descriptor in descriptors:
        try:
            if os.readlink(f"/proc/{pid}/fd/{descriptor}") in listening:
                return True
        except OSError:
            pass
    return False


def whole_lines(path):
    """The lines of a file that another process appends to, without a last line it is still writing."""
    try:
        text = path.read_text()
    except FileNotFoundError:
        return []
    # What follows the last line break is a line not yet written to its end.
    return text.split("\n")[:-1]


def write_executable(path, text):
    path.write_text(text)
    path.chmod(0o755)


class Driver:
    """WebKitWebDriver on a free loopback port."""

    def __init__(self, executable, environment, log):
        # The port is free when it is chosen, but a script running beside this one may take it
        # before the driver listens on it; the driver then ends at once, and another port is tried.
        # Until then whatever took the port would answer in its place, so the driver counts as
        # started only once the listening socket is its own.
        for _attempt in range(3):
            self.port = free_port()
            self.base = f"http://127.0.0.1:{self.port}"
            self.process = subprocess.Popen(
                [executable, f"--port={self.port}", "--host=127.0.0.1"],
                env=environment, stdout=log, stderr=subprocess.STDOUT)
            wait_for(lambda: self.process.poll() is not None or self._ready(), LEAST_WAIT)
            if self.process.poll() is None and self._ready():
                return
            self.stop()
        raise RuntimeError("WebKitWebDriver did not start")

    def _ready(self):
        if not listens_on(self.process.pid, self.port):
            return False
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
    """One run of the program under the driver."""

    def __init__(self, driver, binary, artifacts, arguments=("--automation",), target=None):
        self.driver = driver
        self.artifacts = artifacts
        # With a target the driver attaches to a program that runs already, which outlives
        # the session; otherwise it starts `binary` and ends it with the session.
        options = {"targetAddress": target} if target else {"binary": str(binary), "args": list(arguments)}
        capabilities = {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": options}}}
        value = driver.request("POST", "/session", capabilities, timeout=2 * LEAST_WAIT)
        self.id = value["sessionId"]
        self.ended = False
        self.script_limit = None

    def call(self, method, path, body=None, timeout=REQUEST_TIMEOUT):
        return self.driver.request(method, f"/session/{self.id}{path}", body, timeout)

    def _execute(self, kind, script, args, timeout):
        # The driver ends a script after its own limit (30 s unless told), whatever this side
        # waits; a long call under load would end as a script timeout long before its time.
        timeout = max(timeout, LEAST_WAIT)
        if self.script_limit != timeout:
            self.call("POST", "/timeouts", {"script": round(timeout * 1000)})
            self.script_limit = timeout
        return self.call("POST", f"/execute/{kind}", {"script": script, "args": list(args)}, timeout + 30)

    def run(self, script, *args):
        """Runs `script` as a function body in the page and returns its result."""
        return self._execute("sync", script, args, REQUEST_TIMEOUT)

    def run_async(self, script, *args, timeout=REQUEST_TIMEOUT):
        """Runs `script`; it hands its result to arguments[arguments.length - 1]."""
        return self._execute("async", script, args, timeout)

    def invoke(self, name, args=None, timeout=REQUEST_TIMEOUT):
        """Calls a command or shell function through the page's bridge: {"ok": value} or {"err": text}."""
        return self.run_async(
            "const done = arguments[arguments.length - 1];"
            "window.__merovant.invoke(arguments[0], arguments[1]).then("
            "  (value) => done({ ok: value === undefined ? null : value }),"
            "  (error) => done({ err: String(error) }));",
            name, {} if args is None else args, timeout=timeout)

    def listen(self, event):
        """Starts collecting the shell's events of one name in the page."""
        self.run(
            "const [name] = arguments; window.__e2eEvents = window.__e2eEvents || {};"
            "if (!window.__e2eEvents[name]) { window.__e2eEvents[name] = [];"
            "  window.__merovant.listen(name, (payload) => window.__e2eEvents[name].push(payload)); }", event)

    def events(self, event):
        return self.run("const [name] = arguments; return (window.__e2eEvents || {})[name] || []", event)

    def wait_for_events(self, event, count, timeout=LEAST_WAIT):
        """Waits until `count` events of the name arrived; returns all of them."""
        return wait_for(lambda: (lambda seen: seen if len(seen) >= count else None)(self.events(event)),
                        timeout, 0.1) or self.events(event)

    def wait_for_page(self):
        return wait_for(lambda: self.run(
            "return document.readyState === 'complete' && !!window.__merovant"), LEAST_WAIT, 0.2)

    def element(self, css):
        found = self.call("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click(self, css):
        """A real click through the driver: the page sees a user gesture."""
        self.call("POST", f"/element/{self.element(css)}/click", {})

    def painted(self):
        """Waits until the page has painted what the last step changed: two animation frames,
        the second one after the frame that drew the change."""
        self.run_async("const done = arguments[arguments.length - 1];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")

    def screenshot(self, name):
        """A picture of the page as it stands once it has painted the last step's changes."""
        self.painted()
        return self.save_screenshot(name)

    def save_screenshot(self, name):
        """A picture of the page right now, painted or not (after a failure)."""
        shot = self.call("GET", "/screenshot")
        path = self.artifacts / f"{name}.png"
        path.write_bytes(base64.b64decode(shot))
        return path

    def close_window(self):
        try:
            self.call("DELETE", "/window")
        except Exception as error:
            print(f"closing the window: {error}")

    def end(self):
        if self.ended:
            return
        self.ended = True
        try:
            self.call("DELETE", "")
        except Exception:
            pass


class Home:
    """A temporary HOME with the XDG folders and a recording stand-in for the URL handler."""

    def __init__(self, root):
        self.root = root
        self.home = root / "home"
        self.bin = root / "bin"
        self.runtime = root / "run"
        self.documents = self.home / "Dokumente"
        self.downloads = self.home / "Downloads"
        self.data = self.home / ".local/share" / IDENTIFIER
        self.opened_file = root / "opened.txt"
        for folder in (self.home / ".config", self.home / ".local/share/applications", self.home / ".cache",
                       self.bin, self.documents, self.downloads):
            folder.mkdir(parents=True, exist_ok=True)
        self.runtime.mkdir(mode=0o700)
        # The system's URL handler, as GIO finds it: a desktop entry naming a program on PATH.
        write_executable(self.bin / "merovant-test-opener",
                         f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_file}"\n')
        (self.home / ".local/share/applications/merovant-test-opener.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=merovant-test-opener %u\nNoDisplay=true\n"
            "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;\n")
        (self.home / ".config/mimeapps.list").write_text(
            "[Default Applications]\n" + "".join(
                f"x-scheme-handler/{scheme}=merovant-test-opener.desktop\n"
                for scheme in ("http", "https", "mailto", "tel")))

    def environment(self):
        environment = dict(os.environ)
        environment.update({
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_DOCUMENTS_DIR": str(self.documents),
            "XDG_DOWNLOAD_DIR": str(self.downloads),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "PATH": f"{self.bin}:{environment.get('PATH', '/usr/bin:/bin')}",
            "GIO_USE_VFS": "local",
        })
        # No session bus: the program keeps its secrets in its own file, never in a keyring.
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        environment.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        return environment

    def opened(self):
        """The addresses handed to the system's URL handler, in order."""
        return [line for line in whole_lines(self.opened_file) if line]


class DialogQueue:
    """The answers file of MEROVANT_TEST_DIALOGS and its log."""

    def __init__(self, path):
        self.path = path
        self.path.write_text("")
        self.log_path = pathlib.Path(str(path) + ".log")

    def answer(self, *answers):
        """Queues answers for the next dialogs: a path, a list of paths, a button label or None."""
        with self.path.open("a") as out:
            for answer in answers:
                out.write(json.dumps(answer) + "\n")

    def log(self):
        return [json.loads(line) for line in whole_lines(self.log_path) if line.strip()]

    def wait_for_log(self, count, timeout=LEAST_WAIT):
        """Waits until `count` dialogs were logged in all; returns the whole log."""
        return wait_for(lambda: (lambda entries: entries if len(entries) >= count else None)(self.log()),
                        timeout) or self.log()


class PrintFolder:
    """The folder of MEROVANT_TEST_PRINT_DIR: print-1.pdf, print-2.pdf, …"""

    def __init__(self, path):
        self.path = path
        self.path.mkdir(parents=True, exist_ok=True)

    def file(self, number):
        return self.path / f"print-{number}.pdf"

    def whole(self, number):
        """True once print-<number>.pdf is written to its end: GTK's file printer writes it
        piece by piece, and a PDF's last line is %%EOF."""
        path = self.file(number)
        try:
            with path.open("rb") as pdf:
                pdf.seek(max(0, path.stat().st_size - 1024))
                return b"%%EOF" in pdf.read()
        except FileNotFoundError:
            return False

    def wait_for(self, number, timeout=LEAST_WAIT):
        """Waits until print-<number>.pdf is whole; true when it is in time."""
        return bool(wait_for(lambda: self.whole(number), timeout, 0.1))

    def text(self, number):
        """The PDF's text through pdftotext."""
        return subprocess.run(["pdftotext", str(self.file(number)), "-"], capture_output=True, text=True,
                              timeout=LEAST_WAIT).stdout

    def page_sizes(self, number):
        """Each page's size in points, rounded: [(595, 842), …]."""
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "1000", str(self.file(number))], capture_output=True,
                              text=True, timeout=LEAST_WAIT).stdout
        sizes = []
        for line in info.splitlines():
            if line.startswith("Page") and "size:" in line:
                words = line.split("size:")[1].split()
                sizes.append((round(float(words[0])), round(float(words[2]))))
        return sizes


class LoopbackServer:
    """A tiny HTTP server on 127.0.0.1. `routes` maps a path to (status, headers, body bytes) or
    (status, headers, body bytes, seconds before the answer); GET and POST are answered alike;
    every request is recorded in `requests` as (method, path)."""

    def __init__(self, routes):
        self.routes = routes
        self.requests = []
        self.stopping = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.answer("GET")

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                self.rfile.read(length)
                self.answer("POST")

            def answer(self, method):
                server.requests.append((method, self.path))
                status, headers, body, *delay = server.routes.get(self.path, (404, {}, b"not found"))
                if delay:
                    # A slow service: the answer leaves after `delay` seconds, unless the server stops.
                    server.stopping.wait(delay[0])
                self.send_response(status)
                for name, value in headers.items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.base = f"http://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.stopping.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class Desktop:
    """Everything one script needs around the program; see the top of this file."""

    def __init__(self, program, driver, artifacts):
        self.program = pathlib.Path(program).resolve()
        self.invoker = self.program.parent / "merovant-invoke"
        self.driver_executable = driver
        self.artifacts = pathlib.Path(artifacts)
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="merovant-e2e-"))
        self.home = Home(self.work)
        self.dialogs = DialogQueue(self.work / "dialogs.jsonl")
        self.prints = PrintFolder(self.work / "prints")
        self.exit_file = self.work / "exit-code.txt"
        self.pids = self.work / "pids.txt"
        self.start_environment = self.work / "start-environment.sh"
        self.sessions = []
        self.servers = []
        self.mounted = None
        self.inspector = None
        self.launches = 0
        self._driver = None
        self._driver_log = None
        # The driver starts this in place of the program: it takes the variables of the next
        # start and records the exit code.
        self.wrapper = self.home.bin / "merovant-recorded"
        write_executable(self.wrapper, (
            "#!/bin/sh\n"
            f'[ -f "{self.start_environment}" ] && . "{self.start_environment}"\n'
            f'"{self.program}" "$@" &\n'
            "child=$!\n"
            f'echo $$ $child >> "{self.pids}"\n'
            "trap 'kill $child 2>/dev/null' TERM INT\n"
            "wait $child\n"
            f'echo $? > "{self.exit_file}"\n'))

    def environment(self):
        """The environment of every start: the temporary HOME."""
        return self.home.environment()

    def hook_environment(self):
        """The test hooks' variables, set for every start unless a start says otherwise."""
        return {"MEROVANT_TEST_DIALOGS": str(self.dialogs.path), "MEROVANT_TEST_PRINT_DIR": str(self.prints.path)}

    @property
    def driver(self):
        if self._driver is None:
            # A driver started after one that was let go writes on in the same log.
            self._driver_log = open(self.artifacts / "webdriver.log", "a" if self._driver_log else "w")
            self._driver = Driver(self.driver_executable, self.environment(), self._driver_log)
        return self._driver

    def _let_driver_go(self):
        if self._driver:
            self._driver.stop()
            self._driver_log.flush()
        self._driver = None

    def _new_session(self):
        """A session on a new run of the program. The driver answers only once the program's
        page is in its hands: a program killed before that (by the machine running out of
        memory, say) leaves the request unanswered for good, and a driver that a busy machine
        slows down may give up on it. The start is then made once more on a new driver, once
        whatever ran of the first one is gone. A program that ended by itself at its start
        fails the script, and is started once more for the checks that follow."""
        failure = None
        for _attempt in range(2):
            self.exit_file.unlink(missing_ok=True)
            outcome = {}

            def request():
                try:
                    outcome["session"] = Session(self.driver, self.wrapper, self.artifacts)
                except Exception as error:
                    outcome["error"] = error

            worker = threading.Thread(target=request, daemon=True)
            worker.start()
            wait_for(lambda: not worker.is_alive() or self.exit_file.exists(), 2 * LEAST_WAIT + 30)
            # An answer on its way as the program ends still counts.
            worker.join(5)
            if "session" in outcome:
                return outcome["session"]
            code = self.exit_file.read_text().strip() if self.exit_file.exists() else None
            if code is not None:
                failure = f"the program ended with {code} before the driver had its page"
                # Any end but a kill from outside (137) is the program's own.
                if code != "137":
                    check(False, f"the program runs at its start ({failure})")
            elif "error" in outcome:
                failure = f"the driver gave no session ({outcome['error']})"
            else:
                failure = f"the driver did not answer the new session in {2 * LEAST_WAIT + 30} s"
            print(f"starting the program: {failure}; starting it once more on a new driver", flush=True)
            # Ending the driver ends a request it left open.
            self._let_driver_go()
            worker.join(REQUEST_TIMEOUT)
            self.end_processes()
        raise RuntimeError(f"the program did not start under the driver: {failure}")

    def start(self, hooks=True, extra_environment=None, wait=True):
        """Starts the program with --automation through the driver and waits for the page."""
        variables = dict(self.hook_environment() if hooks else {})
        variables.update(extra_environment or {})
        self.start_environment.write_text("".join(
            f"export {name}={shell_quote(value)}\n" for name, value in variables.items()))
        session = self._new_session()
        self.sessions.append(session)
        if wait:
            check(bool(session.wait_for_page()), "the page loads with the bridge")
        return session

    def launch(self, hooks=True, extra_environment=None):
        """Starts the program with --automation and its remote inspector on a free loopback port,
        without a session; attach() gives one."""
        variables = dict(self.hook_environment() if hooks else {})
        variables.update(extra_environment or {})
        self.inspector = f"127.0.0.1:{free_port()}"
        variables["WEBKIT_INSPECTOR_SERVER"] = self.inspector
        self.start_environment.write_text("".join(
            f"export {name}={shell_quote(value)}\n" for name, value in variables.items()))
        self.exit_file.unlink(missing_ok=True)
        self.launches += 1
        self._program_log = self.artifacts / f"program-{self.launches}.log"
        with open(self._program_log, "w") as log:
            subprocess.Popen([str(self.wrapper), "--automation"], env=self.environment(), stdout=log,
                             stderr=subprocess.STDOUT, start_new_session=True)
        port = int(self.inspector.rsplit(":", 1)[1])
        check(bool(wait_for(lambda: any(listens_on(pid, port) for pid in self.processes()), LEAST_WAIT)),
              "the program's remote inspector listens")

    def attach(self, wait=True):
        """A session on the program that launch() started, through the driver's targetAddress."""
        session = Session(self.driver, None, self.artifacts, target=self.inspector)
        self.sessions.append(session)
        if wait:
            check(bool(session.wait_for_page()), "the page loads with the bridge")
        return session

    def program_log(self):
        """What the program that launch() started wrote to standard error and output so far."""
        try:
            return self._program_log.read_text(errors="replace")
        except (AttributeError, FileNotFoundError):
            return ""

    def web_processes(self):
        """The pids of the web view's page processes of this script's runs."""
        found = []
        for pid in self.processes():
            try:
                if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == "WebKitWebProcess":
                    found.append(pid)
            except OSError:
                pass
        return found

    def small_home(self, megabytes):
        """Puts the temporary HOME on a tmpfs of `megabytes` of its own; raises Skip where no
        file system can be mounted here (no privilege, no mount program)."""
        home = self.home.home
        kept = self.work / "home-before-mount"
        shutil.copytree(home, kept, symlinks=True)
        try:
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={megabytes}m,mode=0700", "tmpfs", str(home)],
                                     capture_output=True, text=True, timeout=LEAST_WAIT)
        except (FileNotFoundError, PermissionError) as error:
            skip(f"no file system can be mounted for a small home here ({error})")
        if mounted.returncode != 0:
            skip("no file system can be mounted for a small home here (mount: "
                 f"{(mounted.stderr or mounted.stdout).strip() or mounted.returncode})")
        self.mounted = home
        shutil.copytree(kept, home, symlinks=True, dirs_exist_ok=True)
        shutil.rmtree(kept, ignore_errors=True)

    def exit_code(self, timeout=LEAST_WAIT):
        """The exit code of the program that ran last, once it and the web view's helpers have
        ended ("none" if it did not end in time)."""
        wait_for(lambda: self.exit_file.exists() and self.exit_file.read_text().strip(), timeout)
        if not self.exit_file.exists():
            return "none"
        # The helpers end a moment after the program; until then they may still write and tidy
        # the web view's files, which a restart or a scan of the disk would meet half done.
        wait_for(lambda: not self.processes(), timeout)
        return self.exit_file.read_text().strip()

    def processes(self):
        """The processes of this script's runs that are still alive: the program, the web view's
        helpers and what they started, all of which see the temporary HOME (the driver aside)."""
        driver = self._driver.process.pid if self._driver else None
        return [int(entry) for entry in os.listdir("/proc")
                if entry.isdigit() and int(entry) not in (os.getpid(), driver) and self._owns(int(entry))]

    def _owns(self, pid):
        """True when the process `pid` runs and sees this script's temporary HOME."""
        marker = b"\0HOME=" + os.fsencode(self.home.home) + b"\0"
        try:
            with open(f"/proc/{pid}/environ", "rb") as environment:
                return marker in b"\0" + environment.read() and process_running(pid)
        except OSError:
            return False

    def end_processes(self):
        """Kills what runs of this script's starts and waits until it is gone.

        Only a process that sees the temporary HOME at the moment of the kill is ended, never one
        by a number noted earlier: on a busy machine the numbers go round within minutes, and a
        number that was the program's at its start may be another script's window or a compiler
        by now. The kill goes through a handle on the process that was checked, so a number that
        changes hands between the check and the kill cannot pass it on either."""
        for pid in self.processes():
            try:
                handle = os.pidfd_open(pid)
            except OSError:
                # Gone already, or a system without process handles: checked again just before.
                if self._owns(pid):
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                continue
            try:
                # Read once the handle holds the process: if the number changed hands since,
                # the kill through the handle meets the ended process and does nothing.
                if self._owns(pid):
                    signal.pidfd_send_signal(handle, signal.SIGKILL)
            except ProcessLookupError:
                pass
            finally:
                os.close(handle)
        return bool(wait_for(lambda: not self.processes(), 10))

    def run_program(self, arguments, environment=None, timeout=LEAST_WAIT):
        """Runs the program straight, without the driver, and returns the finished process."""
        env = self.environment()
        env.update(environment or {})
        return subprocess.run([str(self.program), *arguments], env=env, capture_output=True, text=True,
                              timeout=timeout)

    def serve(self, routes):
        server = LoopbackServer(routes)
        self.servers.append(server)
        return server

    def files_under(self, folder=None):
        """Every regular file under `folder` (default: the whole temporary HOME)."""
        root = folder or self.home.home
        return [path for path in root.rglob("*") if path.is_file() and not path.is_symlink()]

    def file_contents(self, folder=None):
        """(path, bytes) of every regular file under `folder`, as files_under; a file that is gone
        by the time it is read (the web view's helpers tidy their files as they end) is left out."""
        for path in self.files_under(folder):
            try:
                yield path, path.read_bytes()
            except FileNotFoundError:
                pass

    def close(self, failed):
        if failed:
            for session in reversed(self.sessions):
                if not session.ended:
                    try:
                        session.save_screenshot("failure")
                    except Exception:
                        pass
                    break
        for session in self.sessions:
            session.end()
        if self._driver:
            self._driver.stop()
        if self._driver_log:
            self._driver_log.close()
        for server in self.servers:
            server.stop()
        # Whatever the driver left running of the program ends here, before its HOME goes.
        self.end_processes()
        if self.mounted:
            subprocess.run(["umount", "--lazy", str(self.mounted)], capture_output=True, timeout=LEAST_WAIT)
        shutil.rmtree(self.work, ignore_errors=True)


def process_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, IndexError):
        return False


def shell_quote(value):
    return "'" + str(value).replace("'", "'\"'\"'") + "'"


def run(test):
    """The main of a script: parses the arguments, runs test(desktop), reports and exits."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    desktop = Desktop(options.program, options.driver, options.artifacts)
    crashed = False
    try:
        test(desktop)
    except Skip as reason:
        print(f"skipped: {reason}", flush=True)
        desktop.close(False)
        sys.exit(SKIPPED)
    except Exception:
        traceback.print_exc()
        crashed = True
        failures.append("the script ended with an exception")
    finally:
        desktop.close(bool(failures) or crashed)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        sys.exit(1)
    sys.exit(0)
