// Closing an overlay by a click beside its card. A press that starts on the card and ends
// beside it (selecting the text of a field or of the message), or the other way round,
// sends its click to the backdrop too; only a press that starts and ends on the backdrop
// itself closes the overlay.

export interface BesideHandlers {
  onmousedown: (event: MouseEvent) => void;
  onmouseup: (event: MouseEvent) => void;
  onclick: (event: MouseEvent) => void;
}

export function clickBeside(close: () => void): BesideHandlers {
  let pressedBeside = false;
  let releasedBeside = false;
  return {
    onmousedown: (event) => {
      pressedBeside = event.target === event.currentTarget;
    },
    onmouseup: (event) => {
      releasedBeside = event.target === event.currentTarget;
    },
    onclick: (event) => {
      const beside = pressedBeside && releasedBeside && event.target === event.currentTarget;
      pressedBeside = false;
      releasedBeside = false;
      if (beside) close();
    },
  };
}
