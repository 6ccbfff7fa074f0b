// What the CV renderer shows: the header (from the text or from the profile) and the body
// grouped so that an entry keeps its bullets and paragraphs on one page.

import { groupBlocks, headerFromProfile, headerFromText, parseCv, type CvGroup, type CvHeader, type ProfileFields } from "./parser";
import { headerKinds } from "./personalData";
import type { TemplateRecord } from "./templates";

export interface CvRenderOptions {
  templateId?: string;
  cv: string;
  profil?: ProfileFields;
  foto?: string;
  domId?: string;
  headerFromText?: boolean;
  customTpl?: TemplateRecord;
}

export interface CvLayout {
  header: CvHeader;
  groups: CvGroup[];
}

export function cvLayout(cv: string, profil: ProfileFields, fromText: boolean): CvLayout {
  const profileHeader = headerFromProfile(profil);
  // A profile without a name would print a CV without one; the text's own header stands in.
  // Otherwise the parser drops the text's own header block, so the profile's stands alone.
  const { header, body } = fromText || profileHeader.name === "" ? headerFromText(cv) : { header: profileHeader, body: cv };
  return { header, groups: groupBlocks(parseCv(body, headerKinds(header.name, header.contacts))) };
}

export const CV_PLACEHOLDER = "Noch kein optimierter Lebenslauf — erst „Mit KI erstellen\".";
export const LETTER_PLACEHOLDER = "Noch kein Anschreiben.";

// Point sizes below the body size for the contact lines and the period of an entry.
export function points(size: number): string {
  return `${size}pt`;
}

// 21 cm in CSS pixels, and the preview box's padding on both sides.
const PAGE_WIDTH_PX = (21 / 2.54) * 96;
const PREVIEW_PADDING_PX = 36;
const SMALLEST_ZOOM = 0.45;

// The zoom that fits an A4 page into a preview box of this width; a box not measured yet
// shows the page at its real size, and a very narrow one scrolls rather than shrink it
// to unreadable type. Under the window's zoom (`pageZoom`, 2 at 200 %) the type is that
// much larger on the screen, so the page may shrink that much further and still fit.
export function fitZoom(boxWidth: number, pageZoom = 1): number {
  if (!(boxWidth > 0)) return 1;
  const zoom = (boxWidth - PREVIEW_PADDING_PX) / PAGE_WIDTH_PX;
  const smallest = SMALLEST_ZOOM / Math.max(1, pageZoom);
  return Math.round(Math.min(1, Math.max(smallest, zoom)) * 1000) / 1000;
}
