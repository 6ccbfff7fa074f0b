import { describe, expect, it } from "vitest";
import type { Application } from "../applications/applications.svelte";
import { printRow, printSheet } from "./printView";

function record(fields: Partial<Application>): Application {
  return { id: "1", titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

describe("printRow", () => {
  it.each([
    [
      record({ firma: "Hotel Adler", adresse: "Gasse 1", plzort: "3000 Bern", telefon: "031 000 00 00", zuweisung: true, job: "Pensum 80%", art: "Brieflich" }),
      { company: "Hotel Adler", details: "Gasse 1 · 3000 Bern · 031 000 00 00", assigned: true, fullTime: false, partTime: "80%", way: "schriftlich", result: "Noch offen" },
    ],
    [
      record({ job: "KOCH", art: "Persönlich, dann telefonisch", status: "Zusage" }),
      { company: "[Firma ergänzen]", details: "Kontaktperson / Tel.: [ergänzen]", assigned: false, fullTime: false, partTime: "", way: "telefonisch", result: "Anstellung" },
    ],
    [
      record({ job: "Koch\nHotel Adler 100%", art: "per Post", status: "Eingangsbestätigung erhalten", firma: "F".repeat(181) }),
      { company: "F".repeat(181), details: "Kontaktperson / Tel.: [ergänzen]", assigned: false, fullTime: true, partTime: "", way: "schriftlich", result: "Noch offen" },
    ],
    [
      record({ art: "Persönlich", status: "Absage" }),
      { company: "[Firma ergänzen]", details: "Kontaktperson / Tel.: [ergänzen]", assigned: false, fullTime: false, partTime: "", way: "persönlich", result: "Absage" },
    ],
  ])("%#", (entry, expected) => {
    expect(printRow(entry)).toMatchObject(expected);
  });
});

describe("printSheet", () => {
  it("shows the month that the user chose for the form", () => {
    const list = [record({ id: "jan", datum: "2.1.2026" }), record({ id: "dec", datum: "30.12.2025" })];
    const sheet = printSheet(list, {}, new Date(2026, 0, 3), { month: 12, year: 2025 });
    expect([sheet.month, sheet.rows.map((row) => row.id)]).toEqual(["Dezember 2025", ["dec"]]);
  });

  it("lists every application of the form's month, earliest first, with the head", () => {
    const list = Array.from({ length: 16 }, (_, index) => record({ id: String(16 - index), datum: `${16 - index}.12.2025` }));
    const sheet = printSheet(list, { vorname: "Anna", nachname: "Muster" }, new Date(2026, 0, 5));
    expect(sheet.name).toBe("Muster Anna");
    expect(sheet.ahv).toBe("");
    expect(sheet.month).toBe("Dezember 2025");
    expect(sheet.rows.map((row) => row.id)).toEqual(Array.from({ length: 16 }, (_, index) => String(index + 1)));
  });
});
