// A button whose work is running (`use:busy={running}`). A disabled button loses keyboard
// focus: it falls to the page's body, the next Tab starts again at the top of the window and
// a screen reader says nothing. So a busy button stays a control that keeps focus: it is
// marked switched off and busy for the reader, looks switched off, and takes no press until
// its work has ended.

function swallow(event: Event): void {
  event.preventDefault();
  event.stopImmediatePropagation();
}

export function busy(node: HTMLElement, running: boolean) {
  let on = false;
  const set = (next: boolean) => {
    if (next === on) return;
    on = next;
    if (on) {
      node.setAttribute("aria-disabled", "true");
      node.setAttribute("aria-busy", "true");
      // Before the button's own handler: a press while it runs does nothing.
      node.addEventListener("click", swallow, true);
    } else {
      node.removeAttribute("aria-disabled");
      node.removeAttribute("aria-busy");
      node.removeEventListener("click", swallow, true);
    }
  };
  set(running);
  return {
    update: set,
    destroy() {
      set(false);
    },
  };
}
