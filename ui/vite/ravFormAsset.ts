// Puts the RAV form "/716007.pdf" and the fonts its fields are drawn in into the page build.
// The official form is not ours to ship in the repository: a copy placed at
// ui/forms/716007.pdf (ignored by git) is used when it is there, otherwise the build writes
// the stand-in with the same field names. The files go straight into the build output,
// never into public/, so no stand-in is ever committed.

import type { Plugin } from "vite";
import { makeStandInForm } from "../src/features/ravform/standInForm";
import { FORM_FONT_ASSET, FORM_WIDE_FONT_ASSET, formFontBytes, wideFontBytes } from "./formFont";

export const RAV_FORM_ASSET = "716007.pdf";

export function ravFormAsset(): Plugin {
  let root = ".";
  return {
    name: "merovant-rav-form",
    apply: "build",
    configResolved(config) {
      root = config.root;
    },
    async generateBundle() {
      const official = `${root}/forms/${RAV_FORM_ASSET}`;
      let source: Uint8Array;
      try {
        source = await this.fs.readFile(official);
        this.addWatchFile(official);
      } catch {
        source = await makeStandInForm(formFontBytes(), formFontBytes("Bold"));
      }
      this.emitFile({ type: "asset", fileName: RAV_FORM_ASSET, source });
      this.emitFile({ type: "asset", fileName: FORM_FONT_ASSET, source: formFontBytes() });
      this.emitFile({ type: "asset", fileName: FORM_WIDE_FONT_ASSET, source: wideFontBytes() });
    },
  };
}
