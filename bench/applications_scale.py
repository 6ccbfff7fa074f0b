#!/usr/bin/env python3
"""The applications log at years of use, measured on the real program under WebKitWebDriver:
for 100, 1,000 and 10,000 applications of a heavy user's mix (a third saved from the
workspace with an ad of 2–4 KB, its letter and CV), each in a fresh HOME whose store the
program's own command fills:

- open: from the click on "Bewerbungen" to the first frame with the log drawn, the page's
  element count then, and the web view's memory;
- save: a status change, from the change to the store's files changed on disk (the list
  replaced or its journal grown), and the longest wait of the window's thread meanwhile (a
  cheap command sent again and again);
- the first save after a start: the first of those status changes, the first change the
  program writes after it started (targets: at most 0.1 s at 1,000 and at 10,000);
- typing: eleven keys into "Kontaktperson", the time from each key to the next frame, and
  how often the store's file was written for them.

Prints one JSON report and keeps it as report.json in the artifacts. Targets: at 1,000 an open ≤ 0.3 s, a save ≤ 50 ms, a key ≤ 16 ms,
the web process ≤ 300 MB; at 10,000 an open ≤ 1 s, a save ≤ 0.3 s, the window never blocked
for more than 100 ms; the store written once per pause, not once per key.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/applications_scale.py \\
        --program build/merovant --driver WebKitWebDriver --artifacts build/artifacts/applications_scale \\
        [--counts 100,1000,10000]
"""
import argparse
import json
import os
import pathlib
import statistics
import sys
import threading
import time

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parent / "src/platform/gtk/tests/e2e"))
sys.path.insert(0, str(here.parent / "ui/e2e"))
sys.path.insert(0, str(here))
from bridge_load import memory  # noqa: E402
from harness import Desktop, wait_for  # noqa: E402
from page_support import as_returning_user, heavy_user_applications, open_view, restart  # noqa: E402

OPEN = """
const [count] = arguments;
const done = arguments[arguments.length - 1];
const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const begin = performance.now();
document.querySelector("nav [data-view=bewerbungen]").click();
(async () => {
  while (!(document.querySelector("main h1")?.textContent.includes(`(${count})`) && document.querySelector("main article")))
    await frame();
  await frame();
  done({ ms: performance.now() - begin, elements: document.getElementsByTagName("*").length });
})();
"""

# Sends a cheap command again and again while `run` works, and answers the longest wait.
WAITS = """
window.__waits = { longest: 0, going: true };
(async () => {
  while (window.__waits.going) {
    const begin = performance.now();
    await window.__merovant.invoke("plugin:app|version", {});
    window.__waits.longest = Math.max(window.__waits.longest, performance.now() - begin);
  }
})();
"""

STATUS = """
const select = document.querySelector("main article select");
select.value = arguments[0];
select.dispatchEvent(new Event("change", { bubbles: true }));
"""

TYPE = """
const done = arguments[arguments.length - 1];
const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const field = [...document.querySelectorAll("main article label")].find((label) => label.textContent.trim().startsWith("Kontaktperson"))?.querySelector("input");
(async () => {
  const keys = [];
  field.focus();
  for (const letter of "Frau Meier!") {
    const begin = performance.now();
    field.value += letter;
    field.dispatchEvent(new Event("input", { bubbles: true }));
    await frame();
    keys.push(performance.now() - begin);
    await new Promise((resolve) => setTimeout(resolve, 60));
  }
  done(keys);
})();
"""


class FileWatch:
    """Notes every write of the store's files from now on: the list replaced (its inode and
    time change) or its journal grown."""

    def __init__(self, path):
        self.paths = (path, path.parent / "Bewerbungen.journal.jsonl")
        self.seen = []
        self.going = True
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.last = self.stamp()
        self.thread.start()

    def stamp(self):
        stamps = []
        for path in self.paths:
            try:
                status = os.stat(path)
                stamps.append((status.st_ino, status.st_mtime_ns, status.st_size))
            except OSError:
                stamps.append(None)
        return tuple(stamps)

    def watch(self):
        while self.going:
            stamp = self.stamp()
            if stamp != self.last:
                self.seen.append(time.monotonic())
                self.last = stamp
            time.sleep(0.002)

    def stop(self):
        self.going = False
        self.thread.join()
        return self.seen


def store_file(desktop):
    folders = list((desktop.home.documents / "Merovant" / "Benutzer").iterdir())
    return folders[0] / "Bewerbungen.json"


def web_memory(desktop, program_pid):
    found = memory(program_pid)
    return {"web_process_mb": sum(mb for name, mb in found.items() if "WebProcess" in name or "WebKitWeb" in name),
            "program_mb": found.get("merovant", 0)}


def measure(options, count):
    desktop = Desktop(options.program, options.driver, f"{options.artifacts}/{count}")
    try:
        page = desktop.start()
        filled = heavy_user_applications(page, count, whole=True)
        as_returning_user(page)
        # A fresh program, so that the memory is the store's and the log's, not the filling's.
        page = restart(desktop, page, 1280, 900)
        program_pid = int(desktop.pids.read_text().split()[-1])
        open_view(page, "bewerbung")
        time.sleep(1)
        report = {"applications": filled, "store_mb": round(store_file(desktop).stat().st_size / (1 << 20), 1)}
        report.update({f"before_opening_{key}": value for key, value in web_memory(desktop, program_pid).items()})
        opened = page.run_async(OPEN, count, timeout=600)
        report["open_ms"] = round(opened["ms"])
        report["elements"] = opened["elements"]
        time.sleep(1)
        report.update(web_memory(desktop, program_pid))

        saves = []
        waits = []
        # Statuses without a popup, whose drawing (and a celebration's sounds) would be measured too.
        for status in ("Vorstellungsgespräch", "Antwort erhalten", "Vorstellungsgespräch"):
            watch = FileWatch(store_file(desktop))
            page.run(WAITS)
            begin = time.monotonic()
            page.run(STATUS, status)
            wait_for(lambda: watch.seen, 120)
            saves.append((watch.seen[0] - begin) * 1000 if watch.seen else None)
            page.run("window.__waits.going = false")
            waits.append(page.run("return window.__waits.longest"))
            watch.stop()
        report["save_ms"] = round(statistics.median([ms for ms in saves if ms is not None]))
        report["first_save_after_start_ms"] = round(saves[0]) if saves[0] is not None else None
        report["longest_wait_of_the_window_ms"] = round(max(waits))

        page.run("[...document.querySelectorAll('main article button')].find((b) => b.textContent.includes('Firma/Kontakt')).click()")
        wait_for(lambda: page.run("return !!document.querySelector('main article .details input')"), 30)
        watch = FileWatch(store_file(desktop))
        page.run(WAITS)
        keys = page.run_async(TYPE, timeout=300)
        page.run("document.activeElement?.blur()")
        time.sleep(1.5)
        page.run("window.__waits.going = false")
        report["key_ms_median"] = round(statistics.median(keys), 1)
        report["key_ms_max"] = round(max(keys), 1)
        report["key_ms"] = [round(ms) for ms in keys]
        report["longest_wait_while_typing_ms"] = round(page.run("return window.__waits.longest"))
        report["store_writes_for_11_keys"] = len(watch.stop())
        report.update({f"after_typing_{key}": value for key, value in web_memory(desktop, program_pid).items()})
        page.end()
        return report
    finally:
        desktop.close(False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--counts", default="100,1000,10000")
    options = parser.parse_args()
    reports = [measure(options, int(count)) for count in options.counts.split(",")]
    text = json.dumps(reports, indent=2)
    pathlib.Path(options.artifacts, "report.json").write_text(text + "\n")
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
