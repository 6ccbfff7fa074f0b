import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { followFocus, givesFocusBack, placeOf, focusNear } from "./focus";
import { modal } from "./modal";
import { markup } from "./testMarkup";

// A screen with a list of cards, each with its own buttons, and a sidebar beside it.
function page(cards: string[]): HTMLElement {
  document.body.replaceChildren(
    markup(`
    <div id="root">
      <nav><button>Start</button></nav>
      <main>
        <h1>📁 Meine Bewerbungen</h1>
        <button id="manual">➕ Manuell</button>
        <div class="list">${cards
          .map((name) => `<article data-id="${name}"><h3>${name}</h3><button>Laden →</button><button>Löschen</button></article>`)
          .join("")}</div>
      </main>
    </div>`),
  );
  return document.querySelector(".list") as HTMLElement;
}

const card = (name: string) => document.querySelector(`article[data-id="${name}"]`) as HTMLElement;
const button = (name: string, label: string) =>
  [...card(name).querySelectorAll("button")].find((element) => element.textContent === label) as HTMLButtonElement;
const where = () => {
  const active = document.activeElement as HTMLElement | null;
  return `${active?.closest("article")?.dataset.id ?? active?.tagName.toLowerCase()}: ${active?.textContent}`;
};
const flush = () => new Promise<void>((resolve) => queueMicrotask(resolve));
// The task after a removal was noticed: the rescue waits for what every part of the page
// does first.
const afterRescue = async () => {
  await flush();
  await new Promise<void>((resolve) => setTimeout(resolve, 0));
};

describe("focus near a place that has gone", () => {
  it.each([
    ["a card in the middle: the next card", ["A", "B", "C"], "B", "C: Laden →"],
    ["the first card: the next card", ["A", "B", "C"], "A", "B: Laden →"],
    ["the last card: the control before it", ["A", "B", "C"], "C", "B: Löschen"],
    ["the only card: the screen's first control before it", ["A"], "A", "button: ➕ Manuell"],
  ])("%s", (_what, cards, removed, landed) => {
    page(cards);
    const place = placeOf(button(removed, "Löschen"));
    card(removed).remove();
    expect(focusNear(place)).toBe(true);
    expect(where()).toBe(landed);
  });

  it("stays in the screen, and falls back to its heading when it has no control left", () => {
    page(["A"]);
    document.getElementById("manual")!.remove();
    const place = placeOf(button("A", "Löschen"));
    card("A").remove();
    expect(focusNear(place)).toBe(true);
    expect(document.activeElement?.tagName).toBe("H1");
    expect(document.activeElement?.getAttribute("tabindex")).toBe("-1");
  });

  it("takes the card that moved into the place, when the list drew it anew", () => {
    const list = page(["A", "B", "C"]);
    const place = placeOf(button("B", "Löschen"));
    card("B").remove();
    card("C").remove();
    list.append(markup(`<article data-id="C2"><h3>C2</h3><button>Laden →</button></article>`));
    focusNear(place);
    expect(where()).toBe("C2: Laden →");
  });
});

describe("following focus over the page", () => {
  let stop: () => void;
  beforeEach(() => {
    stop = followFocus();
  });
  afterEach(() => stop());

  it("moves focus on when the control that has it is removed, never leaving it on the body", async () => {
    page(["A", "B"]);
    button("A", "Löschen").focus();
    card("A").remove();
    expect(document.activeElement).toBe(document.body);
    await afterRescue();
    expect(where()).toBe("B: Laden →");
  });

  it("leaves focus where a part of the page put it meanwhile", async () => {
    page(["A", "B"]);
    button("A", "Löschen").focus();
    card("A").remove();
    document.querySelector("h1")!.setAttribute("tabindex", "-1");
    document.querySelector<HTMLElement>("h1")!.focus();
    await afterRescue();
    expect(document.activeElement?.tagName).toBe("H1");
  });

  it("gives focus back to the button that opened a part of the page when it closes", async () => {
    const list = page(["A", "B"]);
    const opener = document.getElementById("manual")!;
    opener.focus();
    const form = document.createElement("form");
    form.append(markup(`<input aria-label="Datum"><button>Abbrechen</button>`));
    list.before(form);
    // The form's first field takes focus as it opens, before the form's own action runs.
    form.querySelector("input")!.focus();
    const action = givesFocusBack(form);
    form.querySelector("button")!.focus();
    form.remove();
    action.destroy();
    await flush();
    expect(document.activeElement).toBe(opener);
  });

  it("gives a dialog's focus to where its opener stood when the opener went meanwhile", async () => {
    page(["A", "B"]);
    button("A", "Löschen").focus();
    const veil = document.createElement("div");
    veil.append(markup(`<div role="dialog" aria-labelledby="t"><h2 id="t">Passwort für „A“</h2><input aria-label="Passwort"></div>`));
    document.getElementById("root")!.append(veil);
    const action = modal(veil.querySelector("[role=dialog]") as HTMLElement, { cancel: () => {} });
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Passwort");
    card("A").remove();
    veil.remove();
    action.destroy();
    await afterRescue();
    expect(where()).toBe("B: Laden →");
  });
  // The export's confirmation: its button was switched off while the work ran, so focus had
  // fallen to the body when the dialog opened; at its close the button is back on, or not.
  it.each([
    ["its opener is on again: the opener", false, "A: Laden →"],
    ["its opener is still off: the next control after it", true, "A: Löschen"],
  ])("gives a dialog's focus back, over every close, when focus had fallen to the body as it opened: %s", async (_what, stillOff, landed) => {
    page(["A", "B"]);
    const opener = button("A", "Laden →");
    for (let close = 0; close < 3; close++) {
      opener.focus();
      opener.blur();
      opener.disabled = true;
      expect(document.activeElement).toBe(document.body);
      const veil = document.createElement("div");
      veil.append(markup(`<div role="dialog" aria-labelledby="t"><h2 id="t">Kurz prüfen, bitte 📜</h2><button>Abbrechen</button></div>`));
      document.getElementById("root")!.append(veil);
      const action = modal(veil.querySelector("[role=dialog]") as HTMLElement, { cancel: () => {} });
      expect(document.activeElement?.textContent).toBe("Abbrechen");
      opener.disabled = stillOff;
      veil.remove();
      action.destroy();
      await afterRescue();
      expect(where()).toBe(landed);
      opener.disabled = false;
    }
  });
});
