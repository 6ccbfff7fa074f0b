import { describe, expect, it } from "vitest";
import {
  importSummaryText,
  originalsFolderBeside,
  renameProposal,
  scanStatus,
  sizeText,
  storedExtension,
  supportedDrops,
  withoutPdf,
} from "./documentTexts";

describe("sizeText", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"],
    [1048575, "1024 KB"],
    [1048576, "1.0 MB"],
    [1572864, "1.5 MB"],
    [10 * 1048576 + 52429, "10.1 MB"],
  ])("%i → %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });
});

describe("supportedDrops", () => {
  it.each([
    [["/h/a.zip", "/h/b.pdf"], ["/h/b.pdf"]],
    [["/h/a.zip"], []],
    [["/h/Zeugnis.TXT", "/h/Scan.Tiff", "/h/x.docx", "/h/y.doc", "/h/f.JPEG"], ["/h/Zeugnis.TXT", "/h/Scan.Tiff", "/h/x.docx", "/h/y.doc", "/h/f.JPEG"]],
    [["/h/foto.heic", "/h/bild.webp", "/h/pdf"], []],
  ])("%j → %j", (paths, kept) => {
    expect(supportedDrops(paths)).toEqual(kept);
  });
});

describe("rename row", () => {
  it.each([
    ["Scan_0001.pdf", "Scan_0001", "pdf"],
    ["Zeugnis.PDF", "Zeugnis", "PDF"],
    ["Brief.docx", "Brief", "docx"],
    ["notizen", "notizen", "pdf"],
    [".versteckt", ".versteckt", "pdf"],
    ["Arbeitszeugnis Muster AG.2019.txt", "Arbeitszeugnis Muster AG.2019", "txt"],
  ])("%s → proposal %s, extension %s", (name, proposal, extension) => {
    expect(renameProposal(name)).toBe(proposal);
    expect(storedExtension(name)).toBe(extension);
  });
});

describe("importSummaryText", () => {
  const entry = { name: "a.pdf", size: 1, kind: "lebenslauf" };
  it.each([
    [{ imported: [], skipped: 0, scanned: 0 }, "✓ 0 importiert"],
    [{ imported: [entry, entry], skipped: 0, scanned: 1 }, "✓ 2 importiert · 1 per Texterkennung gelesen"],
    [{ imported: [entry], skipped: 3, scanned: 0 }, "✓ 1 importiert · 3 übersprungen"],
    [{ imported: [entry], skipped: 2, scanned: 1 }, "✓ 1 importiert · 1 per Texterkennung gelesen · 2 übersprungen"],
    // A folder import names every file it left out, grouped by its reason.
    [
      {
        imported: [entry, entry, entry, entry, entry],
        skipped: 4,
        scanned: 0,
        skipped_files: [
          { name: "CV.pdf", reason: "schon vorhanden" },
          { name: "leer.txt", reason: "leer" },
          { name: "Zeugnis 2019.pdf", reason: "schon vorhanden" },
          { name: "Foto.heic", reason: "kein unterstütztes Format" },
        ],
      },
      "✓ 5 importiert · 4 übersprungen (schon vorhanden: „CV.pdf“, „Zeugnis 2019.pdf“; leer: „leer.txt“; kein unterstütztes Format: „Foto.heic“)",
    ],
    [{ imported: [], skipped: 1, scanned: 0, skipped_files: [{ name: "gesperrt.pdf", reason: "nicht kopierbar" }] }, "✓ 0 importiert · 1 übersprungen (nicht kopierbar: „gesperrt.pdf“)"],
    // What a file manager or a sync tool leaves beside the documents is named too.
    [
      {
        imported: [entry],
        skipped: 5,
        scanned: 0,
        skipped_files: [
          { name: "Zeugnis⏎2020.txt", reason: "Name mit Steuerzeichen" },
          { name: "Rohr", reason: "keine normale Datei" },
          { name: "Gerät", reason: "keine normale Datei" },
          { name: "Verweis.pdf", reason: "Verknüpfung" },
          { name: "Alt", reason: "Unterordner" },
        ],
      },
      "✓ 1 importiert · 5 übersprungen (Name mit Steuerzeichen: „Zeugnis⏎2020.txt“; keine normale Datei: „Rohr“, „Gerät“; Verknüpfung: „Verweis.pdf“; Unterordner: „Alt“)",
    ],
    [{ imported: [entry], skipped: 0, scanned: 0, skipped_files: [] }, "✓ 1 importiert"],
  ])("%j → %s", (summary, text) => {
    expect(importSummaryText(summary)).toBe(text);
  });
});

describe("withoutPdf", () => {
  it.each([
    ["Zeugnis Meier.pdf", "Zeugnis Meier"],
    ["Zeugnis.PDF", "Zeugnis"],
    ["Zeugnis.txt", "Zeugnis.txt"],
  ])("%s → %s", (name, shown) => {
    expect(withoutPdf(name)).toBe(shown);
  });
});

describe("scanStatus", () => {
  const unclear = { name: "Scan.pdf", size: 9, kind: "unbekannt" };
  it.each<[string, Parameters<typeof scanStatus>[0], { name: string; kind: string }[], string]>([
    ["an unclear document read again, still unclear", { imported: [unclear], skipped: 2, scanned: 0 }, [unclear], "✓ Alles aktuell — keine neuen Dateien."],
    ["the only document, unclear and read again", { imported: [unclear], skipped: 0, scanned: 0 }, [unclear], "✓ Alles aktuell — keine neuen Dateien."],
    ["an unclear document that is now recognised", { imported: [{ ...unclear, kind: "zeugnis" }], skipped: 0, scanned: 1 }, [unclear], "✓ 1 importiert · 1 per Texterkennung gelesen"],
    ["a new file beside the unclear one", { imported: [{ name: "Neu.pdf", size: 1, kind: "unbekannt" }, unclear], skipped: 0, scanned: 1 }, [unclear], "✓ 1 importiert · 1 per Texterkennung gelesen · 1 übersprungen"],
    ["an empty folder", { imported: [], skipped: 0, scanned: 0 }, [], "Noch keine Dateien in der Ablage. Klick auf 🗂️ Ablage öffnen und leg deine Dokumente hinein."],
  ])("%s", (_case, summary, before, status) => {
    expect(scanStatus(summary, before)).toBe(status);
  });
});

describe("originalsFolderBeside", () => {
  it.each([
    ["/home/anna/Dokumente/Merovant/Benutzer/anna/Modellvergleich", "/home/anna/Dokumente/Merovant/Benutzer/anna/Originale"],
    ["C:\\Users\\Anna\\Documents\\Merovant\\Benutzer\\anna\\Modellvergleich", "C:\\Users\\Anna\\Documents\\Merovant\\Benutzer\\anna\\Originale"],
    ["Modellvergleich", null],
  ])("%s → %s", (folder, originals) => {
    expect(originalsFolderBeside(folder)).toBe(originals);
  });
});
