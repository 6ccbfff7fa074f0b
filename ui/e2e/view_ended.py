#!/usr/bin/env python3
"""An ended page process leaves no dead window, in the real window:

- The page's web process is killed by its pid: the program runs on, a new web process takes
  its place and the page is loaded again; it says why ("Die Ansicht wurde neu geladen, weil
  sie abgestürzt ist. …") until the user closes the note, what was typed before is there,
  and the program says on standard error what happened.
- Killed again soon after the reload, the page is not reloaded over and over: the window
  shows a readable message with „Neu laden“, and the program says so on standard error; the
  button brings the page back, without a note this time (the user asked for it).
WebKit ends a driver's session together with its page, so the script starts the program
itself with its remote inspector and attaches the driver again after each end.
Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import os
import signal

from harness import Desktop, check, run, wait_for
from page_support import (as_returning_user, attempt, body_text, fill, open_view, reload, screenshots, shown, text,
                          value_of, wait_for_text_under)

CV_FIELD = "textarea[aria-label='Dein Lebenslauf']"
CV = "Beat Beispiel\nLogistiker EFZ\n\nBERUFSERFAHRUNG\n2019 – heute  Lagerist, Muster AG, Olten"
RELOADED = ("Die Ansicht wurde neu geladen, weil sie abgestürzt ist. Deine Eingaben sind wieder da, soweit sie "
            "gespeichert waren.")


def end_page_process(desktop, page):
    """Kills the page's web process; answers the new one once the window has made it."""
    before = desktop.web_processes()
    check(len(before) == 1, f"one web process draws the page ({before})")
    os.kill(before[0], signal.SIGKILL)
    # The session ended together with its page; the driver lets it go.
    page.end()
    after = wait_for(lambda: [pid for pid in desktop.web_processes() if pid not in before], 120)
    check(bool(after), f"a new web process takes the place of {before} ({after})")
    check(not desktop.exit_file.exists(), "the program runs on")
    return after


def test(desktop: Desktop):
    desktop.launch()
    page = desktop.attach()
    as_returning_user(page)
    check(bool(reload(page)), "the page comes back after the reload")
    open_view(page, "bewerbung")
    fill(page, CV_FIELD, CV)
    wait_for(lambda: page.run("return localStorage.getItem('merovant_cv')") == CV, 30)

    end_page_process(desktop, page)
    page = desktop.attach()
    check(wait_for_text_under(page, "#view-reloaded", RELOADED, 60) is not None, "the page says why it was reloaded")
    open_view(page, "bewerbung")
    check(value_of(page, CV_FIELD) == CV, "what was typed before is there")
    check(bool(wait_for(lambda: "the page's web process crashed or was killed; the page is reloaded in a new process"
                        in desktop.program_log(), 30)), "the program logs the end and the reload")
    screenshots(page, "view-reloaded", "window.scrollTo(0, 0)")
    page.run("[...document.querySelectorAll('#view-reloaded button')].find((b) => b.textContent.trim() === 'OK').click()")
    check(bool(wait_for(lambda: not shown(page, "#view-reloaded"), 30)), "„OK“ closes the note")

    end_page_process(desktop, page)
    page = desktop.attach(wait=False)
    message = wait_for(lambda: (lambda shown_text: shown_text if "Neu laden" in shown_text else None)(
        attempt(lambda: body_text(page), "")), 120)
    check(bool(message) and message.startswith("Die Ansicht wurde wieder beendet")
          and "zuletzt, weil sie abgestürzt ist." in message and "nicht mehr von selbst neu" in message,
          f"an end soon after the reload shows a message instead ({message!r})")
    check(bool(wait_for(lambda: "it ended again soon after the reload, so the window shows a message instead"
                        in desktop.program_log(), 30)), "the program logs that it shows the message")
    screenshots(page, "view-ended-again")

    page.click("#reload-view")
    check(bool(wait_for(lambda: attempt(lambda: page.run(
        "return !!document.querySelector('main.content') && !!window.__merovant"), False), 120)),
        "„Neu laden“ brings the page back")
    open_view(page, "bewerbung")
    check(value_of(page, CV_FIELD) == CV, "with what was typed")
    check(text(page, "#view-reloaded") is None, "and without the note, for the user asked for it")
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")


if __name__ == "__main__":
    run(test)
