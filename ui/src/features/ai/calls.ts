// The five structured AI calls: each pairs its prompt with its system prompt, schema,
// token limit and result check. Recording usage is left to the flows, which know whether
// a call counts.

import { structuredCall, type AiTransport, type StructuredResult } from "./client";
import {
  cvPrompt,
  documentPrompt,
  letterPrompt,
  profilePrompt,
  structurePrompt,
  type CvInput,
  type LetterInput,
} from "./prompts";
import {
  checkCleanup,
  checkCv,
  checkGeneration,
  checkShortenings,
  checkProfile,
  checkStructure,
  cleanupSchema,
  cvSchema,
  generationSchema,
  profileSchema,
  structureSchema,
  type CleanupResult,
  type CvResult,
  type CvStruktur,
  type GenerationResult,
  type ProfileExtraction,
} from "./schemas";
import { DOCUMENT_MODEL, readAiSettings, type AiSettings } from "./settings";
import {
  CLEANUP_SYSTEM_PROMPT,
  CV_SYSTEM_PROMPT,
  LETTER_SYSTEM_PROMPT,
  PROFILE_SYSTEM_PROMPT,
  STRUCTURE_SYSTEM_PROMPT,
} from "./systemPrompts";
import { defaultTransport } from "./transport";

export interface AiContext {
  settings: AiSettings;
  transport: AiTransport;
}

// The settings as they stand now, so each call picks up the latest settings.
export function currentContext(): AiContext {
  return { settings: readAiSettings(), transport: defaultTransport };
}

export const CV_TOOL_DESCRIPTION = "Liefert den fertigen Lebenslauf samt Änderungs- und Hinweisliste.";

export function letterCall(input: LetterInput, context: AiContext = currentContext()): Promise<StructuredResult<GenerationResult>> {
  return structuredCall(
    context.settings,
    {
      system: LETTER_SYSTEM_PROMPT,
      prompt: letterPrompt(input),
      schema: generationSchema,
      tool: "bewerbung",
      maxTokens: 4000,
      check: checkGeneration,
    },
    context.transport,
  );
}

export function cvCall(input: CvInput, context: AiContext = currentContext()): Promise<StructuredResult<CvResult>> {
  return structuredCall(
    context.settings,
    {
      system: CV_SYSTEM_PROMPT,
      prompt: cvPrompt(input),
      schema: cvSchema,
      tool: "lebenslauf",
      maxTokens: 8000,
      description: CV_TOOL_DESCRIPTION,
      check: input.pageTarget !== undefined ? checkShortenings : checkCv,
    },
    context.transport,
  );
}

export function profileCall(cv: string, context: AiContext = currentContext()): Promise<StructuredResult<ProfileExtraction>> {
  return structuredCall(
    context.settings,
    {
      system: PROFILE_SYSTEM_PROMPT,
      prompt: profilePrompt(cv),
      schema: profileSchema,
      tool: "profil",
      maxTokens: 1000,
      check: checkProfile,
    },
    context.transport,
  );
}

// Always on the small model, whatever the model setting says.
export function documentCall(text: string, context: AiContext = currentContext()): Promise<StructuredResult<CleanupResult>> {
  return structuredCall(
    { ...context.settings, model: DOCUMENT_MODEL },
    {
      system: CLEANUP_SYSTEM_PROMPT,
      prompt: documentPrompt(text),
      schema: cleanupSchema,
      tool: "dokument",
      maxTokens: 8000,
      check: checkCleanup,
    },
    context.transport,
  );
}

export function structureCall(cv: string, context: AiContext = currentContext()): Promise<StructuredResult<CvStruktur>> {
  return structuredCall(
    context.settings,
    {
      system: STRUCTURE_SYSTEM_PROMPT,
      prompt: structurePrompt(cv),
      schema: structureSchema,
      tool: "cv_struktur",
      maxTokens: 4000,
      check: checkStructure,
    },
    context.transport,
  );
}
