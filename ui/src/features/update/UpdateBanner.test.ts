import { fireEvent, render, screen } from "@testing-library/svelte";
import { afterEach, describe, expect, it, vi } from "vitest";
import { keys } from "../../lib/keys";
import UpdateBanner from "./UpdateBanner.svelte";

afterEach(() => {
  delete window.__merovant;
  window.localStorage.clear();
});

function installShell(offer: unknown) {
  const invoke = vi.fn(async (name: string) => {
    if (name === "plugin:updater|check") return offer;
    if (name === "plugin:app|version") return "0.0.9";
    return null;
  });
  window.__merovant = { invoke, listen: () => () => {}, channel: () => 1 };
  return invoke;
}

describe("update banner", () => {
  it("offers a newer version and records the running one", async () => {
    window.localStorage.setItem(keys.lastVersion, "0.0.8");
    installShell({ version: "0.1.0", currentVersion: "0.0.9", body: null, date: null });
    render(UpdateBanner);
    expect(await screen.findByText("Update verfügbar")).toBeTruthy();
    expect(screen.getByRole("region", { name: "Update" }).textContent).toContain("— Version 0.1.0");
    expect(window.localStorage.getItem(keys.lastVersion)).toBe("0.0.9");
    expect(JSON.parse(window.localStorage.getItem(keys.updateLog)!)[0].version).toBe("0.0.9");
    await fireEvent.click(screen.getByRole("button", { name: "Später" }));
    expect(screen.queryByText("Update verfügbar")).toBeNull();
    expect(window.localStorage.getItem(keys.updateDismissedVersion)).toBe("0.1.0");
  });

  it("shows nothing without an offer", async () => {
    const invoke = installShell(null);
    render(UpdateBanner);
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith("plugin:updater|check", {}));
    expect(screen.queryByText("Update verfügbar")).toBeNull();
  });
});
