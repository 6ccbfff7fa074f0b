import { describe, expect, it } from "vitest";
import { jobRequirements, ownText } from "./requirements";

describe("job requirements", () => {
  it.each([
    // Experience: always "check", whatever the CV shows.
    ["Sie bringen mind. 3 Jahre Erfahrung mit", "10 Jahre Berufserfahrung", [["Berufserfahrung", "mindestens 3 Jahre verlangt", "check"]]],
    ["mindestens 5 Jahre Praxis", "", [["Berufserfahrung", "mindestens 5 Jahre verlangt", "check"]]],
    ["2+ Jahre im Verkauf", "", [["Berufserfahrung", "mindestens 2 Jahre verlangt", "check"]]],
    ["4 Jahre Berufserfahrung", "", [["Berufserfahrung", "mindestens 4 Jahre verlangt", "check"]]],
    ["3+ years of experience", "", [["Berufserfahrung", "mindestens 3 Jahre verlangt", "check"]]],
    // Only the first degree row, even when the ad names a diploma as well.
    ["Master oder Diplom", "Master of Science", [["Abschluss", "Master erwartet", "yes"]]],
    ["MAS in Betriebswirtschaft", "", [["Abschluss", "Master erwartet", "check"]]],
    ["abgeschlossenes Studium", "Studium der Informatik", [["Abschluss", "Studium / Bachelor erwartet", "yes"]]],
    ["Lehre als Koch EFZ", "", [["Abschluss", "Berufslehre / EFZ erwartet", "check"]]],
    // A licence category only as a word of its own with its class.
    ["Kategorie der Stelle: Logistik", "", []],
    ["Lohnkategorie B gemäss GAV", "", []],
    ["Zertifikate in Arbeitssicherheit", "", [["Zertifikat / Lizenz", "in der Stelle verlangt", "check"]]],
    ["Kat. C/CE und Staplerschein", "Kategorie C1E", [["Führerausweis", "in der Stelle verlangt", "yes"]]],
    ["Kategorie B", "Kat.B", [["Führerausweis", "in der Stelle verlangt", "yes"]]],
    ["Kat D1", "Kat. Diverses", [["Führerausweis", "in der Stelle verlangt", "check"]]],
    ["Führerausweis Kat. C und CZV", "Führerausweis C, CZV gültig", [
      ["Führerausweis", "in der Stelle verlangt", "yes"],
      ["CZV", "in der Stelle verlangt", "yes"],
    ]],
    ["Staplerberechtigung von Vorteil", "", [["Zertifikat / Lizenz", "in der Stelle verlangt", "check"]]],
    ["Deutsch (Muttersprache), Englisch gut", "Deutsch", [
      ["Sprache", "Deutsch – gutes Niveau verlangt", "yes"],
      ["Sprache", "Englisch – gutes Niveau verlangt", "check"],
    ]],
    ["Einsatzort Deutschland, Vollzeit", "", []],
    ["Sehr gute Französischkenntnisse", "", [["Sprache", "Französisch – gutes Niveau verlangt", "check"]]],
    ["Gültige Arbeitsbewilligung", "", [["Arbeitsbewilligung", "wird verlangt", "check"]]],
    ["Bewilligung B oder C", "Schweizer Bürger", [["Arbeitsbewilligung", "wird verlangt", "yes"]]],
  ])("%s", (ad, cv, expected) => {
    expect(jobRequirements(ad, cv, {}).map((entry) => [entry.label, entry.detail, entry.met])).toEqual(expected);
  });

  it("reads the language window from 12 characters before to 45 after the first mention", () => {
    const near = "x".repeat(40) + " deutsch " + "y".repeat(20) + " fliessend";
    expect(jobRequirements(near, "", {})).toHaveLength(1);
    const far = "deutsch " + "y".repeat(50) + " fliessend";
    expect(jobRequirements(far, "", {})).toEqual([]);
    const before = "fliessend, " + "deutsch";
    expect(jobRequirements(before, "", {})).toHaveLength(1);
  });

  it("counts a permit set in the profile", () => {
    expect(jobRequirements("Arbeitsbewilligung", "", { aufenthaltsstatus: "B (Aufenthaltsbewilligung)" })[0].met).toBe("yes");
  });

  it("takes profile fields into the own text but leaves the photo out", () => {
    const profile = { fuehrerausweis: "B, C", foto: "data:image/jpeg;base64,/9j/4AAefz+mas" };
    expect(ownText("CV", profile)).toBe("cv b, c");
    expect(jobRequirements("Lehre EFZ", "Koch", profile)[0]).toEqual({ label: "Abschluss", detail: "Berufslehre / EFZ erwartet", met: "check" });
  });
});
