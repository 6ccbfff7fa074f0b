import { describe, expect, it } from "vitest";
import { resultOf, wayOf, workloadLabel, workloadOf } from "./mappings";

describe("wayOf", () => {
  it.each([
    ["Elektronisch (Online/E-Mail)", "Elektronisch"],
    ["Brieflich", "Brieflich"],
    ["Persönlich", "Persönlich"],
    ["Telefonisch", "Telefonisch"],
    ["schriftlich per Post", "Brieflich"],
    ["Telefon, dann persönlich", "Telefonisch"],
    ["", "Elektronisch"],
    [undefined, "Elektronisch"],
  ])("%j → %s", (art, way) => {
    expect(wayOf(art)).toBe(way);
  });
});

describe("workloadOf", () => {
  it.each([
    ["Pflegefachperson 80-100%", "Vollzeit"],
    ["Pensum 60%", "Teilzeit (60%)"],
    ["Pensum: 50 %", "Teilzeit (50%)"],
    ["100% Homeoffice", "Vollzeit"],
    ["5% Rabatt, 40–60 % Pensum", "Teilzeit (60%)"],
    ["ohne Angabe", ""],
    ["", ""],
  ])("%j → %j", (job, label) => {
    expect(workloadLabel(workloadOf(job))).toBe(label);
  });
});

describe("resultOf", () => {
  it.each([
    ["Zusage", "Anstellung"],
    ["Absage", "Absage"],
    ["Vorstellungsgespräch", "Vorstellungsgespräch"],
    ["Eingangsbestätigung erhalten", "Noch offen"],
    ["beworben", "Noch offen"],
    [undefined, "Noch offen"],
  ])("%j → %s", (status, result) => {
    expect(resultOf(status)).toBe(result);
  });
});
