#include "ats/requested_documents.h"

#include "ats/ad_parts.h"
#include "ats/ad_reading.h"
#include "ats/vocabulary.h"
#include "ats/word_lists.h"
#include "core/regex.h"
#include "core/unicode.h"
#include "text/fold.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>

namespace merovant::ats {

namespace {

constexpr std::array<std::string_view, 11> documents_section_headings {
    "bewerbungsunterlagen",
    "ihre bewerbung",
    "deine bewerbung",
    "bitte senden",
    "bewerbung an",
    "senden sie uns",
    "wir freuen uns auf ihre",
    "wir freuen uns auf deine",
    "ihre unterlagen",
    "vollstaendige unterlagen",
    "vollstaendigen unterlagen",
};

// The same in the other languages of Swiss ads, and the one-word headings ("Bewerbung",
// "Candidature"), which head the documents part when they are all a line says.
constexpr std::array<std::string_view, 16> further_documents_headings {
    "eure bewerbung",
    "deine unterlagen",
    "votre candidature",
    "ta candidature",
    "votre dossier",
    "ton dossier",
    "dossier de candidature",
    "dossier complet",
    "la tua candidatura",
    "la sua candidatura",
    "la vostra candidatura",
    "your application",
    "how to apply",
    "bewerbung",
    "candidature",
    "candidatura",
};

constexpr std::array<std::string_view, 6> request_phrases {
    "senden sie",
    "bitte senden",
    "beilegen",
    "einreichen",
    "bewerbungsunterlagen",
    "ihre unterlagen",
};

// Verbs and nouns with which an ad asks for the documents, in the four languages and in
// the Sie- and du-form, and the wishes that ask as well ("Dann freuen wir uns auf deinen
// Lebenslauf", "Saremo lieti di ricevere il tuo CV"); whole words, with up to two function
// words between the words of a phrase.
constexpr std::array<std::string_view, 131> request_words {
    "senden",
    "sende",
    "sendet",
    "schicken",
    "schick",
    "schicke",
    "schickt",
    "einreichen",
    "reichen",
    "reiche",
    "hochladen",
    "laden",
    "lade",
    "ladet",
    "uebermitteln",
    "uebermittle",
    "zustellen",
    "mailen",
    "maile",
    "beilegen",
    "beifuegen",
    "bewerben",
    "bewirb",
    "bewerbt",
    "freuen uns",
    "uns freuen",
    "freue mich",
    "mich freuen",
    "freut uns",
    "gespannt auf",
    "online bewerbung",
    "bewerbung mit",
    "bewerbung per",
    "bewerbung an",
    "bewerbung ueber",
    "bewerbung via",
    "unterlagen",
    "bewerbungsunterlagen",
    "dossier",
    "bewerbungsdossier",
    "envoyer",
    "envoyez",
    "envoie",
    "adressez",
    "adresser",
    "faire parvenir",
    "faites nous parvenir",
    "transmettre",
    "transmettez",
    "postuler",
    "postulez",
    "candidature",
    "joindre",
    "joignez",
    "deposer",
    "deposez",
    "recevoir",
    "rejouissons",
    "rejouis",
    "hate de",
    "inviare",
    "invia",
    // The passive of the request: "vanno inviati", "devono essere inoltrate", "sont à adresser",
    // "sind einzureichen", "should be sent".
    "inviati",
    "inviate",
    "inviato",
    "inviata",
    "inoltrati",
    "inoltrate",
    "inoltrato",
    "inoltrata",
    "trasmessi",
    "trasmesse",
    "allegati",
    "allegate",
    "spediti",
    "spedite",
    "envoyes",
    "envoyees",
    "adresses",
    "adressees",
    "transmis",
    "transmises",
    "a adresser",
    "a envoyer",
    "einzureichen",
    "zu richten",
    "zuzustellen",
    "zu senden",
    "be sent",
    "be submitted",
    "be addressed",
    "inviate",
    "inoltrare",
    "inoltra",
    "candidatura",
    "candidarsi",
    "trasmettere",
    "allegare",
    "allega",
    "caricare",
    "carica",
    "inviaci",
    "manda",
    "mandate",
    "mandare",
    "inviateci",
    "mandaci",
    "mandateci",
    "ricevere",
    "attendiamo",
    "aspettiamo",
    "send",
    "submit",
    "apply",
    "upload",
    "application",
    "attach",
    "look forward",
    "looking forward",
    "receive",
    "receiving",
    // A polite word asks without a verb: "Den Lebenslauf bitte per E-Mail", "Ton CV par mail,
    // s'il te plaît", "Il CV per favore a …".
    "bitte",
    "vous plait",
    "te plait",
    "svp",
    "stp",
    "s v p",
    "s t p",
    "per favore",
    "per cortesia",
    "please",
};

PhraseSet const& request_phrase_set()
{
    static PhraseSet const set = PhraseSet::of({ request_words });
    return set;
}

struct RequestedDocument {
    std::string_view name;
    // Found anywhere in a word ("Arbeitszeugnissen", "Lehrdiplom").
    std::span<std::string_view const> parts;
    // Found as whole words, in the other languages and where a part would find too much.
    std::span<std::string_view const> words;
};

constexpr std::string_view cv_parts[] = { "lebenslauf", "curriculum vitae", "resume" };
constexpr std::string_view certificate_parts[] = { "arbeitszeugnis", "zwischenzeugnis", "zeugnisse" };
constexpr std::string_view diploma_parts[] = { "ausbildungsnachweis", "diplom", "abschlusszeugnis", "abschlussnachweis",
    "notenausweis", "ausbildungszeugnis", "lehrabschluss", "faehigkeitszeugnis" };
constexpr std::string_view other_certificate_parts[] = { "zertifikat" };
constexpr std::string_view letter_parts[]
    = { "motivationsschreiben", "anschreiben", "bewerbungsschreiben", "begleitschreiben" };
constexpr std::string_view photo_parts[] = { "bewerbungsfoto", "lichtbild", "passfoto", "foto" };
constexpr std::string_view reference_parts[] = { "referenz", "empfehlungsschreiben" };
constexpr std::string_view salary_parts[] = { "lohnvorstellung", "gehaltsvorstellung", "salaervorstellung" };

constexpr std::string_view cv_words[] = { "cv", "cvs", "curriculum", "resumes" };
constexpr std::string_view certificate_words[] = { "attestations d emploi", "attestation d emploi",
    "attestations de travail", "attestation de travail", "certificates of employment", "certificate of employment",
    "employment certificate", "certificats de travail", "certificat de travail", "certificats", "certificati di lavoro",
    "certificato di lavoro", "certificati", "work certificates", "employment certificates", "employment references" };
constexpr std::string_view diploma_words[] = { "attestations de formation", "titres", "attestati", "attestato",
    "diplomas", "transcripts", "degree certificates" };
constexpr std::string_view other_certificate_words[]
    = { "certificates", "certifications", "certificazioni", "attestations", "certificats de formation" };
constexpr std::string_view letter_words[] = { "lettre de motivation", "lettre de candidature",
    "lettre d accompagnement", "lettera di candidatura", "lettera d accompagnamento", "lettera di motivazione",
    "lettera di presentazione", "lettera motivazionale", "cover letter", "motivation letter", "letter of motivation",
    "covering letter", "motivationsschreiben", "lettre", "lettera", "letter", "lettres", "lettere", "letters" };
constexpr std::string_view photo_words[] = { "photo", "photographie", "fotografia", "photograph", "picture" };
constexpr std::string_view reference_words[]
    = { "references", "reference", "referenze", "referenza", "referees", "reference letters", "letters of reference" };
constexpr std::string_view salary_words[] = { "pretentions de salaire", "pretentions salariales",
    "pretention salariale", "pretese salariali", "pretesa salariale", "aspettative salariali", "salary expectation",
    "salary expectations", "salary requirements", "expected salary" };

constexpr RequestedDocument requested_documents[] = {
    { "Lebenslauf", cv_parts, cv_words },
    { "Arbeitszeugnisse", certificate_parts, certificate_words },
    { "Diplome / Ausbildungsnachweise", diploma_parts, diploma_words },
    { "Zertifikate", other_certificate_parts, other_certificate_words },
    { "Motivationsschreiben", letter_parts, letter_words },
    { "Foto", photo_parts, photo_words },
    { "Referenzen", reference_parts, reference_words },
    { "Lohnvorstellung", salary_parts, salary_words },
};

// "ohne Foto", "kein Motivationsschreiben", "pas de photo", "senza foto", "no photo", "without
// a photo".
constexpr std::array<std::string_view, 14> declining_words { "ohne", "kein", "keine", "keinen", "sans", "pas", "aucun",
    "aucune", "senza", "nessun", "nessuna", "niente", "no", "without" };
// "Foto optional", "auf ein Foto verzichten wir", "Begleitschreiben freiwillig".
constexpr std::array<std::string_view, 18> optional_words { "optional", "optionally", "optionnel", "optionnelle",
    "optionnellement", "facultatif", "facultative", "facultativement", "facoltativo", "facoltativa", "facoltativamente",
    "fakultativ", "freiwillig", "verzichten", "verzichtet", "verzichte", "unnecessary", "inutile" };
// "Ein Foto brauchen wir nicht", "auf ein Foto legen wir keinen Wert", "Cover letters are not
// required", "la foto non è necessaria".
constexpr std::array<std::string_view, 7> negations { "nicht", "not", "non", "kein", "keine", "keinen", "keiner" };
// "une photo n'est pas nécessaire", "pas besoin de photo": the French "pas" denies with a word
// of need after it; elsewhere it asks ("N'oubliez pas de joindre votre CV").
constexpr std::string_view needs[] { "necessaire", "necessaires", "requis", "requise", "requises", "obligatoire",
    "obligatoires", "indispensable", "indispensables", "besoin", "exige", "exigee", "exiges", "exigees", "souhaite",
    "souhaitee", "souhaites", "souhaitees", "desire", "desiree", "demande", "demandee", "utile", "utiles" };
// "Ein Foto lässt du bitte weg", "please leave out your photo", "omettez la photo", "puoi
// tralasciare la foto": a verb that leaves a document out.
constexpr std::string_view leaving_out_words[] { "weglassen", "weglaesst", "weggelassen", "wegzulassen", "omit",
    "omitted", "omettez", "omettre", "omettere", "ometti", "tralasciare", "tralascia", "tralasciate" };
constexpr std::string_view leaving_out_phrases[] { "leave out", "leave off", "leave aside", "no need for",
    "laissez de cote", "non serve", "non servono", "non occorre", "non occorrono" };
// The separable "lässt … weg", "lass … weg": "weg" leaves out only beside a form of "lassen".
constexpr std::string_view letting_words[] { "lass", "laesst", "lasst", "lassen", "laesse" };
// A document "for later" is not asked for now: "Zeugnisse reichen Sie erst später nach",
// "Reference letters may follow later", "références sur demande", "referenze su richiesta".
constexpr std::string_view later_words[] { "spaeter", "nachreichen", "nachgereicht", "nachzureichen", "later",
    "ulterieurement", "ulterieure", "successivamente", "successiva", "successivo" };
// A document for a later step of the selection, or one that is to be talked about there, is
// not asked for now either: "at the second interview", "Ihre Lohnvorstellung besprechen wir
// gerne persönlich", "Referenzen holen wir selbst ein".
constexpr std::string_view later_phrases[] { "auf anfrage", "auf verlangen", "plus tard", "sur demande", "second temps",
    "piu tardi", "in seguito", "su richiesta", "secondo momento", "on request", "upon request", "final stage",
    "second interview", "second round", "zweiten gespraech", "zweiten runde", "deuxieme entretien",
    "secondo colloquio", "besprechen wir", "klaeren wir", "nous discuterons", "discuteremo", "we will discuss",
    "holen wir" };
// "nach dem Gespräch", "zum Vorstellungsgespräch mitbringen", "après un premier entretien",
// "dopo il colloquio", "in a first interview": a document for the interview or after it,
// with up to two words between the word of the occasion and the interview.
constexpr std::string_view interview_words[] { "interview", "interviews", "entretien", "entretiens", "colloquio",
    "colloqui" };
constexpr std::string_view interview_endings[] { "gespraech", "gespraechs", "gespraeche", "gespraechen" };
constexpr std::string_view occasion_words[] { "nach", "im", "beim", "zum", "am", "bei", "after", "at", "during", "in",
    "apres", "lors", "pendant", "au", "dopo", "al", "durante", "nel" };
// "Nous vous inviterons à un entretien", "wir laden Sie zum Gespräch ein", "we look forward
// to meeting you in an interview": the interview the application leads to, no step a
// document waits for.
constexpr std::string_view inviting_words[] { "laden", "einladen", "eingeladen", "einzuladen", "kennenlernen",
    "kennenzulernen", "invite", "invited", "meet", "meeting", "inviterons", "invitons", "inviter", "rencontrer",
    "invitiamo", "inviteremo", "invitare", "convocare", "convocheremo", "convoquerons", "convoquer", "conoscere",
    "conoscerti", "conoscerla", "conoscervi" };
// "als Foto vom Handy", "as a photo", "en photo": the form of another document, no photo.
constexpr std::string_view as_words[] { "als", "as", "en", "comme", "come", "in", "per" };
constexpr std::string_view as_articles[] { "a", "an", "ein", "une", "un", "una" };
// A letter of no named kind is the cover letter ("a short letter", "une lettre", "una
// lettera"), unless the words about it say otherwise.
constexpr std::string_view bare_letters[] { "lettre", "lettera", "letter", "lettres", "lettere", "letters" };
// "par e-mail ou par lettre", "by e-mail or letter", "per lettera", "lettre recommandée": the
// way the application goes, no cover letter.
constexpr std::string_view sending_words[] { "par", "per", "by", "via", "en", "tramite" };
constexpr std::string_view channel_words[] { "e", "mail", "email", "courriel", "courrier", "post", "poste", "posta",
    "online", "ligne", "ou", "or", "o", "oder" };
constexpr std::string_view postal_words[] { "postale", "postal", "recommandee", "raccomandata" };
// "reference letter", "lettre de recommandation", "letters of recommendation", "lettera di
// referenza": the letter is a reference. The joints between the letter and its kind.
constexpr std::string_view recommending_words[] { "recommendation", "recommendations", "recommandation",
    "recommandations", "raccomandazione", "raccomandazioni", "reference", "references", "referenza", "referenze" };
constexpr std::string_view letter_joints[] { "of", "de", "d", "di" };

bool in(std::span<std::string_view const> list, std::string_view key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

bool contains_any(std::string_view folded_line, std::span<std::string_view const> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(),
        [&](std::string_view phrase) { return folded_line.find(phrase) != std::string_view::npos; });
}

// The Swiss word for the application documents: "Ihr Bewerbungsdossier", "Dossier:". Only
// the whole word counts, so a task such as "Personaldossiers führen" asks for nothing.
bool names_dossier(std::span<LineRun const> runs)
{
    return std::any_of(runs.begin(), runs.end(),
        [](LineRun const& run) { return run.key == "dossier" || run.key == "bewerbungsdossier"; });
}

bool is_documents_heading(AdLine const& line, std::string_view folded)
{
    if (contains_any(folded, documents_section_headings) || names_dossier(line.runs()))
        return true;
    for (auto heading : further_documents_headings) {
        auto const span = find_phrase(line.runs(), heading);
        if (!span)
            continue;
        bool const one_word = span->first == span->last;
        if (!one_word)
            return true;
        auto const& runs = line.runs();
        bool const alone = std::all_of(runs.begin(), runs.end(),
            [&](LineRun const& run) { return &run == &runs[span->first] || is_filler(run.key); });
        if (alone)
            return true;
    }
    return false;
}

bool asks_for_something(std::span<LineRun const> runs, std::string_view folded)
{
    return contains_any(folded, request_phrases) || contains_any(folded, documents_section_headings)
        || request_phrase_set().holds_spread(runs);
}

struct Mention {
    std::size_t document;
    std::size_t first_run;
    std::size_t last_run;
};

// Where the sentence names a document. A longer name wins over a shorter one inside it:
// "employment references" are certificates, not references; "Abschlusszeugnisse" are
// diplomas.
std::vector<Mention> mentions_in(std::span<LineRun const> runs)
{
    // The runs joined by single blanks, so that a part can span two words.
    std::string joined;
    std::vector<std::size_t> run_offsets;
    for (auto const& run : runs) {
        if (!joined.empty())
            joined += ' ';
        run_offsets.push_back(joined.size());
        joined += run.key;
    }
    auto run_at = [&](std::size_t offset) {
        auto const next = std::upper_bound(run_offsets.begin(), run_offsets.end(), offset);
        return static_cast<std::size_t>(next - run_offsets.begin()) - 1;
    };
    struct Candidate {
        std::size_t document;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Candidate> candidates;
    for (std::size_t document = 0; document < std::size(requested_documents); ++document) {
        for (auto part : requested_documents[document].parts) {
            for (auto at = joined.find(part); at != std::string::npos; at = joined.find(part, at + 1))
                candidates.push_back({ document, at, at + part.size() });
        }
        for (auto word : requested_documents[document].words) {
            for (auto span = find_phrase(runs, word); span; span = find_phrase(runs, word, span->first + 1))
                candidates.push_back(
                    { document, run_offsets[span->first], run_offsets[span->last] + runs[span->last].key.size() });
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](Candidate const& a, Candidate const& b) { return a.end - a.begin > b.end - b.begin; });
    // The names taken so far, by where they begin; they never overlap, so a candidate can
    // only overlap the one that begins last before its end.
    std::map<std::size_t, std::size_t> taken;
    std::vector<Mention> mentions;
    for (auto const& candidate : candidates) {
        auto const after = taken.lower_bound(candidate.end);
        if (after != taken.begin() && std::prev(after)->second > candidate.begin)
            continue;
        taken.emplace(candidate.begin, candidate.end);
        mentions.push_back({ candidate.document, run_at(candidate.begin), run_at(candidate.end - 1) });
    }
    std::sort(
        mentions.begin(), mentions.end(), [](Mention const& a, Mention const& b) { return a.first_run < b.first_run; });
    return mentions;
}

// The number of the clause in which each run stands: the clause marks before it, a dash
// between blanks among them.
std::vector<std::size_t> clauses_of(std::string_view sentence, std::span<LineRun const> runs)
{
    std::vector<std::size_t> clauses;
    clauses.reserve(runs.size());
    std::size_t clause = 0;
    std::size_t index = 0;
    for (auto const& run : runs) {
        while (index < run.start && index < sentence.size()) {
            std::size_t next = index;
            char32_t const code_point = unicode::decode_next(sentence, next);
            bool const dash = code_point == U'-' && index > 0 && sentence[index - 1] == ' ' && next < sentence.size()
                && sentence[next] == ' ';
            if (dash || std::u32string_view(U",;()[]:–—").find(code_point) != std::u32string_view::npos)
                ++clause;
            index = next;
        }
        clauses.push_back(clause);
    }
    return clauses;
}

constexpr std::size_t no_document = std::size(requested_documents);

std::size_t document_named(std::string_view name)
{
    auto const found = std::find_if(std::begin(requested_documents), std::end(requested_documents),
        [&](RequestedDocument const& document) { return document.name == name; });
    return static_cast<std::size_t>(found - std::begin(requested_documents));
}

// What a letter of no named kind at `at` is: a reference where its kind is recommending
// ("reference letter", "lettre de recommandation"), nothing where it is the way of sending
// ("par e-mail ou par lettre", "lettre recommandée") or of a saying ("à la lettre", "to the
// letter", "alla lettera"), and the cover letter otherwise.
std::size_t letter_kind(std::span<LineRun const> runs, std::size_t at)
{
    auto key = [&](std::size_t index) { return index < runs.size() ? std::string_view(runs[index].key) : ""; };
    std::size_t const after = in(letter_joints, key(at + 1)) ? at + 2 : at + 1;
    if ((at > 0 && in(recommending_words, key(at - 1))) || in(recommending_words, key(after)))
        return document_named("Referenzen");
    if (in(postal_words, key(at + 1)))
        return no_document;
    if (at >= 2
        && ((key(at - 2) == "a" && key(at - 1) == "la") || (key(at - 2) == "to" && key(at - 1) == "the")
            || key(at - 1) == "alla"))
        return no_document;
    for (std::size_t before = at; before-- > 0;) {
        if (in(sending_words, key(before)))
            return no_document;
        if (!in(channel_words, key(before)))
            break;
    }
    return document_named("Motivationsschreiben");
}

// The words between "reference" and its number: "Referenz Nr. 12", "référence n° 7".
constexpr std::string_view number_words[] { "nr", "no", "n", "number", "nummer", "numero", "num", "code", "ref",
    "id" };

bool is_bare_letter(std::span<LineRun const> runs, Mention const& mention)
{
    return mention.first_run == mention.last_run && in(bare_letters, runs[mention.first_run].key);
}

// The documents a sentence names. A letter of no named kind is one only where the sentence
// speaks of the application: in its part of the ad or beside another document ("CV and a
// short letter"); "You write letters to our clients" names none.
std::vector<Mention> documents_named(std::span<LineRun const> runs, bool in_application)
{
    auto mentions = mentions_in(runs);
    bool const beside_another = std::any_of(
        mentions.begin(), mentions.end(), [&](Mention const& mention) { return !is_bare_letter(runs, mention); });
    for (auto& mention : mentions) {
        if (is_bare_letter(runs, mention))
            mention.document = in_application || beside_another ? letter_kind(runs, mention.first_run) : no_document;
    }
    // "référence ABC-12", "Referenz K-44", "reference no. HR-2025-17", "Referenznummer": the
    // number of the job, no reference.
    auto const references = document_named("Referenzen");
    for (auto& mention : mentions) {
        if (mention.document != references)
            continue;
        auto const& key = runs[mention.last_run].key;
        bool const number_word = key.ends_with("nummer") || key.ends_with("nr") || key.ends_with("code");
        std::size_t next = mention.last_run + 1;
        while (next < runs.size() && in(number_words, runs[next].key))
            ++next;
        auto has_digit = [&](std::size_t run) {
            return std::any_of(runs[run].key.begin(), runs[run].key.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // "ABC-12": letters joined to figures.
        bool const code = next < runs.size() && next <= mention.last_run + 2
            && (has_digit(next)
                || (next + 1 < runs.size() && runs[next + 1].start <= runs[next].end + 1 && has_digit(next + 1)));
        if (number_word || code)
            mention.document = no_document;
    }
    std::erase_if(mentions, [](Mention const& mention) { return mention.document == no_document; });
    return mentions;
}

struct Scan {
    std::vector<std::size_t> found;
    std::vector<std::size_t> declined;
};

// The run denies what it stands by: "nicht", "not", the "n't" of "don't" and "isn't", the
// "pas" of "pas nécessaire".
bool is_negation(std::string_view sentence, std::span<LineRun const> runs, std::size_t index)
{
    auto const& key = runs[index].key;
    if (in(negations, key))
        return true;
    if (key == "pas")
        return index + 1 < runs.size() && in(needs, runs[index + 1].key);
    if (key != "t" || index == 0 || !runs[index - 1].key.ends_with('n'))
        return false;
    auto const between = sentence.substr(runs[index - 1].end, runs[index].start - runs[index - 1].end);
    return between == "'" || between == "’";
}

// Marks where a sentence names the interview as the step a document waits for: the word of
// the occasion before it ("nach dem Gespräch", "lors de l'entretien", "dopo il primo
// colloquio"), unless the sentence invites to the interview.
void mark_interview_steps(std::span<LineRun const> runs, std::vector<bool>& later)
{
    auto const is_interview = [](std::string_view key) {
        return in(interview_words, key)
            || std::any_of(std::begin(interview_endings), std::end(interview_endings),
                [&](std::string_view ending) { return key.ends_with(ending); });
    };
    // "à l'entretien": the "à" of French folds to "a", which only before an article is the occasion.
    auto const is_occasion = [&](std::size_t index) {
        auto const& key = runs[index].key;
        return in(occasion_words, key)
            || (key == "a" && index + 1 < runs.size() && (runs[index + 1].key == "l" || runs[index + 1].key == "un"));
    };
    if (std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return in(inviting_words, run.key); }))
        return;
    constexpr std::size_t most_words_between = 2;
    for (std::size_t run = 1; run < runs.size(); ++run) {
        if (!is_interview(runs[run].key))
            continue;
        for (std::size_t before = run; before-- > 0 && run - before <= most_words_between + 1;) {
            if (is_occasion(before)) {
                later[before] = true;
                break;
            }
        }
    }
}

// Which documents a sentence names, and which of them it declines or calls optional. A
// decline or an optional word takes out the documents it names, not the others of the
// sentence: "Lebenslauf und Zeugnisse sowie optional ein Foto".
void scan(std::string_view sentence, std::span<LineRun const> runs, bool in_application, Scan& result)
{
    auto mentions = documents_named(runs, in_application);
    // "einen Lebenslauf, gerne auch als Foto vom Handy": the photo is the form of the other.
    std::erase_if(mentions, [&](Mention const& mention) {
        if (requested_documents[mention.document].name != "Foto" || mention.first_run == 0)
            return false;
        std::size_t before = mention.first_run - 1;
        if (in(as_articles, runs[before].key) && before > 0)
            --before;
        return in(as_words, runs[before].key);
    });
    if (mentions.empty())
        return;
    // The runs where a phrase of "for later" begins.
    std::vector<bool> later(runs.size(), false);
    for (auto phrase : later_phrases) {
        for (auto span = find_phrase(runs, phrase); span; span = find_phrase(runs, phrase, span->last + 1))
            later[span->first] = true;
    }
    mark_interview_steps(runs, later);
    // "leave out your photo": the phrase governs what follows it.
    for (auto phrase : leaving_out_phrases) {
        for (auto span = find_phrase(runs, phrase); span; span = find_phrase(runs, phrase, span->last + 1))
            later[span->last] = true;
    }
    bool const letting = std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return in(letting_words, run.key); });
    for (std::size_t run = 0; run < runs.size(); ++run) {
        if (in(leaving_out_words, runs[run].key) || (letting && runs[run].key == "weg"))
            later[run] = true;
    }
    auto const clauses = clauses_of(sentence, runs);
    // The runs that say something before each run, to weigh what stands between.
    std::vector<std::size_t> said_before(runs.size() + 1, 0);
    for (std::size_t run = 0; run < runs.size(); ++run)
        said_before[run + 1] = said_before[run] + (is_filler(runs[run].key) ? 0 : 1);
    auto says_between = [&](std::size_t after, std::size_t before) {
        return after + 1 >= before ? 0 : said_before[before] - said_before[after + 1];
    };
    // The documents named together: "Lebenslauf und Foto", "Foto und Motivationsschreiben
    // sind optional"; in one clause, with nothing but function words between them. Each
    // mention's group by its first and its last mention.
    std::vector<std::size_t> group_first(mentions.size());
    std::vector<std::size_t> group_last(mentions.size());
    for (std::size_t index = 0; index < mentions.size(); ++index) {
        bool const joins = index > 0 && clauses[mentions[index - 1].last_run] == clauses[mentions[index].first_run]
            && says_between(mentions[index - 1].last_run, mentions[index].first_run) == 0;
        group_first[index] = joins ? group_first[index - 1] : index;
    }
    for (std::size_t index = mentions.size(); index-- > 0;) {
        bool const joins = index + 1 < mentions.size() && group_first[index + 1] == group_first[index];
        group_last[index] = joins ? group_last[index + 1] : index;
    }
    std::vector<bool> declined(mentions.size(), false);
    std::vector<bool> group_declined(mentions.size(), false);
    // Each group is declined at most once.
    auto decline_group = [&](std::size_t index) {
        std::size_t const first = group_first[index];
        if (group_declined[first])
            return;
        group_declined[first] = true;
        std::fill(declined.begin() + static_cast<std::ptrdiff_t>(first),
            declined.begin() + static_cast<std::ptrdiff_t>(group_last[index] + 1), true);
    };
    for (std::size_t index = 0; index < mentions.size(); ++index) {
        auto const& mention = mentions[index];
        // A declining word shortly before the document, with no other document between; it
        // declines the documents named with it: "kein Foto und kein Motivationsschreiben", "no
        // cover letter or references".
        std::size_t const earliest = index > 0 ? mentions[index - 1].last_run + 1 : 0;
        for (std::size_t run = mention.first_run; run > earliest && mention.first_run - run < 3;) {
            --run;
            if (in(declining_words, runs[run].key) && clauses[run] == clauses[mention.first_run]) {
                if (group_first[index] == index)
                    decline_group(index);
                else
                    declined[index] = true;
            }
        }
    }
    // An optional word or a negation in a clause that names documents declines the group
    // nearest to it, the one after it when both are as near: "optional ein
    // Motivationsschreiben", "ein Foto ist optional", "Zeugnisse und optional ein Foto". An
    // optional word in a clause that names none declines the nearest document of the two
    // clauses on either side, the one before it when both are as near: "Foto (optional)",
    // "vos certificats et, de manière facultative, une lettre de motivation".
    for (std::size_t run = 0; run < runs.size(); ++run) {
        bool const optional = in(optional_words, runs[run].key) || in(later_words, runs[run].key) || later[run];
        if (!optional && !is_negation(sentence, runs, run))
            continue;
        auto const after
            = static_cast<std::size_t>(std::partition_point(mentions.begin(), mentions.end(),
                                           [run](Mention const& mention) { return mention.last_run < run; })
                - mentions.begin());
        bool const next_in_clause = after < mentions.size() && clauses[mentions[after].first_run] == clauses[run];
        bool const previous_in_clause = after > 0 && clauses[mentions[after - 1].last_run] == clauses[run];
        if (next_in_clause
            && (!previous_in_clause
                || says_between(run, mentions[after].first_run) <= says_between(mentions[after - 1].last_run, run))) {
            decline_group(after);
            continue;
        }
        if (previous_in_clause) {
            decline_group(after - 1);
            continue;
        }
        if (!optional)
            continue;
        bool const previous_near = after > 0 && clauses[run] - clauses[mentions[after - 1].last_run] <= 2;
        bool const next_near = after < mentions.size() && clauses[mentions[after].first_run] - clauses[run] <= 2;
        if (next_near
            && (!previous_near
                || says_between(run, mentions[after].first_run) < says_between(mentions[after - 1].last_run, run)))
            decline_group(after);
        else if (previous_near)
            declined[after - 1] = true;
    }
    // Within a sentence the documents are listed in the order of the table.
    for (std::size_t document = 0; document < std::size(requested_documents); ++document) {
        for (std::size_t index = 0; index < mentions.size(); ++index) {
            if (mentions[index].document != document)
                continue;
            auto& list = declined[index] ? result.declined : result.found;
            if (std::find(list.begin(), list.end(), document) == list.end())
                list.push_back(document);
        }
    }
}

// "Bewerbungen bitte ausschliesslich online mit Lebenslauf …": outside the tasks of the
// job, a sentence about the application that names documents asks for them.
constexpr std::array<std::string_view, 8> application_words { "bewerbung", "bewerbungen", "candidature", "candidatures",
    "candidatura", "application", "applications", "bewerbende" };

// The sentence asks for something to be sent, or speaks of the application.
bool is_request(std::string_view sentence, std::span<LineRun const> runs, bool in_tasks)
{
    bool const about_application = !in_tasks
        && std::any_of(runs.begin(), runs.end(), [](LineRun const& run) { return in(application_words, run.key); });
    return about_application || asks_for_something(runs, text::fold_umlauts(sentence)) || names_dossier(runs);
}

}

bool asks_for_documents(std::string_view line) { return asks_for_documents(AdLine(line)); }

bool asks_for_documents(AdLine const& line)
{
    if (line.is_heading_candidate() && is_documents_heading(line, text::fold_umlauts(line.text())))
        return true;
    // A line of one sentence is read with its own runs.
    auto const sentences = sentences_of(line.text());
    if (sentences.size() == 1)
        return is_request(sentences.front(), line.runs(), false) && !documents_named(line.runs(), false).empty();
    return std::any_of(sentences.begin(), sentences.end(), [](std::string_view sentence) {
        auto const runs = runs_of(sentence);
        return is_request(sentence, runs, false) && !documents_named(runs, false).empty();
    });
}

std::vector<std::string> extract_requested_documents(std::string_view job)
{
    return extract_requested_documents(AdText(job));
}

std::vector<std::string> extract_requested_documents(AdText const& ad)
{
    // Words inside addresses ("lebenslauf@firma.ch", "www.firma.ch/foto") are no requests: the
    // ad's text holds none. In the part about the application every document named is asked
    // for; elsewhere only one that a sentence asks to be sent, or names for the application.
    // In the tasks of an HR job "Bewerbungen" and "Arbeitszeugnisse" are work, not requests.
    Scan result;
    for (std::size_t index = 0; index < ad.line_count(); ++index) {
        if (ad.is_blank(index))
            continue;
        auto const line = ad.line(index);
        std::size_t begin = 0;
        for (auto sentence : sentences_of(line)) {
            auto const lead = sentence.size() - unicode::trim_start(sentence).size();
            auto const part = ad.part_at(index, std::min(begin + lead, line.size() - 1));
            begin += sentence.size();
            auto const runs = runs_of(sentence);
            bool const in_application = part == AdPart::Application;
            if (in_application || is_request(sentence, runs, part == AdPart::Tasks))
                scan(sentence, runs, in_application, result);
        }
    }
    std::vector<std::string> names;
    for (auto document : result.found) {
        if (std::find(result.declined.begin(), result.declined.end(), document) == result.declined.end())
            names.emplace_back(requested_documents[document].name);
    }
    return names;
}

}
