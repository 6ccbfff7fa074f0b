import { describe, expect, it } from "vitest";
import { parseCv, splitLines, type CvBlock } from "../templates/parser";
import { samples } from "./samples";

// id, sections after KURZPROFIL and BERUFSERFAHRUNG with the number of lines under each.
const layout: [string, [string, number][]][] = [
  ["kv", [["AUSBILDUNG", 1], ["WEITERBILDUNGEN", 1], ["SPRACHEN", 3], ["IT-KENNTNISSE", 1]]],
  ["pflege", [["AUSBILDUNG", 2], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["logistik", [["AUSBILDUNG", 1], ["WEITERBILDUNGEN", 1], ["FÜHRERAUSWEISE", 1], ["SPRACHEN", 2]]],
  ["verkauf", [["AUSBILDUNG", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["it", [["AUSBILDUNG", 1], ["WEITERBILDUNGEN", 1], ["SPRACHEN", 2], ["IT-KENNTNISSE", 1]]],
  ["gastro", [["AUSBILDUNG", 1], ["WEITERBILDUNGEN", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["bau", [["AUSBILDUNG", 1], ["FÜHRERAUSWEISE", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["reinigung", [["AUSBILDUNG", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["produktion", [["AUSBILDUNG", 1], ["FÜHRERAUSWEISE", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["coiffeur", [["AUSBILDUNG", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
  ["schreiner", [["AUSBILDUNG", 1], ["FÜHRERAUSWEISE", 1], ["SPRACHEN", 2], ["KENNTNISSE", 1]]],
];

function sections(blocks: CvBlock[]): [string, CvBlock[]][] {
  const result: [string, CvBlock[]][] = [];
  for (const block of blocks) {
    if (block.type === "h") result.push([block.text, []]);
    else result.at(-1)?.[1].push(block);
  }
  return result;
}

describe("samples", () => {
  it("come in the fixed order", () => {
    expect(samples.map((sample) => sample.id)).toEqual(layout.map(([id]) => id));
  });

  it.each(layout.map(([id, rest], index) => [id, rest, index] as const))("%s follows the CV text conventions", (id, rest, index) => {
    const sample = samples[index];
    const lines = splitLines(sample.cv);
    const number = String(index + 1).padStart(2, "0");
    expect(lines[1]).toMatch(/^[^,]+ \d+, \d{4} \S/);
    expect(lines[2]).toMatch(new RegExp(`^Tel: \\+41 79 000 00 ${number} · [a-z.]+@example\\.com$`));
    expect(lines[3]).toMatch(/^Geburtsdatum: \d\d\.\d\d\.\d{4} · Nationalität: \S/);
    expect(lines[4]).toBe("");
    // Every section is followed by one empty line.
    expect(sample.cv.split("\n\n")).toHaveLength(rest.length + 3);

    const found = sections(parseCv(sample.cv));
    expect(found.map(([title]) => title)).toEqual(["KURZPROFIL", "BERUFSERFAHRUNG", ...rest.map(([title]) => title)]);
    const [profile, jobs, ...others] = found.map(([, blocks]) => blocks);
    expect(profile).toHaveLength(1);
    const words = profile[0].text.split(/\s+/).length;
    expect(words).toBeGreaterThanOrEqual(20);
    expect(words).toBeLessThanOrEqual(25);
    expect(jobs.map((block) => block.type)).toEqual(["entry", "li", "li", "li", "entry", "li", "li"]);
    const [current, , , , previous] = jobs as { zeit: string; firma: string }[];
    expect(current.zeit).toMatch(/^\d\d\.\d{4} – heute$/);
    expect(previous.zeit).toMatch(/^\d\d\.\d{4} – \d\d\.\d{4}$/);
    expect(current.firma).toMatch(/, /);
    others.forEach((blocks, position) => expect([rest[position][0], blocks.length]).toEqual(rest[position]));
    expect(sample.cv).not.toContain("ß");
    void id;
  });
});
