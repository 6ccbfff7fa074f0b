import { fireEvent, render, screen, waitFor, within } from "@testing-library/svelte";
import { flushSync } from "svelte";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { announcer } from "../../lib/announce.svelte";
import { installFakeShell } from "../../lib/fakeShell";
import { feedback, SAVE_FEEDBACK_MS } from "../frame/feedback.svelte";
import { popup } from "../frame/popup.svelte";
import { OVERVIEW_FILE_NAME } from "../ravform/overview";
import { saveFeedbackKey } from "../studio/exports";
import ApplicationsScreen from "./ApplicationsScreen.svelte";
import { applications, type Application } from "./applications.svelte";
import { celebration } from "./celebration";
import { logView } from "./logView.svelte";

function record(id: string, fields: Partial<Application> = {}): Application {
  return { id, titel: "Koch", datum: "4.1.2026", job: "", status: "beworben", art: "", anschreiben: "", cv_optimiert: "", ...fields };
}

beforeEach(() => {
  window.localStorage.clear();
  logView.manual = null;
  logView.detailsId = null;
  logView.message = "";
  popup.close();
  vi.spyOn(celebration, "start").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  applications.list = [];
});

describe("applications screen", () => {
  it("shows the empty list and keeps the export off", () => {
    applications.list = [];
    render(ApplicationsScreen);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("📁 Meine Bewerbungen (0)");
    expect(screen.getByText("Noch nichts gespeichert. Erstelle eine Bewerbung und klick darin „💾 Bewerbung speichern\".")).toBeTruthy();
    expect(screen.getByRole("button", { name: "📋 Export (PDF)" })).toHaveProperty("disabled", true);
  });

  it("shows the cards with counts, titles and company lines", async () => {
    const ad = "Mitarbeiter im Verkauf und Service\nMuster AG — Bern\n\nWir suchen dich.";
    const noEmployer = "Koch\nWir suchen einen Koch für unser Team in Bern.";
    const shell = installFakeShell({ extract_employer: (args) => (args.job === ad ? "Muster AG — Bern" : "") });
    try {
      applications.list = [
        record("2", { titel: "Mitarbeiter Im Verkauf Und Service", job: ad, status: "Zusage", url: "muster.ch" }),
        record("1", { status: undefined as unknown as string }),
        record("0", { titel: "Koch", job: noEmployer }),
      ];
      const { container } = render(ApplicationsScreen);
      expect(container.querySelector(".counts")?.textContent?.replace(/\s+/g, " ").trim()).toBe("beworben: 2 · Zusage: 1");
      const [first, second, third] = [...container.querySelectorAll("article")] as HTMLElement[];
      expect(within(first).getByRole("heading").textContent).toBe("Mitarbeiter im Verkauf und Service");
      // The line waits for the program's reading of the ad, then names the employer.
      expect(first.querySelector(".company")?.textContent).toBe("🏢 …");
      expect(await within(first).findByText("🏢 Muster AG — Bern")).toBeTruthy();
      // An ad that names no employer offers the button, never a sentence of the ad.
      expect(await within(third).findByRole("button", { name: "🏢 Firma erfassen" })).toBeTruthy();
      // Each ad once.
      expect(shell.calls.filter(([name]) => name === "extract_employer").map(([, args]) => args.job).sort()).toEqual([noEmployer, ad].sort());
      expect(first.querySelector(".meta")?.textContent).toBe("📅 4.1.2026 · 🔗 Link");
      expect(within(first).getByRole("button", { name: "↗ Inserat" })).toBeTruthy();
      expect(within(second).getByRole("button", { name: "🏢 Firma erfassen" })).toBeTruthy();
      expect(first.querySelector(".choose")?.textContent?.replace(/\s+/g, " ").trim()).toBe(
        "Auswählen → Wie: Elektronisch · RAV-Zuweisung: Nein · Ergebnis: Anstellung",
      );
      expect(second.querySelector(".badge")?.textContent).toBe("beworben");
    } finally {
      shell.uninstall();
    }
  });

  it("opens the consolation on Absage and saves the status", async () => {
    applications.list = [record("1")];
    render(ApplicationsScreen);
    await fireEvent.change(screen.getByRole("combobox", { name: "Status der Bewerbung" }), { target: { value: "Absage" } });
    expect(popup.shown?.title).toBe("Kestrune ist für dich da");
    expect(JSON.parse(window.localStorage.getItem("merovant_bewerbungen")!)[0].status).toBe("Absage");
  });

  it("copies a job-room field and confirms it on that button", async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    applications.list = [record("1", { firma: "Hotel Adler", job: "Pensum 60%" })];
    const { container } = render(ApplicationsScreen);
    expect(container.querySelector(".choose")?.textContent?.replace(/\s+/g, " ").trim()).toBe(
      "Auswählen → Wie: Elektronisch · RAV-Zuweisung: Nein · Pensum: Teilzeit (60%) · Ergebnis: Noch offen",
    );
    await fireEvent.click(screen.getByRole("button", { name: "Wo (Firma)" }));
    expect(writeText).toHaveBeenCalledWith("Hotel Adler");
    expect(await screen.findByRole("button", { name: "✓ Wo (Firma)" })).toBeTruthy();
    expect(feedback.key).toBe("copy:1:Wo (Firma)");
  });

  it("saves a detail on every keystroke", async () => {
    applications.list = [record("1")];
    render(ApplicationsScreen);
    await fireEvent.click(screen.getByRole("button", { name: "🏢 Firma/Kontakt" }));
    expect(screen.getByRole("button", { name: "▲ Firma/Kontakt" })).toBeTruthy();
    expect(screen.getByLabelText("Firma").getAttribute("placeholder")).toBe("Firma (Inserat: [Firma ergänzen])");
    await fireEvent.input(screen.getByLabelText("Telefon"), { target: { value: "031 " } });
    expect(JSON.parse(window.localStorage.getItem("merovant_bewerbungen")!)[0].telefon).toBe("031 ");
  });

  it("corrects the position in the details", async () => {
    applications.list = [record("1", { titel: "Transporte Wälti AG · Galmiz FR" })];
    const { container } = render(ApplicationsScreen);
    await fireEvent.click(screen.getByRole("button", { name: "🏢 Firma/Kontakt" }));
    const position = screen.getByLabelText("Stellenbezeichnung");
    expect((position as HTMLInputElement).value).toBe("Transporte Wälti AG · Galmiz FR");
    await fireEvent.input(position, { target: { value: "Chauffeur Kat. C/CE" } });
    expect(container.querySelector("article h2")?.textContent).toBe("Chauffeur Kat. C/CE");
    expect(JSON.parse(window.localStorage.getItem("merovant_bewerbungen")!)[0].titel).toBe("Chauffeur Kat. C/CE");
  });

  it("names each detail field with a visible label, so filled fields can be told apart", async () => {
    applications.list = [record("1", { titel: "Koch", firma: "Hotel Adler", kontakt: "Frau Meier" })];
    const { container } = render(ApplicationsScreen);
    await fireEvent.click(screen.getByRole("button", { name: "🏢 Firma/Kontakt" }));
    const labels = [...container.querySelectorAll(".details label")];
    expect(labels.map((label) => label.firstChild?.textContent?.trim())).toEqual(["Stellenbezeichnung", "Firma", "Adresse", "PLZ / Ort", "Kontaktperson", "E-Mail", "Telefon"]);
    expect(labels.map((label) => label.querySelector("input")?.value)).toEqual(["Koch", "Hotel Adler", "", "", "Frau Meier", "", ""]);
  });

  it("deleting the only record, once confirmed, shows the empty text and turns the export off", async () => {
    const shell = installFakeShell({ "plugin:dialog|message": () => "Ja, löschen" });
    try {
      applications.list = [record("1")];
      render(ApplicationsScreen);
      expect(screen.getByRole("button", { name: "📋 Export (PDF)" })).toHaveProperty("disabled", false);
      await fireEvent.click(screen.getByRole("button", { name: "Löschen" }));
      await vi.waitFor(() => expect(screen.getByRole("button", { name: "📋 Export (PDF)" })).toHaveProperty("disabled", true));
      expect(screen.getByText(/Noch nichts gespeichert/)).toBeTruthy();
    } finally {
      shell.uninstall();
    }
  });

  it("confirms a saved overview on the export button", async () => {
    vi.useFakeTimers();
    try {
      applications.list = [record("1")];
      render(ApplicationsScreen);
      feedback.show(saveFeedbackKey(OVERVIEW_FILE_NAME), SAVE_FEEDBACK_MS);
      await vi.advanceTimersByTimeAsync(0);
      expect(screen.getByRole("button", { name: "✓ gespeichert" })).toBeTruthy();
      await vi.advanceTimersByTimeAsync(SAVE_FEEDBACK_MS);
      expect(screen.getByRole("button", { name: "📋 Export (PDF)" })).toBeTruthy();
    } finally {
      vi.useRealTimers();
    }
  });

  it("shows every card of a stored list in which two records share an id", () => {
    applications.list = [record("1", { titel: "Koch" }), record("1", { titel: "Maurer" })];
    const { container } = render(ApplicationsScreen);
    expect([...container.querySelectorAll("article h2")].map((title) => title.textContent)).toEqual(["Koch", "Maurer"]);
  });

  describe("with a long log", () => {
    const many = Array.from({ length: 95 }, (_, index) =>
      record(String(1000 - index), { titel: `Stelle ${index}`, firma: index === 90 ? "Zuletzt AG" : `Firma ${index}` }),
    );
    // A window in which no section lies near the visible part but the first.
    class FarAway {
      constructor(private readonly seen: (entries: { isIntersecting: boolean }[]) => void) {}
      observe(element: Element): void {
        this.seen([{ isIntersecting: element === document.querySelector(".section") }]);
      }
      disconnect(): void {}
    }

    it("draws only the cards near the visible part, and the search finds any of them", async () => {
      vi.stubGlobal("IntersectionObserver", FarAway);
      try {
        applications.list = many;
        const { container } = render(ApplicationsScreen);
        expect(container.querySelectorAll("article")).toHaveLength(20);
        expect(container.querySelectorAll(".section")).toHaveLength(5);
        const field = screen.getByRole("searchbox", { name: "Suchen" });
        await fireEvent.input(field, { target: { value: "zuletzt" } });
        expect([...container.querySelectorAll("article h2")].map((title) => title.textContent)).toEqual(["Stelle 90"]);
        // Said aloud through the frame's announcer once the typing pauses: the count of a
        // query typed on at once is never said.
        expect(announcer.polite).toBe("");
        await fireEvent.input(field, { target: { value: "niemand" } });
        expect(container.querySelectorAll("article")).toHaveLength(0);
        expect(announcer.polite).toBe("");
        await waitFor(() => expect(announcer.polite).toBe("Keine Bewerbung passt zu „niemand“."));
      } finally {
        vi.unstubAllGlobals();
        logView.query = "";
      }
    });

    it("draws the sections beside the one that has focus, so Tab never skips cards not drawn yet", async () => {
      vi.stubGlobal("IntersectionObserver", FarAway);
      try {
        applications.list = many;
        const { container } = render(ApplicationsScreen);
        expect(container.querySelectorAll("article")).toHaveLength(20);
        const cards = () => [...container.querySelectorAll("article")];
        cards()[19].querySelector("select")!.focus();
        flushSync();
        expect(cards()).toHaveLength(40);
        // On to the first card of the next section: the one after it comes too.
        cards()[20].querySelector("select")!.focus();
        flushSync();
        expect(cards()).toHaveLength(60);
        expect(cards()[40].querySelector("h2")?.textContent).toBe("Stelle 40");
      } finally {
        vi.unstubAllGlobals();
      }
    });
  });
});
