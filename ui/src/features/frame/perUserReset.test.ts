import { beforeEach, describe, expect, it, vi } from "vitest";
import { dropAccountStash, perUserReset, stashKey } from "./perUserReset";

function stored(): Record<string, string> {
  const all: Record<string, string> = {};
  for (let index = 0; index < localStorage.length; index++) {
    const key = localStorage.key(index)!;
    all[key] = localStorage.getItem(key)!;
  }
  return all;
}

beforeEach(() => localStorage.clear());

describe("perUserReset", () => {
  it("keeps the leaving account's local copies, clears the ten keys and restores the target's", () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_edit_letter", "Brief");
    localStorage.setItem("merovant_bewerbungen", "[{}]");
    localStorage.setItem("merovant_profil", '{"vorname":"Anna"}');
    localStorage.setItem("merovant_model", "claude-haiku-4-5");
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    localStorage.setItem(stashKey("bert", "merovant_job_favs"), '["https://x.ch"]');
    const reload = vi.fn();

    perUserReset("anna", "bert", reload);

    expect(reload).toHaveBeenCalledOnce();
    expect(stored()).toEqual({
      merovant_model: "claude-haiku-4-5",
      merovant_u_anna_cv: "Annas CV",
      merovant_u_anna_edit_letter: "Brief",
      merovant_cv: "Berts CV",
      merovant_job_favs: '["https://x.ch"]',
    });
  });

  it("switching back restores the first account and replaces an older copy", () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    perUserReset("anna", "bert", () => {});
    localStorage.setItem("merovant_cv", "Berts CV");
    perUserReset("bert", "anna", () => {});
    expect(stored()).toEqual({ merovant_cv: "Annas CV", merovant_u_bert_cv: "Berts CV" });
    localStorage.removeItem("merovant_cv");
    perUserReset("anna", "bert", () => {});
    expect(stored()).toEqual({ merovant_cv: "Berts CV" });
  });

  it("keeps and restores nothing for an unknown account", () => {
    localStorage.setItem("merovant_cv", "CV");
    perUserReset(null, null, () => {});
    expect(stored()).toEqual({});
  });

  it("drops what was kept for a deleted account", () => {
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    localStorage.setItem(stashKey("bert-2", "merovant_cv"), "anderer CV");
    dropAccountStash("bert");
    expect(stored()).toEqual({ "merovant_u_bert-2_cv": "anderer CV" });
  });
});
