import { describe, expect, it } from "vitest";
import type { Application } from "../applications/applications.svelte";
import { overviewText } from "./overview";

const now = new Date(2026, 0, 20);

function record(fields: Partial<Application>): Application {
  return { id: "1", titel: "", datum: "", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

describe("overviewText", () => {
  const list = [
    record({ titel: "Koch   im\tHotel", datum: "19.1.2026", status: "Eingangsbestätigung erhalten", url: "https://adler.ch/job" }),
    record({ titel: "😀".repeat(40), datum: "5.1.2026", status: undefined as unknown as string }),
    record({ titel: "Logistiker", datum: "30.12.2025" }),
  ];
  const lines = overviewText(list, { vorname: "Anna", nachname: "Muster" }, now).split("\n");

  it("writes the head and the column titles at 0, 13, 53 and 71", () => {
    expect(lines.slice(0, 4)).toEqual(["MEINE BEWERBUNGEN — ÜBERSICHT", "Anna Muster", "Erstellt am: 20.1.2026      Total: 2", ""]);
    expect([lines[4].indexOf("Datum"), lines[4].indexOf("Stelle / Firma"), lines[4].indexOf("Status"), lines[4].indexOf("Inserat-Link")]).toEqual([
      0, 13, 53, 71,
    ]);
    expect(lines[5]).toBe("-".repeat(81));
  });

  it("lists the month's applications earliest first, cut and padded by code points", () => {
    expect(lines.slice(6)).toEqual([
      "5.1.2026     " + "😀".repeat(38) + "  beworben          —",
      "19.1.2026    Koch im Hotel                           Eingangsbestätig  https://adler.ch/job",
    ]);
    const columns = Array.from(lines[6]);
    expect(columns.slice(53, 61).join("")).toBe("beworben");
    expect(columns[71]).toBe("—");
  });

  it("leaves the name line out without a name and takes all applications without one of this month", () => {
    const text = overviewText([record({ titel: "Logistiker", datum: "30.12.2025" })], {}, now);
    expect(text.split("\n").slice(0, 3)).toEqual(["MEINE BEWERBUNGEN — ÜBERSICHT", "Erstellt am: 20.1.2026      Total: 1", ""]);
    expect(text.split("\n")[5]).toBe("30.12.2025   Logistiker                              beworben          —");
  });
});
