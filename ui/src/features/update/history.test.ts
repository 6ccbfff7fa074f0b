import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import { HISTORY_LIMIT, readHistory, recordVersion, shownNotes, utcDate, type HistoryEntry } from "./history";
import { releaseNotes } from "./releaseNotes";

const stored = (key: string) => window.localStorage.getItem(key);

beforeEach(() => {
  window.localStorage.clear();
  vi.useFakeTimers();
  // 23:30 in Zurich on 31 December is still the 31st in UTC; 00:30 on 1 January is not.
  vi.setSystemTime(new Date("2026-12-31T23:30:00Z"));
});
afterEach(() => vi.useRealTimers());

const record = (version: string | Promise<string>) =>
  recordVersion({ version: () => Promise.resolve(version), now: () => new Date() });

describe("recordVersion", () => {
  it("records nothing at the very first start but remembers the version", async () => {
    await record("0.0.9");
    expect(stored(keys.updateLog)).toBeNull();
    expect(stored(keys.lastVersion)).toBe("0.0.9");
  });

  it("records nothing while the version stays", async () => {
    window.localStorage.setItem(keys.lastVersion, "0.0.9");
    await record("0.0.9");
    expect(stored(keys.updateLog)).toBeNull();
  });

  it.each<[string, string | null, string]>([
    ["an empty release body takes the built-in notes", JSON.stringify({ version: "0.0.9", notes: "" }), releaseNotes["0.0.9"]],
    ["no pending record takes the built-in notes", null, releaseNotes["0.0.9"]],
    ["the release body wins", JSON.stringify({ version: "0.0.9", notes: "Neu: alles" }), "Neu: alles"],
    ["a record of another version is not used", JSON.stringify({ version: "0.1.0", notes: "Andere" }), releaseNotes["0.0.9"]],
    ["an unreadable record is not used", "{kaputt", releaseNotes["0.0.9"]],
  ])("0.0.8 → 0.0.9: %s", async (_name, pending, notes) => {
    window.localStorage.setItem(keys.lastVersion, "0.0.8");
    if (pending !== null) window.localStorage.setItem(keys.pendingUpdate, pending);
    await record("0.0.9");
    expect(JSON.parse(stored(keys.updateLog)!)).toEqual([{ version: "0.0.9", date: "2026-12-31", notes }]);
    expect(stored(keys.pendingUpdate)).toBeNull();
    expect(stored(keys.lastVersion)).toBe("0.0.9");
  });

  it("records a start of an older version too, with no notes for an unknown one", async () => {
    window.localStorage.setItem(keys.lastVersion, "0.2.0");
    await record("0.1.5");
    expect(JSON.parse(stored(keys.updateLog)!)).toEqual([{ version: "0.1.5", date: "2026-12-31", notes: "" }]);
  });

  it("keeps the newest 50 entries", async () => {
    const old = Array.from({ length: HISTORY_LIMIT }, (_, index) => ({ version: `0.0.${index}`, date: "2026-01-01", notes: "" }));
    window.localStorage.setItem(keys.updateLog, JSON.stringify(old));
    window.localStorage.setItem(keys.lastVersion, "0.0.0");
    await record("1.0.0");
    const entries = JSON.parse(stored(keys.updateLog)!) as HistoryEntry[];
    expect(entries).toHaveLength(HISTORY_LIMIT);
    expect(entries[0].version).toBe("1.0.0");
    expect(entries[HISTORY_LIMIT - 1].version).toBe("0.0.48");
  });

  it.each<[string, () => Promise<string>]>([
    ["a failed version query", () => Promise.reject("kein Programm")],
    ["an empty version", () => Promise.resolve("")],
  ])("writes nothing after %s", async (_name, version) => {
    window.localStorage.setItem(keys.lastVersion, "0.0.8");
    window.localStorage.setItem(keys.pendingUpdate, JSON.stringify({ version: "0.0.9", notes: "" }));
    await recordVersion({ version, now: () => new Date() });
    expect(stored(keys.lastVersion)).toBe("0.0.8");
    expect(stored(keys.updateLog)).toBeNull();
    expect(stored(keys.pendingUpdate)).not.toBeNull();
  });
});

describe("utcDate", () => {
  it.each<[string, string]>([
    ["2026-01-04T00:30:00+01:00", "2026-01-03"],
    ["2026-12-14T12:00:00Z", "2026-12-14"],
    ["0999-03-05T00:00:00Z", "0999-03-05"],
  ])("%s → %s", (instant, expected) => {
    expect(utcDate(new Date(instant))).toBe(expected);
  });
});

describe("readHistory and shownNotes", () => {
  it.each<[string, HistoryEntry[]]>([
    ["not JSON", []],
    [JSON.stringify({ version: "0.0.9" }), []],
    [
      JSON.stringify([{ version: "0.0.9", date: "2026-01-02" }, { date: "x" }, "kaputt", { version: "0.0.8", date: "2025-12-01", notes: "N" }]),
      [
        { version: "0.0.9", date: "2026-01-02", notes: "" },
        { version: "0.0.8", date: "2025-12-01", notes: "N" },
      ],
    ],
  ])("%s", (text, entries) => {
    window.localStorage.setItem(keys.updateLog, text);
    expect(readHistory()).toEqual(entries);
  });

  it.each<[HistoryEntry, string]>([
    [{ version: "0.0.3", date: "", notes: "Eigene" }, "Eigene"],
    [{ version: "0.0.3", date: "", notes: "  " }, "🏷️ Schlagwort-Review: eingebaute Schlagwörter als anklickbare Chips."],
    [{ version: "9.9.9", date: "", notes: "" }, ""],
    [{ version: "constructor", date: "", notes: "" }, ""],
  ])("%j", (entry, notes) => {
    expect(shownNotes(entry)).toBe(notes);
  });
});

describe("releaseNotes", () => {
  it("holds nine versions, each of its lines", () => {
    expect(Object.keys(releaseNotes)).toEqual(["0.0.9", "0.0.8", "0.0.7", "0.0.6", "0.0.5", "0.0.4", "0.0.3", "0.0.2", "0.0.1"]);
    expect(releaseNotes["0.0.8"].split("\n")).toHaveLength(6);
    expect(releaseNotes["0.0.9"].split("\n")[0]).toBe(
      "🎉 Neuer Name & Look: Die App heisst jetzt „Kestrune\" — mit neuem Logo und frischem grünem Design.",
    );
  });
});
