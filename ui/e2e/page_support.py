"""What the page's end-to-end scripts share beside the harness: reading the page and working
its controls as a user does, recording labels that go away by themselves, waiting for a
reload or a paint, screenshots at the two window
sizes every screen must fit, a returning user's settings, and loopback stand-ins for the
AI relay and other JSON services.

A script in ui/e2e imports it as `page_support` (Python finds it beside the script; the
harness comes through PYTHONPATH). CMake runs every other ui/e2e/*.py as a test of its own,
never this module."""
import http.server
import json
import threading

from harness import check, wait_for

# The window sizes at which every screen must look finished.
SIZES = ((800, 600), (1280, 900))


def attempt(action, fallback=None):
    """The action's value, or `fallback` when the page answers with an error (as while it reloads)."""
    try:
        return action()
    except Exception:
        return fallback


def painted(page):
    """Waits until the page has painted what the last step changed (two animation frames)."""
    page.painted()


def body_text(page):
    return page.run("return document.body.innerText")


def main_text(page):
    """The shown screen's text, "" while the page reloads."""
    return attempt(lambda: page.run("return document.querySelector('main')?.innerText ?? ''"), "")


def value_of(page, css):
    return page.run("return document.querySelector(arguments[0])?.value ?? null", css)


def storage(page):
    """The page's local storage as a dictionary."""
    return page.run("return Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))")


def stored_applications(page, until=None, timeout=30):
    """The applications list as the store holds it (the page sends it change by change and
    keeps no copy of it); with `until`, waits until the list fulfils it."""
    def read():
        answer = attempt(lambda: page.invoke("load_app_data", {"name": "Bewerbungen"}).get("ok"), "") or ""
        try:
            return json.loads(answer) if answer.strip() else []
        except ValueError:
            return []
    if until is not None:
        wait_for(lambda: until(read()), timeout)
    return read()


# A heavy user's applications over ten years, newest first, made in the page and handed to
# the store the way the page hands it new records (or, with `whole`, as one list): a third
# saved from the workspace with their ad (2 to 4 KB, the employer on its second line), letter
# and CV, the others entered by hand with a company. Resolves with the number of records.
HEAVY_USER_SCRIPT = r"""
const [count, batch, whole] = arguments;
const done = arguments[arguments.length - 1];
const repeated = (text, length) => { let out = ""; while (out.length < length) out += text; return out; };
const statuses = ["beworben", "beworben", "Eingangsbestätigung erhalten", "Absage", "Antwort erhalten", "Absage",
  "Vorstellungsgespräch", "beworben", "Absage", "Zusage"];
const now = Date.now();
const records = [];
for (let number = 1; number <= count; number++) {
  const day = new Date(now - (count - number) * (3652 / count) * 86400000);
  const fromWorkspace = number % 3 === 0;
  const title = fromWorkspace ? `Logistiker/in EFZ 100 % (${number})` : `Stelle ${number}`;
  const record = {
    id: String(1500000000000 + number), titel: title,
    datum: `${day.getDate()}.${day.getMonth() + 1}.${day.getFullYear()}`,
    job: fromWorkspace ? `${title}\nBrunnmatt Logistik ${number} AG, Lyss BE\n\n` + repeated(
      "Für unser Verteilzentrum suchen wir eine:n Logistiker:in – Stapler • SAP • Inventur.\n", 2000 + (number * 37) % 2000) : "",
    status: statuses[number % statuses.length], art: "Elektronisch (Online/E-Mail)",
  };
  if (!fromWorkspace) record.firma = `Firma ${number} AG`;
  record.anschreiben = fromWorkspace ? repeated("Sehr geehrte Damen und Herren, mit grosser Freude bewerbe ich mich. ", 1800) : "";
  record.cv_optimiert = fromWorkspace ? repeated("2019 – 2024 Lagerlogistikerin, Muster AG, Bern\n", 2500) : "";
  records.push(record);
}
(async () => {
  if (whole) {
    await window.__merovant.invoke("save_app_data", { name: "Bewerbungen", json: JSON.stringify(records.reverse()) });
    return;
  }
  for (let start = 0; start < records.length; start += batch) {
    const changes = records.slice(start, start + batch).map((after) => ({ before: null, after }));
    await window.__merovant.invoke("update_applications", { changes: JSON.stringify(changes) });
  }
})().then(() => done(records.length), (error) => done(String(error)));
"""


def heavy_user_applications(page, count, batch=1000, whole=False):
    """Puts `count` applications of the heavy user's mix into the store; the newest has the id
    1500000000000 + count, the oldest 1500000000001."""
    return page.run_async(HEAVY_USER_SCRIPT, count, batch, whole)


def blank_pdf():
    """One empty A4 page, as a scan whose text no recognition can read."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << >> >>",
               b"<< /Length 0 >>\nstream\n\nendstream"]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
    table = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{table}\n%%EOF\n".encode()
    return bytes(out)


# The colour of a success line (--ok-text), as the page computes it.
OK_COLOUR = "rgb(134, 239, 172)"


def status_lines(page, css):
    """(classes without the style scope's, computed colour) of each status line under `css`."""
    return [tuple(line) for line in page.run(
        "return [...document.querySelectorAll(arguments[0] + ' .status')].map((line) => [[...line.classList]"
        ".filter((name) => !name.startsWith('svelte-')).join(' '), getComputedStyle(line).color])", css)]


def text(page, css):
    """The text of the first element under `css`, or None when there is none."""
    return attempt(lambda: page.run("const e = document.querySelector(arguments[0]); return e ? e.textContent : null", css))


def shown(page, css):
    return attempt(lambda: page.run("return !!document.querySelector(arguments[0])", css), False)


def wait_for_text(page, wanted, timeout=30, where=body_text):
    """Waits until the text that `where` reads of the page holds `wanted`."""
    return wait_for(lambda: wanted in where(page), timeout)


def wait_for_text_under(page, css, wanted, timeout=30):
    """Waits until the first element under `css` holds `wanted`; returns its text."""
    return wait_for(lambda: (lambda found: found if found and wanted in found else None)(text(page, css)), timeout)


def watch_labels(page, css):
    """Starts recording, from now on, every text that an element under `css` shows, also one
    that goes away by itself (a button's "✓ gespeichert" shows for 1.8 s): a mutation observer
    notes each text the moment the page puts it in. Call it before the click that brings the
    label; observed_label() then answers for the label whatever the machine's speed."""
    page.run(
        "const [css] = arguments; const seen = [];"
        "(window.__e2eLabels = window.__e2eLabels || {})[css] = seen;"
        "const note = () => { for (const element of document.querySelectorAll(css)) {"
        "  const shown = element.textContent.trim(); if (!seen.includes(shown)) seen.push(shown); } };"
        "note();"
        "(window.__e2eLabelObservers = window.__e2eLabelObservers || []).push(new MutationObserver(note));"
        "window.__e2eLabelObservers.at(-1).observe(document.body, {subtree: true, childList: true, characterData: true});",
        css)


def observed_labels(page, css):
    """The texts that elements under `css` showed since watch_labels(page, css)."""
    return attempt(lambda: page.run("return (window.__e2eLabels || {})[arguments[0]] || []", css), [])


def observed_label(page, css, label, timeout=30):
    """Waits until the record of watch_labels(page, css) holds a text containing `label`, which
    may have gone from the page again by then; true when it does."""
    return bool(wait_for(lambda: any(label in shown for shown in observed_labels(page, css)), timeout))


def fill(page, css, value):
    """Types `value` into the field under `css` as one edit (an input and a change event)."""
    page.run(
        "const [css, value] = arguments; const field = document.querySelector(css);"
        "field.value = value; field.dispatchEvent(new Event('input', { bubbles: true }));"
        "field.dispatchEvent(new Event('change', { bubbles: true }));", css, value)


def press(page, css, label, timeout=30):
    """Clicks the first enabled button under `css` whose text contains `label`, once there is one."""
    found = wait_for(lambda: page.run(
        "const [css, label] = arguments;"
        "const button = [...document.querySelectorAll(css)].find((b) => b.textContent.includes(label));"
        "if (!button || button.disabled || button.getAttribute('aria-disabled') === 'true') return false;"
        " button.click(); return true;", css, label), timeout)
    check(found, f"the button „{label}“ is there")


def literal(value):
    """An XPath string literal for text without straight double quotes."""
    return '"' + value + '"'


def button(label, within=""):
    """The XPath of the button labelled `label`, below the XPath `within`."""
    return f"{within}//button[normalize-space(.)={literal(label)}]"


def find(page, expression):
    found = page.call("POST", "/element", {"using": "xpath", "value": expression})
    return next(iter(found.values()))


def click(page, expression):
    """A real click through the driver (a user gesture), on the element scrolled into the middle."""
    element = find(page, expression)
    page.run("arguments[0].scrollIntoView({block: 'center'})", {"element-6066-11e4-a52e-4f735466cecf": element})
    page.call("POST", f"/element/{element}/click", {})


def click_at_bottom_edge(page, expression):
    """A real click on the element while it sits at the window's bottom edge, as a user meets
    a button below the text they just read; what its action writes below it starts out of view."""
    element = find(page, expression)
    page.run("arguments[0].scrollIntoView({block: 'end'})", {"element-6066-11e4-a52e-4f735466cecf": element})
    page.call("POST", f"/element/{element}/click", {})


def type_into(page, expression, value):
    """Types through the driver, key by key; a line break is typed as the Enter key."""
    page.call("POST", f"/element/{find(page, expression)}/value", {"text": value.replace("\n", "\ue007")})


# The WebDriver codes of the keys the keyboard checks press.
KEYS = {"Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c", "Shift": "\ue008", "Control": "\ue009",
        "ArrowUp": "\ue013", "ArrowDown": "\ue015", "Space": " "}


def keys(page, *names, held=()):
    """Presses the keys one after another, as the keyboard does (each down and up), with the
    keys of `held` ("Shift", "Control") held down around them; a name that is no key of KEYS
    is typed as the character itself. Waits until the page has painted what they changed."""
    around = [KEYS[name] for name in held]
    actions = [{"type": "keyDown", "value": key} for key in around]
    for name in names:
        key = KEYS.get(name, name)
        actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
    actions += [{"type": "keyUp", "value": key} for key in reversed(around)]
    page.call("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
    page.call("DELETE", "/actions")
    painted(page)


def focused(page):
    """What has focus: its name as a reader would take it (label, else text), its tag, and the
    dialog it lies in (the id of the element that names the dialog, "" outside one)."""
    return page.run(
        "const element = document.activeElement;"
        "if (!element || element === document.body) return {name: '', tag: 'body', dialog: ''};"
        "const labelled = element.getAttribute('aria-labelledby');"
        "const name = element.getAttribute('aria-label')"
        "  || (labelled && document.getElementById(labelled)?.textContent)"
        "  || (element.labels && element.labels[0]?.textContent)"
        "  || element.textContent || element.getAttribute('placeholder') || '';"
        "const dialog = element.closest('[role=dialog]');"
        "return {name: name.replace(/\\s+/g, ' ').trim(), tag: element.tagName.toLowerCase(),"
        "  dialog: dialog ? dialog.getAttribute('aria-labelledby') || '?' : ''};")


def reload(page, action=None, timeout=60):
    """Reloads the page (or runs `action`, which reloads it) and waits until the new page shows
    its screens with the bridge; true when it does in time."""
    page.run("window.__e2eBefore = true")
    if action is None:
        page.run("location.reload()")
    else:
        action()
    return wait_for(lambda: attempt(lambda: page.run(
        "return !window.__e2eBefore && document.readyState === 'complete' && !!window.__merovant"
        " && !!document.querySelector('main.content')"), False), timeout)


def open_view(page, view):
    """Opens a screen from the sidebar and waits until it shows."""
    # The page mounts once the shell's secrets are loaded, a moment after the document.
    wait_for(lambda: attempt(lambda: page.run(
        "return !!document.querySelector(`nav [data-view=${arguments[0]}]`)", view), False), 30)
    page.click(f"nav [data-view={view}]")
    wait_for(lambda: attempt(lambda: page.run("return document.querySelector('main.content')?.dataset.view"), "") == view, 30)


def resize(page, width, height):
    """Sets the window's size and waits until the page has it; true when it does in time."""
    page.call("POST", "/window/rect", {"width": width, "height": height})
    # The window has no frame: the page's viewport is the whole window.
    return wait_for(lambda: page.run("return [window.innerWidth, window.innerHeight]") == [width, height], 30)


def screenshots(page, name, before=None):
    """One screenshot at each size, `<name>-<width>x<height>`; `before` runs first at each size."""
    for width, height in SIZES:
        resize(page, width, height)
        if before:
            page.run(before)
        page.screenshot(f"{name}-{width}x{height}")


def restart(desktop, page, width=800, height=600):
    """Closes the window, waits for the program to end and starts it anew at the given size;
    returns the new page. The dialog answers queued before are dropped: the new program reads
    the answers file from its first line."""
    page.close_window()
    check(desktop.exit_code() == "0", "closing the window ends the program")
    page.end()
    desktop.dialogs.path.write_text("")
    page = desktop.start()
    resize(page, width, height)
    return page


def as_returning_user(page):
    """Marks the onboarding done and the guided start off: the next load opens on the screens."""
    page.run("localStorage.setItem('merovant_onboarded', '1'); localStorage.setItem('merovant_guided_start', '0');")


class PostStandIn:
    """A loopback stand-in for a JSON service: answers POSTs from a queue of (status, body text)
    and records every request as {"path", "headers" (lower-case names), "body" (None when
    empty)}. `base` is its address, for a MEROVANT_*_URL variable."""

    def __init__(self):
        self.answers = []
        self.requests = []
        self.lock = threading.Lock()
        stand_in = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("utf-8")
                with stand_in.lock:
                    stand_in.requests.append({
                        "path": self.path,
                        "headers": {name.lower(): value for name, value in self.headers.items()},
                        "body": json.loads(body) if body else None,
                    })
                    status, answer = stand_in.answers.pop(0) if stand_in.answers else (500, "{}")
                data = answer.encode("utf-8")
                self.send_response(status)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def script(self, *answers):
        """Queues the answers of the next requests and forgets the requests seen so far."""
        with self.lock:
            self.answers.extend(answers)
            self.requests.clear()

    def seen(self):
        with self.lock:
            return list(self.requests)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class AiStandIn(PostStandIn):
    """The stand-in for the AI relay; its `endpoint` is what the settings store as the AI endpoint."""

    def __init__(self):
        super().__init__()
        self.endpoint = self.base + "/ki/v1/messages"

    def tools(self):
        """The tool that each request seen forced ("" for a request without one)."""
        return [(request["body"].get("tool_choice") or {}).get("name", "") for request in self.seen()]


def tool_answer(name, value, usage=None):
    """The service's answer with the tool call `name` carrying `value`."""
    answer = {"content": [{"type": "tool_use", "id": "t1", "name": name, "input": value}]}
    if usage:
        answer["usage"] = usage
    return json.dumps(answer, ensure_ascii=False)


def text_answer(value, usage=None):
    """The service's answer with one text block."""
    answer = {"content": [{"type": "text", "text": value}]}
    if usage:
        answer["usage"] = usage
    return json.dumps(answer, ensure_ascii=False)
