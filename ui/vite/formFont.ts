// The font of the filled RAV form: Liberation Sans, the metric twin of Helvetica, which the
// form's fields ask for, with every letter of Latin (all its accents and Vietnamese), Greek
// and Cyrillic. The build takes the machine's copy (Debian: fonts-liberation2) through
// fontconfig and ships it as a file of the page's own origin; the form embeds a subset of it.
// The stand-in form sets its own labels in it too, and its title in the bold style.
// A machine without it fails the build, so no other font stands in unnoticed.

import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { FORM_FONT_FILE, FORM_WIDE_FONT_FILE } from "../src/features/ravform/formFields";

export const FORM_FONT_ASSET = FORM_FONT_FILE;
export const FORM_WIDE_FONT_ASSET = FORM_WIDE_FONT_FILE;

export type FontStyle = "Regular" | "Bold";

function installedFont(family: string, style: string, debianPackage: string): string {
  let answer: string;
  try {
    answer = execFileSync("fc-match", ["-f", "%{family[0]}|%{style[0]}|%{file}", `${family}:style=${style}`], {
      encoding: "utf8",
    });
  } catch (error) {
    throw new Error(`fc-match fehlt, die Schrift des RAV-Formulars lässt sich nicht finden: ${String(error)}`);
  }
  const [found, foundStyle, file] = answer.split("|");
  if (found !== family || foundStyle !== style || !file)
    throw new Error(`Die Schrift ${family} ${style} fehlt (Debian-Paket ${debianPackage}); fontconfig böte ${found} ${foundStyle}`);
  return file;
}

export function formFontFile(style: FontStyle = "Regular"): string {
  return installedFont("Liberation Sans", style, "fonts-liberation2");
}

export function formFontBytes(style: FontStyle = "Regular"): Uint8Array {
  return new Uint8Array(readFileSync(formFontFile(style)));
}

// The wide font for the fields that hold Chinese, Japanese or Korean letters (Debian:
// fonts-wqy-microhei), which the prints and the native PDFs find through fontconfig too.
export function wideFontBytes(): Uint8Array {
  return new Uint8Array(readFileSync(installedFont("WenQuanYi Micro Hei", "Regular", "fonts-wqy-microhei")));
}
