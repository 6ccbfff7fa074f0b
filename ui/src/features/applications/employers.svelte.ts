// The employer each saved ad names, as the desktop program reads it ("extract_employer"):
// the log, the details form, the job-room copy and the RAV form name the company the way
// the analysis reads the ad, with the program's own vocabulary. A record keeps only its ad,
// so a record saved before reads the same way as a new one.
//
// The cards are drawn at once: an ad whose reading has not come back yet is unread
// (undefined) until it does, and each ad is asked for once per page load.

import { SvelteMap } from "svelte/reactivity";
import { call } from "../../lib/bridge";

// The employer the ad names, "" for none, undefined while it is being read.
export type EmployerReading = string | undefined;
export type EmployerOf = (job: string) => EmployerReading;

export class EmployerReadings {
  #read = new SvelteMap<string, string>();
  // The calls under way; bookkeeping, not shown state, so a card that asks while it is
  // drawn changes nothing that is drawn. No prototype: an ad's text is any key.
  #asked: Record<string, Promise<string> | undefined> = Object.create(null);

  // The reading if it is there; otherwise it is asked for and the caller sees undefined,
  // and then the reading, once it comes.
  of(job: string): EmployerReading {
    if (job.trim() === "") return "";
    const known = this.#read.get(job);
    if (known !== undefined) return known;
    void this.read(job);
    return undefined;
  }

  // Waits for the reading. An ad the program cannot read (a page without the program, a
  // failed call) names no employer.
  read(job: string): Promise<string> {
    if (job.trim() === "") return Promise.resolve("");
    const known = this.#read.get(job);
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
    return (job) => this.#read.get(job) ?? "";
  }

  async #ask(job: string): Promise<string> {
    let employer = "";
    try {
      const answer = await call<unknown>("extract_employer", { job });
      if (typeof answer === "string") employer = answer.trim();
    } catch {
      employer = "";
    }
    this.#read.set(job, employer);
    delete this.#asked[job];
    return employer;
  }
}

export const employers = new EmployerReadings();

export const readEmployer: EmployerOf = (job) => employers.of(job);
