// The frame's own state: which screen shows, the sidebar, the guided start and the
// start-up load's finished mark. Screens keep their state in their feature modules, so
// switching screens loses nothing.

import { keys } from "../../lib/keys";
import { storedMark, storedSwitch } from "../../lib/flags";
import { storageWrite } from "../../lib/storage";
import type { ViewKey } from "./views";

class AppState {
  guidedStart = $state(storedSwitch(keys.guidedStart));
  view = $state<ViewKey>(this.guidedStart ? "start" : "bewerbung");
  navCollapsed = $state(storedMark(keys.navCollapsed));
  workTrainingModule = $state(storedMark(keys.moduleWorkTraining));
  // Set once per page load when the app data has been loaded; enables the delayed saves.
  startupFinished = $state(false);
  dragOver = $state(false);

  open(view: ViewKey): void {
    this.view = view;
    // A new screen starts at its top.
    const page = document.scrollingElement;
    if (page) page.scrollTop = 0;
  }

  setGuidedStart(on: boolean): void {
    this.guidedStart = on;
    storageWrite(keys.guidedStart, on ? "1" : "0");
  }

  toggleNav(): void {
    this.navCollapsed = !this.navCollapsed;
    storageWrite(keys.navCollapsed, this.navCollapsed ? "1" : "");
  }
}

export const app = new AppState();
