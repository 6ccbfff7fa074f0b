// Counts the messages written at each place of a screen. A StatusLine given the count of its
// place comes into view with every new message there, also one equal to the last.
export class MessageCounts<Place extends string> {
  #counts = $state<Partial<Record<Place, number>>>({});

  said(place: Place, text: string): void {
    if (text !== "") this.#counts = { ...this.#counts, [place]: (this.#counts[place] ?? 0) + 1 };
  }

  at(place: Place): number {
    return this.#counts[place] ?? 0;
  }
}
