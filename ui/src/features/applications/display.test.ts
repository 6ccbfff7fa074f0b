import { describe, expect, it } from "vitest";
import type { Application } from "./applications.svelte";
import { cardKeys, companyGuess, companyLine, displayTitle, recordCompany, shortenCompany, statusCounts } from "./display";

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

const hit = "Kaufmann EFZ\nMuster Handels AG — Zürich\n\nWir suchen per sofort eine motivierte Person für unser Team in der Administration.";

describe("companyGuess", () => {
  it.each([
    [hit, "Kaufmann EFZ", "Muster Handels AG — Zürich Wir suchen per sofort eine motivierte Person für unse"],
    ["Logistiker\nBeispiel AG\nDer Logistiker (m/w) betreut", "Logistiker", "Beispiel AG Der"],
    ["Firma X sucht: Logistiker", "Logistiker", "Firma X sucht:"],
    ["ab Logistiker", "Logistiker", "ab"],
    ["a Logistiker", "Logistiker", "a Logistiker"],
    ["Koch \uFFFD Gasthof Sonne", "Koch", "Gasthof Sonne"],
    ["Koch", "Koch", "Koch"],
    ["", "Bewerbung", "Bewerbung"],
    ["", "", "[Firma ergänzen]"],
    ["koch – Hotel Adler", "Koch", "Hotel Adler"],
  ])("%j with title %j → %j", (job, title, guess) => {
    expect(companyGuess(job, title)).toBe(guess);
  });

  it("keeps 80 characters, counted in code points", () => {
    expect(companyGuess("😀".repeat(90), "")).toBe("😀".repeat(80));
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

describe("companyLine and recordCompany", () => {
  it.each([
    [record({ firma: "  Beispiel AG ", titel: "Koch" }), "Beispiel AG", "Beispiel AG"],
    [record({ titel: "Kaufmann EFZ", job: hit }), "Muster Handels AG — Zürich Wir suchen per sofort eine motivi…", companyGuess(hit, "Kaufmann EFZ")],
    [record({ titel: "Koch", job: "" }), "", ""],
    [record({ titel: "Koch", job: "KOCH" }), "", ""],
    [record({ titel: "", job: "" }), "", ""],
    [record({ titel: "Koch", job: "Koch\nHotel Adler (Bern)", firma: "  " }), "Hotel Adler", "Hotel Adler (Bern)"],
  ])("%#", (entry, line, company) => {
    expect(companyLine(entry)).toBe(line);
    expect(recordCompany(entry)).toBe(company);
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
