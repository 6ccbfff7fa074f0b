import { beforeEach, describe, expect, it, vi } from "vitest";
import type { UpdateEvent, UpdateOffer } from "../../lib/bridge";
import { keys } from "../../lib/keys";
import { DownloadProgress, offerToShow, UpdateBannerState, type UpdaterShell } from "./banner.svelte";

const offer = (version: string, currentVersion = "0.0.9", body: string | null = null): UpdateOffer => ({
  version,
  currentVersion,
  body,
  date: null,
});

beforeEach(() => window.localStorage.clear());

describe("offerToShow", () => {
  it.each<[string, UpdateOffer | null, string, boolean]>([
    ["no offer", null, "", false],
    ["a newer version", offer("0.1.0"), "", true],
    ["the running version", offer("0.0.9"), "", false],
    ["the dismissed version", offer("0.1.0"), "0.1.0", false],
    ["a version after the dismissed one", offer("0.1.1"), "0.1.0", true],
    ["an offer without version", offer(""), "", false],
  ])("%s", (_name, answer, dismissed, shown) => {
    expect(offerToShow(answer, dismissed) !== null).toBe(shown);
  });
});

describe("DownloadProgress", () => {
  const started = (contentLength: number | null | undefined): UpdateEvent => ({ event: "Started", data: { contentLength } });
  const chunk = (chunkLength: number): UpdateEvent => ({ event: "Progress", data: { chunkLength } });
  it.each<[string, UpdateEvent[], number]>([
    ["nothing yet", [], 0],
    ["no length", [started(null), chunk(500)], 0],
    ["length missing", [started(undefined), chunk(500)], 0],
    ["a third", [started(300), chunk(100)], 33],
    ["rounded up", [started(200), chunk(1)], 1],
    ["rounded half up", [started(200), chunk(5)], 3],
    ["capped at 100", [started(100), chunk(80), chunk(80)], 100],
    ["finished leaves the count", [started(100), chunk(50), { event: "Finished" }], 50],
  ])("%s", (_name, events, percent) => {
    const progress = new DownloadProgress();
    events.forEach((event) => progress.take(event));
    expect(progress.percent).toBe(percent);
  });
});

function fakeShell(overrides: Partial<UpdaterShell> = {}) {
  const shell: UpdaterShell = {
    check: vi.fn(async () => offer("0.1.0", "0.0.9", null)),
    downloadAndInstall: vi.fn(async (onEvent: (event: UpdateEvent) => void) => {
      onEvent({ event: "Started", data: { contentLength: null } });
      onEvent({ event: "Progress", data: { chunkLength: 10 } });
      onEvent({ event: "Finished" });
    }),
    restart: vi.fn(async () => {}),
    ...overrides,
  };
  return shell;
}

describe("UpdateBannerState", () => {
  it("shows a newer version and hides it with Später until a newer one comes", async () => {
    const banner = new UpdateBannerState(fakeShell());
    await banner.check();
    expect(banner.visible).toBe(true);
    banner.later();
    expect(banner.visible).toBe(false);
    expect(window.localStorage.getItem(keys.updateDismissedVersion)).toBe("0.1.0");

    const nextStart = new UpdateBannerState(fakeShell());
    await nextStart.check();
    expect(nextStart.visible).toBe(false);
    const newer = new UpdateBannerState(fakeShell({ check: async () => offer("0.1.1") }));
    await newer.check();
    expect(newer.visible).toBe(true);
  });

  it.each<[string, Partial<UpdaterShell>]>([
    ["a failed check", { check: () => Promise.reject("Netzwerkfehler") }],
    ["no offer", { check: async () => null }],
    ["the running version", { check: async () => offer("0.0.9") }],
  ])("shows nothing after %s", async (_name, overrides) => {
    const banner = new UpdateBannerState(fakeShell(overrides));
    await banner.check();
    expect(banner.visible).toBe(false);
  });

  it("shows nothing when the banner went away during the check", async () => {
    let answer: (value: UpdateOffer) => void = () => {};
    const banner = new UpdateBannerState(fakeShell({ check: () => new Promise((resolve) => (answer = resolve)) }));
    const checking = banner.check();
    banner.leave();
    answer(offer("0.1.0"));
    await checking;
    expect(banner.visible).toBe(false);
  });

  it("installs without a length, writes the pending record and restarts", async () => {
    const shell = fakeShell();
    const banner = new UpdateBannerState(shell);
    await banner.check();
    await banner.install();
    expect(banner.percent).toBe(0);
    expect(JSON.parse(window.localStorage.getItem(keys.pendingUpdate)!)).toEqual({ version: "0.1.0", notes: "" });
    expect(shell.restart).toHaveBeenCalledOnce();
    expect(banner.installing).toBe(true);
  });

  it("keeps the release body as the notes and shows the percent while installing", async () => {
    let report: (event: UpdateEvent) => void = () => {};
    let finish: () => void = () => {};
    const shell = fakeShell({
      check: async () => offer("0.1.0", "0.0.9", "Neu: Jobsuche"),
      downloadAndInstall: (onEvent) =>
        new Promise<void>((resolve) => {
          report = onEvent;
          finish = resolve;
        }),
    });
    const banner = new UpdateBannerState(shell);
    await banner.check();
    const installing = banner.install();
    report({ event: "Started", data: { contentLength: 400 } });
    report({ event: "Progress", data: { chunkLength: 100 } });
    expect(banner.percent).toBe(25);
    expect(banner.installing).toBe(true);
    finish();
    await installing;
    expect(JSON.parse(window.localStorage.getItem(keys.pendingUpdate)!)).toEqual({ version: "0.1.0", notes: "Neu: Jobsuche" });
  });

  it("shows a failed installation and lets the user try again", async () => {
    const shell = fakeShell({ downloadAndInstall: () => Promise.reject("Signatur ungültig") });
    const banner = new UpdateBannerState(shell);
    await banner.check();
    await banner.install();
    expect(banner.error).toBe("Update fehlgeschlagen: Signatur ungültig");
    expect(banner.installing).toBe(false);
    expect(banner.visible).toBe(true);
    expect(window.localStorage.getItem(keys.pendingUpdate)).toBeNull();
    expect(shell.restart).not.toHaveBeenCalled();
  });
});
