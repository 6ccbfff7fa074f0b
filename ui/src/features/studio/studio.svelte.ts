// The CV studio's state. None of it is stored: it lasts until the page reloads.

export type StudioMode = "verbessern" | "erstellen";
export type InputKind = "text" | "form" | "profil";

class StudioState {
  mode = $state<StudioMode>("verbessern");
  kind = $state<InputKind>("text");
  // The CV to improve; the CV maker fills it before it opens the studio.
  input = $state("");
}

export const studio = new StudioState();
