#!/usr/bin/env python3
"""The bridge in long use: thousands of calls back to back, several in flight at once, and
answers of several megabytes; the program answers every one and stays up."""
from harness import Desktop, check, run

CV_WORDS = ("Lagerlogistiker EFZ mit Staplerausweis SAP Kommissionierung Inventur Teamfähigkeit "
            "Zuverlässigkeit Deutsch Englisch MS Office Excel Führerausweis Kategorie B Berufserfahrung ").split()
AD_WORDS = ("Wir suchen Logistiker EFZ Stapler SAP Erfahrung Kommissionierung Wareneingang Warenausgang "
            "Inventur Exaktheit Belastbarkeit Teamplayer Deutsch Englisch Schichtarbeit Vollzeit ").split()


def words(vocabulary, count):
    return " ".join(vocabulary[i % len(vocabulary)] for i in range(count))


CV = "Anna Muster\nBerufserfahrung\n2019 – 2024 Lagerlogistikerin, Muster AG\n" + words(CV_WORDS, 300)
AD = "Logistiker/in EFZ 100 %\nIhre Aufgaben\n" + words(AD_WORDS, 300)
LETTER = "Sehr geehrte Damen und Herren\n\n" + words(CV_WORDS, 300) + "\n\nFreundliche Grüsse\nAnna Muster"

# Runs `total` calls in the page, `parallel` of them in flight at any time, cycling through the
# given calls; answers how many resolved, how many failed and the first failure.
BATCH = """
const [calls, total, parallel] = arguments;
const done = arguments[arguments.length - 1];
let started = 0, answered = 0, failed = 0, firstFailure = null;
const next = () => {
  if (started >= total) return null;
  const [name, args, expectKey] = calls[started++ % calls.length];
  return window.__merovant.invoke(name, args).then(
    (value) => {
      if (value === null || (expectKey && (typeof value !== "object" || !(expectKey in value)))) {
        failed++; firstFailure = firstFailure || (name + ": " + JSON.stringify(value).slice(0, 200));
      } else answered++;
    },
    (error) => { failed++; firstFailure = firstFailure || (name + ": " + String(error)); }).then(next);
};
Promise.all(Array.from({ length: parallel }, next)).then(() => done({ answered, failed, firstFailure }));
"""

# One large answer: the body of an AI answer of `size` bytes, checked in the page.
LARGE = """
const [url, size] = arguments;
const done = arguments[arguments.length - 1];
window.__merovant.invoke("ai_post", { url, headers: {}, body: "{}" }).then(
  (value) => done({ status: value.status, length: value.body.length,
                    whole: value.body.startsWith("<") && value.body.endsWith(">") }),
  (error) => done({ err: String(error) }));
"""


def test(desktop: Desktop):
    sizes = {1: 1 << 20, 4: 4 << 20, 9: 9 << 20}
    server = desktop.serve({f"/answer-{mb}": (200, {"Content-Type": "text/plain"},
                                              b"<" + b"x" * (size - 2) + b">") for mb, size in sizes.items()})
    server.routes["/slow"] = (200, {"Content-Type": "text/plain; charset=utf-8"}, "spät".encode(), 12)
    page = desktop.start()

    # The analyses answer a few kilobytes each; the shell function and the users list are
    # quick, so the run stays short on a busy machine.
    calls = [
        ["analyze_text", {"cv": CV, "job": AD}, "score"],
        ["list_users", {}, None],
        ["plugin:app|version", {}, None],
        ["analyze_letter", {"text": LETTER}, "hits"],
        ["list_users", {}, None],
        ["plugin:app|version", {}, None],
        ["audit_cv", {"text": CV}, "findings"],
        ["list_users", {}, None],
    ]
    total, answered, failed, first_failure = 0, 0, 0, None
    # Batches short enough for the driver's time limit on a script; 16 × 200 = 3,200 calls.
    for _ in range(16):
        result = page.run_async(BATCH, calls, 200, 6, timeout=120)
        total += 200
        answered += result["answered"]
        failed += result["failed"]
        first_failure = first_failure or result["firstFailure"]
    check(answered == total and failed == 0,
          f"{total} mixed calls, six in flight at a time, are all answered ({answered} answered, "
          f"{failed} failed, first failure: {first_failure})")

    for mb in (1, 4, 9, 9, 9):
        result = page.run_async(LARGE, f"{server.base}/answer-{mb}", sizes[mb], timeout=120)
        check(result == {"status": 200, "length": sizes[mb], "whole": True},
              f"an answer of {mb} MB arrives whole ({ {k: v for k, v in result.items() if k != 'length'} }, "
              f"{result.get('length')} characters)")

    # Large and small answers at once: twelve answers of 4 MB, which take a minute or more on a
    # machine at a load of 50.
    mixed = page.run_async(BATCH, calls[:4] + [["ai_post", {"url": f"{server.base}/answer-4", "headers": {}, "body": "{}"},
                                            "body"]], 60, 5, timeout=600)
    check(mixed["answered"] == 60, f"large answers among small ones all arrive ({mixed})")

    # The web view drops its own script context after ten idle seconds and makes a new one for
    # the next message; an answer that comes after that must still arrive.
    slow = page.invoke("ai_post", {"url": f"{server.base}/slow", "headers": {}, "body": "{}"}, timeout=60)
    check(slow == {"ok": {"status": 200, "body": "spät"}}, f"an answer after a long quiet arrives ({slow})")

    alive = page.invoke("list_users")
    check("ok" in alive, f"the program still answers afterwards ({str(alive)[:120]})")
    check(desktop.exit_file.exists() is False, "the program is still running")
    page.end()


if __name__ == "__main__":
    run(test)
