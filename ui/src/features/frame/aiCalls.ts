// The AI calls that the onboarding and the documents block make, in one place. The AI
// client's flows are passed in here; while a call is null, its screen behaves as without
// AI access (the key-missing message).

import { cleanUpDocumentText, readProfileFromCv } from "../ai";
import type { Profile } from "../profile/profile.svelte";

// The twelve text fields that the profile extraction reads from a CV text.
export type ProfileExtraction = (cvText: string) => Promise<Partial<Profile>>;

export interface CleanUpResult {
  sinnvoll: boolean;
  qualitaet: string;
  art: string;
  klartext: string;
  warnung: string;
}

// Runs on the fixed clean-up model and counts its cost (which withdraws the export
// confirmation).
export type DocumentCleanUp = (documentText: string) => Promise<CleanUpResult>;

export const extractProfile: ProfileExtraction | null = (cvText) => readProfileFromCv(cvText);
export const cleanUpDocument: DocumentCleanUp | null = (documentText) => cleanUpDocumentText(documentText);
