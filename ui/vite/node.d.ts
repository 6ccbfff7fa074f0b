// The two Node.js functions that the build's font lookup uses; the page itself has no
// Node.js types, so its own code cannot reach for them by mistake.
declare module "node:child_process" {
  export function execFileSync(file: string, args: readonly string[], options: { encoding: "utf8" }): string;
}
declare module "node:fs" {
  export function readFileSync(path: string): Uint8Array;
}
