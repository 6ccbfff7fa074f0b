import { describe, expect, it } from "vitest";
import type { Application } from "../applications/applications.svelte";
import { dayMonthText, downloadName, fillPlan, formSelection, monthOfDatum, overviewSelection } from "./fillPlan";
import { FORM_FIELDS } from "./formFields";
import { numberedApplication as record } from "./testApplications";

const now = new Date(2026, 0, 20, 10, 0);
const profile = { vorname: "Anna", nachname: "Muster", ahv: "756.1234.5678.97" };

// Twenty January applications, newest first (record 20 is the newest), and one typed with a
// two-digit year that must not count as January 2026.
function january(): Application[] {
  const list = Array.from({ length: 20 }, (_, index) => record(20 - index));
  list[0] = record(20, { job: "Pflegefachperson 80-100%", art: "Brieflich", zuweisung: true });
  list[1] = record(19, { job: "Pensum 60%", status: "Eingangsbestätigung erhalten", adresse: "Bahnhofstrasse 1", plzort: "8000 Zürich", email: "hr@firma.ch", telefon: "044 000 00 00" });
  list[2] = record(18, { firma: "F".repeat(181), status: "Zusage", art: "Telefonisch" });
  list[3] = record(17, { status: "Absage", art: "Persönlich" });
  list[4] = record(16, { status: "Vorstellungsgespräch" });
  list.splice(5, 0, record(99, { datum: "13.01.26" }));
  return list;
}

function value(plan: ReturnType<typeof fillPlan>, name: string): string | undefined {
  return plan.texts.find(([field]) => field === name)?.[1];
}

describe("fillPlan", () => {
  const plan = fillPlan(january(), profile, now);

  it("takes the month's newest fourteen, earliest first, and counts the rest", () => {
    expect(plan.selection).toHaveLength(20);
    expect(plan.selection.some((entry) => entry.datum === "13.01.26")).toBe(false);
    expect(plan.overflow).toBe(6);
    expect(Array.from({ length: 14 }, (_, index) => value(plan, `Stellenbezeichnung_${index + 1}`))).toEqual(
      Array.from({ length: 14 }, (_, index) => `Stelle ${index + 7}`),
    );
    expect(value(plan, "Tag-Monat 1")).toBe("0 7  0 1");
    expect(value(plan, "Tag-Monat 14")).toBe("2 0  0 1");
  });

  it("fills the head", () => {
    expect(plan.texts.slice(0, 3)).toEqual([
      ["Name und Vorname", "Muster Anna"],
      ["AHVNr", "756.1234.5678.97"],
      ["Monat und Jahr", "Januar 2026"],
    ]);
    expect(plan.fileName).toBe("RAV-Nachweis-Januar-2026.pdf");
  });

  it.each([
    [14, ["Zuweisung RAV_14", "Vollzeit_14", "schriftlich_14", "noch offen_14"]],
    [13, ["Teilzeit (%)_13", "schriftlich_13", "noch offen_13"]],
    [12, ["Telefonisch_12", "Anstellung_12"]],
    [11, ["persönlich_11", "Absage_11"]],
    [10, ["schriftlich_10", "Vorstellungsgespräch_10"]],
    [1, ["schriftlich_1", "noch offen_1"]],
  ])("row %i ticks %j", (row, boxes) => {
    expect(plan.checks.filter((name) => name.endsWith(`_${row}`))).toEqual(boxes);
  });

  it("writes company and address without the e-mail, and leaves an over-long one empty", () => {
    expect(value(plan, "Firma Adresse_13")).toBe("Firma 19, Bahnhofstrasse 1, 8000 Zürich, 044 000 00 00");
    expect(value(plan, "Firma Adresse_12")).toBeUndefined();
    expect(plan.tooLong).toEqual(["Firma Adresse_12"]);
    expect(value(plan, "Stellenbezeichnung_12")).toBe("Stelle 18");
  });

  it("writes only names the form has", () => {
    const names = new Set(FORM_FIELDS.map((field) => field.name));
    for (const [name] of plan.texts) expect(names.has(name)).toBe(true);
    for (const name of plan.checks) expect(names.has(name)).toBe(true);
  });

  it("counts the limit in code points and keeps a company guess that repeats the title off the form", () => {
    const emoji = fillPlan([record(1, { titel: "😀".repeat(120), firma: undefined, job: "" })], {}, now);
    expect(value(emoji, "Stellenbezeichnung_1")).toBe("😀".repeat(120));
    expect(value(emoji, "Firma Adresse_1")).toBeUndefined();
    expect(emoji.tooLong).toEqual([]);
    expect(value(emoji, "Name und Vorname")).toBeUndefined();
  });
});

describe("month selection", () => {
  it("takes the latest month with dated applications when the current month has none", () => {
    const list = [record(3, { datum: "3.11.2025" }), record(2, { datum: "28.12.2025" }), record(1, { datum: "irgendwann" })];
    const plan = fillPlan(list, profile, now);
    expect(plan.monthLabel).toBe("Dezember 2025");
    expect(plan.fileName).toBe("RAV-Nachweis-Dezember-2025.pdf");
    expect(plan.selection.map((entry) => entry.datum)).toEqual(["28.12.2025"]);
    expect(overviewSelection(list, now)).toHaveLength(3);
  });

  it("takes the whole list and names the current month when no date can be read", () => {
    const list = [record(2, { datum: "13.01.26" }), record(1, { datum: "" })];
    expect(formSelection(list, now)).toEqual({ month: { month: 1, year: 2026 }, selection: list });
    expect(fillPlan(list, profile, now).monthLabel).toBe("Januar 2026");
  });

  it.each([
    ["4.1.2026", { month: 1, year: 2026 }],
    [" 04. 01 . 2026", { month: 1, year: 2026 }],
    ["4.1.2026 (Mo)", { month: 1, year: 2026 }],
    ["13.01.26", null],
    ["4.13.2026", null],
    ["4.1", null],
    ["", null],
  ])("%j is %j", (datum, month) => {
    expect(monthOfDatum(datum)).toEqual(month);
  });
});

describe("dayMonthText", () => {
  it.each([
    ["4.1.2026", "0 4  0 1"],
    ["14.12.2026", "1 4  1 2"],
    ["13.01.26", "1 3  0 1"],
    ["32.1.2026", ""],
    ["gestern", ""],
    ["", ""],
  ])("%j → %j", (datum, text) => {
    expect(dayMonthText(datum)).toBe(text);
    if (text !== "") expect(text).toHaveLength(8);
  });
});

describe("downloadName", () => {
  it.each([
    ["Dezember 2026", "RAV-Nachweis-Dezember-2026.pdf"],
    ["März  2026", "RAV-Nachweis-März-2026.pdf"],
  ])("%j → %s", (label, name) => {
    expect(downloadName(label)).toBe(name);
  });
});
