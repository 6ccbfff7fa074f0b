// The n-th application of a month for the tests of the RAV form: "Stelle n" at "Firma n",
// sent electronically on the n-th of January 2026.

import type { Application } from "../applications/applications.svelte";

export function numberedApplication(n: number, fields: Partial<Application> = {}): Application {
  return {
    id: String(1000 + n),
    titel: `Stelle ${n}`,
    datum: `${n}.1.2026`,
    job: "",
    status: "beworben",
    art: "Elektronisch (Online/E-Mail)",
    firma: `Firma ${n}`,
    anschreiben: "",
    cv_optimiert: "",
    ...fields,
  };
}
