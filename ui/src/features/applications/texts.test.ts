import { describe, expect, it } from "vitest";
import { celebrationTexts, consolationTexts, goodLuckTexts, languageOf, pickRandom } from "./texts";

describe("popup texts", () => {
  it.each([
    ["consolation", consolationTexts, 50],
    ["celebration", celebrationTexts, 15],
    ["good luck", goodLuckTexts, 25],
  ] as const)("%s: %i distinct texts in Swiss spelling", (_name, list, count) => {
    expect(list).toHaveLength(count);
    expect(new Set(list).size).toBe(count);
    for (const text of list) expect(text).not.toMatch(/ß/);
  });

  it.each([
    ["celebration", celebrationTexts, { fr: 1, it: 1, en: 1 }],
    ["good luck", goodLuckTexts, { fr: 3, it: 3, en: 3 }],
    ["consolation", consolationTexts, {}],
  ] as const)("%s: names the language of each text that is not German", (_name, list, counts) => {
    const found: Record<string, number> = {};
    for (const text of list) {
      const language = languageOf(text);
      if (language) found[language] = (found[language] ?? 0) + 1;
    }
    expect(found).toEqual(counts);
  });

  it.each([
    ["Bonne chance ! Kestrune croise les pattes pour toi. 🍀", "fr"],
    ["Che arrivi presto una buona notizia! 📜", "it"],
    ["Congratulations — you got the job! 🎉", "en"],
    ["Toi, toi, toi — du hast das gut gemacht!", undefined],
    ["Bravo! Der richtige Platz hat dich gefunden. 📜", undefined],
  ])("%s is spoken as %s", (text, language) => {
    expect(languageOf(text)).toBe(language);
  });

  it("keeps the quoted words of the consolation texts", () => {
    expect(consolationTexts).toContain("Ein „Nein\" ist nur ein „noch nicht\" auf dem Weg zu deinem Job.");
  });
});

describe("pickRandom", () => {
  it.each([
    [0, "a"],
    [0.33, "a"],
    [0.34, "b"],
    [0.67, "c"],
    [0.999999, "c"],
    [1, "c"],
  ])("random %d picks %s", (value, expected) => {
    expect(pickRandom(["a", "b", "c"], () => value)).toBe(expected);
  });
});
