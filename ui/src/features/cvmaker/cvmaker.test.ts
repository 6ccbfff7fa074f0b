import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn(async () => Promise.reject("Unbekannter Name"));
vi.mock("../../lib/bridge", () => ({ call: (...args: unknown[]) => invoke(...(args as [])), inShell: () => true }));

const { app } = await import("../frame/app.svelte");
const { cvMaker } = await import("./cvmaker.svelte");

beforeEach(() => {
  vi.useFakeTimers();
  invoke.mockClear();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("cvMaker", () => {
  it("stores every change at once and offers the record 1200 ms after the last change", async () => {
    app.startupFinished = false;
    cvMaker.patch({ vorname: "Anna" });
    expect(JSON.parse(window.localStorage.getItem("merovant_cvmaker")!).vorname).toBe("Anna");
    vi.advanceTimersByTime(5000);
    expect(invoke).not.toHaveBeenCalled();

    app.startupFinished = true;
    cvMaker.patch({ nachname: "Muster" });
    vi.advanceTimersByTime(1000);
    cvMaker.setRow("sprachen", 0, "sprache", "Deutsch");
    vi.advanceTimersByTime(1199);
    expect(invoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(invoke).toHaveBeenCalledTimes(1);
    const [name, args] = invoke.mock.calls[0] as unknown as [string, { name: string; json: string }];
    expect(name).toBe("save_app_data");
    expect(args.name).toBe("CvMaker");
    expect(JSON.parse(args.json)).toMatchObject({ vorname: "Anna", nachname: "Muster", sprachen: [{ sprache: "Deutsch", niveau: "" }] });
    expect(cvMaker.text).toBe("Anna Muster\n\nSPRACHEN\nDeutsch");
  });

  it("adds rows and keeps the last one", () => {
    cvMaker.addRow("erfahrung");
    expect(cvMaker.record.erfahrung).toHaveLength(2);
    cvMaker.removeRow("erfahrung", 0);
    cvMaker.removeRow("erfahrung", 0);
    expect(cvMaker.record.erfahrung).toHaveLength(1);
  });
});
