import { mount } from "svelte";
import App from "./App.svelte";
import "./app.css";
import { applyEndpointDefault } from "./features/ai/settings";
import { inShell, shellSecrets } from "./lib/bridge";
import { loadSecrets } from "./lib/storage";

// The secret settings come from the shell's store before anything reads a setting.
async function start(): Promise<void> {
  if (inShell()) await loadSecrets(shellSecrets);
  applyEndpointDefault();
  const root = document.getElementById("root");
  if (root) mount(App, { target: root });
}

void start();
