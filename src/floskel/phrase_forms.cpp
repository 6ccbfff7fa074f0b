#include "floskel/phrase_forms.h"

namespace merovant::floskel {

namespace {

// Sending the application "hiermit" is the same opener as applying with it: "Hiermit sende
// ich Ihnen meine Bewerbungsunterlagen", "Gerne reiche ich hiermit meine Unterlagen ein",
// "Hiermit möchte ich Ihnen meine Bewerbung zukommen lassen". So is handing it over with
// the other words for "with this letter" ("Anbei", "In der Beilage", "Mit diesem Schreiben"),
// and so is the reader's side of it ("Hiermit erhalten Sie meine Bewerbungsunterlagen").
constexpr std::string_view application_documents = "D bewerbung*|*unterlagen^|*dossier^";

constexpr PhraseForm applying(std::string_view opening)
{
    return { .kind = FormKind::Clause,
        .parts = { opening },
        .verb = "bewerbe",
        .infinitive = "bewerben",
        .subject = "ich",
        .pronoun = "mich" };
}

constexpr PhraseForm sending(std::string_view opening)
{
    return { .kind = FormKind::Clause,
        .parts = { opening, application_documents },
        .optional_part = "zukommen|ein|zu|bei",
        .verb = "sende|schicke|uebersende|zusende|zuschicke|uebermittle|uebermittele|reiche|lasse|unterbreite|"
                "ueberreiche|lege|stelle|richte",
        .infinitive = "senden|schicken|uebersenden|zusenden|zuschicken|uebermitteln|einreichen|lassen|unterbreiten|"
                      "ueberreichen|beilegen|zustellen|richten",
        .subject = "ich" };
}

constexpr PhraseForm receiving(std::string_view opening)
{
    return { .kind = FormKind::Clause,
        .parts = { opening, application_documents },
        .verb = "erhalten|bekommen",
        .subject = "sie" };
}

// "hiermit" and the other words for "with this letter"; a part is one sequence of words, so
// each of them is a form of its own.
constexpr std::string_view with_this_letter = "hiermit|anbei|beiliegend";
constexpr std::string_view in_the_enclosure = "in D beilage|anlage|anhang";
constexpr std::string_view by_this_letter = "mit D schreiben^|brief^|mail^";

constexpr PhraseForm hiermit_bewerbe[] = {
    applying("hiermit"),
    applying("mit D schreiben^|brief^"),
    sending(with_this_letter),
    sending(in_the_enclosure),
    sending(by_this_letter),
    receiving(with_this_letter),
    receiving(in_the_enclosure),
    receiving(by_this_letter),
};

// The opener in the past of reading or finding ("Mit grossem Interesse las ich Ihr Inserat",
// "… hatte ich … gelesen"); the perfect of finding takes the other auxiliary: "Mit grossem
// Interesse bin ich auf Ihr Inserat gestossen". The present tells of a habit ("Mit grossem
// Interesse lese ich Ihre Berichte").
constexpr PhraseForm mit_interesse[] = {
    { .kind = FormKind::Clause,
        .parts = { "mit D interesse" },
        .verb = "habe|hatte|las|sah|entdeckte|erfuhr|fand|bemerkte|studierte|verfolgte|stiess|nahm|entnahm|"
                "durchlas|ueberflog|sichtete",
        .subject = "ich" },
    { .kind = FormKind::Clause,
        .parts = { "mit D interesse", "gestossen|begegnet" },
        .verb = "bin|war",
        .subject = "ich" },
};

constexpr PhraseForm aufmerksam_geworden[] = {
    { .parts = { "( auf D stelle* )? aufmerksam geworden" } },
    { .kind = FormKind::Clause,
        .parts = { "aufmerksam" },
        .optional_part = "auf D stelle*",
        .verb = "wurde",
        .subject = "ich" },
};

constexpr PhraseForm mit_freude[] = {
    { .kind = FormKind::Clause, .parts = { "mit D freude", "gelesen|erfahren" }, .verb = "habe", .subject = "ich" },
};

constexpr PhraseForm inserat_entnehmen[] = {
    { .parts = { "wie ich D *anzeige^|*inserat^|*ausschreibung^", "entnehmen konnte|kann" } },
};

constexpr PhraseForm erlaube_mir[] = {
    { .kind = FormKind::Clause, .verb = "erlaube", .infinitive = "erlauben", .subject = "ich", .pronoun = "mir" },
};

// Written apart too: "Team Player"; and at the end of a compound ("Vollblut-Team-Player").
constexpr PhraseForm teamplayer[] = {
    { .parts = { "absolut~? *teamplayer*" } },
    { .parts = { "absolut~? team player*" } },
};

constexpr PhraseForm strukturierte_arbeitsweise[] = {
    { .parts = { "( selbststaendig~|selbstaendig~ ,? und? )? strukturiert~ arbeitsweise" } },
};

constexpr PhraseForm belastbar_flexibel_motiviert[] = {
    { .kind = FormKind::List, .parts = { "belastbar~", "flexibel~", "motiviert~" } },
};

constexpr PhraseForm kommunikationsfaehigkeit[] = {
    { .parts = { "ausgepraegt~ kommunikationsfaehigkeit*" } },
    { .parts = { "D kommunikationsfaehigkeit*", "ist|sind|war|waren", "ausgepraegt" } },
};

constexpr PhraseForm hohe_bereitschaft[] = {
    { .parts = { "hoh~ eigeninitiative|einsatzbereitschaft|leistungsbereitschaft" } },
    { .parts = { "D eigeninitiative|einsatzbereitschaft|leistungsbereitschaft", "ist|war", "hoch" } },
    { .parts = { "hoh~|gross~ mass an D eigeninitiative|einsatzbereitschaft|leistungsbereitschaft" } },
};

// The strength as a noun: "Meine Kommunikationsstärke …"; the adjective written with a
// hyphen ("kommunikations-stark") is the word without it.
constexpr PhraseForm kommunikationsstark[] = {
    { .parts = { "kommunikationsstaerke^|durchsetzungsstaerke^" } },
    { .parts = { "kommunikationsstark~|durchsetzungsstark~" } },
};

constexpr PhraseForm auffassungsgabe[] = {
    { .parts = { "schnell~ auffassungsgabe" } },
    { .parts = { "D auffassungsgabe", "ist|war", "schnell" } },
};

constexpr PhraseForm gepflegtes_auftreten[] = {
    { .parts = { "gepflegt~ ( und ADJ )? erscheinungsbild^|auftreten^" } },
    { .parts = { "D erscheinungsbild^|auftreten^", "ist|war", "gepflegt" } },
};

constexpr PhraseForm dynamisch_motiviert[] = {
    { .kind = FormKind::List, .parts = { "dynamisch~", "motiviert~" } },
};

constexpr PhraseForm heutige_welt[] = {
    { .parts = { "in D heutig~ ,? schnelllebig~|digital~|modern~|vernetzt~ welt|zeit|arbeitswelt|geschaeftswelt" } },
};

// The conviction is the writer's about themselves, whoever the clause after it names first:
// the writer ("dass ich …"), what is theirs in any case ("dass mein Profil …"), or the writer
// as the subject of an infinitive ("Ich bin davon überzeugt, mit meiner Erfahrung viel
// beitragen zu können"), which may be as long as its sentence. It is also held as a noun ("Ich
// bin der festen Überzeugung, dass …").
constexpr std::string_view writer_first = "ich|mein~";
constexpr PhraseForm convinced(std::string_view conviction)
{
    return { .kind = FormKind::Clause, .parts = { conviction }, .verb = "bin", .subject = "ich" };
}
constexpr PhraseForm convinced_to(std::string_view conviction)
{
    return {
        .kind = FormKind::Clause, .parts = { conviction, "zu INF" }, .verb = "bin", .subject = "ich", .gap_words = 40
    };
}
constexpr PhraseForm ueberzeugt_dass[] = {
    convinced("fest? davon? ueberzeugt ,? dass ich|mein~"),
    convinced("D ueberzeugung ,? dass ich|mein~"),
    convinced_to("fest? davon? ueberzeugt ,"),
    convinced_to("D ueberzeugung ,"),
};

constexpr PhraseForm grosse_ehre[] = {
    { .kind = FormKind::Clause, .parts = { "D ehre" }, .verb = "wuerde", .subject = "es", .pronoun = "mir" },
};

// The team also stands in the genitive ("die perfekte Ergänzung Ihres Teams"), after "zu" or
// "in", before the complement ("Für Ihr Team wäre ich die ideale Ergänzung") or in one word
// with it ("eine ideale Teamergänzung").
constexpr PhraseForm ergaenzung_team[] = {
    { .parts = { "ideal~|perfekt~ ergaenzung^ fuer|zu|in D *team^" } },
    { .parts = { "ideal~|perfekt~ ergaenzung^ ihres|des|eures|deines|unseres ADJ? *team^" } },
    { .parts = { "fuer|zu|in D *team^", "ideal~|perfekt~ ergaenzung^" } },
    { .parts = { "ideal~|perfekt~ *teamergaenzung^" } },
};

// "Ich freue mich auf …" or "Über … würde ich mich freuen", with what is looked forward to.
constexpr PhraseForm looking_forward_to(std::string_view part)
{
    return { .kind = FormKind::Clause,
        .parts = { part },
        .verb = "freue",
        .infinitive = "freuen",
        .subject = "ich",
        .pronoun = "mich" };
}

// Looking forward to the interview is the same closing without the invitation, or with the
// chance of it ("Über die Möglichkeit eines persönlichen Gesprächs freue ich mich"); the
// interview is also named as one ("Vorstellungsgespräch").
constexpr PhraseForm einladung_gespraech[] = {
    { .parts = { "ueber|auf D einladung^ zu D persoenlich~ gespraech^" } },
    { .parts = { "ueber|auf D einladung^ zu D *vorstellungsgespraech^|*bewerbungsgespraech^" } },
    looking_forward_to("ueber|auf D ( moeglichkeit|gelegenheit|chance zu? D )? persoenlich~ gespraech^"),
    looking_forward_to(
        "ueber|auf D ( moeglichkeit|gelegenheit|chance zu? D )? *vorstellungsgespraech^|*bewerbungsgespraech^"),
};

constexpr PhraseForm rueckfragen_stehe[] = {
    { .kind = FormKind::Clause,
        .parts = { "fuer D rueckfrage^" },
        .verb = "stehe",
        .infinitive = "stehen",
        .subject = "ich",
        .pronoun = "ihnen" },
};

constexpr PhraseForm zur_verfuegung[] = {
    { .kind = FormKind::Clause,
        .parts = { "gerne|gern", "zur verfuegung" },
        .optional_part = "jederzeit",
        .verb = "stehe",
        .infinitive = "stehen",
        .subject = "ich",
        .subject_optional = true,
        .pronoun = "ihnen" },
};

// The answer is also named as one ("Antwort"), and in compounds ("Rückantwort").
constexpr PhraseForm freue_mich[] = {
    looking_forward_to("auf|ueber D rueckmeldung^|*nachricht^|*antwort^"),
    looking_forward_to("darauf? ,? bald? von ihnen zu hoeren"),
};

constexpr PhraseForm freundliche_gruesse[] = {
    { .parts = { "mit freundlich~ gruessen|grussen|grssen|gruss|gruesse" } },
};

struct NumberedForms {
    std::size_t number;
    std::span<PhraseForm const> forms;
};

constexpr NumberedForms german_forms[] = {
    { 1, hiermit_bewerbe },
    { 2, mit_interesse },
    { 3, aufmerksam_geworden },
    { 4, mit_freude },
    { 5, inserat_entnehmen },
    { 6, erlaube_mir },
    { 7, teamplayer },
    { 8, strukturierte_arbeitsweise },
    { 9, belastbar_flexibel_motiviert },
    { 10, kommunikationsfaehigkeit },
    { 11, hohe_bereitschaft },
    { 14, kommunikationsstark },
    { 15, auffassungsgabe },
    { 16, gepflegtes_auftreten },
    { 17, dynamisch_motiviert },
    { 20, heutige_welt },
    { 21, ueberzeugt_dass },
    { 22, grosse_ehre },
    { 23, ergaenzung_team },
    { 26, einladung_gespraech },
    { 27, rueckfragen_stehe },
    { 28, zur_verfuegung },
    { 29, freue_mich },
    { 30, freundliche_gruesse },
};

}

std::span<PhraseForm const> german_phrase_forms(std::size_t number)
{
    for (auto const& entry : german_forms) {
        if (entry.number == number)
            return entry.forms;
    }
    return {};
}

}
