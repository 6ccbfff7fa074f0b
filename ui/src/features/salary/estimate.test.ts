import { describe, expect, it } from "vitest";
import { scriptedTransport, textAnswer, type Scripted } from "../ai/testTransport";
import { linkMeta } from "../../lib/links";
import { calculators, estimateSalary, salaryPrompt, SALARY_SYSTEM_PROMPT } from "./estimate";

describe("salary prompt", () => {
  it.each([
    [
      { occupation: "Chauffeur Kat. CE", region: "Aargau", years: "5" },
      "Beruf/Funktion: Chauffeur Kat. CE\nRegion/Kanton: Aargau\nBerufserfahrung: 5 Jahre.\nGib eine realistische Brutto-Jahreslohn-Bandbreite (CHF), dazu den Brutto-Monatslohn bei 12 und bei 13 Monatslöhnen, plus kurze Einordnung.",
    ],
    [{ occupation: "Logistiker", region: "", years: "" }, "Beruf/Funktion: Logistiker\nRegion/Kanton: Schweiz allgemein\nBerufserfahrung: unbekannt Jahre."],
    [{ occupation: "", region: " Bern ", years: "ca. 3" }, "Beruf/Funktion: (nicht angegeben)\nRegion/Kanton:  Bern \nBerufserfahrung: ca. 3 Jahre."],
  ])("%j", (question, expected) => {
    expect(salaryPrompt(question).startsWith(expected)).toBe(true);
    expect(salaryPrompt(question).split("\n")).toHaveLength(4);
  });

  it("has two paragraphs", () => {
    const paragraphs = SALARY_SYSTEM_PROMPT.split("\n\n");
    expect(paragraphs).toHaveLength(2);
    expect(paragraphs[0].startsWith("Du bist ein nüchterner Schweizer Lohn-Experte.")).toBe(true);
    expect(paragraphs[1].endsWith("gerundet auf runde Hundert.")).toBe(true);
    expect(SALARY_SYSTEM_PROMPT).not.toContain("ß");
  });
});

describe("salary estimate", () => {
  const question = { occupation: "Chauffeur", region: "", years: "" };
  it.each<{ name: string; script: Scripted[]; outcome: object }>([
    { name: "an answer", script: [{ status: 200, body: textAnswer("CHF 70 000 – 80 000\n12 × …") }], outcome: { result: "CHF 70 000 – 80 000\n12 × …" } },
    { name: "401", script: [{ status: 401, body: '{"error":{"message":"invalid x-api-key"}}' }], outcome: { error: "Lohn-Schätzung fehlgeschlagen: HTTP 401: invalid x-api-key (Schlüssel ungültig?)" } },
    { name: "403", script: [{ status: 403, body: '{"error":{"message":"forbidden"}}' }], outcome: { error: "Lohn-Schätzung fehlgeschlagen: HTTP 403: forbidden" } },
    { name: "empty", script: [{ status: 200, body: '{"content":[]}' }], outcome: { error: "Lohn-Schätzung fehlgeschlagen: Leere Antwort von der KI." } },
    {
      name: "cut off by the token limit",
      script: [{ status: 200, body: JSON.stringify({ content: [{ type: "text", text: "CHF 70 000 – " }], stop_reason: "max_tokens" }) }],
      outcome: { error: "Lohn-Schätzung fehlgeschlagen: Unvollständige KI-Antwort — bitte nochmals versuchen." },
    },
  ])("$name", async ({ script, outcome }) => {
    const { transport, seen } = scriptedTransport(script);
    await expect(estimateSalary(question, { settings: { apiKey: "k", model: "claude-haiku-4-5" }, transport })).resolves.toEqual(outcome);
    expect(seen).toHaveLength(1);
    expect(seen[0].body).toMatchObject({ model: "claude-haiku-4-5", max_tokens: 900, system: SALARY_SYSTEM_PROMPT });
    expect("tools" in seen[0].body).toBe(false);
  });

  it("asks for the key first", async () => {
    const { transport, seen } = scriptedTransport([]);
    await expect(estimateSalary(question, { settings: { apiKey: " ", model: "m" }, transport })).resolves.toEqual({
      error: "Kein KI-Schlüssel hinterlegt — trag ihn unter Einstellungen → ⚙️ KI-Einstellungen ein.",
    });
    expect(seen).toHaveLength(0);
  });
});

describe("calculators", () => {
  it("lists five, the federal one first, each with its address without the scheme", () => {
    expect(calculators).toHaveLength(5);
    expect(calculators[0].name).toBe("Salarium (Bund / BFS)");
    expect(calculators.map((entry) => entry.note)).toEqual([
      "offizieller Lohnrechner des Bundes",
      "Lohnvergleich nach Beruf & Region",
      "Lohnrechner von jobs.ch",
      "Löhne nach Branche",
      "für die Westschweiz",
    ]);
    expect(calculators[4].name.endsWith("salaire (Romandie)")).toBe(true);
    expect(linkMeta(calculators[1])).toBe("Lohnvergleich nach Beruf & Region · www.lohncheck.ch");
  });
});
