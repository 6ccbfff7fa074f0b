import { defineConfig } from "vite";
import { svelte } from "@sveltejs/vite-plugin-svelte";
import { ravFormAsset } from "./vite/ravFormAsset";
import { svelteTesting } from "@testing-library/svelte/vite";

// The desktop program embeds whatever lands in the output folder and computes the hash of
// the one script under /assets/ for its content policy, so the build must give exactly one
// script and one style sheet and never inline a script into index.html.
export default defineConfig({
  // svelteTesting only acts under Vitest: components mount with Svelte's browser build.
  plugins: [svelte(), svelteTesting(), ravFormAsset()],
  base: "/",
  build: {
    target: "es2022",
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: { inlineDynamicImports: true },
    },
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.ts"],
    setupFiles: ["src/lib/testSetup.ts"],
    // A deadline only decides how long a failing test takes to show: a case that takes half
    // a second alone took nearly thirty beside fifteen workers and other builds. Well above
    // the finders' own wait on a busy machine.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // A worker per core: Vitest leaves one core out, which on a two-core CI runner halves the
    // page's tests, and most of their time is each file's document being set up, not waiting.
    maxWorkers: "100%",
  },
});
