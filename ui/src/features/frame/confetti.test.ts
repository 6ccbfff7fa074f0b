import { describe, expect, it } from "vitest";
import { confettiPieces } from "./confetti";

describe("confettiPieces", () => {
  it("gives 70 pieces, the colours in turn, sizes and times within their ranges", () => {
    const pieces = confettiPieces(() => 0);
    expect(pieces).toHaveLength(70);
    expect(pieces.slice(0, 7).map((piece) => piece.colour)).toEqual([
      "#3fb88e", "#2dd4bf", "#ffd166", "#f6f9fc", "#a78bfa", "#8fe0c4", "#3fb88e",
    ]);
    expect(pieces[0]).toEqual({ colour: "#3fb88e", left: 0, width: 6, height: 3.3000000000000003, duration: 2, delay: 0 });
    const top = confettiPieces(() => 0.999999)[9];
    expect(top.left).toBeCloseTo(100, 3);
    expect(top.width).toBeCloseTo(15, 3);
    expect(top.height).toBeCloseTo(8.25, 3);
    expect(top.duration).toBeCloseTo(4, 3);
    expect(top.delay).toBeCloseTo(0.8, 3);
  });
});
