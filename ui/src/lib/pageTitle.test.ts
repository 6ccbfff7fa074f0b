import { afterEach, describe, expect, it } from "vitest";
import { withPageTitle } from "./pageTitle";

afterEach(() => {
  document.title = "";
});

describe("withPageTitle", () => {
  it("holds the title while the work runs and puts the screen's own back after it", async () => {
    document.title = "Bewerbungen – Kestrune";
    const seen: string[] = [];
    const answer = await withPageTitle("Lebenslauf Anna Muster", async () => {
      seen.push(document.title);
      await Promise.resolve();
      seen.push(document.title);
      return "printed";
    });
    expect(answer).toBe("printed");
    expect(seen).toEqual(["Lebenslauf Anna Muster", "Lebenslauf Anna Muster"]);
    expect(document.title).toBe("Bewerbungen – Kestrune");
  });

  it("puts the title back when the work fails", async () => {
    document.title = "Kestrune";
    await expect(withPageTitle("RAV-Nachweis Dezember 2026", () => Promise.reject(new Error("kein Drucker")))).rejects.toThrow(
      "kein Drucker",
    );
    expect(document.title).toBe("Kestrune");
  });
});
