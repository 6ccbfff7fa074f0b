import { mount } from "svelte";
import App from "./App.svelte";
import "./app.css";
import { applyEndpointDefault } from "./features/ai";
import { inShell, shellSecrets } from "./lib/bridge";
import { loadSecrets } from "./lib/storage";

// The secret settings come from the shell's store before anything reads a setting.
async function start(): Promise<void> {
  if (inShell()) await loadSecrets(shellSecrets);
  applyEndpointDefault();
  const root = document.getElementById("root");
  if (!root) return;
  mount(App, { target: root });
  // Marks the moment the first frame with a screen was painted (the task after that
  // frame's rendering), for the start-up time the tests report.
  requestAnimationFrame(() => setTimeout(() => performance.mark("merovant-first-screen"), 0));
}

void start();
