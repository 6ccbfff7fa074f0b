// The confetti of the popup's party mode: 70 pieces in six colours in turn, each at a
// random place with a random size, fall time and start delay. The random source is passed
// in so the pieces can be checked.

export const CONFETTI_COLOURS = ["#3fb88e", "#2dd4bf", "#ffd166", "#f6f9fc", "#a78bfa", "#8fe0c4"] as const;
export const CONFETTI_COUNT = 70;

export interface ConfettiPiece {
  colour: string;
  // Horizontal start, in per cent of the window's width.
  left: number;
  width: number;
  height: number;
  // Seconds.
  duration: number;
  delay: number;
}

export function confettiPieces(random: () => number = Math.random): ConfettiPiece[] {
  return Array.from({ length: CONFETTI_COUNT }, (_, index) => {
    const left = random() * 100;
    const width = 6 + random() * 9;
    return {
      colour: CONFETTI_COLOURS[index % CONFETTI_COLOURS.length],
      left,
      width,
      height: width * 0.55,
      duration: 2 + random() * 2,
      delay: random() * 0.8,
    };
  });
}
