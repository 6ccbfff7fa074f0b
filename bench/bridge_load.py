#!/usr/bin/env python3
"""The command bridge in long use, measured on the real program under WebKitWebDriver:
100,000 mixed calls with eight in flight, then 50 answers of 9 MB, with the memory of the
program and of the web view's processes before and after. Prints one JSON report.

    xvfb-run -a python3 bench/bridge_load.py --program build/merovant --driver WebKitWebDriver \\
        --artifacts build/artifacts/bridge_load [--calls 100000] [--large 50]
"""
import argparse
import json
import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "src/platform/gtk/tests/e2e"))
from harness import Desktop  # noqa: E402

MB = 1 << 20
CV = "Anna Muster\nBerufserfahrung\n2019 – 2024 Lagerlogistikerin, Muster AG\n" + " ".join(
    ["Lagerlogistikerin EFZ SAP Kommissionierung Inventur Stapler Deutsch Englisch Excel"] * 30)
AD = "Logistiker/in EFZ 100 %\nIhre Aufgaben\n" + " ".join(
    ["Wir suchen Logistiker EFZ mit Stapler SAP Erfahrung Kommissionierung Wareneingang Inventur"] * 30)

BATCH = """
const [calls, total, parallel] = arguments;
const done = arguments[arguments.length - 1];
let started = 0, answered = 0, failed = 0;
const begin = performance.now();
const next = () => {
  if (started >= total) return null;
  const [name, args] = calls[started++ % calls.length];
  return window.__merovant.invoke(name, args).then(() => answered++, () => failed++).then(next);
};
Promise.all(Array.from({ length: parallel }, next)).then(
  () => done({ answered, failed, ms: performance.now() - begin }));
"""


def process_tree(root):
    """The process `root` and every process below it."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry.name))
            except (OSError, IndexError):
                pass
    found, pending = [], [root]
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(children.get(pid, []))
    return found


def memory(program_pid):
    """Resident memory in MB of the program and of each kind of web view process below it."""
    report = {}
    for pid in process_tree(program_pid):
        try:
            status = pathlib.Path(f"/proc/{pid}/status").read_text()
        except OSError:
            continue
        name = next(line.split()[1] for line in status.splitlines() if line.startswith("Name:"))
        rss = next((int(line.split()[1]) for line in status.splitlines() if line.startswith("VmRSS:")), 0)
        report[name] = round(report.get(name, 0) + rss / 1024, 1)
    return report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--calls", type=int, default=100_000)
    parser.add_argument("--large", type=int, default=50)
    options = parser.parse_args()

    desktop = Desktop(options.program, options.driver, options.artifacts)
    try:
        server = desktop.serve({"/answer": (200, {"Content-Type": "text/plain"}, b"x" * (9 * MB))})
        page = desktop.start()
        program_pid = int(desktop.pids.read_text().split()[1])
        calls = [
            ["analyze_text", {"cv": CV, "job": AD}],
            ["analyze_letter", {"text": CV}],
            ["audit_cv", {"text": CV}],
            ["list_users", {}],
            ["plugin:app|version", {}],
        ]
        report = {"memory_before_mb": memory(program_pid)}

        answered = failed = 0
        begin = time.monotonic()
        batch = 2_000
        while answered + failed < options.calls:
            size = min(batch, options.calls - answered - failed)
            result = page.run_async(BATCH, calls, size, 8, timeout=300)
            answered += result["answered"]
            failed += result["failed"]
        seconds = time.monotonic() - begin
        report["mixed_calls"] = {"answered": answered, "failed": failed, "seconds": round(seconds, 1),
                                 "calls_per_second": round(answered / seconds)}
        report["memory_after_calls_mb"] = memory(program_pid)

        large_ok = 0
        begin = time.monotonic()
        for _ in range(options.large):
            result = page.run_async(
                "const done = arguments[arguments.length - 1];"
                "window.__merovant.invoke('ai_post', { url: arguments[0], headers: {}, body: '{}' }).then("
                "  (value) => done(value.body.length), (error) => done(String(error)));",
                f"{server.base}/answer", timeout=300)
            large_ok += result == 9 * MB
        report["large_answers"] = {"whole": large_ok, "of": options.large,
                                   "seconds": round(time.monotonic() - begin, 1)}
        report["memory_after_large_mb"] = memory(program_pid)
        report["alive"] = "ok" in page.invoke("list_users") and os.path.exists(f"/proc/{program_pid}")
        print(json.dumps(report, indent=2))
        page.end()
        return 0 if report["alive"] and failed == 0 and large_ok == options.large else 1
    finally:
        desktop.close(False)


if __name__ == "__main__":
    sys.exit(main())
