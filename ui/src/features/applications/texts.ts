// The fixed texts of the applications log's popups. The workspace shows the good-luck
// texts after saving an application, so they live here once for both screens.

export const CONSOLATION_TITLE = "Kestrune ist für dich da";
export const CELEBRATION_TITLE = "🎉 Zusage! 🎉";
export const GOOD_LUCK_TITLE = "Viel Glück! 🍀";

// A word of comfort after an "Absage".
export const consolationTexts: readonly string[] = [
  "Eine Absage sagt nichts über deinen Wert. Sie sagt nur, dass es diesmal nicht gepasst hat.",
  "Atme tief durch. Diese Tür war einfach nicht deine — die richtige steht noch offen.",
  "Du bist mehr als ein Lebenslauf. Lass dich von einem Nein nicht kleiner machen, als du bist.",
  "Jedes Nein bringt dich näher zum Ja, das wirklich zählt.",
  "Heute darf es weh tun. Morgen gehst du weiter — und Kestrune ist an deiner Seite.",
  "Nicht du hast versagt. Es war nur nicht der richtige Platz für dich.",
  "Mutig, dass du dich beworben hast. Allein das verdient Respekt.",
  "Ein Korb ist kein Urteil — nur eine Weggabelung.",
  "Deine Stärken sind noch alle da. Eine Absage nimmt dir keine davon.",
  "Gönn dir heute etwas Gutes. Du hast es dir verdient.",
  "Der richtige Arbeitgeber wird sehen, was du kannst. Bleib dran.",
  "Du musst nicht perfekt sein. Du musst nur du sein — der Rest kommt.",
  "Eine Absage heute schliesst keine Tür für immer.",
  "Sei stolz auf jeden Versuch. Jeder macht dich stärker.",
  "Tief durchatmen. Du bist nicht allein auf diesem Weg.",
  "Manchmal schützt uns ein Nein vor dem Falschen.",
  "Dein Wert hängt nicht von einer Antwort ab.",
  "Kopf hoch — dein Weg ist noch lange nicht zu Ende.",
  "Du hast schon so viel gemeistert. Auch das hier schaffst du.",
  "Ein „Nein\" ist nur ein „noch nicht\" auf dem Weg zu deinem Job.",
  "Ruh dich aus, wenn du müde bist — aber gib nicht auf.",
  "Die Firma verpasst etwas. Nicht du.",
  "Es liegt nicht an dir als Mensch. Wirklich nicht.",
  "Morgen ist ein neuer Tag mit neuen Chancen.",
  "Du darfst enttäuscht sein. Und du darfst trotzdem hoffen.",
  "Jede Bewerbung ist Übung — und du wirst von Mal zu Mal besser.",
  "Was für dich bestimmt ist, findet seinen Weg zu dir.",
  "Ein Nein bringt dich der richtigen Stelle näher, nicht weiter weg.",
  "Du bist tüchtig und wertvoll — eine Absage ändert das nicht.",
  "Pause machen ist erlaubt. Aufgeben nicht.",
  "Kestrune glaubt an dich — auch an den Tagen, an denen du es selbst schwer tust.",
  "Diese Stelle war nicht deine Geschichte. Deine kommt noch.",
  "Du hast den Mut gehabt, es zu versuchen. Das ist schon ein Sieg.",
  "Lass den Kopf nicht hängen — dein nächster Versuch könnte der richtige sein.",
  "Es ist okay, traurig zu sein. Danach gehen wir gemeinsam weiter.",
  "Niemand wird durch ein Nein kleiner. Du am wenigsten.",
  "Dein Können verschwindet nicht, nur weil jemand es heute nicht gesehen hat.",
  "Schritt für Schritt. Du musst nicht alles auf einmal schaffen.",
  "Der richtige Platz wartet — und er passt zu dir, nicht umgekehrt.",
  "Sei sanft mit dir. Du gibst dein Bestes, und das reicht.",
  "Aus jeder Absage lernst du etwas, das dich weiterbringt.",
  "Du bist auf dem Weg. Auch Umwege führen ans Ziel.",
  "Ein warmes Getränk, ein tiefer Atemzug — und weiter geht's, wenn du bereit bist.",
  "Deine Geschichte ist noch nicht zu Ende. Das beste Kapitel kommt vielleicht jetzt.",
  "Kestrune hat dich. Du musst das hier nicht allein durchstehen.",
  "Heute ein Nein, morgen vielleicht ein Ja. Bleib dir treu.",
  "Du bist genau richtig, so wie du bist. Der passende Job sieht das.",
  "Auch gute Bewerbungen landen manchmal auf dem falschen Tisch. Deine nächste findet den richtigen.",
  "Ein Nein ist eine Antwort auf eine Stelle — nicht auf dich als Mensch.",
  "Nimm dir heute Zeit für dich. Kestrune hält deine Liste bereit, bis du weitermachst.",
];

// The texts below that are written in the other languages of Switzerland or in English
// stand apart by language: a screen reader is to speak each by its own language's rules.
export type TextLanguage = "de" | "fr" | "it" | "en";
type ByLanguage = Readonly<Partial<Record<TextLanguage, readonly string[]>>>;

// Shown with the confetti after a "Zusage".
const celebrationByLanguage: ByLanguage = {
  de: [
    "Du hast den Job! Kestrune ist überglücklich für dich! 🥳",
    "Geschafft! Aus all der Mühe ist ein JA geworden. 🎊",
    "Zusage! Du hast es dir mehr als verdient. 📜🎉",
    "Wahnsinn — der neue Job gehört dir! Kestrune tanzt vor Freude!",
    "Endlich! Dein Einsatz hat sich gelohnt. Herzlichen Glückwunsch! 🎉",
    "Du hast JA gehört! Zeit zu feiern. 🥂",
    "Kestrune ist mega stolz auf dich — auf in dein neues Kapitel!",
    "Eine Zusage! Genau dafür haben wir gekämpft. 🎈",
    "Bravo! Der richtige Platz hat dich gefunden. 📜",
    "Juhuu! Du startest bald durch — Kestrune feiert mit dir! 🎉",
    "Dein Durchhalten hat sich gelohnt. Riesengratulation! 🎊",
    "Was für ein Tag! Neuer Job, neues Glück — du hast's geschafft! 📜🎉",
  ],
  fr: ["Félicitations ! Tu as décroché le poste ! 🎉"],
  it: ["Complimenti! Hai ottenuto il lavoro! 🥳"],
  en: ["Congratulations — you got the job! 🎉"],
};

// Shown after an application is saved in the workspace.
const goodLuckByLanguage: ByLanguage = {
  de: [
    "Viel Glück! Kestrune drückt dir alle vier Pfoten. 🍀",
    "Ab die Post! Möge die richtige Antwort kommen. ✨",
    "Toi, toi, toi — du hast das gut gemacht!",
    "Bewerbung ist raus. Sei stolz auf dich!",
    "Daumen und Pfoten gedrückt — auf eine gute Nachricht!",
    "Geschafft! Eine Bewerbung mehr auf dem Weg zu deinem Job.",
    "Kestrune glaubt an dich. Auf dass es diesmal passt!",
    "Gut gemacht! Jetzt heisst es hoffen — und Kestrune hofft mit.",
    "Bewerbung verschickt. Du bist deinem Ziel einen Schritt näher.",
    "Möge dein Können genau dort ankommen, wo es gebraucht wird.",
    "Auf in die Welt, kleine Bewerbung! Viel Glück. 📜",
    "Du hast den Mut gehabt, es abzuschicken. Stark!",
    "Alles Gute für diese Bewerbung — du hast es verdient!",
    "Pfoten gedrückt! Vielleicht ist das genau die richtige Stelle.",
    "Schön gemacht! Jetzt darfst du kurz durchatmen und hoffen.",
    "Jede Bewerbung bringt dich näher. Viel Glück mit dieser!",
  ],
  fr: [
    "Bonne chance ! Kestrune croise les pattes pour toi. 🍀",
    "Bon courage — ta candidature est partie !",
    "Que la bonne nouvelle arrive bientôt ! 📜",
  ],
  it: [
    "In bocca al lupo! Kestrune incrocia le zampe per te. 🍀",
    "Coraggio, la tua candidatura è partita!",
    "Che arrivi presto una buona notizia! 📜",
  ],
  en: [
    "Good luck! Kestrune's got all paws crossed for you. 🍀",
    "Fingers and paws crossed — you've got this!",
    "Your application is on its way. Believe in yourself!",
  ],
};

const inOrder = (texts: ByLanguage): readonly string[] => Object.values(texts).flat();

export const celebrationTexts: readonly string[] = inOrder(celebrationByLanguage);
export const goodLuckTexts: readonly string[] = inOrder(goodLuckByLanguage);

// The language of one of the popups' texts when it is not the page's German, for its `lang`.
export function languageOf(text: string): Exclude<TextLanguage, "de"> | undefined {
  for (const texts of [celebrationByLanguage, goodLuckByLanguage]) {
    for (const [language, list] of Object.entries(texts) as [TextLanguage, readonly string[]][]) {
      if (language !== "de" && list.includes(text)) return language;
    }
  }
  return undefined;
}

// One entry of the list, each with the same chance; the random source is injected for tests.
export function pickRandom<T>(list: readonly T[], random: () => number = Math.random): T {
  const index = Math.min(list.length - 1, Math.floor(random() * list.length));
  return list[Math.max(0, index)];
}
