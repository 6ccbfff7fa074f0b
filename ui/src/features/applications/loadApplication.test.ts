import { describe, expect, it, vi } from "vitest";
import { app } from "../frame/app.svelte";
import { workspace } from "../workspace/workspace.svelte";
import { loadApplication } from "./loadApplication";

describe("loadApplication", () => {
  it("puts the record's ad, link, letter and CV into the workspace and opens it at the top", () => {
    const scroll = vi.spyOn(window, "scrollTo").mockImplementation(() => {});
    workspace.report = { score: 50 };
    app.open("bewerbungen");
    loadApplication({
      id: "1",
      titel: "Koch",
      datum: "4.1.2026",
      job: "Koch\nHotel Adler",
      status: "beworben",
      art: "Brieflich",
      anschreiben: "Sehr geehrte Damen und Herren",
      cv_optimiert: "LEBENSLAUF",
    });
    expect(workspace.jobText).toBe("Koch\nHotel Adler");
    expect(workspace.jobUrl).toBe("");
    expect(workspace.report).toBeNull();
    expect(workspace.aiResult).toEqual({
      anschreiben: "Sehr geehrte Damen und Herren",
      cv_optimiert: "LEBENSLAUF",
      cv_vorschlaege: [],
      eingebaute_keywords: [],
      hinweise: "",
      rueckfragen: [],
      kuerzungen: [],
    });
    expect(window.localStorage.getItem("merovant_ai_result")).toContain('"kuerzungen":[]');
    expect(app.view).toBe("bewerbung");
    expect(scroll).toHaveBeenLastCalledWith({ top: 0, behavior: "smooth" });
  });
});
