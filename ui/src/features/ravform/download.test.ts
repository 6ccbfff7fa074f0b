import { afterEach, describe, expect, it, vi } from "vitest";
import { offerDownload } from "./download";

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("offerDownload", () => {
  it("clicks an anchor with the name and releases the address after 3 s", () => {
    vi.useFakeTimers();
    const made: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      made.push(blob);
      return "blob:app/1";
    });
    URL.revokeObjectURL = vi.fn();
    const clicks: { href: string; download: string; attached: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ href: this.href, download: this.download, attached: document.body.contains(this) });
    });
    offerDownload(new Uint8Array([37, 80, 68, 70]), "RAV-Nachweis-Januar-2026.pdf");
    expect(clicks).toEqual([{ href: "blob:app/1", download: "RAV-Nachweis-Januar-2026.pdf", attached: true }]);
    expect(made[0].type).toBe("application/pdf");
    expect(made[0].size).toBe(4);
    expect(document.querySelectorAll("a")).toHaveLength(0);
    vi.advanceTimersByTime(2999);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:app/1");
  });
});

describe("offerDownload in the desktop program", () => {
  afterEach(() => {
    delete window.__merovant;
  });

  it("resolves when the shell reports the end of this download", async () => {
    URL.createObjectURL = vi.fn(() => "blob:app/2");
    URL.revokeObjectURL = vi.fn();
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    const listeners: ((payload: unknown) => void)[] = [];
    window.__merovant = {
      invoke: async () => null,
      listen: (event, handler) => {
        if (event === "download") listeners.push(handler);
        return () => listeners.splice(listeners.indexOf(handler), 1);
      },
      channel: () => 0,
    };
    let ended = false;
    const done = offerDownload(new Uint8Array([1]), "RAV-Nachweis-Januar-2026.pdf").then((event) => {
      ended = true;
      return event;
    });
    listeners.forEach((listener) => listener({ state: "saved", name: "Anderes.pdf", path: "/tmp/Anderes.pdf" }));
    await Promise.resolve();
    expect(ended).toBe(false);
    listeners.forEach((listener) => listener({ state: "cancelled", name: "RAV-Nachweis-Januar-2026.pdf" }));
    expect(await done).toEqual({ state: "cancelled", name: "RAV-Nachweis-Januar-2026.pdf" });
    expect(ended).toBe(true);
    expect(listeners).toHaveLength(0);
  });
});
