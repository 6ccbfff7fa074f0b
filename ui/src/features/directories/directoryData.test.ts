import { describe, expect, it } from "vitest";
import {
  linkLabel,
  portalCategories,
  shelteredCategory,
  tipTopics,
  toolCategories,
  trainingCategories,
  type LinkCategory,
} from "./directoryData";
import { linkMeta } from "../../lib/links";

const counts = (categories: LinkCategory[]) => categories.map((category) => category.links.length);

describe("portal directory", () => {
  it("has 26 categories with 135 portals, counted per category", () => {
    expect(counts(portalCategories)).toEqual([13, 7, 6, 5, 4, 6, 3, 4, 5, 6, 4, 6, 2, 5, 6, 5, 3, 5, 7, 6, 5, 4, 3, 4, 6, 5]);
    expect(counts(portalCategories).reduce((sum, count) => sum + count, 0)).toBe(135);
  });

  it.each([
    ["🌐 Allgemein / Aggregatoren (CH-weit)", ["JobScout24", "Indeed Schweiz", "LinkedIn Jobs", "Xing Jobs", "Monster CH"]],
    ["🏛️ Offiziell / Staat / Kanton", ["Stellenportal Bund", "Kanton Zürich", "Concorsi Cantone Ticino"]],
    ["🔄 Temporär / Personalverleih", ["Coople", "Adecco", "Manpower", "Randstad", "Hays", "Rocken"]],
    ["🎓 Studium / Lehrstellen / Praktika", ["Yousty (Lehrstellen)", "StudentJob CH", "Telejob (ETH)"]],
    ["💻 IT · Software · Data/AI", ["SwissDevJobs", "DataCareer", "TieTalent"]],
    ["🍽️ Gastronomie · Hotellerie · Tourismus", ["Hotelis (FR)", "Turijobs CH"]],
    ["🎓 Bildung · Lehrer · Hochschule · Wissenschaft", ["myScience Jobs", "Academic Positions CH", "EPFL Jobs"]],
  ])("%s holds its fixed names", (title, names) => {
    const category = portalCategories.find((entry) => entry.title === title);
    expect(category?.links.map((entry) => entry.name)).toEqual(expect.arrayContaining(names));
  });
});

describe("names in another language", () => {
  it("are marked with it, and only they", () => {
    const marked = [...portalCategories, ...trainingCategories, shelteredCategory]
      .flatMap((category) => category.links)
      .filter((entry) => entry.lang !== undefined)
      .map((entry) => [entry.name, entry.lang]);
    expect(marked).toEqual([
      ["Concorsi Cantone Ticino", "it"],
      ["Option Carrière", "fr"],
      ["CdT Lavoro", "it"],
      ["Fondation Mode d'emploi (Romandie)", "fr"],
    ]);
  });
});

describe("work-training links", () => {
  it("has 6 categories with 33 links and a separate sheltered block of 6", () => {
    expect(counts(trainingCategories)).toEqual([3, 8, 11, 3, 5, 3]);
    expect(shelteredCategory.title).toBe("♿ Geschützte Arbeitsplätze & Arbeit mit Behinderung");
    expect(shelteredCategory.links).toHaveLength(6);
  });

  it.each([
    [trainingCategories[0].links[0], "SVA Aargau — Integrationsmassnahmen ↗ — kantonale IV-Stelle (AG) — hier läuft die Anmeldung"],
    [trainingCategories[2].links[6], "TRINAMO AG, Aarau (AG) ↗ — Jobtraining, IV-Plätze, Coaching"],
    [trainingCategories[3].links[0], "Arbeitsintegration Schweiz — Mitgliederverzeichnis ↗ — ~250 Organisationen, nach Region durchsuchbar"],
    [shelteredCategory.links[0], "INSOS — geschützte Werkstätten & Integrationsbetriebe ↗ — ~300 Betriebe schweizweit"],
    [shelteredCategory.links[5], "Stiftung Ancora Meilestei ↗"],
  ])("%j is labelled %j", (entry, label) => {
    expect(linkLabel(entry)).toBe(label);
  });
});

describe("tips and tools", () => {
  it("has 4 topics and 13 tools in 5 categories", () => {
    expect(tipTopics.map((topic) => topic.points.length)).toEqual([5, 3, 2, 2]);
    expect(toolCategories.map((category) => category.tools.length)).toEqual([5, 2, 1, 4, 1]);
  });

  it("words the third point of the second topic as given", () => {
    const point = tipTopics[1].points[2];
    expect(point.startsWith("Lücken > 4 Monate kurz erklären; professionelle E-Mail")).toBe(true);
    expect(point.endsWith("(vorname.nachname@…)")).toBe(true);
  });

  it.each([
    [toolCategories[0].tools[0], "Grammatik & Rechtschreibung · languagetool.org"],
    [toolCategories[0].tools[1], "Sprachstil & Lektorat · www.deepl.com/write"],
    [toolCategories[2].tools[0], "PDF komprimieren (< 5 MB) · smallpdf.com"],
  ])("%j → %j", (tool, meta) => {
    expect(linkMeta(tool)).toBe(meta);
  });
});

describe("every address", () => {
  const all = [
    ...portalCategories.flatMap((category) => category.links),
    ...trainingCategories.flatMap((category) => category.links),
    ...shelteredCategory.links,
    ...toolCategories.flatMap((category) => category.tools),
  ];

  it.each(all.map((entry) => [entry.name, entry.url]))("%s: %s is a plain https address", (_name, url) => {
    const parsed = new URL(url);
    expect(parsed.protocol).toBe("https:");
    expect(parsed.username + parsed.password + parsed.search + parsed.hash).toBe("");
    expect(parsed.hostname).toMatch(/^[a-z0-9-]+(\.[a-z0-9-]+)+$/);
    expect(url).toBe(parsed.origin + (parsed.pathname === "/" ? "" : parsed.pathname));
  });

  it("names every domain-named portal after its own address", () => {
    const domainNamed = portalCategories
      .flatMap((category) => category.links)
      .filter((entry) => /^[a-z0-9.-]+\.[a-z]{2,}\b/.test(entry.name));
    for (const entry of domainNamed) {
      const domain = entry.name.split(" ")[0];
      expect(new URL(entry.url).hostname.replace(/^www\./, "")).toBe(domain);
    }
  });
});
