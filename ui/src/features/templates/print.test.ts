import { afterEach, describe, expect, it, vi } from "vitest";
import { LANDSCAPE_STYLE_ID, cvPrintTitle, letterPrintTitle, print, type PrintMode } from "./print";

function landscapeStyle(): string | null {
  return document.getElementById(LANDSCAPE_STYLE_ID)?.textContent ?? null;
}

// A print function that reports what the page looked like while it ran and answers
// only when the test lets it.
function heldPrint() {
  const seen: { orientation: string; classes: string; style: string | null }[] = [];
  let answer: (value: string) => void = () => {};
  let fail: (reason: unknown) => void = () => {};
  const printFunction = (orientation: "portrait" | "landscape") => {
    seen.push({ orientation, classes: document.body.className, style: landscapeStyle() });
    return new Promise<string>((resolve, reject) => {
      answer = resolve;
      fail = reject;
    });
  };
  return { seen, printFunction, answer: (value: string) => answer(value), fail: (reason: unknown) => fail(reason) };
}

afterEach(() => {
  document.body.className = "";
  document.getElementById(LANDSCAPE_STYLE_ID)?.remove();
});

describe("print", () => {
  const cases: [PrintMode, string, string | null][] = [
    ["print-cv", "portrait", null],
    ["print-letter", "portrait", null],
    ["print-all-cv", "portrait", null],
    ["print-rav", "landscape", "@page { size: A4 landscape; margin: 0; }"],
  ];
  it.each(cases)("%s keeps its marks until the shell answers", async (mode, orientation, style) => {
    const held = heldPrint();
    const done = print(mode, { title: "Lebenslauf Anna Muster", printFunction: held.printFunction });
    expect(held.seen).toEqual([{ orientation, classes: mode, style }]);
    await Promise.resolve();
    expect(document.body.classList.contains(mode)).toBe(true);
    held.answer("cancelled");
    await done;
    expect(document.body.className).toBe("");
    expect(landscapeStyle()).toBeNull();
  });

  it("cleans up when the print fails, without passing the failure on", async () => {
    const held = heldPrint();
    const done = print("print-rav", { title: "RAV-Nachweis Dezember 2026", printFunction: held.printFunction });
    held.fail("Drucken nicht möglich");
    await expect(done).resolves.toBeUndefined();
    expect(document.body.className).toBe("");
    expect(landscapeStyle()).toBeNull();
  });

  it("prints only once the page's fonts are loaded", async () => {
    let loaded: () => void = () => {};
    Object.defineProperty(document, "fonts", { configurable: true, value: { ready: new Promise<void>((resolve) => (loaded = resolve)) } });
    try {
      const held = heldPrint();
      const done = print("print-cv", { title: "Lebenslauf", printFunction: held.printFunction });
      await Promise.resolve();
      expect(held.seen).toEqual([]);
      loaded();
      await vi.waitFor(() => expect(held.seen).toHaveLength(1));
      held.answer("printed");
      await done;
    } finally {
      Reflect.deleteProperty(document, "fonts");
    }
  });

  it("removes the leftovers of an earlier print first", async () => {
    document.body.classList.add("print-rav", "print-letter", "eigene-klasse");
    const stale = document.createElement("style");
    stale.id = LANDSCAPE_STYLE_ID;
    document.head.appendChild(stale);
    const held = heldPrint();
    const done = print("print-cv", { title: "Lebenslauf", printFunction: held.printFunction });
    expect(held.seen[0]).toEqual({ orientation: "portrait", classes: "eigene-klasse print-cv", style: null });
    held.answer("printed");
    await done;
    expect(document.body.className).toBe("eigene-klasse");
  });

  it("prints under the document's own title and gives the page its own back on the answer", async () => {
    document.title = "Bewerbungen – Kestrune";
    const titles: string[] = [];
    let answer: () => void = () => {};
    const done = print("print-rav", {
      title: "RAV-Nachweis Dezember 2026",
      printFunction: () => {
        titles.push(document.title);
        return new Promise<void>((resolve) => (answer = resolve));
      },
    });
    await vi.waitFor(() => expect(titles).toEqual(["RAV-Nachweis Dezember 2026"]));
    expect(document.title).toBe("RAV-Nachweis Dezember 2026");
    answer();
    await done;
    expect(document.title).toBe("Bewerbungen – Kestrune");
  });
});

describe("print titles", () => {
  it.each([
    ["Anna Muster", "Lebenslauf Anna Muster"],
    ["  Dragan Đorđević ", "Lebenslauf Dragan Đorđević"],
    ["", "Lebenslauf"],
  ])("of a CV of %j: %s", (name, title) => {
    expect(cvPrintTitle(name)).toBe(title);
  });

  it.each([
    ["Koch EFZ", "Hotel Adler", "Anschreiben – Koch EFZ, Hotel Adler"],
    ["Koch  EFZ\n", "", "Anschreiben – Koch EFZ"],
    ["", "Hotel Adler", "Anschreiben – Hotel Adler"],
    ["", " ", "Anschreiben"],
  ])("of a letter for %j at %j: %s", (position, company, title) => {
    expect(letterPrintTitle(position, company)).toBe(title);
  });
});


describe("print of characters no installed font holds", () => {
  function area(id: string, text: string): void {
    const element = document.createElement("div");
    element.id = id;
    element.textContent = text;
    document.body.append(element);
  }
  afterEach(() => {
    document.getElementById("cv-print-area")?.remove();
  });

  it.each<[string, string[], boolean, string[]]>([
    ["prints at once when every character has a font", [], true, ["missing? Anna 王伟", "print"]],
    ["asks first, and prints on yes", ["\u0378", "𠮷"], true, ["missing? Anna 王伟", "ask", "print"]],
    ["asks first, and prints nothing on no", ["𠮷"], false, ["missing? Anna 王伟", "ask"]],
  ])("%s", async (_case, missing, answer, expected) => {
    area("cv-print-area", "Anna 王伟");
    const events: string[] = [];
    const asked: string[] = [];
    await print("print-cv", {
      title: "Lebenslauf Anna",
      printFunction: async () => {
        events.push("print");
      },
      missingGlyphs: async (text) => {
        events.push(`missing? ${text}`);
        return missing;
      },
      printAnyway: async (text) => {
        events.push("ask");
        asked.push(text);
        return answer;
      },
    });
    expect(events).toEqual(expected);
    if (missing.length > 0)
      expect(asked).toEqual([
        "Diese Zeichen kann keine installierte Schrift darstellen — im Druck fehlten sie oder stünden als leere Kästchen da:\n\n" +
          missing.map((character) => (character === "\u0378" ? "U+0378" : `„${character}“`)).join(", ") +
          "\n\nKorrigiere sie im Text, oder drucke trotzdem.",
      ]);
  });

  it("prints when the question cannot be asked of the shell", async () => {
    area("cv-print-area", "Anna");
    const events: string[] = [];
    await print("print-cv", {
      title: "Lebenslauf Anna",
      printFunction: async () => {
        events.push("print");
      },
      missingGlyphs: () => Promise.reject(new Error("keine Verbindung")),
    });
    expect(events).toEqual(["print"]);
  });
});
