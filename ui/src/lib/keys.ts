// Every local-storage key of the page, and the groups that the user switch and the reset
// of all data work on. Keys begin with "merovant_" so a reset can find the page's own.

export const KEY_PREFIX = "merovant_";

export const keys = {
  cv: "merovant_cv",
  jobUrl: "merovant_joburl",
  jobText: "merovant_jobtext",
  loadedApplication: "merovant_loaded_application",
  applications: "merovant_bewerbungen",
  applicationChanges: "merovant_bewerbungen_offen",
  profile: "merovant_profil",
  editLetter: "merovant_edit_letter",
  editCv: "merovant_edit_cv",
  aiResult: "merovant_ai_result",
  studioResult: "merovant_studio_result",
  studioCv: "merovant_studio_cv",
  studioDraft: "merovant_studio_draft",
  certificateReport: "merovant_zeugnis_report",
  jobFavourites: "merovant_job_favs",
  cvMaker: "merovant_cvmaker",
  unsaved: "merovant_unsaved",
  savesInDoubt: "merovant_saves_in_doubt",

  apiKey: "merovant_anthropic_key",
  model: "merovant_model",
  adzunaId: "merovant_adzuna_id",
  adzunaKey: "merovant_adzuna_key",
  joobleKey: "merovant_jooble_key",
  rapidapiKey: "merovant_rapidapi_key",
  careerjetAffid: "merovant_careerjet_affid",
  zefixUser: "merovant_zefix_user",
  zefixPass: "merovant_zefix_pass",
  aiEndpoint: "merovant_ki_endpoint",
  aiToken: "merovant_ki_token",
  aiCalls: "merovant_ki_calls",
  aiCost: "merovant_ki_cost",

  cvTemplate: "merovant_cv_template",
  customTemplates: "merovant_custom_tpls",
  phraseHighlight: "merovant_floskel_hl",
  guidedStart: "merovant_guided_start",
  monthlyGoal: "merovant_rav_ziel",
  navCollapsed: "merovant_nav_collapsed",
  onboarded: "merovant_onboarded",
  updateLog: "merovant_update_log",
  lastVersion: "merovant_last_version",
  pendingUpdate: "merovant_pending_update",
  updateDismissedVersion: "merovant_update_dismissed_version",
  moduleWorkTraining: "merovant_mod_arbeitstraining",
  moduleSheltered: "merovant_mod_behinderung",
} as const;

// The working copies that belong to the active account, and the note which of the
// applications list and the profile the store holds only in an older version.
export const perUserKeys: readonly string[] = [
  keys.cv,
  keys.jobUrl,
  keys.jobText,
  keys.loadedApplication,
  keys.applications,
  keys.applicationChanges,
  keys.profile,
  keys.editLetter,
  keys.editCv,
  keys.aiResult,
  keys.studioResult,
  keys.studioCv,
  keys.studioDraft,
  keys.certificateReport,
  keys.jobFavourites,
  keys.cvMaker,
  keys.unsaved,
];

// The per-user keys that live only in local storage (the applications list and the profile
// are also kept in the store's app-data files). A user switch keeps them for the leaving
// account under a key of its own (see features/frame/perUserReset.ts).
export const localOnlyUserKeys: readonly string[] = perUserKeys.filter(
  (key) => key !== keys.applications && key !== keys.profile,
);

// The service settings that survive a reset of all data.
export const settingsKeptOnReset: readonly string[] = [
  keys.apiKey,
  keys.model,
  keys.adzunaId,
  keys.adzunaKey,
  keys.joobleKey,
  keys.rapidapiKey,
  keys.careerjetAffid,
  keys.zefixUser,
  keys.zefixPass,
];

// Settings that are secrets: inside the desktop program they live in the shell's secret
// store, never in the web view's local storage, which sits on disk in clear.
export const secretKeys: readonly string[] = [
  keys.apiKey,
  keys.aiToken,
  keys.adzunaKey,
  keys.joobleKey,
  keys.rapidapiKey,
  keys.zefixPass,
];
