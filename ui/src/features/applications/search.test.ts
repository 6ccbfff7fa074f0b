import { describe, expect, it } from "vitest";
import type { Application } from "./applications.svelte";
import { LogSearch, searchWords } from "./search";

function record(id: string, fields: Partial<Application> = {}): Application {
  return { id, titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "Brieflich", anschreiben: "", cv_optimiert: "", ...fields };
}

const ad = "Lagerist/in 100%\nBrunnmatt Logistik AG, Lyss\nWir suchen dich.";
const list = [
  record("1", { firma: "Hotel Adler", kontakt: "Frau Meier" }),
  record("2", { titel: "Mitarbeiter Im Verkauf", job: ad, status: "Vorstellungsgespräch" }),
  record("3", { titel: "Köchin", firma: "Gasthof Löwen", status: "Absage" }),
  record("4", { titel: "Logistiker", job: "Logistiker\nWir suchen dich." }),
];
const employerOf = (job: string) => (job === ad ? "Brunnmatt Logistik AG, Lyss" : job === "" ? "" : undefined);

describe("the log's search", () => {
  it.each<[string, string[]]>([
    ["adler", ["1"]],
    ["MEIER", ["1"]],
    ["brunnmatt", ["2"]],
    ["im verkauf", ["2"]],
    ["vorstellungs", ["2"]],
    ["absage", ["3"]],
    ["löwen köchin", ["3"]],
    ["beworben", ["1", "4"]],
    ["koch", ["1"]],
    ["köchin", ["3"]],
    ["adler löwen", []],
    // A sentence of the ad is no company: only the employer the program read is searched.
    ["suchen", []],
    ["   ", ["1", "2", "3", "4"]],
  ])("„%s“ finds %j", (query, ids) => {
    const search = new LogSearch(employerOf);
    expect(search.filter(list, (entry) => entry, query).map((entry) => entry.id)).toEqual(ids);
  });

  it("takes an employer read later into account", () => {
    let read: string | undefined = undefined;
    const search = new LogSearch((job) => (job === ad ? read : ""));
    expect(search.filter(list, (entry) => entry, "brunnmatt")).toEqual([]);
    read = "Brunnmatt Logistik AG";
    expect(search.filter(list, (entry) => entry, "brunnmatt").map((entry) => entry.id)).toEqual(["2"]);
  });

  it("splits the query into lower-case words", () => {
    expect(searchWords("  Hotel   ADLER ")).toEqual(["hotel", "adler"]);
  });
});
