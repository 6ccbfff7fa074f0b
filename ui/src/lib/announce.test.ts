import { afterEach, describe, expect, it } from "vitest";
import { announced, announcer } from "./announce.svelte";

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
