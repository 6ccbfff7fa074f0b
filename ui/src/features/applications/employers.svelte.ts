// The employer each saved ad names, as the desktop program reads it ("extract_employer"):
// the log, the details form, the job-room copy and the RAV form name the company the way
// the analysis reads the ad, with the program's own vocabulary. A record keeps only its ad,
// so a record saved before reads the same way as a new one.
//
// The cards are drawn at once: an ad whose reading has not come back yet is unread
// (undefined) until it does, and each ad is asked for once per page load. A card keeps its
// own ad's reading (ApplicationCard.svelte), so an answer redraws that card and no other;
// what looks at many ads at once (the search, the RAV sheet) follows `arrived`, which
// counts the answers in batches.

import { call } from "../../lib/bridge";

// The employer the ad names, "" for none, undefined while it is being read.
export type EmployerReading = string | undefined;
export type EmployerOf = (job: string) => EmployerReading;

// How long answers are gathered before they are announced together.
const ANNOUNCE_MS = 200;

export class EmployerReadings {
  // Bookkeeping, not shown state. No prototype: an ad's text is any key.
  #read: Record<string, string | undefined> = Object.create(null);
  #asked: Record<string, Promise<string> | undefined> = Object.create(null);
  #announce: ReturnType<typeof setTimeout> | null = null;
  // Counts up, at most every 200 ms, while readings come in.
  arrived = $state(0);

  // The reading if it is there, without asking and without watching anything.
  known(job: string): EmployerReading {
    return job.trim() === "" ? "" : this.#read[job];
  }

  // The reading if it is there; otherwise it is asked for and the caller sees undefined,
  // and then, with the next batch of answers, the reading.
  of(job: string): EmployerReading {
    if (job.trim() === "") return "";
    void this.arrived;
    const known = this.#read[job];
    if (known === undefined) void this.read(job);
    return known;
  }

  // Waits for the reading. An ad the program cannot read (a page without the program, a
  // failed call) names no employer.
  read(job: string): Promise<string> {
    if (job.trim() === "") return Promise.resolve("");
    const known = this.#read[job];
    if (known !== undefined) return Promise.resolve(known);
    let asked = this.#asked[job];
    if (!asked) {
      asked = this.#ask(job);
      this.#asked[job] = asked;
    }
    return asked;
  }

  // The readings of all the ads, for work that needs them together (the RAV form).
  async readAll(jobs: readonly string[]): Promise<(job: string) => string> {
    await Promise.all(jobs.map((job) => this.read(job)));
    return (job) => this.#read[job] ?? "";
  }

  // Reads every ad not read yet, a few at a time, so the program's other work goes on
  // beside it (the search names the companies of all applications).
  async readEvery(jobs: readonly string[], together = 4): Promise<void> {
    const seen: Record<string, true | undefined> = Object.create(null);
    const unread = jobs.filter((job) => {
      if (job.trim() === "" || this.#read[job] !== undefined || seen[job]) return false;
      seen[job] = true;
      return true;
    });
    let next = 0;
    const worker = async () => {
      while (next < unread.length) await this.read(unread[next++]);
    };
    await Promise.all(Array.from({ length: Math.min(together, unread.length) }, worker));
  }

  async #ask(job: string): Promise<string> {
    let employer = "";
    try {
      const answer = await call<unknown>("extract_employer", { job });
      if (typeof answer === "string") employer = answer.trim();
    } catch {
      employer = "";
    }
    this.#read[job] = employer;
    delete this.#asked[job];
    if (this.#announce === null)
      this.#announce = setTimeout(() => {
        this.#announce = null;
        this.arrived++;
      }, ANNOUNCE_MS);
    return employer;
  }
}

export const employers = new EmployerReadings();

export const readEmployer: EmployerOf = (job) => employers.of(job);
