import { describe, expect, it } from "vitest";
import { isNewAd } from "./newAd";

const LOGISTICS = [
  "Logistiker/in EFZ 100%",
  "Transporte Muster AG, Bern",
  "",
  "Ihre Aufgaben: Kommissionierung mit SAP, Warenannahme, Inventur und Staplerfahren.",
  "Ihr Profil: abgeschlossene Lehre als Logistiker/in EFZ, Staplerausweis, Führerausweis Kat. B.",
  "Wir bieten: moderne Arbeitsplätze, fünf Wochen Ferien und ein motiviertes Team.",
].join("\n");

const COOK = [
  "Köchin / Koch EFZ 80–100%",
  "Hotel Adler, Zürich",
  "",
  "Du bereitest à-la-carte-Gerichte zu, planst Menüs und achtest auf Hygiene nach HACCP.",
  "Du bringst eine abgeschlossene Kochlehre und Freude an saisonaler Küche mit.",
].join("\n");

// The same company's other position: the boilerplate is shared, the position is not.
const SAME_COMPANY = [
  "Kaufmann/Kauffrau EFZ 60%",
  "Transporte Muster AG, Bern",
  "",
  "Ihre Aufgaben: Offerten, Rechnungen und Disposition der Transporte mit SAP.",
  "Ihr Profil: abgeschlossene Lehre als Kaufmann/Kauffrau EFZ, sicher im Umgang mit Excel.",
  "Wir bieten: moderne Arbeitsplätze, fünf Wochen Ferien und ein motiviertes Team.",
].join("\n");

describe("isNewAd", () => {
  it.each<[string, string | null, string, boolean]>([
    ["another ad pasted over the ad", LOGISTICS, COOK, true],
    ["the same company's other position pasted over it", LOGISTICS, SAME_COMPANY, true],
    ["a typo corrected", LOGISTICS, LOGISTICS.replace("Inventur", "Inventuren"), false],
    ["a line typed at the end", LOGISTICS, LOGISTICS + "\nKontakt: Frau Muster", false],
    ["a passage deleted", LOGISTICS, LOGISTICS.split("\n").slice(0, 4).join("\n"), false],
    ["most of the ad cut away, the rest kept", LOGISTICS, LOGISTICS.split("\n").slice(0, 2).join("\n"), false],
    ["a fuller copy of the same ad with the company in front", LOGISTICS, "Transporte Muster AG\n" + LOGISTICS + "\nÜber uns: seit 1950 in Bern.", false],
    ["the same ad pasted again", LOGISTICS, LOGISTICS, false],
    ["the field cleared", LOGISTICS, "", false],
    ["the field cleared to blanks", LOGISTICS, " \n ", false],
    ["a first ad in an empty field", null, COOK, false],
    ["a first ad after blanks", "  ", COOK, false],
    ["a single short word typed over the ad", LOGISTICS, "x", false],
    ["the position line replaced by another", LOGISTICS, LOGISTICS.replace("Logistiker/in EFZ 100%", "Lagermitarbeiter 80%"), false],
  ])("%s → %s", (_name, before, after, expected) => {
    expect(isNewAd(before, after)).toBe(expected);
  });
});
