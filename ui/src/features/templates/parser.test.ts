import { describe, expect, it } from "vitest";
import {
  groupBlocks,
  headerFromProfile,
  headerFromText,
  isHeading,
  letterParagraphs,
  pageEstimate,
  parseCv,
  type CvBlock,
} from "./parser";

describe("isHeading", () => {
  const cases: [string, boolean][] = [
    ["IT-KENNTNISSE", true],
    ["IT-KENNTNISSE:", true],
    ["FÜHRERAUSWEISE", true],
    ["sprachen", true],
    ["Sprachen:", true],
    ["  SpRaChEn  ", true],
    ["Persönliche Daten", true],
    ["Führerausweis:", true],
    ["2019 – 2022", false],
    ["--- 2019 ---", false],
    ["Berufserfahrung und mehr", false],
    ["STRASSE", true],
    ["STRAßE", false],
    ["GROSSE ÜBERSCHRIFT MIT VIELEN WÖRTERN", false],
    ["ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", true],
    ["ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", false],
    ["ÄÖÜ", true],
    ["", false],
    [":", false],
    ["   ", false],
    ["MS OFFICE, SAP", true],
  ];
  it.each(cases)("%j → %s", (line, expected) => {
    expect(isHeading(line)).toBe(expected);
  });
});

describe("parseCv", () => {
  it("drops the header block before the first heading", () => {
    const text = "Anna Muster\nBahnhofstrasse 1\n8000 Zürich\nTel: +41 79 000 00 00\nKURZPROFIL\nZuverlässig.";
    expect(parseCv(text)).toEqual([
      { type: "h", text: "KURZPROFIL" },
      { type: "p", text: "Zuverlässig." },
    ]);
  });

  it("keeps every line when no line is a heading", () => {
    expect(parseCv("Anna Muster\n\nZürich")).toEqual([
      { type: "p", text: "Anna Muster" },
      { type: "p", text: "Zürich" },
    ]);
  });

  it("drops a personal-data section that the header shows whole, up to the next heading", () => {
    const text = "kontakt:\nBahnhofstrasse 1\nanna@example.ch\nSPRACHEN\nDeutsch: Muttersprache";
    expect(parseCv(text)).toEqual([
      { type: "h", text: "SPRACHEN" },
      { type: "p", text: "Deutsch: Muttersprache" },
    ]);
  });

  const personalSections: [string, string, CvBlock[]][] = [
    [
      "a truck driver's licence and civil status stay under the heading",
      [
        "Marco Beispiel",
        "PERSÖNLICHE DATEN",
        "Adresse: Industriestrasse 4, 4600 Olten",
        "Geburtsdatum: 12.03.1985",
        "Führerausweis: Kat. B, BE, C",
        "Nationalität: Schweiz",
        "• Zivilstand: verheiratet, 2 Kinder",
        "BERUFSERFAHRUNG",
        "2015 – heute | Chauffeur Kat. C | Transport AG, Olten",
      ].join("\n"),
      [
        { type: "h", text: "PERSÖNLICHE DATEN" },
        { type: "p", text: "Führerausweis: Kat. B, BE, C" },
        { type: "li", text: "Zivilstand: verheiratet, 2 Kinder" },
        { type: "h", text: "BERUFSERFAHRUNG" },
        {
          type: "entry",
          text: "2015 – heute | Chauffeur Kat. C | Transport AG, Olten",
          zeit: "2015 – heute",
          rolle: "Chauffeur Kat. C",
          firma: "Transport AG, Olten",
        },
      ],
    ],
    [
      "every heading of the four counts, with its trailing colon removed",
      "PERSONALIEN:\nTel. 079 000 00 00\nHeimatort: Bern\nPersönliche Angaben\nE-Mail: a@b.ch\nMilitär: Dienst geleistet",
      [
        { type: "h", text: "PERSONALIEN" },
        { type: "p", text: "Heimatort: Bern" },
        { type: "h", text: "Persönliche Angaben" },
        { type: "p", text: "Militär: Dienst geleistet" },
      ],
    ],
    [
      "a line the header shows after a kept one is still dropped",
      "KONTAKT\nFührerausweis B\nanna@example.ch\nVia Nassa 5a",
      [
        { type: "h", text: "KONTAKT" },
        { type: "p", text: "Führerausweis B" },
        { type: "p", text: "Via Nassa 5a" },
      ],
    ],
  ];
  it.each(personalSections)("in a personal-data section, %s", (_label, text, blocks) => {
    expect(parseCv(text)).toEqual(blocks);
  });

  it("reads CR LF line ends and removes one trailing colon of a heading", () => {
    expect(parseCv("Ausbildung:\r\n- Lehre\r\n")).toEqual([
      { type: "h", text: "Ausbildung" },
      { type: "li", text: "Lehre" },
    ]);
  });

  const lines: [string, CvBlock][] = [
    [
      "05.2019 – heute | Sachbearbeiterin Administration | Beispiel Handels AG, Zürich",
      {
        type: "entry",
        text: "05.2019 – heute | Sachbearbeiterin Administration | Beispiel Handels AG, Zürich",
        zeit: "05.2019 – heute",
        rolle: "Sachbearbeiterin Administration",
        firma: "Beispiel Handels AG, Zürich",
      },
    ],
    [
      "2022 | Sachbearbeiterin Rechnungswesen (Zertifikat)",
      {
        type: "entry",
        text: "2022 | Sachbearbeiterin Rechnungswesen (Zertifikat)",
        zeit: "2022",
        rolle: "Sachbearbeiterin Rechnungswesen (Zertifikat)",
        firma: "",
      },
    ],
    [
      "2010 – 2014 | Lehre | Firma AG | Bern",
      { type: "entry", text: "2010 – 2014 | Lehre | Firma AG | Bern", zeit: "2010 – 2014", rolle: "Lehre", firma: "Firma AG · Bern" },
    ],
    ["gültig | Fahrerkarte bis 2027", { type: "p", text: "gültig | Fahrerkarte bis 2027" }],
    ["201 | Kurz", { type: "p", text: "201 | Kurz" }],
    ["2019|", { type: "entry", text: "2019|", zeit: "2019", rolle: "", firma: "" }],
    ["-Teamleitung", { type: "p", text: "-Teamleitung" }],
    ["- Teamleitung", { type: "li", text: "Teamleitung" }],
    ["– Teamleitung", { type: "li", text: "Teamleitung" }],
    ["* Teamleitung", { type: "li", text: "Teamleitung" }],
    ["•\tTeamleitung", { type: "li", text: "Teamleitung" }],
    ["  Einfacher Satz.  ", { type: "p", text: "Einfacher Satz." }],
  ];
  it.each(lines)("after a heading, %j", (line, block) => {
    expect(parseCv(`BERUFSERFAHRUNG\n${line}`)).toEqual([{ type: "h", text: "BERUFSERFAHRUNG" }, block]);
  });

  it("counts a short capitals line inside a section as a heading", () => {
    expect(parseCv("KENNTNISSE\nSAP, EXCEL, WORD").map((block) => block.type)).toEqual(["h", "h"]);
  });
});

describe("groupBlocks", () => {
  const kinds = (groups: ReturnType<typeof groupBlocks>) =>
    groups.map((group) => [group.entry, group.blocks.map((block) => block.type).join(","), group.keep]);

  it("keeps an entry's bullets and paragraphs together, and a heading with the lines and the entry that follow it", () => {
    const blocks = parseCv(
      "BERUFSERFAHRUNG\nEin Satz.\n2020 – heute | Rolle | Firma\n• Aufgabe\nNoch ein Satz.\n2018 – 2020 | Alt | Firma\nSPRACHEN\n• Deutsch",
    );
    expect(kinds(groupBlocks(blocks))).toEqual([
      [true, "h,p,entry,li,p", 4],
      [true, "entry", 1],
      [false, "h,li", 2],
    ]);
  });

  it("keeps two lines of a section after its heading, and lets the rest stand alone", () => {
    const blocks = parseCv("KURZPROFIL\nErster Satz.\nZweiter Satz.\nDritter Satz.\nSPRACHEN\n• Deutsch\n• Englisch\n• Französisch");
    expect(kinds(groupBlocks(blocks))).toEqual([
      [false, "h,p,p", 3],
      [false, "p", 0],
      [false, "h,li,li", 3],
      [false, "li", 0],
    ]);
  });

  it("keeps the entry after an entry without bullets with the heading, until the heading has its two lines", () => {
    const blocks = parseCv(
      "AUSBILDUNG\n2012 – 2015 | Kaufmann EFZ | Berufsschule\n2008 – 2012 | Sekundarschule | Bern\n• Abschluss\n• Note 5\n" +
        "2004 – 2008 | Primarschule | Bern\nKURS\n2020 | Erste Hilfe\nSPRACHEN\n2019 | Englisch | Zertifikat\n• Niveau B2",
    );
    expect(kinds(groupBlocks(blocks))).toEqual([
      [true, "h,entry,entry,li,li", 4],
      [true, "entry", 1],
      [true, "h,entry", 2],
      [true, "h,entry,li", 3],
    ]);
  });

  it("keeps headings in a row with the first lines after them, and the entry's line with its first bullet", () => {
    const blocks = parseCv("KENNTNISSE\nSAP, EXCEL, WORD\n2020 – heute | Rolle | Firma\n• Eins\n• Zwei\n• Drei\nENDE");
    expect(kinds(groupBlocks(blocks))).toEqual([
      [true, "h,h,entry,li,li,li", 4],
      [false, "h", 0],
    ]);
  });
});

describe("headerFromText", () => {
  it("takes the name even when it looks like a heading, the contacts up to the first heading", () => {
    expect(headerFromText("\n\n  ANNA MUSTER \nBahnhofstrasse 1\n\n 8000 Zürich \nKURZPROFIL\nText")).toEqual({
      header: { name: "ANNA MUSTER", contacts: ["Bahnhofstrasse 1", "8000 Zürich"] },
      body: "KURZPROFIL\nText",
    });
  });

  it("gives an empty body when no heading follows", () => {
    expect(headerFromText("Anna Muster\nZürich\n\nanna@example.ch")).toEqual({
      header: { name: "Anna Muster", contacts: ["Zürich", "anna@example.ch"] },
      body: "",
    });
  });

  it("gives nothing for a blank text", () => {
    expect(headerFromText(" \n ")).toEqual({ header: { name: "", contacts: [] }, body: "" });
  });
});

describe("headerFromProfile", () => {
  const cases: [Record<string, unknown>, { name: string; contacts: string[] }][] = [
    [{}, { name: "", contacts: [] }],
    [{ vorname: " Anna ", nachname: "" }, { name: "Anna", contacts: [] }],
    [
      {
        vorname: "Anna",
        nachname: "Muster",
        adresse: "Bahnhofstrasse 1",
        plzort: "8000 Zürich",
        telefon: " +41 79 000 00 00 ",
        email: "anna@example.ch",
        linkedin: "",
        geburtsdatum: "1.2.1990",
        nationalitaet: "Schweiz",
        aufenthaltsstatus: "",
      },
      {
        name: "Anna Muster",
        contacts: [
          "Bahnhofstrasse 1  ·  8000 Zürich  ·  Tel. +41 79 000 00 00  ·  anna@example.ch",
          "Geburtsdatum: 1.2.1990  ·  Nationalität: Schweiz",
        ],
      },
    ],
    [{ aufenthaltsstatus: "B (Aufenthaltsbewilligung)", telefon: "  ", vorname: 7 }, { name: "", contacts: ["Bewilligung: B (Aufenthaltsbewilligung)"] }],
  ];
  it.each(cases)("%j", (record, header) => {
    expect(headerFromProfile(record)).toEqual(header);
  });
});

describe("letterParagraphs", () => {
  const cases: [string, string[]][] = [
    ["Sehr geehrte Damen und Herren\n\nIch bewerbe mich.", ["Sehr geehrte Damen und Herren", "Ich bewerbe mich."]],
    ["Erste Zeile\n   \nZweite", ["Erste Zeile", "Zweite"]],
    ["Zeile eins\nZeile zwei", ["Zeile eins\nZeile zwei"]],
    ["A\r\n\r\nB", ["A", "B"]],
    ["\n\n  \n", []],
    ["", []],
  ];
  it.each(cases)("%j", (text, paragraphs) => {
    expect(letterParagraphs(text)).toEqual(paragraphs);
  });
});

describe("pageEstimate", () => {
  const line95 = "x".repeat(95);
  const cases: [string, string, number][] = [
    ["blank", "  \n ", 0],
    ["46 full lines", Array(46).fill(line95).join("\n"), 1],
    ["47 full lines", Array(47).fill(line95).join("\n"), 2],
    ["139 full lines", Array(139).fill(line95).join("\n"), 4],
    ["one line of 4,400 characters", "x".repeat(4400), 2],
    ["a line of 96 counts twice", Array(45).fill("x").join("\n") + "\n" + "x".repeat(96), 2],
    ["empty lines count one each", "a" + "\n".repeat(45) + "b", 1],
    ["one word", "Anna", 1],
  ];
  it.each(cases)("%s", (_label, text, pages) => {
    expect(pageEstimate(text)).toBe(pages);
  });
});
