import { render, screen } from "@testing-library/svelte";
import { describe, expect, it } from "vitest";
import UpdateHistory from "./UpdateHistory.svelte";

describe("update history", () => {
  it("shows the hint while nothing was recorded", () => {
    render(UpdateHistory, { entries: [] });
    expect(
      screen.getByText("Noch keine Updates protokolliert — beim nächsten Versions-Update erscheint hier ein Eintrag."),
    ).toBeTruthy();
  });

  it("lists the entries in stored order with their own or the built-in notes", () => {
    const { container } = render(UpdateHistory, {
      entries: [
        { version: "0.1.0", date: "2026-12-14", notes: "Zeile 1\nZeile 2" },
        { version: "0.0.2", date: "2026-01-04", notes: "" },
        { version: "0.0.0", date: "2025-01-01", notes: "" },
      ],
    });
    const items = [...container.querySelectorAll("li")];
    expect(items.map((item) => item.querySelector("b")?.textContent)).toEqual(["Version 0.1.0", "Version 0.0.2", "Version 0.0.0"]);
    expect(items[0].textContent).toContain("· 2026-12-14");
    expect(items[0].querySelector(".notes")?.textContent).toBe("Zeile 1\nZeile 2");
    expect(items[1].querySelector(".notes")?.textContent).toBe("🔎 Jobsuche: Sortierung nach Veröffentlichung + mehrere Regionen.");
    expect(items[2].querySelector(".notes")).toBeNull();
  });
});
