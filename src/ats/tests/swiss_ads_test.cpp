/*
 * Runs the full analyze_cv_against_job on short ads and checks three parts of the report: the job
 * title, the missing keywords and the requested documents. The first test passes an empty CV and
 * reads the missing list as the ad's keyword list, shown through marked with a star on each
 * required term. The second test passes real CV text and compares present and missing keywords by
 * norm, to pin which CV words may cover an ad keyword. Every call gets the same fixed time.
 */
#include "ats/analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Small ads, each showing one way in which a real ad is written, in two wordings: the
// title they give, their keywords ("*" marks a required one, in report order) and the
// documents they ask for.
namespace merovant::ats {
namespace {

// A fixed timestamp handed to each analysis so the report does not depend on the clock at test
// time.
constexpr std::int64_t fixed_now = 1780272000;

// Turns hits into strings with a leading "*" on required ones. A whole keyword list, with its
// requirement marks and order, then compares in one EXPECT_EQ and prints readably on failure.
std::vector<std::string> marked(std::vector<KeywordHit> const& hits)
{
    std::vector<std::string> terms;
    for (auto const& hit : hits)
        terms.push_back((hit.required ? "*" : "") + hit.term);
    return terms;
}

// A title word can also be a keyword: EFZ and Chauffeur appear unstarred, coming from outside the
// must-haves.
TEST(SwissAds, TitlesKeywordsAndDocuments)
{
    struct Case {
        std::string_view label;
        std::string_view ad;
        std::string_view title;
        std::vector<std::string> keywords;
        std::vector<std::string> documents;
    };
    // In the title cases, the employer line above is skipped, and a percentage, a dash or a bar
    // with what follows is cut from the title line. A lead-in sentence ending in "eine/n" points
    // to the next line. In the keyword cases, numbers, ordinals, times of day, function words of
    // four languages, legal forms, place names and personal names drop out. An optional heading
    // without a colon makes only the following lines optional, and an optional word within a
    // clause makes only that clause optional.
    Case const cases[] = {
        { "title: long line with a tagline under the employer",
            "Bauunternehmung Gerber & Söhne AG\n"
            "Polier/in Hochbau 100 % – für anspruchsvolle Wohnbauprojekte im Raum Bern gesucht\n"
            "Ihre Aufgaben\n"
            "- Führung der Baustelle\n",
            "Polier/in Hochbau", { "Baustelle" }, {} },
        { "title: gender forms and a tagline after a bar",
            "Kantonsspital Graubünden\n"
            "Medizinische/r Praxisassistent/in | Notfallstation | 60–80 % mit Wochenenddiensten\n",
            "Medizinische/r Praxisassistent/in", {}, {} },
        { "title: the employer without a legal form",
            "Stadtverwaltung Aarau\n"
            "Leiterin oder Leiter Einwohnerdienste\n",
            "Leiterin oder Leiter Einwohnerdienste", {}, {} },
        { "title: a hotel and its town above a plain title",
            "Hotel Bellevue, Spiez\n"
            "Rezeptionist\n",
            "Rezeptionist", {}, {} },
        { "title: the sentence that leads to the title",
            "Zur Verstärkung unseres Teams suchen wir per sofort eine/n\n"
            "Elektroplaner/in 80–100 %\n",
            "Elektroplaner/in", {}, {} },
        { "numbers and ordinals",
            "Lagerist\n"
            "Ihr Profil\n"
            "- Fünf Jahre Praxis im Wareneingang\n"
            "- Einsatz in der zweiten Schicht\n"
            "- Two years in a 3rd-party warehouse, 2e équipe\n",
            "Lagerist", { "*Praxis", "*Schicht", "*Wareneingang", "*party", "*warehouse", "*équipe" }, {} },
        { "times of day",
            "Servicekraft\n"
            "Ihr Profil\n"
            "- Einsätze von 6.30 bis 14h30 und 14–22 Uhr\n"
            "- Disponible de 7h00 à 15h30\n",
            "Servicekraft", { "*Disponible", "*Einsätze" }, {} },
        { "function words of four languages",
            "Sachbearbeiterin\n"
            "Ihr Profil\n"
            "- Erfahrung mit Offerten, namentlich im Bereich Haustechnik\n"
            "- Esperienza nella cucina mediterranea e con i prodotti del territorio\n",
            "Sachbearbeiterin", { "*Haustechnik", "*Offerten", "*cucina", "*mediterranea", "*prodotti", "*territorio" },
            {} },
        { "pieces of split words",
            "Reinigungsfachkraft\n"
            "Ihr Profil\n"
            "- Abschluss als Fachmann/-frau Betriebsunterhalt\n"
            "- Erfahrung mit Reinigungs- und Unterhaltsarbeiten\n"
            "- Mitarbeiter/innen anleiten, Tecnico/a\n",
            "Reinigungsfachkraft",
            { "*Abschluss", "*Betriebsunterhalt", "*Fachmann", "*Tecnico", "*Unterhaltsarbeiten", "*anleiten" }, {} },
        { "legal forms",
            "Transports Dubois SA\n"
            "Chauffeur poids lourds\n"
            "Votre profil\n"
            "- Permis C avec OACP, Tipografia Rossi Sagl\n",
            "Chauffeur poids lourds", { "*OACP", "*Permis", "Chauffeur" }, {} },
        { "places and regions",
            "Pflegehelfer/in SRK\n"
            "Arbeitsort: Wil SG\n"
            "Ihr Profil\n"
            "- Kurs Pflegehelfer SRK\n"
            "- Wohnort in Wil oder Umgebung\n"
            "- Carte de sécurité valable pour la Suisse romande et le canton de Vaud\n",
            "Pflegehelfer/in SRK", { "*SRK", "*Carte", "*Kurs", "*Wohnort", "*sécurité" }, {} },
        { "persons",
            "Gärtner\n"
            "Ihr Profil\n"
            "- Gartenpflege mit Motorsense\n"
            "Auskunft erteilt Frau Lea Hunziker, Thomas Gubler oder Mr. Alan Whitfield.\n",
            "Gärtner", { "*Gartenpflege", "*Motorsense" }, {} },
        { "English fillers",
            "Sales Manager\n"
            "Your profile\n"
            "- 5+ years in B2B sales, at least two of them in medtech\n"
            "- German plus good English\n",
            "Sales Manager", { "*English", "*German", "*medtech" }, {} },
        { "qualifiers at the head of a requirement",
            "Buchhalter/in\n"
            "Ihr Profil\n"
            "- Ausgewiesene Erfahrung in der Kreditorenbuchhaltung\n"
            "- Vertiefte Kenntnisse in Abacus\n"
            "- Tadelloser Leumund\n"
            "- Proven experience in controlling\n"
            "- Strong Excel skills and a solid understanding of IFRS\n",
            "Buchhalter/in", { "*controlling", "*Excel", "*IFRS", "*Abacus", "*Kreditorenbuchhaltung", "*Leumund" },
            {} },
        { "verbs of du-form and English lines",
            "Gärtner/in EFZ\n"
            "Dein Profil\n"
            "- Du pflegst Gärten mit Leidenschaft\n"
            "- Bedienst du gerne Kleinbagger?\n"
            "- You troubleshoot Windows clients\n"
            "- Able to document incidents\n",
            "Gärtner/in EFZ",
            { "*Windows", "*Gärten", "*Kleinbagger", "*Leidenschaft", "*clients", "*incidents", "EFZ" }, {} },
        { "an optional heading without colon closes the must-haves",
            "Logistiker EFZ\n"
            "Das bringst du mit\n"
            "- Staplerschein\n"
            "Kein Muss, aber von Vorteil\n"
            "- Kranschein\n"
            "Nicht Bedingung, aber ein Plus\n"
            "- Lastwagen\n",
            "Logistiker EFZ", { "*Staplerschein", "Kranschein", "Lastwagen", "EFZ" }, {} },
        { "an optional word governs its part of the line only",
            "Informatiker\n"
            "Im Atelier erstellen Sie Muster und Prototypen für unsere Kunden aus der Textilbranche.\n"
            "Ihr Profil\n"
            "- Erfahrung mit Linux, vorzugsweise Debian\n"
            "- Kenntnisse in Python, weitere Sprachen wie Rust sind ein Vorteil\n",
            "Informatiker", { "*Linux", "*Python", "Rust" }, {} },
        { "French requirements and optional wording",
            "Électricien·ne CFC\n"
            "Votre profil\n"
            "- CFC d'électricien de montage\n"
            "- Permis de conduire B\n"
            "- Connaissances en domotique, un avantage\n",
            "Électricien·ne CFC", { "*CFC", "*Permis", "*conduire", "*montage" }, {} },
        { "Italian requirements and optional wording",
            "Elettricista AFC\n"
            "Requisiti\n"
            "- AFC di elettricista di montaggio\n"
            "- Patente B\n"
            "- Conoscenza di KNX gradita\n",
            "Elettricista AFC", { "*AFC", "*Patente", "*montaggio", "KNX" }, {} },
        { "documents asked for in a long sentence and by upload",
            "Koch\n"
            "Gerne erwarten wir Ihre Bewerbung samt Lebenslauf, Diplomkopien und Referenzliste per E-Mail.\n"
            "Bitte laden Sie Ihr Dossier mit CV und Zeugnissen auf unserem Portal hoch.\n",
            "Koch", {}, { "Lebenslauf", "Diplome / Ausbildungsnachweise", "Referenzen", "Arbeitszeugnisse" } },
        { "documents asked for in du-form and across a line break",
            "Koch\n"
            "Sende uns einfach deinen Lebenslauf mit Foto.\n"
            "Wir freuen uns auf Ihre vollständigen Unterlagen (Motivationsschreiben,\n"
            "Lebenslauf, Zeugnisse).\n",
            "Koch", {}, { "Lebenslauf", "Foto", "Arbeitszeugnisse", "Motivationsschreiben" } },
        { "documents in French, Italian and English",
            "Koch\n"
            "Envoyez votre CV et vos certificats de travail à notre service RH.\n"
            "Inviaci il tuo curriculum vitae e una lettera di presentazione.\n"
            "Please submit your resume, two references and your salary expectations.\n",
            "Koch", { "RH" }, { "Lebenslauf", "Arbeitszeugnisse", "Referenzen", "Lohnvorstellung" } },
        { "documents declined or optional",
            "Koch\n"
            "Senden Sie uns Lebenslauf und Zeugnisse, auf ein Motivationsschreiben legen wir keinen Wert.\n"
            "Ihre Unterlagen: Diplome, Foto freiwillig, pas de lettre de motivation\n",
            "Koch", {}, { "Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise" } },
    };
    // Each ad is analysed against an empty CV, and the title, the marked missing list and the
    // documents must all match.
    for (auto const& c : cases) {
        auto const report = analyze_cv_against_job("", c.ad, fixed_now);
        EXPECT_EQ(report.job_title, c.title) << c.label;
        EXPECT_EQ(marked(report.missing), c.keywords) << c.label;
        EXPECT_EQ(report.requested_documents, c.documents) << c.label;
    }
}

}
}

namespace merovant::ats {
namespace {

// Collects the norms, the lower-case keys, so the comparison ignores how the ad spelled a term.
std::vector<std::string> norms_of(std::vector<KeywordHit> const& hits)
{
    std::vector<std::string> norms;
    for (auto const& hit : hits)
        norms.push_back(hit.norm);
    return norms;
}

// A keyword is covered by itself, its own forms or a related term, never by a word that
// only shares its letters.
TEST(SwissAds, MatchingFollowsTheWordItself)
{
    // present and missing hold the expected norms in report order.
    struct Case {
        std::string_view label;
        std::string_view cv;
        std::string_view ad;
        std::vector<std::string> present;
        std::vector<std::string> missing;
    };
    // A compound such as Home-Office or Homeoffice covers none of the office keywords, nor the
    // bare MS. Conjugated plant and testet do not cover Plan and Test, while Anlagen matches
    // itself. A town in the CV address covers nothing, and the workplace and residence towns are
    // not keywords at all, so only Lehre and EFZ stay missing.
    Case const cases[] = {
        { "the office of a home office is no MS Office", "Seit 2020 im Home-Office tätig",
            "Sachbearbeiter\nIhr Profil\n- MS Office und Office 365\n", {},
            { "office", "ms office", "office 365", "ms" } },
        { "nor is the office of working from home", "arbeite im Homeoffice und manchmal im home office",
            "Sachbearbeiter\nIhr Profil\n- MS Office und Office 365\n", {},
            { "office", "ms office", "office 365", "ms" } },
        { "a verb is no form of the noun it starts with", "Er plant und testet Anlagen",
            "Projektleiter\nIhr Profil\n- Plan und Test der Anlagen\n", { "anlagen" }, { "plan", "test" } },
        { "the town of the workplace is no keyword the address could cover", "Anna Muster, Hauptgasse 5, 3600 Thun",
            "Schreiner EFZ\nArbeitsort: Thun\nIhr Profil\n- Lehre als Schreiner\n- Wohnort Thun oder Steffisburg\n", {},
            { "lehre", "efz" } },
    };
    // Both lists are checked in full, so a keyword wrongly covered would show up in both of them.
    for (auto const& c : cases) {
        auto const report = analyze_cv_against_job(c.cv, c.ad, fixed_now);
        EXPECT_EQ(norms_of(report.present), c.present) << c.label;
        EXPECT_EQ(norms_of(report.missing), c.missing) << c.label;
    }
}

}
}
