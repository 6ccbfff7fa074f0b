import { describe, expect, it } from "vitest";
import { parseCv } from "../templates/parser";
import { cvTextOfRecord, emptyRecord, entryLine, mergeRecord, takeOverProfile, type CvMakerRecord } from "./record";

function record(fields: Partial<CvMakerRecord>): CvMakerRecord {
  return { ...emptyRecord(), ...fields };
}

const job = { rolle: "", firma: "", ort: "", von: "", bis: "", bullets: "" };

describe("cvTextOfRecord", () => {
  const cases: [string, Partial<CvMakerRecord>, string][] = [
    ["an empty record", {}, ""],
    [
      "the head lines with address and place as entered",
      {
        vorname: " Anna ",
        nachname: "Muster",
        adresse: "Bahnhofstrasse 1 ",
        plzort: "8000 Zürich",
        tel: " +41 79 000 00 00 ",
        email: " anna@example.ch ",
        geburtsdatum: "1.2.1990",
        nationalitaet: " Schweiz",
      },
      "Anna Muster\nBahnhofstrasse 1  · 8000 Zürich · Tel: +41 79 000 00 00 · anna@example.ch\nGeburtsdatum: 1.2.1990 · Nationalität: Schweiz",
    ],
    ["a blank phone gives no Tel:", { tel: "  ", email: "a@example.ch" }, "a@example.ch"],
    ["a job with the company only", { erfahrung: [{ ...job, firma: "Beispiel AG" }] }, "BERUFSERFAHRUNG\nBeispiel AG"],
    [
      "a job with a year and a company: empty title between the bars",
      { erfahrung: [{ ...job, von: "2019", firma: "Beispiel AG" }] },
      "BERUFSERFAHRUNG\n2019 |  | Beispiel AG",
    ],
    [
      "a dated job without place ends in a bar",
      { erfahrung: [{ ...job, von: "03.2018", bis: "heute", rolle: "Sachbearbeiter" }] },
      "BERUFSERFAHRUNG\n03.2018 – heute | Sachbearbeiter |",
    ],
    [
      "an undated job keeps its period after two blanks",
      { erfahrung: [{ ...job, rolle: "Aushilfe", firma: "Beispiel AG", ort: "Bern", bis: "heute" }] },
      "BERUFSERFAHRUNG\nAushilfe · Beispiel AG, Bern  heute",
    ],
    [
      "task lines get exactly one bullet, blank ones go",
      {
        erfahrung: [
          { ...job, von: "2020", bis: "2022", rolle: "Koch", firma: "Beispiel AG", ort: "Bern", bullets: "- Menüs\n\n• Einkauf\n– Lager\n* Team\nHygiene\n  \n-Kasse" },
        ],
      },
      "BERUFSERFAHRUNG\n2020 – 2022 | Koch | Beispiel AG, Bern\n• Menüs\n• Einkauf\n• Lager\n• Team\n• Hygiene\n• Kasse",
    ],
    [
      "a language without name is left out, one without level has no colon",
      {
        sprachen: [
          { sprache: "", niveau: "C1" },
          { sprache: "Deutsch", niveau: " Muttersprache " },
          { sprache: "Englisch", niveau: " " },
        ],
      },
      "SPRACHEN\nDeutsch: Muttersprache\nEnglisch",
    ],
    [
      "the sections in their order",
      {
        fuehrerausweise: "Kategorie B",
        kenntnisse: "MS Office",
        sprachen: [{ sprache: "Deutsch", niveau: "" }],
        ausbildung: [{ titel: "Kauffrau EFZ", institution: "KV Zürich", von: "2004", bis: "2007" }],
        erfahrung: [{ ...job, firma: "Beispiel AG" }],
        kurzprofil: " Zuverlässig. ",
      },
      "KURZPROFIL\nZuverlässig.\n\nBERUFSERFAHRUNG\nBeispiel AG\n\nAUSBILDUNG\n2004 – 2007 | Kauffrau EFZ | KV Zürich\n\nSPRACHEN\nDeutsch\n\nKENNTNISSE\nMS Office\n\nFÜHRERAUSWEISE\nKategorie B",
    ],
    ["rows without role and company are skipped", { erfahrung: [{ ...job, ort: "Bern", von: "2019" }] }, ""],
  ];
  it.each(cases)("%s", (_label, fields, text) => {
    expect(cvTextOfRecord(record(fields))).toBe(text);
  });

  it("gives text the parser reads as header, sections and entries", () => {
    const text = cvTextOfRecord(
      record({
        vorname: "Anna",
        nachname: "Muster",
        erfahrung: [{ ...job, von: "2019", bis: "heute", rolle: "Koch", firma: "Beispiel AG", bullets: "Menüs" }],
        fuehrerausweise: "Kategorie B",
      }),
    );
    expect(parseCv(text).map((block) => block.type)).toEqual(["h", "entry", "li", "h", "p"]);
    // Categories written alone in capitals pass the capitals rule and read as a heading.
    expect(parseCv(cvTextOfRecord(record({ fuehrerausweise: "B, BE" }))).map((block) => block.type)).toEqual(["h", "h"]);
  });
});

describe("entryLine", () => {
  const cases: [string, string, string, string][] = [
    ["2019 – heute", "Koch", "Beispiel AG", "2019 – heute | Koch | Beispiel AG"],
    ["", "Koch", "", "Koch"],
    ["seit Mai", "Koch", "Beispiel AG", "Koch · Beispiel AG  seit Mai"],
    ["19", "", "Beispiel AG", "Beispiel AG  19"],
  ];
  it.each(cases)("%j, %j, %j", (when, title, place, line) => {
    expect(entryLine(when, title, place)).toBe(line);
  });
});

describe("mergeRecord", () => {
  it("lays the stored fields over the defaults", () => {
    expect(mergeRecord({ vorname: "Anna", sprachen: [{ sprache: "Deutsch", niveau: "C2" }] })).toEqual({
      ...emptyRecord(),
      vorname: "Anna",
      sprachen: [{ sprache: "Deutsch", niveau: "C2" }],
    });
  });

  const broken: [string, unknown][] = [
    ["text", "kaputt"],
    ["null", null],
    ["a list", [1, 2]],
    ["wrong types", { vorname: 5, foto: null, erfahrung: "keine", ausbildung: {}, sprachen: [] }],
  ];
  it.each(broken)("defaults %s", (_label, value) => {
    expect(mergeRecord(value)).toEqual(emptyRecord());
  });

  it("drops rows that are no objects and empties fields that are no text", () => {
    const merged = mergeRecord({ erfahrung: [null, "x", { rolle: "Koch", firma: 3, bullets: ["a"] }] });
    expect(merged.erfahrung).toEqual([{ rolle: "Koch", firma: "", ort: "", von: "", bis: "", bullets: "" }]);
  });
});

describe("takeOverProfile", () => {
  it("takes the filled profile fields and never blanks a field of the maker", () => {
    const maker = record({ vorname: "Anna", tel: "+41 79 000 00 01", kenntnisse: "SAP", foto: "data:image/jpeg;base64,AA" });
    expect(
      takeOverProfile(maker, { vorname: "", nachname: "Muster", telefon: "  ", email: "anna@example.ch", foto: "", zivilstand: "ledig" }),
    ).toEqual({ ...maker, nachname: "Muster", email: "anna@example.ch" });
    expect(takeOverProfile(maker, { telefon: "+41 79 000 00 02", foto: "data:image/jpeg;base64,BB" })).toMatchObject({
      tel: "+41 79 000 00 02",
      foto: "data:image/jpeg;base64,BB",
      kenntnisse: "SAP",
    });
  });
});
