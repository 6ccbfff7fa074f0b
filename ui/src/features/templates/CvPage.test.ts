import { render } from "@testing-library/svelte";
import { describe, expect, it } from "vitest";
import CvPage from "./CvPage.svelte";
import LetterPage from "./LetterPage.svelte";

const cv = [
  "Anna <b>Muster</b>",
  "Bahnhofstrasse 1 · 8000 Zürich",
  "Tel: +41 79 000 00 00 · anna@example.ch",
  "",
  "KURZPROFIL",
  "<img src=x onerror=alert(1)>",
  "",
  "BERUFSERFAHRUNG",
  "05.2019 – heute | Sachbearbeiterin | Beispiel AG, Zürich",
  "• Rechnungen geprüft",
].join("\n");

describe("CvPage", () => {
  it("shows the text's header and the body as text only", () => {
    const { container } = render(CvPage, { cv, headerFromText: true, templateId: "modern" });
    const page = container.querySelector("#cv-print-area")!;
    expect(page.querySelector(".cv-name")?.textContent?.trim()).toBe("Anna <b>Muster</b>");
    expect([...page.querySelectorAll(".cv-contact")].map((line) => line.textContent)).toEqual([
      "Bahnhofstrasse 1 · 8000 Zürich",
      "Tel: +41 79 000 00 00 · anna@example.ch",
    ]);
    expect(page.querySelector("b, img")).toBeNull();
    expect(page.querySelector(".cv-paragraph")?.textContent).toBe("<img src=x onerror=alert(1)>");
    expect(page.querySelector(".cv-entry-group .cv-entry")?.textContent).toContain("Sachbearbeiterin · Beispiel AG, Zürich");
    expect(page.querySelector(".cv-entry-group .cv-bullet")?.textContent).toBe("•Rechnungen geprüft");
    const heading = page.querySelector("h2") as HTMLElement;
    expect(heading.style.textTransform).toBe("uppercase");
    expect(heading.style.color).toBe("rgb(194, 65, 12)");
  });

  it("takes the header from the profile and drops the text's own", () => {
    const profil = { vorname: "Lea", nachname: "Profil", plzort: "3000 Bern" };
    const { container } = render(CvPage, { cv, profil, foto: "data:image/jpeg;base64,AAAA" });
    expect(container.querySelector(".cv-name")?.textContent?.trim()).toBe("Lea Profil");
    expect([...container.querySelectorAll(".cv-contact")].map((line) => line.textContent)).toEqual(["3000 Bern"]);
    expect(container.querySelector(".cv-photo")?.getAttribute("src")).toBe("data:image/jpeg;base64,AAAA");
    expect(container.querySelector("h2")?.textContent?.trim()).toBe("KURZPROFIL");
  });

  // A CV without a name is no CV: the text's header stands in for a profile without one.
  it.each([{}, { vorname: " ", adresse: "Profilweg 1" }])("takes the text's header from the profile %j", (profil) => {
    const { container } = render(CvPage, { cv, profil });
    expect(container.querySelector(".cv-name")?.textContent?.trim()).toBe("Anna <b>Muster</b>");
    expect(container.querySelectorAll(".cv-contact")).toHaveLength(2);
    expect(container.textContent).not.toContain("Profilweg");
  });

  it("shows the placeholder under the header when the body is empty", () => {
    const { container } = render(CvPage, { cv: "Anna Muster\nZürich", headerFromText: true, domId: "muster-preview" });
    const page = container.querySelector("#muster-preview")!;
    expect(page.querySelector(".cv-name")?.textContent?.trim()).toBe("Anna Muster");
    expect(page.querySelector(".cv-placeholder")?.textContent).toBe(
      "Noch kein optimierter Lebenslauf — erst „Mit KI erstellen\".",
    );
    expect(page.querySelector("header")).not.toBeNull();
  });

  it("renders an unknown template as klassisch", () => {
    const { container } = render(CvPage, { cv, templateId: "custom-geloescht" });
    expect((container.querySelector("#cv-print-area") as HTMLElement).style.fontFamily).toContain("Georgia");
  });
});

describe("LetterPage", () => {
  it("keeps line breaks inside a paragraph and shows the placeholder for a blank letter", () => {
    const { container } = render(LetterPage, { text: "Sehr geehrte Damen\nund Herren\n\n<i>Gruss</i>" });
    expect([...container.querySelectorAll(".letter-paragraph")].map((paragraph) => paragraph.textContent)).toEqual([
      "Sehr geehrte Damen\nund Herren",
      "<i>Gruss</i>",
    ]);
    const blank = render(LetterPage, { text: " \n\n ", domId: "brief" });
    expect(blank.container.querySelector("#brief .letter-placeholder")?.textContent).toBe("Noch kein Anschreiben.");
  });
});
