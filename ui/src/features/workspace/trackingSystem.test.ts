import { describe, expect, it } from "vitest";
import { showsTrackingLine, trackingGuess, trackingHints, vendorHint } from "./trackingSystem";

describe("tracking-system guess", () => {
  it.each([
    ["", "https://muster.wd3.myworkdayjobs.com/de-CH/job/1", "ats", "Workday"],
    ["Bewerben Sie sich über SAP SuccessFactors", "", "ats", "SAP SuccessFactors"],
    ["", "https://boards.greenhouse.io/muster/jobs/1", "ats", "Greenhouse"],
    ["", "https://grnh.se/abc", "ats", "Greenhouse"],
    ["", "https://jobs.lever.co/muster/1", "ats", "Lever"],
    ["", "https://myjobs.lever.company/1", "unknown", undefined],
    ["", "https://join.com/companies/muster/1", "ats", "Join"],
    ["", "https://rejoin.com/x", "unknown", undefined],
    // The first vendor in table order wins.
    ["via Personio oder Taleo", "", "ats", "Taleo"],
    ["Jetzt online bewerben!", "", "ats", undefined],
    ["Lade deinen Lebenslauf hochladen über das Bewerberportal", "", "ats", undefined],
    ["Bitte senden Sie Ihre Unterlagen an jobs@muster.ch", "", "human", undefined],
    ["Bitte senden Sie Ihre Unterlagen an JOBS@MUSTER.CH", "", "unknown", undefined],
    ["Unterlagen an jobs@muster.ch oder im Portal", "", "unknown", undefined],
    ["Kontakt: jobs@muster.ch", "", "unknown", undefined],
    ["Nichts Besonderes", "", "unknown", undefined],
  ])("%j at %j", (ad, link, level, system) => {
    const guess = trackingGuess(ad, link);
    expect([guess.level, guess.system]).toEqual([level, system]);
  });

  it("words the hints", () => {
    expect(trackingGuess("", "https://x.personio.de/job/1").hint).toBe(
      "Diese Stelle läuft über Personio (ATS-System) → nimm eine einspaltige ATS-Vorlage.",
    );
    expect(vendorHint("Refline")).toBe("Diese Stelle läuft über Refline (ATS-System) → nimm eine einspaltige ATS-Vorlage.");
    expect(trackingGuess("Jetzt online bewerben", "").hint).toBe(trackingHints.portal);
    expect(trackingGuess("Bewerbung an hr@muster.ch", "").hint).toBe(trackingHints.human);
  });

  it.each([
    ["x".repeat(21), "", true],
    ["x".repeat(20), "", false],
    ["   ", "abcdef", true],
    ["", " abcde ", false],
  ])("shows the line for %j / %j: %s", (ad, link, shown) => {
    expect(showsTrackingLine(ad, link)).toBe(shown);
  });
});
