import { describe, expect, it } from "vitest";
import { focusScreenHeading, screenName, windowTitle, zoomStep } from "./screens";
import { markup } from "../../lib/testMarkup";

describe("the screen's name in the window title", () => {
  it.each([
    ["bewerbungen", "Bewerbungen – Kestrune"],
    ["start", "Start – Kestrune"],
    ["cvmaker", "CV erstellen – Kestrune"],
    ["training", "Arbeitstraining – Kestrune"],
    ["profil", "Mein Profil – Kestrune"],
    // The sidebar names this entry after the active user; the title names the screen.
    ["benutzer", "Benutzer – Kestrune"],
  ] as const)("%s → %s", (view, title) => {
    expect(windowTitle(view)).toBe(title);
  });

  it("names every screen by its sidebar label", () => {
    expect(screenName("settings")).toBe("Einstellungen");
  });
});

describe("focus on a chosen screen", () => {
  it("goes to the screen's first-level heading, made focusable without a Tab stop", () => {
    const main = document.createElement("main");
    main.append(markup("<button>vorher</button><h1>📁 Meine Bewerbungen (2)</h1><h2>Teil</h2>"));
    document.body.append(main);
    expect(focusScreenHeading(main)).toBe(true);
    expect(document.activeElement?.textContent).toBe("📁 Meine Bewerbungen (2)");
    expect(main.querySelector("h1")?.getAttribute("tabindex")).toBe("-1");
    main.remove();
  });

  it("stays where it is on a screen without one", () => {
    const main = document.createElement("main");
    main.append(markup("<h2>Teil</h2>"));
    expect(focusScreenHeading(main)).toBe(false);
  });
});

describe("zoom keys", () => {
  const press = (key: string, held: { ctrlKey?: boolean; metaKey?: boolean; altKey?: boolean } = { ctrlKey: true }) =>
    zoomStep({ key, ctrlKey: false, metaKey: false, altKey: false, ...held });

  it.each([
    ["+", "in"],
    ["=", "in"],
    ["-", "out"],
    ["0", "reset"],
    ["a", null],
  ] as const)("Ctrl and %s → %s", (key, step) => {
    expect(press(key)).toBe(step);
  });

  it("leaves the keys alone without Ctrl, and with Ctrl+Alt (AltGr)", () => {
    expect(press("+", {})).toBeNull();
    expect(press("0", { ctrlKey: true, altKey: true })).toBeNull();
    expect(press("-", { metaKey: true })).toBe("out");
  });
});
