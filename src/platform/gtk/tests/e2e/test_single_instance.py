#!/usr/bin/env python3
"""One window per user: a second start on the same HOME brings the running window to the
front and ends; when the running program cannot be reached it says that Kestrune is
already running (in a message box, else on standard error) and ends; a lock left by a
killed program keeps no start out, and the next start removes the files that the killed
program had under temporary names in the account's folders."""
import fcntl
import os
import signal

from harness import IDENTIFIER, Desktop, check, process_running, run, wait_for

MESSAGE = "Kestrune läuft bereits. Wechsle bitte zum offenen Fenster."
PRESENTED = "Kestrune läuft bereits; das offene Fenster kommt nach vorne."


def second_start(desktop, display=True):
    variables = dict(desktop.hook_environment())
    if not display:
        variables.update({"DISPLAY": "", "WAYLAND_DISPLAY": ""})
    return desktop.run_program(["--automation"], variables)


def messages(desktop):
    return [entry["message"] for entry in desktop.dialogs.log() if entry["dialog"] == "message"]


def running_program(desktop):
    """The pid of the program that the driver started last (the wrapper's child)."""
    pids = desktop.pids.read_text().split() if desktop.pids.exists() else []
    return int(pids[-1]) if pids else None


def test(desktop: Desktop):
    data = desktop.home.home / ".local/share" / IDENTIFIER
    page = desktop.start()
    page.run("localStorage.setItem('merovant_e2e_erster', 'bleibt')")

    # A second start while the window runs: the window is asked to the front, nothing else.
    second = second_start(desktop)
    check(second.returncode == 0 and PRESENTED in second.stderr,
          f"a second start brings the open window to the front and ends ({second.returncode}: {second.stderr.strip()})")
    check(messages(desktop) == [], "and shows no message box")
    check(page.invoke("plugin:app|version").get("ok") is not None
          and page.run("return localStorage.getItem('merovant_e2e_erster')") == "bleibt",
          "the first window stays and keeps answering")
    page.screenshot("first-window-after-second-start")

    # A program that was killed leaves its lock file and socket behind; the next start is not kept out.
    program = running_program(desktop)
    slug = next(user["slug"] for user in page.invoke("list_users")["ok"] if user["active"])
    account = desktop.home.documents / "Merovant" / "Benutzer" / slug
    os.kill(program, signal.SIGKILL)
    check(wait_for(lambda: not process_running(program), 30), "the first program is killed")
    # Its exit code comes before the next start, which would take it for its own.
    check(desktop.exit_code() == "137", "the killed program's end is recorded")
    page.end()
    check((data / "merovant.lock").exists() and (data / "merovant.socket").exists(),
          "the killed program left its lock file and socket behind")
    # What it had under way in the account's folders, as a kill mid-copy or mid-export leaves it.
    leftovers = [account / "Originale" / f"_copy-{program}-0.tmp",
                 account / "Bewerbungen-PDF" / f"._export-{program}-1.pdf.Ab12Cd",
                 account / f".Bewerbungen.json.{program}.77.tmp"]
    kept = [account / "Originale" / "Zeugnis.pdf", account / "Originale" / f"_copy-{os.getpid()}-0.tmp"]
    for path in leftovers + kept:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("x")
    again = desktop.start()
    check(again.invoke("plugin:app|version").get("ok") is not None, "after the kill the program starts again")
    check(not any(path.exists() for path in leftovers), "the start removed what the killed program left under way")
    check(all(path.exists() for path in kept), "and kept the documents and what a running program writes")
    second = second_start(desktop)
    check(second.returncode == 0 and PRESENTED in second.stderr,
          f"the new program answers later starts ({second.returncode}: {second.stderr.strip()})")
    again.close_window()
    check(desktop.exit_code() == "0", "the second window closes")
    again.end()

    # A program that holds the lock but cannot be reached: the later start says that Kestrune
    # runs, in a message box, and without a display on standard error.
    with open(data / "merovant.lock", "r+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        shown = second_start(desktop)
        check(shown.returncode == 0 and MESSAGE in shown.stderr, f"the later start says so ({shown.stderr.strip()})")
        check(messages(desktop) == [MESSAGE], f"in a message box ({desktop.dialogs.log()})")
        bare = second_start(desktop, display=False)
        check(bare.returncode == 0 and MESSAGE in bare.stderr and messages(desktop) == [MESSAGE],
              f"without a display on standard error only ({bare.returncode}: {bare.stderr.strip()})")


if __name__ == "__main__":
    run(test)
