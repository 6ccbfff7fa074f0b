import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { nearlyFullStorage, storedEntries as stored } from "../../lib/testStorage";
import { dropAccountStash, perUserReset, stashAccount, stashKey } from "./perUserReset";

function switchAccount(leaving: string, target: string, reload: () => void = () => {}): boolean {
  if (!stashAccount(leaving)) return false;
  perUserReset(target, reload);
  return true;
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("perUserReset", () => {
  it("keeps the leaving account's local copies, clears the per-user keys and restores the target's", () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_edit_letter", "Brief");
    localStorage.setItem("merovant_bewerbungen", "[{}]");
    localStorage.setItem("merovant_profil", '{"vorname":"Anna"}');
    localStorage.setItem("merovant_model", "claude-haiku-4-5");
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    localStorage.setItem(stashKey("bert", "merovant_job_favs"), '["https://x.ch"]');
    const reload = vi.fn();

    expect(switchAccount("anna", "bert", reload)).toBe(true);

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
    switchAccount("anna", "bert");
    localStorage.setItem("merovant_cv", "Berts CV");
    switchAccount("bert", "anna");
    expect(stored()).toEqual({ merovant_cv: "Annas CV", merovant_u_bert_cv: "Berts CV" });
    localStorage.removeItem("merovant_cv");
    switchAccount("anna", "bert");
    expect(stored()).toEqual({ merovant_cv: "Berts CV" });
  });

  it("also keeps the applications and the profile while the store holds an older version", () => {
    localStorage.setItem("merovant_bewerbungen", '[{"id":"neu"}]');
    localStorage.setItem("merovant_profil", '{"vorname":"Anna"}');
    localStorage.setItem("merovant_unsaved", '["Bewerbungen"]');
    switchAccount("anna", "bert");
    expect(stored()).toEqual({ merovant_u_anna_bewerbungen: '[{"id":"neu"}]', merovant_u_anna_unsaved: '["Bewerbungen"]' });
    switchAccount("bert", "anna");
    expect(stored()).toEqual({ merovant_bewerbungen: '[{"id":"neu"}]', merovant_unsaved: '["Bewerbungen"]' });
  });

  it("stops before removing anything when the storage refuses a copy", () => {
    localStorage.setItem("merovant_cv", "Annas CV");
    localStorage.setItem("merovant_edit_letter", "Brief");
    localStorage.setItem("merovant_cvmaker", JSON.stringify({ name: "y".repeat(200_000) }));
    localStorage.setItem("merovant_bewerbungen", "[{}]");
    const before = stored();
    nearlyFullStorage(100_000, (key) => key.startsWith("merovant_u_"));
    const reload = vi.fn();
    expect(switchAccount("anna", "bert", reload)).toBe(false);
    expect(reload).not.toHaveBeenCalled();
    expect(stored()).toEqual(before);
  });

  it("keeps a copy that does not go back in for a later try", () => {
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    nearlyFullStorage(0);
    perUserReset("bert", () => {});
    expect(stored()).toEqual({ merovant_u_bert_cv: "Berts CV" });
  });

  it("keeps such a copy when the account is left again, also when that switch stops", () => {
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    const full = nearlyFullStorage(0);
    perUserReset("bert", () => {});
    full.mockRestore();
    localStorage.setItem("merovant_cvmaker", JSON.stringify({ name: "y".repeat(200_000) }));
    nearlyFullStorage(100_000, (key) => key.startsWith("merovant_u_"));
    expect(switchAccount("bert", "anna")).toBe(false);
    expect(stored()).toEqual({ merovant_u_bert_cv: "Berts CV", merovant_cvmaker: JSON.stringify({ name: "y".repeat(200_000) }) });
    vi.restoreAllMocks();
    localStorage.removeItem("merovant_cvmaker");
    expect(switchAccount("bert", "anna")).toBe(true);
    expect(stored()).toEqual({ merovant_u_bert_cv: "Berts CV" });
    switchAccount("anna", "bert");
    expect(stored()).toEqual({ merovant_cv: "Berts CV" });
  });

  it("restores nothing for an unknown account", () => {
    localStorage.setItem("merovant_cv", "CV");
    perUserReset(null, () => {});
    expect(stored()).toEqual({});
  });

  it("drops what was kept for a deleted account", () => {
    localStorage.setItem(stashKey("bert", "merovant_cv"), "Berts CV");
    localStorage.setItem(stashKey("bert-2", "merovant_cv"), "anderer CV");
    dropAccountStash("bert");
    expect(stored()).toEqual({ "merovant_u_bert-2_cv": "anderer CV" });
  });
});
