import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { modal, tabStops } from "./modal";
import { markup } from "./testMarkup";

// The page as the frame lays it out: the sidebar and the screen, and the dialogs' layers
// beside them, each a veil holding its card.
function page(): { opener: HTMLButtonElement; sidebar: HTMLElement; main: HTMLElement } {
  document.body.replaceChildren(
    markup(`
    <div id="root">
      <div class="layout">
        <nav><button>Start</button></nav>
        <main><h1>Bewerbungen</h1><button id="opener">Passwort setzen</button></main>
      </div>
    </div>`),
  );
  const opener = document.getElementById("opener") as HTMLButtonElement;
  return { opener, sidebar: document.querySelector("nav")!, main: document.querySelector("main")! };
}

function dialog(html: string, inside: Element = document.getElementById("root")!): HTMLElement {
  const veil = document.createElement("div");
  veil.className = "veil";
  veil.append(markup(`<div role="dialog" aria-labelledby="title"><h2 id="title">Titel</h2>${html}</div>`));
  inside.append(veil);
  return veil.querySelector("[role=dialog]") as HTMLElement;
}

function key(name: string, shift = false): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key: name, shiftKey: shift, bubbles: true, cancelable: true });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
}

// What a Tab does after the dialog has had its say: the browser's own move, when it left it.
function tab(shift = false): void {
  const event = key("Tab", shift);
  if (event.defaultPrevented) return;
  const stops = tabStops(document.body);
  const at = stops.indexOf(document.activeElement as HTMLElement);
  stops[(at + (shift ? -1 : 1) + stops.length) % stops.length]?.focus();
}

const flush = () => new Promise<void>((resolve) => queueMicrotask(resolve));
const focused = () => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent;

describe("a modal dialog", () => {
  let opened: { destroy(): void }[] = [];
  const open = (node: HTMLElement, options = {}) => {
    const action = modal(node, options);
    opened.push(action);
    return action;
  };

  beforeEach(() => {
    opened = [];
  });
  afterEach(() => {
    for (const action of opened.reverse()) action.destroy();
  });

  it("takes focus, holds Tab and Shift+Tab, makes the page behind inert and gives it all back", async () => {
    const { opener, sidebar } = page();
    opener.focus();
    const card = dialog(`<input aria-label="Passwort"><button>Abbrechen</button><button>Speichern</button>`);
    const action = open(card, { cancel: vi.fn() });

    expect(document.activeElement?.getAttribute("aria-label")).toBe("Passwort");
    expect(document.querySelector(".layout")?.hasAttribute("inert")).toBe(true);
    expect(card.closest(".veil")?.hasAttribute("inert")).toBe(false);

    const path: (string | null | undefined)[] = [];
    for (let press = 0; press < 4; press++) {
      tab();
      path.push(focused());
    }
    expect(path).toEqual(["Abbrechen", "Speichern", "Passwort", "Abbrechen"]);
    tab(true);
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Passwort");
    tab(true);
    expect(focused()).toBe("Speichern");
    expect(sidebar.contains(document.activeElement)).toBe(false);

    action.destroy();
    opened = [];
    card.closest(".veil")?.remove();
    await flush();
    expect(document.querySelector("[inert]")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it("does on Escape what its cancel button does; without one it stays", () => {
    page();
    const cancel = vi.fn();
    open(dialog(`<button>Abbrechen</button>`), { cancel });
    expect(key("Escape").defaultPrevented).toBe(true);
    expect(cancel).toHaveBeenCalledTimes(1);

    const greeting = dialog(`<input aria-label="Vorname">`);
    open(greeting);
    expect(key("Escape").defaultPrevented).toBe(false);
    expect(cancel).toHaveBeenCalledTimes(1);
  });

  it("leaves Escape to a control that uses it itself", () => {
    page();
    const cancel = vi.fn();
    const card = dialog(`<input aria-label="Land">`);
    card.querySelector("input")?.addEventListener("keydown", (event) => event.preventDefault());
    open(card, { cancel });
    key("Escape");
    expect(cancel).not.toHaveBeenCalled();
  });

  it("starts on its heading where asked, and on each new step's", () => {
    page();
    const card = dialog(`<p>Langer Text</p><button>Weiter →</button>`);
    const action = modal(card, { start: "heading", step: "cv" });
    opened.push(action);
    expect(document.activeElement?.id).toBe("title");
    expect(document.getElementById("title")?.getAttribute("tabindex")).toBe("-1");
    (card.querySelector("button") as HTMLButtonElement).focus();
    action.update({ start: "heading", step: "cv" });
    expect(focused()).toBe("Weiter →");
    action.update({ start: "heading", step: "foto" });
    expect(document.activeElement?.id).toBe("title");
  });

  it("stands over another: only the top one holds the page, the one below takes over when it closes", async () => {
    page();
    const below = dialog(`<button>Weiter →</button>`);
    open(below);
    const belowButton = below.querySelector("button") as HTMLButtonElement;
    expect(document.activeElement).toBe(belowButton);
    const top = dialog(`<button>Danke, Kestrune 📜</button>`);
    const action = modal(top, { cancel: vi.fn() });
    expect(below.closest(".veil")?.hasAttribute("inert")).toBe(true);
    expect(focused()).toBe("Danke, Kestrune 📜");

    action.destroy();
    top.closest(".veil")?.remove();
    await flush();
    expect(below.closest(".veil")?.hasAttribute("inert")).toBe(false);
    expect(document.querySelector(".layout")?.hasAttribute("inert")).toBe(true);
    expect(document.activeElement).toBe(belowButton);
  });

  it("makes inert what the page adds behind it while it stands", async () => {
    const { main } = page();
    open(dialog(`<button>OK</button>`, main));
    const band = document.createElement("div");
    document.querySelector(".layout")?.prepend(band);
    main.append(document.createElement("p"));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(band.hasAttribute("inert")).toBe(true);
    expect(main.lastElementChild?.hasAttribute("inert")).toBe(true);
    expect(main.querySelector("h1")?.hasAttribute("inert")).toBe(true);
  });

  it("gives focus back only where nothing else took it meanwhile", async () => {
    const { opener, main } = page();
    opener.focus();
    const card = dialog(`<button>OK</button>`);
    const action = modal(card);
    action.destroy();
    card.closest(".veil")?.remove();
    const heading = main.querySelector("h1") as HTMLElement;
    heading.tabIndex = -1;
    heading.focus();
    await flush();
    expect(document.activeElement).toBe(heading);
  });
});
