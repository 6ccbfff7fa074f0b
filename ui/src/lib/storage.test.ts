import { beforeEach, describe, expect, it, vi } from "vitest";
import { storageRead, storageReadJson, storageWrite } from "./storage";

beforeEach(() => {
  window.localStorage.clear();
  vi.restoreAllMocks();
});

describe("storage", () => {
  it("reads the stored text or the default", () => {
    expect(storageRead("merovant_cv", "")).toBe("");
    storageWrite("merovant_cv", "Lebenslauf");
    expect(storageRead("merovant_cv", "")).toBe("Lebenslauf");
  });

  it("gives the default for broken JSON and for storage errors", () => {
    storageWrite("merovant_bewerbungen", "[{");
    expect(storageReadJson("merovant_bewerbungen", [])).toEqual([]);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(storageRead("merovant_model", "claude-sonnet-4-6")).toBe("claude-sonnet-4-6");
  });

  it("drops a write that the storage refuses", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(() => storageWrite("merovant_cv", "x")).not.toThrow();
  });
});
