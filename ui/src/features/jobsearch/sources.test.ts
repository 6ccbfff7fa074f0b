import { describe, expect, it } from "vitest";
import { availableSources, effectiveSource, type JobSourceId, type JobSourceSettings } from "./sources";

const none: JobSourceSettings = { adzunaId: "", adzunaKey: "", joobleKey: "", rapidapiKey: "", careerjetAffid: "" };

describe("availableSources", () => {
  it.each<[string, Partial<JobSourceSettings>, JobSourceId[]]>([
    ["no keys", {}, ["arbeitnow"]],
    ["Adzuna id without key", { adzunaId: "id" }, ["arbeitnow"]],
    ["Adzuna key without id", { adzunaKey: "key" }, ["arbeitnow"]],
    ["Adzuna id blank", { adzunaId: "  ", adzunaKey: "key" }, ["arbeitnow"]],
    ["Adzuna id and key", { adzunaId: "id", adzunaKey: "key" }, ["arbeitnow", "adzuna"]],
    ["Jooble key", { joobleKey: "k" }, ["arbeitnow", "jooble"]],
    ["blank Jooble key", { joobleKey: " \t" }, ["arbeitnow"]],
    ["RapidAPI key", { rapidapiKey: "k" }, ["arbeitnow", "jsearch"]],
    ["Careerjet id", { careerjetAffid: "a" }, ["arbeitnow", "careerjet"]],
    [
      "all keys, in the fixed order",
      { careerjetAffid: "a", rapidapiKey: "r", joobleKey: "j", adzunaKey: "k", adzunaId: "i" },
      ["arbeitnow", "adzuna", "jooble", "jsearch", "careerjet"],
    ],
  ])("%s", (_name, settings, expected) => {
    expect(availableSources({ ...none, ...settings }).map((source) => source.id)).toEqual(expected);
  });

  it("labels the sources as the choice shows them", () => {
    const all = availableSources({ adzunaId: "i", adzunaKey: "k", joobleKey: "j", rapidapiKey: "r", careerjetAffid: "c" });
    expect(all.map((source) => source.label)).toEqual([
      "Arbeitnow — gratis",
      "Adzuna CH",
      "Jooble",
      "JSearch / Google Jobs",
      "Careerjet CH",
    ]);
  });
});

describe("effectiveSource", () => {
  const withAdzuna = availableSources({ ...none, adzunaId: "i", adzunaKey: "k" });
  it.each<[JobSourceId, ReturnType<typeof availableSources>, JobSourceId]>([
    ["adzuna", withAdzuna, "adzuna"],
    ["adzuna", availableSources(none), "arbeitnow"],
    ["jooble", withAdzuna, "arbeitnow"],
    ["arbeitnow", withAdzuna, "arbeitnow"],
  ])("%s → %s", (selected, available, expected) => {
    expect(effectiveSource(selected, available)).toBe(expected);
  });
});
