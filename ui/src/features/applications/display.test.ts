import { describe, expect, it } from "vitest";
import type { Application } from "./applications.svelte";
import { cardKeys, companyGuess, companyLine, companyPlaceholder, displayTitle, recordCompany, shortenCompany, statusCounts } from "./display";

function record(fields: Partial<Application>): Application {
  return { id: "1", titel: "", datum: "", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

describe("displayTitle", () => {
  it.each([
    ["Mitarbeiter Im Verkauf Und Service", "Mitarbeiter im Verkauf und Service"],
    ["Der Sachbearbeiter Für Die Buchhaltung", "Der Sachbearbeiter für die Buchhaltung"],
    ["  Head   OF  Sales  ", "Head of Sales"],
    ["Pflegefachperson 80-100% gemäss GAV", "Pflegefachperson 80-100% gemäss GAV"],
    ["Leiter GEMÄSS Vorgabe", "Leiter gemäss Vorgabe"],
    ["Und", "Und"],
    ["", ""],
  ])("%j → %j", (title, shown) => {
    expect(displayTitle(title)).toBe(shown);
  });
});

// The employer the program reads from each ad, as the bridge would answer it; an ad not in
// the table is still being read.
const readings: Record<string, string> = {
  "Kaufmann EFZ\nMuster Handels AG — Zürich\n\nWir suchen per sofort eine motivierte Person.": "Muster Handels AG — Zürich",
  "Lagerist/in 100%\nBrunnmatt Logistik AG, Lyss BE\nFür unser Verteilzentrum in Lyss suchen wir per 1. März …": "Brunnmatt Logistik AG, Lyss BE",
  "Koch\nHotel Adler (Bern)": "Hotel Adler (Bern)",
  "Koch\nWir suchen einen Koch für unser Team.": "",
  KOCH: "Koch",
  ["Firma ".repeat(20)]: "Firma ".repeat(20),
};
const employerOf = (job: string) => (job === "" ? "" : readings[job]);

describe("companyGuess", () => {
  it.each([
    ["Muster Handels AG — Zürich", "Muster Handels AG — Zürich"],
    ["  Brunnmatt   Logistik AG,\tLyss BE ", "Brunnmatt Logistik AG, Lyss BE"],
    ["", "[Firma ergänzen]"],
    ["   ", "[Firma ergänzen]"],
    [undefined, "[Firma ergänzen]"],
  ])("the reading %j → %j", (employer, guess) => {
    expect(companyGuess(employer)).toBe(guess);
  });
});
describe("shortenCompany", () => {
  it.each([
    ["Muster AG (Zürich)", "Muster AG"],
    ["Muster  AG   ( Filiale Bern )  ", "Muster AG"],
    ["(nur Klammer)", ""],
    ["Muster (AG) Bern", "Muster (AG) Bern"],
    ["A".repeat(60), "A".repeat(60)],
    ["A".repeat(59) + " B", "A".repeat(59) + "…"],
    ["A".repeat(61), "A".repeat(60) + "…"],
  ])("%j → %j", (text, shown) => {
    expect(shortenCompany(text)).toBe(shown);
  });
});

describe("companyLine, recordCompany and companyPlaceholder", () => {
  it.each([
    // An entered company wins over the ad.
    [record({ firma: "  Beispiel AG ", titel: "Koch", job: "KOCH" }), "Beispiel AG", "Beispiel AG", "Koch"],
    [
      record({ titel: "Kaufmann EFZ", job: "Kaufmann EFZ\nMuster Handels AG — Zürich\n\nWir suchen per sofort eine motivierte Person." }),
      "Muster Handels AG — Zürich",
      "Muster Handels AG — Zürich",
      "Muster Handels AG — Zürich",
    ],
    [
      record({ titel: "Lagerist/in 100%", job: "Lagerist/in 100%\nBrunnmatt Logistik AG, Lyss BE\nFür unser Verteilzentrum in Lyss suchen wir per 1. März …" }),
      "Brunnmatt Logistik AG, Lyss BE",
      "Brunnmatt Logistik AG, Lyss BE",
      "Brunnmatt Logistik AG, Lyss BE",
    ],
    // An ad that names no employer: the button, an empty form field, the placeholder asks.
    [record({ titel: "Koch", job: "Koch\nWir suchen einen Koch für unser Team." }), "", "", "[Firma ergänzen]"],
    [record({ titel: "Koch", job: "" }), "", "", "[Firma ergänzen]"],
    [record({ titel: "", job: "" }), "", "", "[Firma ergänzen]"],
    // A reading that only repeats the title is no company.
    [record({ titel: "Koch", job: "KOCH" }), "", "", "Koch"],
    [record({ titel: "Koch", job: "Koch\nHotel Adler (Bern)", firma: "  " }), "Hotel Adler", "Hotel Adler (Bern)", "Hotel Adler (Bern)"],
    [record({ titel: "X", job: "Firma ".repeat(20) }), "Firma ".repeat(10).trim() + "…", "Firma ".repeat(20).trim(), "Firma ".repeat(20).trim()],
    // Still being read: no line yet, nothing for the form, the placeholder waits.
    [record({ titel: "Koch", job: "Koch\nnoch nicht gelesen" }), undefined, "", "[Firma ergänzen]"],
  ])("%#", (entry, line, company, placeholder) => {
    expect(companyLine(entry, employerOf)).toBe(line);
    expect(recordCompany(entry, employerOf)).toBe(company);
    expect(companyPlaceholder(entry, employerOf)).toBe(`Firma (Inserat: ${placeholder})`);
  });
});

describe("statusCounts", () => {
  it("counts the statuses that occur in selector order, a missing status as beworben", () => {
    const list = [
      record({ status: "Zusage" }),
      record({ status: "" }),
      record({ status: undefined as unknown as string }),
      record({ status: "Absage" }),
      record({ status: "Zusage" }),
      record({ status: "etwas anderes" }),
    ];
    expect(statusCounts(list)).toEqual([
      { status: "beworben", count: 2 },
      { status: "Absage", count: 1 },
      { status: "Zusage", count: 2 },
    ]);
  });
});

describe("cardKeys", () => {
  it.each([
    [[], []],
    [["3", "2", "1"], ["3", "2", "1"]],
    [["1", "1", "2", "1"], ["1", "1#2", "2", "1#3"]],
  ])("keys %j as %j", (ids, keys) => {
    expect(cardKeys(ids.map((id) => ({ id })))).toEqual(keys);
  });
});
