import { describe, expect, it } from "vitest";
import type { Profile } from "./profile.svelte";
import { profileQualificationsBlock } from "./qualifications";

describe("profileQualificationsBlock", () => {
  it.each<{ record: Profile; block: string }>([
    { record: {}, block: "" },
    { record: { fuehrerausweis: "  ", sprachen: "" }, block: "" },
    { record: { fuehrerausweis: " B, BE " }, block: "Führerausweis Kategorien: B, BE" },
    {
      record: { czv: "ja", referenzen_modus: "anfrage", referenzen: "Max Muster · Teamleiter" },
      block: "CZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig",
    },
    {
      record: {
        referenzen: "Max Muster · Teamleiter",
        referenzen_modus: "angeben",
        sprachen: "Deutsch (Muttersprache)",
        weitere_qualifikationen: "Staplerausweis",
        czv: "ja",
        fuehrerausweis: "C",
      },
      block: [
        "Führerausweis Kategorien: C",
        "CZV (Chauffeurausweis / obligatorische Weiterbildung): vorhanden, gültig",
        "Weitere Ausweise/Qualifikationen: Staplerausweis",
        "Sprachkenntnisse (mit Niveau): Deutsch (Muttersprache)",
        "Referenzen (vom Bewerber freigegeben — in den CV aufnehmen): Max Muster · Teamleiter",
      ].join("\n"),
    },
    { record: { referenzen_modus: "angeben", referenzen: " " }, block: "" },
  ])("$block", ({ record, block }) => {
    expect(profileQualificationsBlock(record)).toBe(block);
  });
});
