// Printing a CV in every fixed template, one per page: the off-screen sheet holds one
// rendered page per template while the print runs and goes away on the print's answer.

import { tick } from "svelte";
import { print, shownCvTitle, type PrintFunction } from "./print";
import type { CvRenderOptions } from "./render";

export type AllTemplatesOptions = Omit<CvRenderOptions, "templateId" | "domId" | "customTpl">;

class AllTemplatesSheet {
  options = $state<AllTemplatesOptions | null>(null);
}

export const allTemplatesSheet = new AllTemplatesSheet();

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

export async function printAllTemplates(options: AllTemplatesOptions, printFunction?: PrintFunction): Promise<void> {
  allTemplatesSheet.options = { ...options };
  try {
    await tick();
    // Two frames, so that the 58 pages are laid out before the print takes the page.
    await nextFrame();
    await nextFrame();
    await print("print-all-cv", { title: shownCvTitle(options), printFunction });
  } finally {
    allTemplatesSheet.options = null;
  }
}
