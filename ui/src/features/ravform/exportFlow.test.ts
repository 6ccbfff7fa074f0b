// @vitest-environment node
import { PDFDocument } from "pdf-lib";
import { beforeAll, describe, expect, it } from "vitest";
import type { Application } from "../applications/applications.svelte";
import { EXPORT_QUESTION, exportApplications, type ExportDeps } from "./exportFlow";
import { makeStandInForm } from "./standInForm";
import { UNDRAWABLE_TITLE } from "./formCharacters";
import { formFontBytes, wideFontBytes } from "../../../vite/formFont";

let standIn: Uint8Array;
let font: Uint8Array;
let wideFont: Uint8Array;
beforeAll(async () => {
  font = formFontBytes();
  wideFont = wideFontBytes();
  standIn = await makeStandInForm(formFontBytes(), formFontBytes("Bold"));
});

const now = new Date(2026, 0, 20);

function list(count: number): Application[] {
  return Array.from({ length: count }, (_, index) => ({
    id: String(count - index),
    titel: `Stelle ${count - index}`,
    datum: `${count - index}.1.2026`,
    job: "",
    status: "beworben",
    art: "Elektronisch (Online/E-Mail)",
    anschreiben: "",
    cv_optimiert: "",
  }));
}

function fakes(
  answer: boolean | Error,
  overrides: Partial<ExportDeps> = {},
  month: "ok" | "no" | "cancel" = "ok",
  saveWithout = true,
) {
  const events: string[] = [];
  const downloads: { bytes: Uint8Array; fileName: string }[] = [];
  const deps: ExportDeps = {
    confirm: async (text, options) => {
      events.push(`confirm ${options.title} ${options.kind} ${options.okLabel} | ${options.cancelLabel}`);
      if (options.title === UNDRAWABLE_TITLE) {
        events.push(text);
        return saveWithout;
      }
      expect(text).toBe(EXPORT_QUESTION);
      if (answer instanceof Error) throw answer.message;
      return answer;
    },
    ask: async (text, options) => {
      events.push(`ask ${options.title} ${options.kind} ${options.okLabel} | ${options.noLabel} | ${options.cancelLabel}: ${text}`);
      return month;
    },
    message: async (text, options) => {
      events.push(`message ${options.kind} ${options.title}: ${text}`);
    },
    readEmployers: async () => (job) => (job.includes("Brunnmatt") ? "Brunnmatt Logistik AG, Lyss BE" : ""),
    loadForm: async () => standIn,
    loadFont: async () => font,
    loadWideFont: async () => {
      events.push("wide font");
      return wideFont;
    },
    download: (bytes, fileName) => {
      downloads.push({ bytes, fileName });
      events.push(`download ${fileName}`);
    },
    printRav: async (chosen) => {
      events.push(chosen ? `print-rav ${chosen.month}.${chosen.year}` : "print-rav");
    },
    exportPdf: async (name, title, text, say) => {
      say("");
      events.push(`export ${name} ${title} ${text.split("\n")[0]}`);
    },
    now: () => now,
    logError: (...parts) => events.push(`log ${parts.map(String).join(" ")}`),
    ...overrides,
  };
  const lines: string[] = [];
  const say = (line: string) => lines.push(line);
  return { deps, events, downloads, lines, say };
}

describe("exportApplications", () => {
  it("writes the employer each ad names as the company of a row without one", async () => {
    const { deps, downloads, say } = fakes(true);
    const [withAd, entered] = list(2);
    withAd.job = "Lagerist/in 100%\nBrunnmatt Logistik AG, Lyss BE\nFür unser Verteilzentrum suchen wir …";
    entered.firma = "Hotel Adler";
    await exportApplications([withAd, entered], {}, deps, say);
    const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
    expect(form.getTextField("Firma Adresse_1").getText()).toBe("Hotel Adler");
    expect(form.getTextField("Firma Adresse_2").getText()).toBe("Brunnmatt Logistik AG, Lyss BE");
  });

  it("fills the form for a registered user and warns about the applications beyond 14", async () => {
    const { deps, events, downloads, lines, say } = fakes(true);
    await exportApplications(list(15), {}, deps, say);
    expect(lines).toEqual([""]);
    expect(events).toEqual([
      "confirm Bewerbungs-Export info Ja, beim RAV | Nein, eigene Liste",
      "download RAV-Nachweis-Januar-2026.pdf",
      "message warning Mehr als 14 Bewerbungen: Das amtliche Formular hat nur 14 Zeilen. Die 14 neuesten Bewerbungen des Monats wurden eingetragen — 1 weitere passen nicht aufs Blatt.\n\nFüll für die restlichen ein zweites Formular aus (oder reiche zusätzlich die eigene Bewerbungs-Übersicht ein).",
    ]);
    const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
    expect(form.getTextField("Stellenbezeichnung_1").getText()).toBe("Stelle 2");
    expect(form.getTextField("Stellenbezeichnung_14").getText()).toBe("Stelle 15");
  });

  it("names the rows and fields that the fill left empty, after the download", async () => {
    const apps = list(3);
    apps[1] = { ...apps[1], firma: "F".repeat(181) };
    apps[2] = { ...apps[2], titel: "T".repeat(121) };
    const { deps, events, downloads, say } = fakes(true);
    await exportApplications(apps, { vorname: "A".repeat(40), nachname: "B".repeat(40) }, deps, say);
    expect(events.slice(1)).toEqual([
      "download RAV-Nachweis-Januar-2026.pdf",
      "message warning Bitte von Hand ergänzen: Diese Angaben sind zu lang für ihr Feld auf dem amtlichen Formular und blieben dort leer — trag sie bitte von Hand ein:\n\n" +
        "• Name und Vorname\n" +
        "• Zeile 1 (Bewerbung vom 1.1.2026): Stellenbezeichnung\n" +
        "• Zeile 2 (Bewerbung vom 2.1.2026): Firma, Adresse / Kontaktperson, Telefon-Nr.",
    ]);
    const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
    expect(form.getTextField("Stellenbezeichnung_2").getText()).toBe("Stelle 2");
  });

  describe("with a character the form's font lacks", () => {
    const apps = () => {
      const list3 = list(3);
      list3[0] = { ...list3[0], titel: "Koch 🍳 im Hotel" };
      list3[2] = { ...list3[2], firma: "Café محمد Đorđević AG", kontakt: "Frau Nguyễn Văn" };
      return list3;
    };
    const named =
      "Diese Zeichen kann das amtliche Formular nicht darstellen; im gespeicherten PDF fehlten sie:\n\n" +
      "• Bitte prüfe Zeile 1, Firma (Bewerbung vom 1.1.2026): „Café محمد Đorđević AG, Frau Nguyễn Văn“ — „م“, „ح“, „د“\n" +
      "• Bitte prüfe Zeile 3, Stellenbezeichnung (Bewerbung vom 3.1.2026): „Koch 🍳 im Hotel“ — „🍳“\n\n" +
      "Korrigiere sie unter „Meine Bewerbungen“ oder im Profil, oder speichere das Formular ohne diese Zeichen.";

    it("names the row and field before saving and saves nothing when the user goes back", async () => {
      const { deps, events, downloads, say } = fakes(true, {}, "ok", false);
      await exportApplications(apps(), {}, deps, say);
      expect(events.slice(1)).toEqual(["wide font", `confirm ${UNDRAWABLE_TITLE} warning Ohne diese Zeichen speichern | Abbrechen`, named]);
      expect(downloads).toEqual([]);
    });

    it("saves the form without those characters, and every other letter, once the user agrees", async () => {
      const { deps, events, downloads, say } = fakes(true);
      await exportApplications(apps(), {}, deps, say);
      expect(events.slice(1)).toEqual([
        "wide font",
        `confirm ${UNDRAWABLE_TITLE} warning Ohne diese Zeichen speichern | Abbrechen`,
        named,
        "download RAV-Nachweis-Januar-2026.pdf",
        "message warning Bitte von Hand ergänzen: Diesen Angaben fehlen auf dem amtlichen Formular die Zeichen, die es nicht darstellen kann — ergänze sie bitte von Hand:\n\n" +
          "• Zeile 1 (Bewerbung vom 1.1.2026): Firma, Adresse / Kontaktperson, Telefon-Nr. — „م“, „ح“, „د“\n" +
          "• Zeile 3 (Bewerbung vom 3.1.2026): Stellenbezeichnung — „🍳“",
      ]);
      const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
      expect(form.getTextField("Stellenbezeichnung_3").getText()).toBe("Koch im Hotel");
      expect(form.getTextField("Firma Adresse_1").getText()).toBe("Café Đorđević AG, Frau Nguyễn Văn");
    });
  });

  it("draws Chinese and Japanese names in the wide font without asking, and reads it only then", async () => {
    const apps = list(2);
    apps[0] = { ...apps[0], firma: "Müller AG", kontakt: "Herr 王伟" };
    apps[1] = { ...apps[1], titel: "寿司職人 (Sushi-Koch)", firma: "髙橋 Trading AG, 渡邊 さん" };
    const { deps, events, downloads, say } = fakes(true);
    await exportApplications(apps, { vorname: "伟", nachname: "王" }, deps, say);
    expect(events.slice(1)).toEqual(["wide font", "download RAV-Nachweis-Januar-2026.pdf"]);
    const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
    expect(form.getTextField("Firma Adresse_2").getText()).toBe("Müller AG, Herr 王伟");
    expect(form.getTextField("Name und Vorname").getText()).toBe("王 伟");
    expect(form.getTextField("Stellenbezeichnung_1").getText()).toBe("寿司職人 (Sushi-Koch)");

    const latin = fakes(true);
    await exportApplications(list(2), { vorname: "Anna", nachname: "Muster" }, latin.deps, latin.say);
    expect(latin.events).not.toContain("wide font");
  });

  it("names after the download both the fields too long and those saved without characters", async () => {
    const apps = list(2);
    apps[0] = { ...apps[0], firma: "Müller AG", kontakt: "Herr محمد" };
    apps[1] = { ...apps[1], titel: "T".repeat(121) };
    const { deps, events, downloads, say } = fakes(true);
    await exportApplications(apps, { vorname: "علي", nachname: "محمد" }, deps, say);
    expect(events.at(-1)).toBe(
      "message warning Bitte von Hand ergänzen: Diese Angaben sind zu lang für ihr Feld auf dem amtlichen Formular und blieben dort leer — trag sie bitte von Hand ein:\n\n" +
        "• Zeile 1 (Bewerbung vom 1.1.2026): Stellenbezeichnung\n\n" +
        "Diesen Angaben fehlen auf dem amtlichen Formular die Zeichen, die es nicht darstellen kann — ergänze sie bitte von Hand:\n\n" +
        "• Name und Vorname — „م“, „ح“, „د“, „ع“, „ل“, „ي“\n" +
        "• Zeile 2 (Bewerbung vom 2.1.2026): Firma, Adresse / Kontaktperson, Telefon-Nr. — „م“, „ح“, „د“",
    );
    const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
    expect(form.getTextField("Firma Adresse_2").getText()).toBe("Müller AG");
    expect(form.getTextField("Name und Vorname").getText()).toBeUndefined();
  });

  it.each([
    ["a missing form", { loadForm: async () => Promise.reject(new Error("/716007.pdf: 404 Not Found")) }, "Error: /716007.pdf: 404 Not Found"],
    ["a PDF without the form's fields", { loadForm: async () => (await PDFDocument.create()).save() }, "FormFillError"],
  ])("prints the RAV view after %s", async (_case, override, logged) => {
    const { deps, events, lines, say } = fakes(true, override as Partial<ExportDeps>);
    await exportApplications(list(3), {}, deps, say);
    expect(lines).toEqual([""]);
    expect(events[1]).toMatch(/^log RAV-PDF \(Original\) fehlgeschlagen: /);
    expect(events[1]).toContain(logged === "FormFillError" ? "Keines der Formularfelder gefunden: Monat und Jahr, Tag-Monat 1, Stellenbezeichnung_1" : logged);
    expect(events.slice(2)).toEqual(["print-rav"]);
  });

  it("prints the RAV view, without the warning, when the shell could not write the saved form", async () => {
    const { deps, events, say } = fakes(true, {
      download: async (_bytes, name) => ({ state: "failed", name, error: "Speichern fehlgeschlagen: Keine Berechtigung" }),
    });
    await exportApplications(list(15), {}, deps, say);
    expect(events.slice(1)).toEqual(["log RAV-PDF (Original) fehlgeschlagen: Error: Speichern fehlgeschlagen: Keine Berechtigung", "print-rav"]);
  });

  it.each([
    ["/home/anna/Downloads/RAV-Nachweis-Januar-2026.pdf", "✓ RAV-Nachweis gespeichert: „RAV-Nachweis-Januar-2026.pdf“ im Ordner „/home/anna/Downloads“"],
    ["C:\\Users\\Anna\\RAV Januar.pdf", "✓ RAV-Nachweis gespeichert: „RAV Januar.pdf“ im Ordner „C:\\Users\\Anna“"],
    ["/RAV.pdf", "✓ RAV-Nachweis gespeichert: „RAV.pdf“ im Ordner „/“"],
  ])("says where the saved form went: %s", async (path, said) => {
    const { deps, events, lines, say } = fakes(true, { download: async (_bytes, name) => ({ state: "saved", name, path }) });
    await exportApplications(list(15), {}, deps, say);
    expect(lines).toEqual(["", said]);
    // Said before the warning about the rows beyond 14 opens over the screen.
    expect(events.slice(1).map((event) => event.split(":")[0])).toEqual(["message warning Mehr als 14 Bewerbungen"]);
  });

  it("says nothing of a save the user cancelled", async () => {
    const { deps, lines, say } = fakes(true, { download: async (_bytes, name) => ({ state: "cancelled", name }) });
    await exportApplications(list(2), {}, deps, say);
    expect(lines).toEqual([""]);
  });

  it("warns about the rows beyond 14 also after a cancelled save", async () => {
    const { deps, events, say } = fakes(true, { download: async (_bytes, name) => ({ state: "cancelled", name }) });
    await exportApplications(list(15), {}, deps, say);
    expect(events.slice(1).map((event) => event.split(":")[0])).toEqual(["message warning Mehr als 14 Bewerbungen"]);
  });

  it("exports the overview for everyone else", async () => {
    const { deps, events, say } = fakes(false);
    await exportApplications(list(2), {}, deps, say, () => events.push("hand over"));
    expect(events[1]).toBe("hand over");
    expect(events[2]).toBe("export Meine-Bewerbungen.pdf Meine Bewerbungen MEINE BEWERBUNGEN — ÜBERSICHT");
  });

  it("shows a question that cannot be asked in the log's message line", async () => {
    const { deps, events, lines, say } = fakes(new Error("Die Verbindung zum Programm fehlt."));
    await exportApplications(list(2), {}, deps, say);
    expect(lines).toEqual(["", "Export fehlgeschlagen: Die Verbindung zum Programm fehlt."]);
    expect(events).toHaveLength(1);
  });

  describe("with applications in this month and the one before", () => {
    const both = [...list(2), { ...list(1)[0], id: "dec", titel: "Dezember-Stelle", datum: "30.12.2025" }];
    const question =
      "ask Für welchen Monat? info Januar 2026 | Dezember 2025 | Abbrechen: " +
      "Im Januar 2026 und im Dezember 2025 sind Bewerbungen eingetragen. Für welchen Monat soll der Nachweis sein?" +
      "\n\nDen Nachweis für Dezember 2025 reichst du bis spätestens am 5. Januar ein.";

    it.each<["ok" | "no", string, string[]]>([
      ["ok", "RAV-Nachweis-Januar-2026.pdf", ["Stelle 1", "Stelle 2"]],
      ["no", "RAV-Nachweis-Dezember-2025.pdf", ["Dezember-Stelle"]],
    ])("asks which month and fills the form for the answer %s", async (answer, fileName, rows) => {
      const { deps, events, downloads, say } = fakes(true, {}, answer);
      await exportApplications(both, {}, deps, say);
      expect(events).toEqual(["confirm Bewerbungs-Export info Ja, beim RAV | Nein, eigene Liste", question, `download ${fileName}`]);
      const form = (await PDFDocument.load(downloads[0].bytes)).getForm();
      expect(rows.map((_, index) => form.getTextField(`Stellenbezeichnung_${index + 1}`).getText())).toEqual(rows);
      expect(form.getTextField(`Stellenbezeichnung_${rows.length + 1}`).getText()).toBeUndefined();
    });

    it("prints the chosen month when the form cannot be made", async () => {
      const { deps, events, say } = fakes(true, { loadForm: async () => Promise.reject(new Error("404")) }, "no");
      await exportApplications(both, {}, deps, say);
      expect(events.at(-1)).toBe("print-rav 12.2025");
    });

    it("does nothing more when the question is closed", async () => {
      const { deps, events, say } = fakes(true, {}, "cancel");
      await exportApplications(both, {}, deps, say);
      expect(events).toHaveLength(2);
    });

    it("does not ask for the overview", async () => {
      const { deps, events, say } = fakes(false);
      await exportApplications(both, {}, deps, say);
      expect(events.some((event) => event.startsWith("ask"))).toBe(false);
    });
  });

  it("does nothing for an empty list", async () => {
    const { deps, events, say } = fakes(true);
    await exportApplications([], {}, deps, say);
    expect(events).toEqual([]);
  });
});
