// The Swiss residence permits of the permit choice: the stored value and its label.

export const permits: readonly { value: string; label: string }[] = [
  { value: "C (Niederlassungsbewilligung)", label: "C – Niederlassungsbewilligung" },
  { value: "B (Aufenthaltsbewilligung)", label: "B – Aufenthaltsbewilligung" },
  { value: "G (Grenzgängerbewilligung)", label: "G – Grenzgänger" },
  { value: "L (Kurzaufenthaltsbewilligung)", label: "L – Kurzaufenthalt" },
  { value: "Ci (Aufenthalt mit Erwerbstätigkeit)", label: "Ci – Aufenthalt mit Erwerbstätigkeit" },
  { value: "F (vorläufig aufgenommen)", label: "F – vorläufig aufgenommen" },
  { value: "andere / in Abklärung", label: "andere / in Abklärung" },
];

// The options of the choice: a stored text that is none of the permits is offered as an
// extra option with itself as label, so it is never lost.
export function permitOptions(stored: string): { value: string; label: string }[] {
  if (stored === "" || permits.some((permit) => permit.value === stored)) return [...permits];
  return [...permits, { value: stored, label: stored }];
}
