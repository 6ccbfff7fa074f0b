import { describe, expect, it } from "vitest";
import { cvCall, documentCall, letterCall, profileCall, structureCall, type AiContext } from "./calls";
import { CLEANUP_SYSTEM_PROMPT, CV_SYSTEM_PROMPT, LETTER_SYSTEM_PROMPT, PROFILE_SYSTEM_PROMPT, STRUCTURE_SYSTEM_PROMPT } from "./systemPrompts";
import { scriptedTransport, textAnswer, toolAnswer } from "./testTransport";

const letterInput = { cv: "CV", job: "Job", missing: [], tone: "kurz-prägnant", certificates: "", profile: {}, date: "", answers: "" };
const cvInput = { mode: "verbessern" as const, input: "CV", profile: {}, certificates: "", answers: "" };

describe("the five calls", () => {
  it.each([
    { tool: "bewerbung", run: (c: AiContext) => letterCall(letterInput, c), answer: { anschreiben: "Brief", cv_optimiert: "CV" }, tokens: 4000, model: "claude-opus-4-8", system: LETTER_SYSTEM_PROMPT, description: "Strukturierte Antwort gemäss Schema." },
    { tool: "lebenslauf", run: (c: AiContext) => cvCall(cvInput, c), answer: { cv: "LEBENSLAUF" }, tokens: 8000, model: "claude-opus-4-8", system: CV_SYSTEM_PROMPT, description: "Liefert den fertigen Lebenslauf samt Änderungs- und Hinweisliste." },
    { tool: "profil", run: (c: AiContext) => profileCall("CV", c), answer: { vorname: "Anna" }, tokens: 1000, model: "claude-opus-4-8", system: PROFILE_SYSTEM_PROMPT, description: "Strukturierte Antwort gemäss Schema." },
    { tool: "dokument", run: (c: AiContext) => documentCall("Text", c), answer: { klartext: "Text", art: "zeugnis" }, tokens: 8000, model: "claude-haiku-4-5", system: CLEANUP_SYSTEM_PROMPT, description: "Strukturierte Antwort gemäss Schema." },
    { tool: "cv_struktur", run: (c: AiContext) => structureCall("CV", c), answer: { abschnitte: [] }, tokens: 4000, model: "claude-opus-4-8", system: STRUCTURE_SYSTEM_PROMPT, description: "Strukturierte Antwort gemäss Schema." },
  ])("$tool", async ({ tool, run, answer, tokens, model, system, description }) => {
    const { transport, seen } = scriptedTransport([{ status: 200, body: toolAnswer(answer) }]);
    await run({ settings: { apiKey: "k", model: "claude-opus-4-8" }, transport });
    const body = seen[0].body as { model: string; max_tokens: number; system: string; tools: { name: string; description: string; input_schema: { additionalProperties: boolean } }[] };
    expect(body.model).toBe(model);
    expect(body.max_tokens).toBe(tokens);
    expect(body.system).toBe(system);
    expect(body.tools[0].name).toBe(tool);
    expect(body.tools[0].description).toBe(description);
    expect(body.tools[0].input_schema.additionalProperties).toBe(false);
  });

  it("tries again when the CV comes back empty", async () => {
    const { transport, seen } = scriptedTransport([
      { status: 200, body: toolAnswer({ cv: "", aenderungen: ["nichts"] }) },
      { status: 200, body: textAnswer('{"cv":"LEBENSLAUF","aenderungen":["Kurzprofil ergänzt"]}', { input_tokens: 10, output_tokens: 20 }) },
    ]);
    const answer = await cvCall(cvInput, { settings: { apiKey: "k", model: "m" }, transport });
    expect(seen).toHaveLength(2);
    expect(answer.result.cv).toBe("LEBENSLAUF");
    expect(answer.result.rueckfragen).toEqual([]);
    expect(answer.usage).toEqual({ input_tokens: 10, output_tokens: 20 });
  });

  it("reports an incomplete letter after both attempts", async () => {
    const { transport } = scriptedTransport([
      { status: 200, body: toolAnswer({ anschreiben: "" }) },
      { status: 200, body: textAnswer('{"cv_optimiert":"x"}') },
    ]);
    await expect(letterCall(letterInput, { settings: { apiKey: "k", model: "m" }, transport })).rejects.toThrow(
      "Unvollständige KI-Antwort — bitte nochmals versuchen.",
    );
  });
});
