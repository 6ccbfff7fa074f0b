import { describe, expect, it } from "vitest";
import { manualRecord, newManualEntry, swissDate, type ManualEntry } from "./manualEntry";

const now = new Date(2026, 0, 4, 9, 30);

function entry(fields: Partial<ManualEntry>): ManualEntry {
  return { ...newManualEntry(now), ...fields };
}

describe("swissDate", () => {
  it.each([
    [new Date(2026, 0, 4), "4.1.2026"],
    [new Date(2026, 11, 14), "14.12.2026"],
  ])("%s → %s", (date, text) => {
    expect(swissDate(date)).toBe(text);
  });
});

describe("manualRecord", () => {
  it("starts a fresh form with today and the defaults", () => {
    expect(newManualEntry(now)).toEqual({
      datum: "4.1.2026",
      firma: "",
      stelle: "",
      art: "Elektronisch (Online/E-Mail)",
      status: "beworben",
      zuweisung: false,
      url: "",
    });
  });

  it.each([
    [{ firma: "  ", stelle: " " }, null],
    [
      { firma: " Beispiel AG ", stelle: " Koch ", url: " beispiel.ch/job ", datum: " 13.01.2026 ", zuweisung: true },
      '{"id":"' + now.getTime() + '","titel":"Koch","datum":"13.01.2026","job":"","url":"beispiel.ch/job","status":"beworben","art":"Elektronisch (Online/E-Mail)","zuweisung":true,"firma":"Beispiel AG","anschreiben":"","cv_optimiert":""}',
    ],
    [
      { firma: "Beispiel AG", datum: "", art: "Brieflich", status: "Absage" },
      '{"id":"' + now.getTime() + '","titel":"Beispiel AG","datum":"4.1.2026","job":"","status":"Absage","art":"Brieflich","zuweisung":false,"firma":"Beispiel AG","anschreiben":"","cv_optimiert":""}',
    ],
    [
      { stelle: "Logistiker", status: "", art: "" },
      '{"id":"' + now.getTime() + '","titel":"Logistiker","datum":"4.1.2026","job":"","status":"beworben","art":"Elektronisch (Online/E-Mail)","zuweisung":false,"anschreiben":"","cv_optimiert":""}',
    ],
  ])("%j → %s", (fields, json) => {
    const record = manualRecord(entry(fields), now);
    expect(record === null ? null : JSON.stringify(record)).toBe(json);
  });
});
