import { afterEach, describe, expect, it, vi } from "vitest";
import { announced, announcer, STANDING_MS } from "./announce.svelte";

const flush = () => new Promise<void>((resolve) => queueMicrotask(resolve));

afterEach(async () => {
  // The lines said together in a test's last task are forgotten before the next test.
  await new Promise<void>((resolve) => setTimeout(resolve, 0));
  announcer.polite = "";
  announcer.urgent = "";
  document.body.replaceChildren();
});

describe("the page's announcements", () => {
  it("says a line that appears and each new text of it, a failure at once, the same line twice anew", async () => {
    const line = Object.assign(document.createElement("p"), { textContent: "✓ Umbenannt." });
    document.body.append(line);
    const action = announced(line);
    expect(announcer.polite).toBe("✓ Umbenannt.");
    line.textContent = "3 von 95 Bewerbungen passen zu „Koch“.";
    await flush();
    expect(announcer.polite).toBe("3 von 95 Bewerbungen passen zu „Koch“.");
    action.update({ urgent: true });
    line.textContent = "Umbenennen fehlgeschlagen: Datei fehlt";
    await flush();
    expect(announcer.urgent).toBe("Umbenennen fehlgeschlagen: Datei fehlt");
    const again = announcer.urgent;
    announcer.say("Umbenennen fehlgeschlagen: Datei fehlt", true, line);
    expect(announcer.urgent).not.toBe(again);
    expect(announcer.urgent.trim()).toBe(again);
    action.destroy();
  });

  it("reads lines that appear together as one announcement", async () => {
    announcer.say("⚠️ Das sieht nach einem Anschreiben aus.");
    announcer.say("⚠️ Das sieht nach einer Stellenanzeige aus.");
    expect(announcer.polite).toBe("⚠️ Das sieht nach einem Anschreiben aus. ⚠️ Das sieht nach einer Stellenanzeige aus.");
    await new Promise<void>((resolve) => setTimeout(resolve, 0));
    announcer.say("✓ Gespeichert.");
    expect(announcer.polite).toBe("✓ Gespeichert.");
  });

  it("takes a line's text out of the region when the line goes, and keeps the others", () => {
    const [first, second] = ["⚠️ Das ist ein Arbeitszeugnis.", "✓ Gespeichert."].map((text) =>
      document.body.appendChild(Object.assign(document.createElement("p"), { textContent: text })),
    );
    const actions = [announced(first), announced(second)];
    actions[0].destroy();
    expect(announcer.polite).toBe("✓ Gespeichert.");
    actions[1].destroy();
    expect(announcer.polite).toBe("");
  });

  it("leaves the lines a screen brings as it opens to be read with it", async () => {
    announcer.screenOpens();
    const line = Object.assign(document.createElement("p"), { textContent: "✓ Gespeichert." });
    announced(line).destroy();
    expect(announcer.polite).toBe("");
    await new Promise<void>((resolve) => setTimeout(resolve, 0));
    const later = announced(line);
    expect(announcer.polite).toBe("✓ Gespeichert.");
    later.destroy();
  });
});

describe("the announcements while a dialog stands", () => {
  const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
  const regions = (node: Element) =>
    [...node.querySelectorAll("[data-announcer]")].map((region) => [region.getAttribute("role"), region.textContent]);

  it("go into the dialog's own regions, which stand empty before they take text, and back to the page's after", async () => {
    const dialog = document.body.appendChild(document.createElement("div"));
    const close = announcer.openDialog(dialog);
    expect(regions(dialog)).toEqual([
      ["status", ""],
      ["alert", ""],
    ]);
    announcer.say("Falsches Passwort.", true);
    await flush();
    expect(regions(dialog)).toEqual([
      ["status", ""],
      ["alert", ""],
    ]);
    await wait(STANDING_MS + 20);
    expect(regions(dialog)).toEqual([
      ["status", ""],
      ["alert", "Falsches Passwort."],
    ]);
    expect(announcer.urgent).toBe("");
    close();
    expect(regions(dialog)).toEqual([]);
    await wait(0);
    announcer.say("✓ Passwort gesetzt.");
    expect(announcer.polite).toBe("✓ Passwort gesetzt.");
  });

  it("carry a line said in the same task as the dialog opens into it, and say it once", async () => {
    announcer.say("✓ Bewerbung gespeichert.");
    expect(announcer.polite).toBe("✓ Bewerbung gespeichert.");
    const dialog = document.body.appendChild(document.createElement("div"));
    const close = announcer.openDialog(dialog);
    // The page's region gives it up in the same task: the reader hears it in the dialog only.
    expect(announcer.polite).toBe("");
    await wait(STANDING_MS + 20);
    expect(regions(dialog)[0]).toEqual(["status", "✓ Bewerbung gespeichert."]);
    close();
  });

  it("write a line said twice in one task once, and the top dialog of two gets it", async () => {
    const lower = document.body.appendChild(document.createElement("div"));
    const upper = document.body.appendChild(document.createElement("div"));
    const closeLower = announcer.openDialog(lower);
    const closeUpper = announcer.openDialog(upper);
    await wait(STANDING_MS + 20);
    const line = document.body.appendChild(document.createElement("p"));
    const changes: string[] = [];
    const region = upper.querySelector("[data-announcer=polite]")!;
    new MutationObserver(() => changes.push(region.textContent ?? "")).observe(region, { childList: true, characterData: true, subtree: true });
    announcer.say("Koch", false, line);
    announcer.say("Köchin", false, line);
    await flush();
    await flush();
    expect(changes).toEqual(["Köchin"]);
    expect(regions(lower)[0]).toEqual(["status", ""]);
    closeUpper();
    closeLower();
  });
});

describe("a line's announcement", () => {
  it("comes again with each new message, also one with the same words", () => {
    const line = document.body.appendChild(Object.assign(document.createElement("p"), { textContent: "Bitte Lebenslauf UND Stellenanzeige einfügen." }));
    const action = announced(line, { urgent: true, token: 1 });
    const first = announcer.urgent;
    action.update({ urgent: true, token: 1 });
    expect(announcer.urgent).toBe(first);
    action.update({ urgent: true, token: 2 });
    expect(announcer.urgent).not.toBe(first);
    expect(announcer.urgent.trim()).toBe(first);
    action.destroy();
  });

  it("that follows typing waits until the text stood still", async () => {
    vi.useFakeTimers();
    try {
      const line = document.body.appendChild(Object.assign(document.createElement("p"), { textContent: "1 von 3 Bewerbungen passen zu „K“." }));
      const action = announced(line, { settle: 700 });
      for (const query of ["Ko", "Koc", "Koch"]) {
        vi.advanceTimersByTime(300);
        line.textContent = `1 von 3 Bewerbungen passen zu „${query}“.`;
        await Promise.resolve();
        expect(announcer.polite).toBe("");
      }
      vi.advanceTimersByTime(699);
      expect(announcer.polite).toBe("");
      vi.advanceTimersByTime(1);
      expect(announcer.polite).toBe("1 von 3 Bewerbungen passen zu „Koch“.");
      action.destroy();
    } finally {
      vi.useRealTimers();
    }
  });
});
