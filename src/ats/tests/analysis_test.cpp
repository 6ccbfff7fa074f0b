/*
 * Tests the analysis of a job ad against a CV through analyze_cv_against_job, detect_job_title,
 * employer_of_ad and the report's JSON form. Most tests are tables of small ads in German, French,
 * Italian and English. Each row gives the expected title, the keywords in report order with
 * required ones starred, the requested documents and, where a row names it, the employer. Tables
 * run with an empty CV and the fixed clock, so only the ad's reading varies. Other tests give a CV
 * to check matching, scores, tiers, late mentions and summary text, read ads back from generated
 * PDFs, and feed random bytes to check that the report stays valid JSON.
 */
#include "ats/analysis.h"

#include "ats/ad_employer.h"
#include "docs/pdftext/pdf_text.h"
#include "testing/pdf_fixtures.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

namespace merovant::ats {
namespace {

// 2026-06-01 00:00:00 UTC: a fixed clock keeps the plausibility part of the report stable.
constexpr std::int64_t fixed_now = 1780272000;

// Keeps each hit's normalised form in the order of the hits, so comparing against it checks the
// order too.
std::vector<std::string> norms(std::vector<KeywordHit> const& hits)
{
    std::vector<std::string> result;
    for (auto const& hit : hits)
        result.push_back(hit.norm);
    return result;
}

// Drops order and duplicates, for checks where the report's order is not the point.
std::set<std::string> norm_set(std::vector<KeywordHit> const& hits)
{
    auto const list = norms(hits);
    return std::set<std::string>(list.begin(), list.end());
}

// A line of 46 characters or more is never a heading, so its keywords are plain ones.
std::string long_line(std::string words) { return words + " und weitere Dinge hier im Text der Anzeige\n"; }

// Each ad goes alone to detect_job_title, and an empty expected title means none is found. The
// rows expect a title cut before its percentage and gender marks, with a Markdown '#', a bullet
// and CRLF stripped. Headings, label lines, company lines, sentences and lines that only announce
// an offer are passed over. A position listed under the tasks heading is not taken as the title.
TEST(DetectJobTitle, SkipsHeadingsCompaniesAndSentences)
{
    struct Case {
        std::string_view ad;
        std::string_view title;
    };
    Case const cases[] = {
        { "Über uns\nMuster Logistik AG\nWir suchen per sofort:\nLagermitarbeiter/in 80-100% (m/w/d)\n",
            "Lagermitarbeiter/in" },
        { "\n  \n# Elektriker EFZ – 100%\n", "Elektriker EFZ" },
        { "• Projektleiter Bau \xE2\x80\x93 80%\r\nmehr", "Projektleiter Bau" },
        { "Wir freuen uns auf Sie.\n100%\nKoch", "Koch" },
        { "Dies ist eine sehr lange Zeile mit sechsundfünfzig Zeichen!\nAb", "" },
        { "Eine Zeile, die genau sechsundfünfzig Zeichen lang ist, o\nMaler", "Maler" },
        { "Sind Sie bereit?\nStellenbeschreibung\nSachbearbeiter*in (w/m/d)", "Sachbearbeiter*in" },
        // What stands under the tasks is a task, whatever its form.
        { "Sind Sie bereit?\nIhre Aufgaben\nSachbearbeiter*in (w/m/d)", "" },
        { "", "" },
        { "Über den Job: Schreiner", "" },
        { "Transporte Wälti AG · Galmiz FR\nChauffeur Kat. C/CE mit Staplererfahrung (m/w/d) – 100 %\n",
            "Chauffeur Kat. C/CE mit Staplererfahrung" },
        { "Vertragsart:     Festanstellung\nLohn: nach GAV\nKoch", "Koch" },
        { "Data Analyst:in 80–100 % (w/m/d)", "Data Analyst:in" },
        { "Muster Logistik AG (ein Unternehmen der Muster Holding mit Sitz in Zürich)\nKoch", "Koch" },
        // A header line that announces a job offer names no position, in one language or two.
        { "Offerta d'impiego\n\nRistorante Sole, Locarno\nCuoco/a\n\nIl tuo profilo\n- AFC di cuoco\n", "Cuoco/a" },
        { "Stellenangebot\nGasthof Sonne, Aarau\nKoch\n\nDein Profil\n- Lehre als Koch EFZ\n", "Koch" },
        { "Offerta di lavoro / Stellenangebot\nAutista CE traffico nazionale\n", "Autista CE traffico nazionale" },
        { "Job vacancy\nCook (80 %)\n\nRequirements\n- Apprenticeship as a cook\n", "Cook" },
    };
    // The ad itself is streamed on failure, since the cases carry no label.
    for (auto const& c : cases)
        EXPECT_EQ(detect_job_title(c.ad), c.title) << c.ad;
}

// The keywords a user sees for an empty CV, required ones marked "*", in report order.
std::vector<std::string> marked_terms(AtsReport const& report)
{
    // With the empty CV these tests pass, every keyword is expected among the missing hits, so
    // this list holds them all.
    std::vector<std::string> terms;
    for (auto const& hit : report.missing)
        terms.push_back((hit.required ? "*" : "") + hit.term);
    return terms;
}

TEST(AnalyzeCvAgainstJob, ReadsSwissAds)
{
    struct Case {
        std::string_view label;
        std::string_view ad;
        std::vector<std::string> keywords;
        std::string_view title;
        std::vector<std::string> documents;
    };
    // In the first ad, dates, a salary, a phone number and '5+' yield nothing, and French function
    // words are dropped. Short upper-case tokens and French nouns stay and are starred, being
    // under 'Ihr Profil'. In the second ad the expectations show each heading switching the rating
    // of the lines below it. 'Muss-Kriterien' and 'Zwingend:' star their lines, while 'Nicht
    // zwingend, aber ideal:' and 'Von Vorteil' leave theirs unstarred, and 'Kran zwingend' is
    // starred by its own inline marker.
    Case const cases[] = {
        { "dates, numbers, phone numbers, prices and function words are no keywords",
            "Lagerist\nIhr Profil\nStaplerschein per 1. April oder ab 10.03.2025\nmit einem Lohn ab CHF "
            "5'200.– bei 100 %\n+41 26 123 45 67\n5+ Jahre IT und SAP\nle permis et une voiture\n",
            { "*SAP", "*Staplerschein", "*IT", "*permis", "*voiture" }, "Lagerist", {} },
        { "a heading with a requirement marker opens the must-haves",
            "Koch\nNicht zwingend, aber ideal:\nWord\nMuss-Kriterien\nStaplerschein\nVon Vorteil\nExcel\nZwingend:"
            "\nSAP\nWir bieten\nKran zwingend\n",
            { "*Kran", "*SAP", "*Staplerschein", "Excel", "Word" }, "Koch", {} },
        { "label lines are no title and the parenthesis is cut before the length test",
            "Wälti Transport AG · Bern\nArbeitsort: Bern\nVertragsart: Festanstellung\nLohn: nach GAV\n"
            "Chauffeur Kat. C/CE mit Staplererfahrung (m/w/d) – 100 %\n",
            { "C/CE", "Chauffeur" }, "Chauffeur Kat. C/CE mit Staplererfahrung", {} },
        { "the application dossier names the requested documents",
            "Koch\nInteressiert?\nDann freuen wir uns auf Ihr vollständiges Bewerbungsdossier (Lebenslauf, "
            "Arbeitszeugnisse, Diplome, Foto).\n",
            {}, "Koch", { "Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise", "Foto" } },
    };
    for (auto const& c : cases) {
        // An empty CV, so marked_terms sees every keyword the ad gives.
        auto const report = analyze_cv_against_job("", c.ad, fixed_now);
        EXPECT_EQ(marked_terms(report), c.keywords) << c.label;
        EXPECT_EQ(report.job_title, c.title) << c.label;
        EXPECT_EQ(report.requested_documents, c.documents) << c.label;
    }
}

// Small ads, each showing one way in which a real ad is written, in two wordings: the
// title they give, their keywords ("*" marks a required one, in report order), the
// documents they ask for and, where a row names it, the employer ("" for none).
TEST(SwissAds, TitlesKeywordsAndDocuments)
{
    // employer is optional, so a row that leaves it out skips the employer_of_ad check. An empty
    // string instead asserts that no employer is found.
    struct Case {
        std::string_view label;
        std::string_view ad;
        std::string_view title;
        std::vector<std::string> keywords;
        std::vector<std::string> documents;
        std::optional<std::string_view> employer = {};
    };
    // Rows come in groups, mostly two or more wordings in different languages. They cover how the
    // title is found, and which words are no keywords: pay, idioms, contact lines, places,
    // persons, fillers, function words and split-word pieces. Others cover how optional markers
    // and adverbs rate what stands beside them, how documents are asked for, declined or put off,
    // and which parts of an ad require nothing. A starred keyword comes from a must-have part, and
    // an unstarred one is optional or comes from elsewhere, such as a title word. Documents are
    // always given under fixed German names.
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
        { "title: a heading that introduces the job names no position",
            "Offene Stelle\n"
            "Sous-Chef\n"
            "Restaurant Krone, Luzern\n"
            "Deine Aufgaben\n"
            "- Stellvertretung des Küchenchefs\n",
            "Sous-Chef", {}, {} },
        { "title: a heading that introduces the job names no position, in French",
            "Poste vacant\n"
            "Éducateur social\n"
            "Votre profil\n"
            "- Diplôme ES en éducation sociale\n",
            "Éducateur social", { "*ES en éducation sociale", "*Diplôme" }, {} },
        { "title: the search names its position after a colon",
            "Per sofort gesucht: Elektroinstallateur EFZ\n"
            "Dein Profil\n"
            "- Lehre als Elektroinstallateur\n",
            "Elektroinstallateur EFZ", { "*Lehre" }, {} },
        { "title: the search names its position after a colon",
            "Wir suchen: Chauffeur Kat. C\n"
            "Ihr Profil\n"
            "- Führerausweis Kat. C\n",
            "Chauffeur Kat. C", { "*Führerausweis", "Chauffeur" }, {} },
        { "title: the position before \"gesucht\"",
            "Servicemitarbeiterin gesucht\n"
            "Café Bären, Thun\n"
            "Dein Profil\n"
            "- Erfahrung im Service\n",
            "Servicemitarbeiterin", { "*Service" }, {} },
        { "title: a label's value that names the position by its form",
            "Lehrstelle 2027: Lernende/r Logistiker/in EBA\n"
            "Das bringst du mit\n"
            "- Sekundarschule\n",
            "Lernende/r Logistiker/in EBA", { "*Sekundarschule", "Logistiker/in EBA" }, {} },
        { "title: a label that names no position",
            "Arbeitsort: Bern\n"
            "Pensum: 80–100 %\n"
            "Sachbearbeiter Steuern\n"
            "Ihr Profil\n"
            "- KV-Abschluss\n",
            "Sachbearbeiter Steuern", { "*KV", "*Abschluss" }, {} },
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
        { "title: the English sentence that leads to the title",
            "To complete our kitchen we are looking for a\n"
            "\n"
            "Sous-Chef (80–100%) – seasonal contract\n"
            "\n"
            "Requirements\n"
            "- Apprenticeship as a cook\n",
            "Sous-Chef", { "*Apprenticeship", "*cook" }, {} },
        { "title: a plain first line wins over the items under the tasks",
            "Hilfskoch\n"
            "\n"
            "Deine Aufgaben\n"
            "- Unterstützung des Küchenchefs am Grill\n"
            "- Drei Jahre Erfahrung als Koch\n",
            "Hilfskoch", {}, {} },
        { "title: a plain first line wins over the items under the tasks, in French",
            "Chef de rang\n"
            "Vos tâches\n"
            "- Accueil et service en tant que serveur\n"
            "- Mise en place de la salle\n"
            "Votre profil\n"
            "- CFC de spécialiste en restauration\n",
            "Chef de rang", { "*CFC de spécialiste en restauration" }, {} },
        { "title: the first of the positions listed after the line that leads to them",
            "Restaurant Sonne AG\n"
            "Wir suchen:\n"
            "- Koch (m/w/d)\n"
            "- Servicemitarbeiter (m/w/d)\n",
            "Koch", {}, {} },
        { "title: the first of the positions listed after the line that leads to them, in Italian",
            "Albergo Bellavista SA\n"
            "Per la stagione estiva cerchiamo\n"
            "• Cameriere/a 100 %\n"
            "• Aiuto cuoco/a\n",
            "Cameriere/a", {}, {} },
        { "title: a one-letter part of the position stays",
            "Chauffeur-livreur permis C à 80 %\n"
            "Votre profil\n"
            "- Permis C\n",
            "Chauffeur-livreur permis C", { "Chauffeur" }, {} },
        { "title: a figure of the position's name stays",
            "Gemeinde Riehen\n"
            "Applikationsentwickler/in Microsoft 365 – befristet auf 2 Jahre\n"
            "Ihr Profil\n"
            "- Erfahrung mit SharePoint\n",
            "Applikationsentwickler/in Microsoft 365", { "*SharePoint", "Microsoft 365" }, {} },
        { "collective agreements, pay and benefits are no keywords",
            "Koch\n"
            "Ihr Profil\n"
            "- Lehre als Koch EFZ\n"
            "- Lohn nach L-GAV, 13. Monatslohn\n"
            "- Zwei Wochen Ferien am Stück\n"
            "Wir bieten\n"
            "- Lohn nach L-GAV, Trinkgeld, Reka-Checks und Personalrabatt\n",
            "Koch", { "*Koch EFZ", "*Lehre" }, {} },
        { "collective agreements, pay and benefits are no keywords, in French and Italian",
            "Cuisinier\n"
            "Votre profil\n"
            "- CFC de cuisinier\n"
            "- Salaire selon CCNT, 13e salaire\n"
            "- Salaire mensuel selon la CCT-Santé\n"
            "- Conditions de travail selon la CCT, lieu de travail à Sion\n"
            "Offriamo\n"
            "- Stipendio secondo il CCL, 13a mensilità\n"
            "- Vitto e alloggio, tredicesima\n",
            "Cuisinier", { "*CFC de cuisinier" }, {} },
        { "the pieces of a phrase written as one word are no keywords",
            "Servicefachfrau\n"
            "Ihr Profil\n"
            "- Erfahrung im À-la-carte-Restaurant und mit Mise-en-place\n"
            "- Up-to-date-Kenntnisse in Kassensystemen\n",
            "Servicefachfrau", { "*Kassensystemen", "*Restaurant" }, {} },
        { "the pieces of a phrase written as one word are no keywords, in French",
            "Serveur\n"
            "Votre profil\n"
            "- Expérience en restauration à-la-carte et en banquets\n"
            "- Service tête-à-tête et mise-en-place\n",
            "Serveur", { "*Service", "*banquets", "*restauration" }, {} },
        { "idioms and contact lines give no keywords",
            "Pflegefachfrau\n"
            "Ihr Profil\n"
            "- Sie arbeiten Hand in Hand mit Ärzten und Therapeuten\n"
            "- Erfahrung in der Onkologie\n"
            "Für Fragen steht Ihnen unser HR-Team gerne zur Verfügung.\n"
            "Auskunft erteilt Frau Nadja Huber, HR.\n",
            "Pflegefachfrau", { "*Onkologie", "*Therapeuten", "*Ärzten" }, {} },
        { "idioms and contact lines give no keywords, in French and Italian",
            "Infirmier\n"
            "Votre profil\n"
            "- Expérience en soins aigus, main dans la main avec les médecins\n"
            "Notre équipe RH se tient à votre entière disposition.\n"
            "Il servizio HR resta a tua completa disposizione.\n",
            "Infirmier", { "*soins aigus", "*médecins" }, {} },
        { "a call to get in touch is the contact and gives no keywords",
            "Landwirt/in EFZ\n"
            "Das bringst du mit\n"
            "- Führerausweis Kat. G\n"
            "Melde dich telefonisch bei Familie Gerber auf dem Hof.\n"
            "Haben wir Ihr Interesse geweckt? Bewerben Sie sich jetzt online.\n",
            "Landwirt/in EFZ", { "*Führerausweis", "Landwirt/in EFZ" }, {} },
        { "a call to get in touch is the contact and gives no keywords, in Italian and English",
            "Cuoco\n"
            "Il tuo profilo\n"
            "- AFC di cuoco\n"
            "Chiamaci allo 091 000 00 00 e chiedi di Marco.\n"
            "Give us a call or drop by our bakery in Basel.\n",
            "Cuoco", { "*AFC di cuoco" }, {} },
        { "a task that calls customers keeps its keywords",
            "Kundenberater\n"
            "Ihr Profil\n"
            "- Sie kontaktieren Kunden telefonisch und bewerben unsere Produkte\n",
            "Kundenberater", { "*Kunden", "*Produkte", "*telefonisch" }, {} },
        { "filler nouns are no keywords",
            "Data Analyst\n"
            "Your profile\n"
            "- A structured way of working and a lot of curiosity\n"
            "- SQL and Python in a hands-on manner\n"
            "- Modo di lavorare preciso, conoscenza di Excel\n",
            "Data Analyst", { "*Excel", "*Python", "*SQL", "*curiosity", "*preciso" }, {} },
        { "towns in another language and the points of the compass are places",
            "Gärtner\n"
            "Ihr Profil\n"
            "- Wohnort in Zürich Nord oder Winterthur Ost\n"
            "- Führerausweis B\n"
            "Votre profil\n"
            "- Disponible à Zurigo, Ginevra ou Bâle, permis B\n"
            "- Domicile à Berne Ouest\n",
            "Gärtner", { "*Führerausweis", "*Disponible", "*Domicile", "*Wohnort", "*permis" }, {} },
        { "an English office that is a place is no skill",
            "Executive Assistant\n"
            "Your profile\n"
            "- Office with a view of the lake\n"
            "- Good knowledge of Office and Excel\n"
            "What we offer\n"
            "- Offices in Basel and our office in Zug\n",
            "Executive Assistant", { "*Excel", "*Office", "*lake", "*view" }, {} },
        { "a French office that is a place is no skill",
            "Assistante de direction\n"
            "Votre profil\n"
            "- Maîtrise de Word et Excel\n"
            "Nous offrons\n"
            "- Un Office lumineux au centre-ville\n"
            "- Poste au Front Office de l'hôtel\n",
            "Assistante de direction", { "*Excel", "*Word" }, {} },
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
        { "French adjectives after their noun",
            "Cuisinier\n"
            "Votre profil\n"
            "- Formation hôtelière ou équivalente\n"
            "- Connaissances techniques et sens culinaire\n",
            "Cuisinier", { "*Formation" }, {} },
        { "Italian adjectives after their noun, also after or",
            "Cuoco\n"
            "Il tuo profilo\n"
            "- Formazione alberghiera o commerciale\n"
            "- Esperienza lavorativa in cucina\n",
            "Cuoco", { "*Formazione", "*cucina" }, {} },
        { "English participles and adverbial phrases",
            "Cook\n"
            "Your profile\n"
            "- Completed apprenticeship as a chef\n"
            "- Certified in food safety, in particular HACCP\n",
            "Cook", { "*HACCP", "*apprenticeship", "*chef", "*food", "*safety" }, {} },
        { "French adverbs and adverbial phrases",
            "Cuisinier\n"
            "Votre profil\n"
            "- Connaissances en pâtisserie, en particulier des entremets\n"
            "- Maîtrise parfaitement le français\n",
            "Cuisinier", { "*entremets", "*français", "*pâtisserie" }, {} },
        { "German participles and adverbs written small",
            "Koch\n"
            "Ihr Profil\n"
            "- Ausbildung in der Gastronomie, teilweise im Ausland gemacht\n"
            "- Kochlehre geschlossen\n",
            "Koch", { "*Ausbildung", "*Ausland", "*Gastronomie", "*Kochlehre" }, {} },
        { "an Italian diploma by its name",
            "Cuoco\n"
            "Il tuo profilo\n"
            "- Attestato federale di capacità di cuoco\n",
            "Cuoco", { "*Attestato federale di capacità di cuoco" }, {} },
        { "a German diploma by its name",
            "Koch\n"
            "Ihr Profil\n"
            "- Lehre mit eidgenössischem Fähigkeitszeugnis als Koch\n",
            "Koch", { "*eidgenössischem Fähigkeitszeugnis als Koch", "*Lehre" }, {} },
        { "a French diploma by its name and its abbreviation",
            "Cuisinier\n"
            "Votre profil\n"
            "- Certificat fédéral de capacité (CFC) de cuisinier\n",
            "Cuisinier", {}, {} },
        { "an optional marker after a parenthesis with an abbreviation",
            "Koch\n"
            "Ihr Profil\n"
            "- Staplerschein (z. B. bei der Suva) ist ein Plus\n"
            "- Kochlehre\n",
            "Koch", { "*Kochlehre", "Staplerschein" }, {} },
        { "a French optional marker after a parenthesis with an abbreviation",
            "Cuisinier\n"
            "Votre profil\n"
            "- Excel (p. ex. pour les tableaux croisés) un atout\n"
            "- Sens de l'organisation\n",
            "Cuisinier", { "*organisation", "Excel" }, {} },
        { "verbs of du-form and English lines",
            "Gärtner/in EFZ\n"
            "Dein Profil\n"
            "- Du pflegst Gärten mit Leidenschaft\n"
            "- Bedienst du gerne Kleinbagger?\n"
            "- You troubleshoot Windows clients\n"
            "- Able to document incidents\n",
            "Gärtner/in EFZ",
            { "*Windows", "*Gärten", "*Kleinbagger", "*Leidenschaft", "*clients", "*incidents", "Gärtner/in EFZ" }, {} },
        { "an optional heading without colon closes the must-haves",
            "Logistiker EFZ\n"
            "Das bringst du mit\n"
            "- Staplerschein\n"
            "Kein Muss, aber von Vorteil\n"
            "- Kranschein\n"
            "Nicht Bedingung, aber ein Plus\n"
            "- Lastwagen\n",
            "Logistiker EFZ", { "*Staplerschein", "Kranschein", "Lastwagen", "Logistiker EFZ" }, {} },
        { "an optional word governs its part of the line only",
            "Informatiker\n"
            "Im Atelier erstellen Sie Muster und Prototypen für unsere Kunden aus der Textilbranche.\n"
            "Ihr Profil\n"
            "- Erfahrung mit Linux, vorzugsweise Debian\n"
            "- Kenntnisse in Python, weitere Sprachen wie Rust sind ein Vorteil\n",
            "Informatiker", { "*Linux", "*Python", "Rust" }, {} },
        { "an optional adverb at a line break rates the item's next line",
            "Maler\n"
            "Ihr Profil\n"
            "- Erfahrung mit Fassaden, vorzugsweise mit\n"
            "  Mineralfarben oder Silikatputz\n"
            "- Gerüstkurs\n",
            "Maler", { "*Fassaden", "*Gerüstkurs" }, {} },
        { "French requirements and optional wording",
            "Électricien·ne CFC\n"
            "Votre profil\n"
            "- CFC d'électricien de montage\n"
            "- Permis de conduire B\n"
            "- Connaissances en domotique, un avantage\n",
            "Électricien·ne CFC", { "*CFC d'électricien de montage", "*Permis de conduire", "Électricien·ne CFC" }, {} },
        { "Italian requirements and optional wording",
            "Elettricista AFC\n"
            "Requisiti\n"
            "- AFC di elettricista di montaggio\n"
            "- Patente B\n"
            "- Conoscenza di KNX gradita\n",
            "Elettricista AFC", { "*AFC di elettricista di montaggio", "*Patente", "Elettricista AFC", "KNX" }, {} },
        { "a heading by its shape: a verb of convincing",
            "Lagerist\n"
            "Damit punktest du\n"
            "- Erfahrung in der Kommissionierung\n"
            "- Staplerschein\n",
            "Lagerist", { "*Staplerschein", "*Kommissionierung" }, {} },
        { "an Italian heading by its shape: a topic and a verb of seeking",
            "Magazziniere\n"
            "Le competenze che cerchiamo\n"
            "- Patente per carrelli elevatori\n"
            "- Conoscenza di SAP\n",
            "Magazziniere", { "*Patente per carrelli elevatori", "*SAP" }, {} },
        { "a French heading by its shape: a lead and a verb of needing",
            "Serveur\n"
            "Ce dont nous avons besoin\n"
            "- Expérience en service de banquet\n"
            "- Allemand parlé\n",
            "Serveur", { "*Allemand", "*banquet", "*service" }, {} },
        { "a heading by its shape: a possessive and a compound topic",
            "Sachbearbeiterin\n"
            "Ihre Fachkenntnisse\n"
            "- Erfahrung in der Debitorenbuchhaltung\n"
            "- Abacus\n",
            "Sachbearbeiterin", { "*Abacus", "*Debitorenbuchhaltung" }, {} },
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
            // The application's words name nothing the job needs: "RH" is where it goes.
            "Koch", {}, { "Lebenslauf", "Arbeitszeugnisse", "Motivationsschreiben", "Referenzen", "Lohnvorstellung" } },
        { "documents declined or optional",
            "Koch\n"
            "Senden Sie uns Lebenslauf und Zeugnisse, auf ein Motivationsschreiben legen wir keinen Wert.\n"
            "Ihre Unterlagen: Diplome, Foto freiwillig, pas de lettre de motivation\n",
            "Koch", {}, { "Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise" } },
        { "a sentence after an address decides for itself",
            "Koch\n"
            "Schicken Sie Lebenslauf und Diplome an personal@linde.ch. Ein Begleitschreiben ist freiwillig.\n"
            "Bewerbung mit Lebenslauf und Zeugnissen über www.linde.ch/jobs. Ein Foto ist optional.\n",
            "Koch", {}, { "Lebenslauf", "Diplome / Ausbildungsnachweise", "Arbeitszeugnisse" } },
        { "a French sentence after an address decides for itself",
            "Cuisinier\n"
            "Merci de nous faire parvenir votre CV et vos diplômes à emploi@auberge.ch. Une photo est facultative.\n",
            "Cuisinier", {}, { "Lebenslauf", "Diplome / Ausbildungsnachweise" } },
        { "an Italian sentence after a web address decides for itself",
            "Cuoco\n"
            "Inviaci il CV e le referenze via www.albergo-sole.ch/lavoro! Una lettera di motivazione è facoltativa.\n",
            "Cuoco", {}, { "Lebenslauf", "Referenzen" } },
        { "a request worded as a wish",
            "Koch\n"
            "Hast du Lust? Dann freuen wir uns sehr auf deinen Lebenslauf und ein Foto.\n",
            "Koch", {}, { "Lebenslauf", "Foto" } },
        { "an Italian request worded as a wish",
            "Cuoco\n"
            "Ti interessa? Saremo lieti di ricevere il tuo CV e le tue referenze.\n",
            "Cuoco", {}, { "Lebenslauf", "Referenzen" } },
        { "a request worded with a polite word and no verb",
            "Reinigungsmitarbeiterin\n"
            "Den Lebenslauf bitte per E-Mail an info@glanz.ch. Zeugnisse brauchen wir keine.\n",
            "Reinigungsmitarbeiterin", {}, { "Lebenslauf" } },
        { "a request worded with a polite word and no verb, in French and Italian",
            "Cuisinier\n"
            "Ton CV et une photo par mail, s'il te plaît.\n"
            "Le referenze per favore a info@sole.ch.\n",
            "Cuisinier", {}, { "Lebenslauf", "Foto", "Referenzen" } },
        { "an English decline with without",
            "Cook\n"
            "Please send us your CV and two references, without a photo.\n",
            "Cook", {}, { "Lebenslauf", "Referenzen" } },
        { "an English decline with n't",
            "Cook\n"
            "Apply with your resume and cover letter. Please don't send a photo.\n",
            "Cook", {}, { "Lebenslauf", "Motivationsschreiben" } },
        { "a French decline with pas and a word of need",
            "Cuisinier\n"
            "Envoyez votre CV et vos certificats de travail; une photo n'est pas nécessaire.\n",
            "Cuisinier", {}, { "Lebenslauf", "Arbeitszeugnisse" } },
        { "an optional word takes out the document it names",
            "Koch\n"
            "Bitte senden Sie uns Lebenslauf und Arbeitszeugnisse sowie optional ein Motivationsschreiben.\n",
            "Koch", {}, { "Lebenslauf", "Arbeitszeugnisse" } },
        { "a French optional clause takes out the document it names",
            "Cuisinier\n"
            "Envoyez votre CV, vos certificats de travail et, de façon facultative, une lettre de motivation.\n",
            "Cuisinier", {}, { "Lebenslauf", "Arbeitszeugnisse" } },
        // Each part of an ad read for what it is: offers, applications, the employer's words
        // about itself and the footer require nothing; requirements stand in prose, after a
        // label, under English headings and under each of two positions.
        { "an offer, an application, the employer about itself and the footer require nothing",
            "Schreinerei Tanner AG\n"
            "Schreiner/in EFZ 100 %\n"
            "Was du mitbringst\n"
            "- Lehre als Schreiner/in EFZ\n"
            "- Erfahrung mit CNC-Maschinen\n"
            "Was dich bei uns erwartet\n"
            "- Geschäftsauto auch für den Arbeitsweg\n"
            "- Weiterbildungen beim Branchenverband\n"
            "Über uns\n"
            "Seit 1952 bauen wir Küchen und Möbel für Kundinnen im ganzen Emmental.\n"
            "So bewirbst du dich\n"
            "Schick uns deinen Lebenslauf an jobs@tanner.ch.\n"
            "Schreinerei Tanner AG · Dorfstrasse 3 · 3550 Langnau\n",
            "Schreiner/in EFZ", { "*Schreiner/in EFZ", "*CNC", "*Lehre", "*Maschinen" }, { "Lebenslauf" }, "Schreinerei Tanner AG" },
        { "a French offer, an inline \"qui sommes-nous\", the application and the footer require nothing",
            "Boulanger-pâtissier CFC (80-100 %)\n"
            "Boulangerie Moret Sàrl, Bulle\n"
            "Votre profil\n"
            "- CFC de boulanger-pâtissier\n"
            "- Permis de conduire B\n"
            "Ce que nous vous proposons\n"
            "- Repas de midi et place de parc\n"
            "- Congé entre Noël et Nouvel An\n"
            "Qui sommes-nous ? Une entreprise familiale fondée en 1978, avec trois magasins en Gruyère.\n"
            "Postulation\n"
            "Envoyez votre CV et vos certificats de travail à rh@moret.ch.\n"
            "Rue de Vevey 12 – 1630 Bulle – www.moret.ch\n",
            "Boulanger-pâtissier CFC", { "*CFC de boulanger", "*Permis de conduire", "Boulanger-pâtissier CFC" }, { "Lebenslauf", "Arbeitszeugnisse" },
            "Boulangerie Moret Sàrl, Bulle" },
        { "Italian conditions, the employer about itself and the application require nothing",
            "Cuoca / Cuoco (100 %)\n"
            "Ristorante Al Lago SA, Lugano\n"
            "Il tuo profilo\n"
            "- Formazione di cuoco AFC\n"
            "- Esperienza nella cucina di pesce\n"
            "Condizioni\n"
            "- Mensa per il personale e premio annuale\n"
            "- Salario lordo secondo CCL\n"
            "Chi siamo\n"
            "Un ristorante di famiglia sulle rive del Ceresio dal 1965.\n"
            "Candidatura\n"
            "Inviaci il tuo CV a lavoro@allago.ch.\n",
            "Cuoca / Cuoco", { "*cuoco AFC", "*Formazione", "*cucina", "*pesce" }, { "Lebenslauf" },
            "Ristorante Al Lago SA, Lugano" },
        { "requirements in prose about the candidate",
            "Detailhandelsfachfrau/-mann EFZ 80 %\n"
            "Bäckerei Kuster AG, Rapperswil\n"
            "Mit deiner Lehre im Detailhandel kennst du die Abläufe im Laden. Du sprichst gut Deutsch und hast Freude "
            "am Kontakt mit der Kundschaft. Einen Staplerschein bringst du mit.\n"
            "Wir bieten dir ein junges Team und einen Rabatt auf alle Produkte.\n",
            "Detailhandelsfachfrau/-mann EFZ",
            { "*Deutsch", "*Staplerschein", "*Abläufe", "*Detailhandel", "*Kundschaft", "*Laden", "*Lehre", "Detailhandelsfachfrau/-mann EFZ" }, {},
            "Bäckerei Kuster AG, Rapperswil" },
        { "French requirements in prose about the candidate",
            "Ouvrier agricole (100 %)\n"
            "Domaine du Grand Pré, Ollon\n"
            "Vous savez conduire un tracteur et vous maîtrisez la taille de la vigne. Vous avez le permis de conduire "
            "cat. B.\n"
            "Nous offrons un logement sur le domaine et un salaire selon la CCT.\n",
            "Ouvrier agricole", { "*permis de conduire", "*taille", "*tracteur", "*vigne" }, {},
            "Domaine du Grand Pré, Ollon" },
        { "requirements after a label inside a paragraph",
            "Sachbearbeiter/in Steuern 60 %\n"
            "Gemeindeverwaltung Lyss\n"
            "Ihr Profil: Sie verfügen über eine kaufmännische Grundbildung EFZ und Erfahrung im Steuerwesen. Gute "
            "Kenntnisse in Excel setzen wir voraus.\n"
            "Wir bieten: Gleitzeit, einen modernen Arbeitsplatz und fünf Wochen Ferien.\n",
            "Sachbearbeiter/in Steuern", { "*Excel", "*Grundbildung", "*Steuerwesen" }, {},
            "Gemeindeverwaltung Lyss" },
        { "French requirements after a label inside a paragraph",
            "Manutentionnaire / Magasinier\n"
            "Logistique Rhône SA\n"
            "Votre profil : vous êtes titulaire d'un permis cariste et connaissez SAP. Vous parlez français et "
            "allemand.\n"
            "Nos prestations : un horaire régulier et un restaurant du personnel.\n",
            "Manutentionnaire / Magasinier", { "*permis cariste", "*SAP", "*allemand", "*français" }, {},
            "Logistique Rhône SA" },
        { "two positions keep their requirements",
            "Gasthaus Sternen AG, Wädenswil\n"
            "Stelle 1: Koch/Köchin EFZ 100 %\n"
            "Sie bereiten unsere saisonalen Menüs zu.\n"
            "Ihr Profil\n"
            "- Lehre als Koch/Köchin EFZ\n"
            "- Erfahrung in der à-la-carte-Küche\n"
            "Stelle 2: Servicemitarbeiter/in 50 %\n"
            "Sie betreuen unsere Gäste auf der Terrasse.\n"
            "Ihr Profil\n"
            "- Erfahrung im Service\n"
            "- Kassensystem Gastrofix\n"
            "Wir bieten\n"
            "- Geregelte Arbeitszeiten\n",
            "Koch/Köchin EFZ", { "*Koch/Köchin EFZ", "*Gastrofix", "*Kassensystem", "*Küche", "*Lehre", "*Service" }, {},
            "Gasthaus Sternen AG, Wädenswil" },
        { "two French positions keep their requirements",
            "Crèche Les Lutins, Morges\n"
            "Poste 1 : Éducateur·trice de l'enfance ES (80 %)\n"
            "Profil : diplôme ES d'éducateur·trice de l'enfance et formation en premiers secours.\n"
            "Poste 2 : Cuisinier·ère (50 %)\n"
            "Profil : CFC de cuisinier·ère et connaissances HACCP.\n"
            "Nous offrons un cadre de travail bienveillant.\n",
            "Éducateur·trice de l'enfance ES",
            { "*CFC de cuisinier·ère", "*ES d'éducateur·trice de l'enfance", "*HACCP", "*diplôme", "*formation", "*secours" }, {},
            "Crèche Les Lutins, Morges" },
        { "English headings of requirements and of the tasks",
            "Software Engineer (80–100 %)\n"
            "Alpine Data AG, Zug\n"
            "In this role you will\n"
            "- build data pipelines for our customers\n"
            "What you bring\n"
            "- Degree in computer science\n"
            "- Experience with Python and Kubernetes\n"
            "What we offer\n"
            "- Flexible hours and a yearly training budget\n",
            "Software Engineer", { "*Kubernetes", "*Python", "*Degree", "*computer", "*science" }, {},
            "Alpine Data AG, Zug" },
        { "English \"you have\"",
            "Service Technician\n"
            "Kälte Nord GmbH, Winterthur\n"
            "You have\n"
            "- A completed apprenticeship as a refrigeration technician\n"
            "- Driving licence B\n"
            "We offer\n"
            "- A service vehicle and a mobile phone\n",
            "Service Technician", { "*Driving licence", "*apprenticeship", "*refrigeration" }, {},
            "Kälte Nord GmbH, Winterthur" },
        { "title: the position in the first sentence",
            "Für unsere Filiale in Wil SG suchen wir per 1. August einen Polymechaniker EFZ oder eine Polymechanikerin "
            "EFZ für 100 %.\n"
            "Ihr Profil\n"
            "- Lehre als Polymechaniker/in\n"
            "- Erfahrung mit CNC-Drehmaschinen\n",
            "Polymechaniker EFZ oder Polymechanikerin EFZ", { "*CNC", "*Drehmaschinen", "*Lehre", "Polymechaniker EFZ" }, {}, "" },
        { "title: joining as the position",
            "Join us as Payroll Specialist at 80–100 % in our Lausanne office.\n"
            "What you bring\n"
            "- Experience with Abacus payroll\n"
            "- Fluent French and English\n",
            "Payroll Specialist", { "*Abacus", "*English", "*French" }, {}, "" },
        { "title: the position after the employer and a dash",
            "Cave Les Fils Rouvinez, Sierre – caviste (100 %, dès mars 2027)\n"
            "Votre profil\n"
            "- CFC de caviste ou de viticulteur\n"
            "- Permis de conduire B\n",
            "caviste", { "*CFC de caviste", "*Permis de conduire", "*viticulteur" }, {}, "Cave Les Fils Rouvinez" },
        { "title: the position an Italian sentence looks for",
            "Per il nostro reparto di produzione a Mendrisio cerchiamo un operaio di produzione (100 %).\n"
            "Requisiti\n"
            "- Esperienza nella lavorazione dei metalli\n"
            "- Disponibilità ai turni\n",
            "operaio di produzione", { "*lavorazione", "*metalli", "*turni" }, {}, "" },
        { "employer: the bank, not its branch",
            "Banque du Léman SA\n"
            "Agence de Morges\n"
            "Conseiller·ère clientèle privée (100 %)\n"
            "Votre profil\n"
            "- Formation bancaire\n",
            "Conseiller·ère clientèle privée", { "*Formation" }, {}, "Banque du Léman SA" },
        { "employer: the hospital, not its clinic",
            "Kantonsspital Glarus\n"
            "Klinik für Innere Medizin\n"
            "Assistenzärztin / Assistenzarzt (100 %)\n"
            "Ihr Profil\n"
            "- Staatsexamen in Humanmedizin\n",
            "Assistenzärztin / Assistenzarzt", { "*Humanmedizin", "*Staatsexamen" }, {}, "Kantonsspital Glarus" },
        { "employer: a place is none",
            "Für ein Architekturbüro in der Altstadt von Baden suchen wir eine Hochbauzeichnerin EFZ.\n"
            "Ihr Profil\n"
            "- Lehre als Hochbauzeichner/in\n"
            "- Erfahrung mit ArchiCAD\n",
            "Hochbauzeichnerin EFZ", { "*ArchiCAD", "*Hochbauzeichner", "*Lehre", "Hochbauzeichnerin EFZ" }, {}, "" },
        { "employer: the whole name",
            "Gemeinde Wald bei Zürich\n"
            "Gemeindeschreiber/in Stv. (80 %)\n"
            "Ihr Profil\n"
            "- Verwaltungsausbildung\n",
            "Gemeindeschreiber/in Stv.", { "*Verwaltungsausbildung" }, {}, "Gemeinde Wald bei Zürich" },
        { "employer: kinds without a legal form",
            "Garderie Les Petits Loups, Sion\n"
            "Auxiliaire de crèche (60 %)\n"
            "Votre profil\n"
            "- Attestation ASE\n",
            "Auxiliaire de crèche", { "*ASE", "*Attestation" }, {}, "Garderie Les Petits Loups, Sion" },
        { "employer: an Italian farm and its family",
            "Azienda agricola Monte Sole, Famiglia Bernasconi\n"
            "Collaboratore agricolo (100 %)\n"
            "Requisiti\n"
            "- Esperienza con i trattori\n",
            "Collaboratore agricolo", { "*trattori" }, {}, "Azienda agricola Monte Sole, Famiglia Bernasconi" },
        { "documents: a French decline after the application heading",
            "Vendeuse (60 %)\n"
            "Votre profil\n"
            "- CFC de gestionnaire du commerce de détail\n"
            "Candidature\n"
            "Envoyez-nous votre CV et une lettre de motivation. Une photo n'est pas souhaitée.\n",
            "Vendeuse", { "*CFC de gestionnaire du commerce de détail" }, { "Lebenslauf", "Motivationsschreiben" },
            "" },
        { "documents: a photo of another document, and documents for later",
            "Reinigungskraft (40 %)\n"
            "Ihr Profil\n"
            "- Erfahrung in der Unterhaltsreinigung\n"
            "Bewerbung\n"
            "Schick uns einen kurzen Lebenslauf, gerne auch als Foto vom Handy. Arbeitszeugnisse und Diplome brauchen "
            "wir erst später.\n",
            "Reinigungskraft", { "*Unterhaltsreinigung" }, { "Lebenslauf" }, "" },
        { "documents: English certificates of employment, and letters that may follow later",
            "Receptionist (80 %)\n"
            "Your profile\n"
            "- Experience with Protel\n"
            "How to apply\n"
            "Please send your CV and your certificates of employment. Reference letters may follow later.\n",
            "Receptionist", { "*Protel" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "documents: Italian certificates of work, a decline and documents for later",
            "Impiegata di commercio (100 %)\n"
            "Il tuo profilo\n"
            "- AFC di impiegata di commercio\n"
            "Candidatura\n"
            "Inviaci il CV e i certificati di lavoro; la foto non è necessaria. I diplomi ci servono solo in un "
            "secondo momento.\n",
            "Impiegata di commercio", { "*AFC di impiegata di commercio" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "no reason, optional part, season, name or gender piece is a required keyword",
            "Landwirt/in EFZ (100 %)\n"
            "Hof Rütiweid, Familie Gerber, Schwarzenburg\n"
            "Ihr Profil\n"
            "- Lehre als Landwirt/in EFZ\n"
            "- Führerausweis Kat. B, da der Hof abgelegen ist\n"
            "- Erfahrung mit Milchvieh, gerne auch im Ackerbau\n"
            "- Gute Kenntnisse in Mathematik helfen dir\n"
            "Stellenantritt im Frühling 2027. Auskunft gibt dir Frau Regula Gerber, 031 731 22 10.\n",
            "Landwirt/in EFZ", { "*Landwirt/in EFZ", "*Führerausweis", "*Lehre", "*Milchvieh" }, {},
            "Hof Rütiweid, Familie Gerber, Schwarzenburg" },
        { "French: no reason, alternative, verb, heading word or contact name is a required keyword",
            "Collaborateur·trice administratif·ve (80 %)\n"
            "Ce que nous attendons\n"
            "- CFC d'employé·e de commerce ou la volonté de l'obtenir\n"
            "- Vous parlez couramment l'allemand\n"
            "- Permis B, car nos bureaux sont à l'écart\n"
            "Traitement\n"
            "- Selon le barème cantonal, dès l'automne\n"
            "Renseignements : M. Pascal Mathier, 027 606 12 34\n",
            "Collaborateur·trice administratif·ve", { "*CFC d'employé·e de commerce", "*Permis", "*allemand" }, {}, "" },
        { "English: no reason or optional part is a required keyword",
            "Technical Support Engineer\n"
            "Requirements\n"
            "- Degree in electrical engineering\n"
            "- Driving licence B, because you will visit customers\n"
            "- Knowledge of SAP is nice to have\n"
            "- Italian is an advantage, not a condition\n",
            "Technical Support Engineer", { "*Driving licence", "*Degree", "*engineering", "SAP" }, {}, "" },
        { "Italian: no reason or optional part is a required keyword",
            "Addetta alle vendite (60 %)\n"
            "Requisiti\n"
            "- AFC di impiegata del commercio al dettaglio\n"
            "- Conoscenza del tedesco, possibilmente anche del francese\n"
            "- Patente B, poiché il negozio è fuori città\n"
            "Condizioni\n"
            "- Tredicesima mensilità\n",
            "Addetta alle vendite", { "*AFC di impiegata del commercio al dettaglio", "*Patente", "*tedesco" }, {},
            "" },

        // A paragraph pasted as one line holds every part: each later sentence opens the part it
        // names, and a sentence that names a person silences only itself.
        { "a paragraph of one line: the offer and the application after the requirements",
            "Pflegehelfer/in SRK 50 %\n"
            "Pflegeheim Lindenhof, Oftringen\n"
            "Im Pflegeheim Lindenhof betreuen wir 60 Bewohnerinnen und Bewohner. Sie unterstützen das Pflegeteam bei "
            "der Körperpflege. Sie haben den Lehrgang Pflegehelfer/in SRK abgeschlossen und sprechen gut Deutsch. Wir "
            "bieten Ihnen Gratisparkplätze und Kurse in Kinästhetik. Ihre Unterlagen mit Lebenslauf senden Sie an Frau "
            "Regula Brunner, Leiterin Pflege.\n",
            "Pflegehelfer/in SRK", { "*Deutsch", "*SRK", "*Lehrgang" }, { "Lebenslauf" },
            "Pflegeheim Lindenhof, Oftringen" },
        { "a paragraph of one line: the search ends the employer's words about itself",
            "Lab Technician (80 %)\n"
            "Alpine Biotech SA, Monthey\n"
            "Alpine Biotech SA is a family-owned contract laboratory in the Chablais. We are seeking a lab technician "
            "for our analytics team. You hold a CFC as laboratory technician and you have experience with HPLC. We "
            "offer a canteen, a company laptop and language courses. To apply, send your CV and your certificates of "
            "employment to Mr. Marc Rey.\n",
            "Lab Technician", { "*CFC as laboratory technician", "*HPLC", "Lab" }, { "Lebenslauf", "Arbeitszeugnisse" },
            "Alpine Biotech SA, Monthey" },
        // A short line of its own between two lists heads the second, whatever its words.
        { "a line between two lists heads the second",
            "Sachbearbeiter/in Einkauf 100 %\n"
            "Holzbau Keller AG, Frauenfeld\n"
            "Muss-Kriterien\n"
            "- Kaufmännische Lehre EFZ\n"
            "- Erfahrung im Einkauf\n"
            "Gut zu wissen\n"
            "- Erfahrung mit Abacus\n"
            "Deine Vorzüge bei uns\n"
            "- Firmenhandy und Laptop\n"
            "- Kantine mit Seeblick\n",
            "Sachbearbeiter/in Einkauf", { "*Einkauf", "*Lehre" }, {}, "Holzbau Keller AG, Frauenfeld" },
        { "a line between two lists heads the second, in English",
            "Relationship Manager (100 %)\n"
            "Banque Privée du Rhône SA, Genève\n"
            "Key requirements\n"
            "- Degree in finance or economics\n"
            "- Five years in wealth management\n"
            "Bonus points\n"
            "- Russian or Arabic\n"
            "Perks\n"
            "- Gym membership and a yearly training budget\n"
            "- Lunch vouchers\n",
            "Relationship Manager", { "*Degree", "*economics", "*finance", "*management", "*wealth" }, {},
            "Banque Privée du Rhône SA, Genève" },
        { "a heading of the must-haves by a verb of needing",
            "Process Engineer (100 %)\n"
            "Swiss Pharma Parts AG, Visp\n"
            "What it takes\n"
            "- Degree in chemical engineering\n"
            "- Experience with GMP\n"
            "What you get\n"
            "- Relocation support and a company car\n",
            "Process Engineer", { "*GMP", "*Degree", "*engineering" }, {}, "Swiss Pharma Parts AG, Visp" },
        { "a German heading of the must-haves by a verb of needing",
            "Bauführer/in Tiefbau (100 %)\n"
            "Strassenbau Egli AG, Chur\n"
            "Was es braucht\n"
            "- Ausbildung als Bauführer/in HF\n"
            "- Erfahrung im Tiefbau\n"
            "Was wir bieten\n"
            "- Geschäftsauto\n",
            "Bauführer/in Tiefbau", { "*Ausbildung", "*Bauführer/in HF" }, {}, "Strassenbau Egli AG, Chur" },
        // An optional marker after a comma stands beside what it rates, with a word of degree.
        { "an optional marker beside what it rates",
            "Assistant·e de direction (80 %)\n"
            "Votre profil\n"
            "- CFC d'employé·e de commerce\n"
            "- Très bonnes connaissances de l'anglais, un atout majeur pour nos contacts internationaux\n"
            "- Maîtrise de MS Office\n",
            "Assistant·e de direction", { "*CFC d'employé·e de commerce", "*MS Office", "*Office", "*MS" }, {}, "" },
        { "a German optional marker beside what it rates, with a word of degree",
            "Sachbearbeiterin Export (100 %)\n"
            "Ihr Profil\n"
            "- Kaufmännische Grundbildung EFZ\n"
            "- Gute Englischkenntnisse, ein grosser Vorteil für den Kontakt mit unseren Kunden\n"
            "- Erfahrung mit SAP\n",
            "Sachbearbeiterin Export", { "*SAP", "*Grundbildung", "Englischkenntnisse" }, {}, "" },
        // Titles: a line that ends with an article leads to the next; the employer as the
        // subject of the search; the number of an item of positions.
        { "title: the line after one that ends with an article",
            "Il Comune di Mendrisio apre un concorso per l'assunzione di una/un\n"
            "Educatrice/Educatore dell'infanzia (80 %)\n"
            "Requisiti\n"
            "- Diploma SSS di educatrice/educatore dell'infanzia\n",
            "Educatrice/Educatore dell'infanzia", { "*SSS di educatrice/educatore dell'infanzia", "*Diploma" }, {}, "Comune di Mendrisio" },
        { "title: the line after one that ends with an article in both genders",
            "Il Comune di Chiasso apre un concorso per l'assunzione di un/a\n"
            "Operaio/a comunale (100 %)\n"
            "Requisiti\n"
            "- AFC di selvicoltore o giardiniere\n",
            "Operaio/a comunale", { "*AFC di selvicoltore", "*giardiniere" }, {}, "Comune di Chiasso" },
        { "title: the line after a French search by the employer",
            "La Commune de Bagnes recrute un·e\n"
            "Collaborateur·trice au service technique (100 %)\n"
            "Votre profil\n"
            "- CFC de dessinateur·trice en génie civil\n",
            "Collaborateur·trice au service technique", { "*CFC de dessinateur·trice", "*civil", "*génie" }, {},
            "Commune de Bagnes" },
        { "title: the first of numbered positions",
            "Hotel Seeblick AG, Brunnen\n"
            "Wir suchen per 1. Mai zwei Mitarbeitende:\n"
            "1. Koch/Köchin EFZ (100 %)\n"
            "2. Servicefachfrau/-mann (80 %)\n"
            "Dein Profil\n"
            "- Lehre als Koch/Köchin EFZ\n",
            "Koch/Köchin EFZ", { "*Koch/Köchin EFZ", "*Lehre" }, {}, "Hotel Seeblick AG, Brunnen" },
        { "title: the position an English employer seeks",
            "The Gemeinde Küsnacht seeks an experienced Head of Finance (80–100 %) for its finance department.\n"
            "Requirements\n"
            "- Degree in business administration\n",
            "Head of Finance", { "*Degree", "*administration", "*business" }, {}, "Gemeinde Küsnacht" },
        // Employer: the staffing agency, to which the application goes, in every language; the
        // client only where the ad names no agency; the whole name.
        { "employer: the agency that names its client",
            "Für unseren Kunden, die Gebrüder Huber Transporte AG in Wil, suchen wir einen\n"
            "Lastwagenchauffeur Kat. C/CE (100 %)\n"
            "Ihr Profil\n"
            "- Führerausweis Kat. C/CE\n"
            "Personal Plus AG, Obergasse 3, 9500 Wil\n",
            "Lastwagenchauffeur Kat. C/CE", { "*C/CE", "*Führerausweis" }, {}, "Personal Plus AG" },
        { "employer: the Italian agency that names its client",
            "Staff & Partners SA\n"
            "Per un nostro cliente, l'Ospedale Regionale di Locarno, cerchiamo un\n"
            "Tecnico di radiologia medica (100 %)\n"
            "Requisiti\n"
            "- Diploma SSS in radiologia medica\n",
            "Tecnico di radiologia medica", { "*SSS in radiologia medica", "*Diploma" }, {}, "Staff & Partners SA" },
        { "employer: the agency, whose client the ad does not name",
            "Talentwerk GmbH\n"
            "Im Auftrag unserer Kundin, einem KMU im Zürcher Oberland, suchen wir eine\n"
            "Buchhalterin (60 %)\n"
            "Ihr Profil\n"
            "- Fachausweis Finanz- und Rechnungswesen\n",
            "Buchhalterin", { "*Fachausweis Finanz- und Rechnungswesen", "KMU" }, {}, "Talentwerk GmbH" },
        { "employer: partners joined by an ampersand",
            "Job & Talent Personal AG\n"
            "Polymechaniker/in EFZ (100 %)\n"
            "Ihr Profil\n"
            "- Lehre als Polymechaniker/in EFZ\n",
            "Polymechaniker/in EFZ", { "*Polymechaniker/in EFZ", "*Lehre" }, {}, "Job & Talent Personal AG" },
        { "employer: a place that leads the name",
            "Berner International Academy\n"
            "Teaching Assistant (60 %)\n"
            "Requirements\n"
            "- Bachelor in education\n",
            "Teaching Assistant", { "*Bachelor", "*education" }, {}, "Berner International Academy" },
        { "employer: a name joined by hyphens",
            "Domaine du Mont-sur-Rolle, famille Dubois\n"
            "Caviste (100 %)\n"
            "Ton profil\n"
            "- CFC de caviste\n",
            "Caviste", { "*CFC de caviste" }, {}, "Domaine du Mont-sur-Rolle" },
        { "employer: a city that leads the name",
            "Basel International Academy\n"
            "Teaching Assistant (60 %)\n"
            "Requirements\n"
            "- Bachelor in education\n",
            "Teaching Assistant", { "*Bachelor", "*education" }, {}, "Basel International Academy" },
        { "employer: adjectives joined between the kind and the name",
            "Institut agricole et viticole de Grangeneuve\n"
            "Enseignant·e en arboriculture (50 %)\n"
            "Ton profil\n"
            "- Master en agronomie\n",
            "Enseignant·e en arboriculture", { "*Master", "*agronomie" }, {},
            "Institut agricole et viticole de Grangeneuve" },
        { "employer: a cooperative by its kind",
            "Coopérative agricole du Gros-de-Vaud\n"
            "Magasinier·ère (100 %)\n"
            "Ton profil\n"
            "- CFC de logisticien·ne\n",
            "Magasinier·ère", { "*CFC de logisticien·ne" }, {}, "Coopérative agricole du Gros-de-Vaud" },
        { "employer: an Italian cooperative, whose offer and application say no requirement",
            "Cooperativa Migros Ticino\n"
            "Addetta/o alle vendite (50 %)\n"
            "Il tuo profilo\n"
            "- AFP o AFC nella vendita\n"
            "- Buone conoscenze del tedesco\n"
            "Cosa ti offriamo\n"
            "- Sconto per il personale, corsi di formazione, mensa\n"
            "Per candidarti clicca su «Candidati ora» e allega il tuo CV. Non inviare candidature per e-mail.\n",
            "Addetta/o alle vendite", { "*tedesco", "*vendita" }, { "Lebenslauf" },
            "Cooperativa Migros Ticino" },
        // A sentence ends at a mark or a year before its full stop ("à 60 %."), not at the day
        // of a date ("per 1. Mai"): what follows in the line is its own sentence.
        { "sentences: a French search that ends with a percentage, then the requirements",
            "Boulangerie Rochat SA\n"
            "Nous cherchons pour notre magasin de Moudon un·e vendeur·euse en boulangerie à 60 %. Vous avez un "
            "CFC de gestionnaire du commerce de détail et vous parlez couramment le français.\n",
            "vendeur·euse en boulangerie", { "*CFC de gestionnaire du commerce de détail", "*français" }, {},
            "Boulangerie Rochat SA" },
        { "sentences: a German search that ends with a percentage, then the requirements",
            "Metzgerei Zaugg AG\n"
            "Für unseren Laden in Burgdorf suchen wir eine Fleischfachfrau oder einen Fleischfachmann zu 80 %. "
            "Sie haben eine Lehre als Fleischfachmann EFZ und sprechen gut Deutsch.\n",
            "Fleischfachfrau oder Fleischfachmann", { "*Deutsch", "*Fleischfachmann EFZ", "*Lehre" }, {}, "Metzgerei Zaugg AG" },
        // Documents for a later step of the selection, and the names of the other languages.
        { "documents: the salary expectation talked about at the interview",
            "Gärtner/in EFZ (100 %)\n"
            "Ihr Profil\n"
            "- Lehre als Gärtner/in EFZ\n"
            "Bewerbung\n"
            "Senden Sie uns Ihren Lebenslauf und Ihre Zeugnisse. Ihre Lohnvorstellung klären wir im "
            "Vorstellungsgespräch.\n",
            "Gärtner/in EFZ", { "*Gärtner/in EFZ", "*Lehre" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "documents: English documents for a second interview",
            "Data Analyst (80 %)\n"
            "Requirements\n"
            "- Degree in statistics\n"
            "How to apply\n"
            "Send us your CV and a cover letter. Diplomas and references will be requested at a second interview.\n",
            "Data Analyst", { "*Degree", "*statistics" }, { "Lebenslauf", "Motivationsschreiben" }, "" },
        { "documents: French certificates of work, and the salary talked about at the interview",
            "Aide-soignant·e (60 %)\n"
            "Votre profil\n"
            "- Attestation de la Croix-Rouge\n"
            "Candidature\n"
            "Merci d'envoyer votre CV et vos attestations de travail. Vos prétentions de salaire, nous les "
            "discuterons lors de l'entretien.\n",
            "Aide-soignant·e", { "*Croix-Rouge", "*Attestation" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "documents: an Italian letter of application, and references at the interview",
            "Impiegata amministrativa (50 %)\n"
            "Requisiti\n"
            "- AFC di impiegata di commercio\n"
            "Candidatura\n"
            "Inviare lettera di candidatura, CV e certificati di lavoro. Le referenze saranno richieste durante il "
            "colloquio.\n",
            "Impiegata amministrativa", { "*AFC di impiegata di commercio" },
            { "Lebenslauf", "Arbeitszeugnisse", "Motivationsschreiben" }, "" },
        { "documents: a call within the application keeps it the application",
            "Ouvrier·ère de cave (100 %)\n"
            "Intéressé·e ? Appelle Marc au 027 455 12 12 ou écris-nous avec ton CV. Pas besoin de certificats.\n",
            "Ouvrier·ère de cave", {}, { "Lebenslauf" }, "" },
        { "documents: a German call within the application keeps it the application",
            "Buchhalter/in (80 %)\n"
            "Interessiert? Ruf Frau Eva Kuhn an unter 044 123 45 67 oder schick uns deinen Lebenslauf. Zeugnisse "
            "brauchen wir nicht.\n",
            "Buchhalter/in", {}, { "Lebenslauf" }, "" },
        // The employer's words about itself end at a sentence about the candidate; a German
        // "und suchen" searches after a "wir" only; a verb joined by "und" has the subject before
        // it; early and late are no requirement.
        { "about: a German sentence about the candidate after the employer's words",
            "Bäckerei Lüthi, Langnau\n"
            "Bäckerin-Konditorin EFZ (100 %)\n"
            "Wir sind ein kleiner Familienbetrieb im Emmental. Du hast deine Lehre abgeschlossen und sprichst gut "
            "Deutsch.\n",
            "Bäckerin-Konditorin EFZ", { "*Deutsch", "*Lehre", "Bäckerin-Konditorin EFZ" }, {}, "Bäckerei Lüthi, Langnau" },
        { "about: Italian sentences about the candidate after an inline \"chi siamo\"",
            "Chi siamo? Una fondazione di Lugano che accompagna persone con disabilità.\n"
            "Per il nostro laboratorio cerchiamo un/una maestro/a socioprofessionale al 60 %.\n"
            "Hai un diploma SSS di maestro socioprofessionale e possiedi esperienza con adulti.\n",
            "maestro/a socioprofessionale", { "*SSS di maestro socioprofessionale", "*adulti", "*diploma" }, {}, "" },
        { "about: an English sentence about the candidate under \"About us\"",
            "About us\n"
            "We are a small engineering firm in Winterthur with twelve people. You have a degree in civil "
            "engineering and you speak German.\n",
            "", { "*German", "*civil", "*degree", "*engineering" }, {}, "" },
        { "search: a German \"und suchen\" after the employer's \"wir\", and early in the day",
            "Wir sind ein Familienbetrieb im Emmental und suchen ab Sommer 2027 eine Bäckerin-Konditorin oder einen "
            "Bäcker-Konditor EFZ. Du hast deine Lehre abgeschlossen und kannst früh aufstehen.\n",
            "Bäckerin-Konditorin oder Bäcker-Konditor EFZ", { "*Lehre", "Bäcker-Konditor EFZ" }, {}, "" },
        { "search: a German \"und suchen\" of a practice",
            "Wir sind eine Gemeinschaftspraxis in Thun und suchen für unser Team eine Medizinische "
            "Praxisassistentin MPA (60 %). Sie haben eine Ausbildung als MPA EFZ.\n",
            "Medizinische Praxisassistentin MPA", { "*Ausbildung", "*MPA EFZ", "MPA" }, {}, "" },
        { "search: the candidate's \"und suchen\" is no search",
            "Sie sind kommunikativ und suchen eine neue Herausforderung?\n"
            "Verkaufsberater/in (100 %)\n"
            "Ihr Profil\n"
            "- Lehre im Detailhandel\n",
            "Verkaufsberater/in", { "*Detailhandel", "*Lehre" }, {}, "" },
        { "candidate: a German verb joined by \"und\" to the candidate's clause",
            "Hauswart/in (50 %)\n"
            "Du arbeitest gerne selbständig und besitzt den Führerausweis Kat. B.\n",
            "Hauswart/in", { "*Führerausweis", "*selbständig" }, {}, "" },
        { "candidate: an English verb joined by \"and\" to the candidate's clause",
            "Cleaner (50 %)\n"
            "You enjoy working in a team and speak good German.\n",
            "Cleaner", { "*German" }, {}, "" },
        { "candidate: a French \"tôt\" is no requirement",
            "Commis de cuisine (100 %)\n"
            "Vous commencez tôt et vous avez un CFC de cuisinier.\n",
            "Commis de cuisine", { "*CFC de cuisinier" }, {}, "" },
        { "candidate: the German person the candidate is is no requirement",
            "Verkäufer/in (100 %)\n"
            "Ihr Profil\n"
            "- Eine kontaktfreudige Persönlichkeit mit Lehre im Detailhandel\n"
            "- Eine zuverlässige Person\n",
            "Verkäufer/in", { "*Detailhandel", "*Lehre" }, {}, "" },
        { "candidate: nor is the French or the Italian one",
            "Vendeur·euse (100 %)\n"
            "Votre profil\n"
            "- Une personnalité ouverte avec un CFC de la vente\n"
            "- Une personne fiable\n"
            "Il tuo profilo\n"
            "- Una persona affidabile\n",
            "Vendeur·euse", { "*affidabile", "*fiable", "*ouverte", "*vente" }, {}, "" },
        // The candidate named in the third person, with "ideal" describing it; a clause that has
        // the candidate as its subject again is not rated by the optional marker before it.
        { "candidate: a German person sought in the third person",
            "Sachbearbeiter/in (80 %)\n"
            "Die gesuchte Person verfügt über eine kaufmännische Grundbildung EFZ und hat Erfahrung mit Abacus.\n",
            "Sachbearbeiter/in", { "*Abacus", "*Grundbildung" }, {}, "" },
        { "candidate: the ideal English candidate in the third person",
            "Accountant (80 %)\n"
            "The ideal candidate holds a degree in finance and has experience with Abacus.\n",
            "Accountant", { "*Abacus", "*degree", "*finance" }, {}, "" },
        { "candidate: the ideal French candidate in the third person",
            "Comptable (80 %)\n"
            "Le/la candidat·e idéal·e possède un brevet fédéral de comptable et maîtrise Abacus.\n",
            "Comptable", { "*brevet fédéral de comptable", "*Abacus" }, {}, "" },
        { "candidate: the ideal Italian person in the third person, who speaks well",
            "Assistente di cura (60 %)\n"
            "La persona ideale ha un certificato della Croce Rossa e parla bene il tedesco.\n",
            "Assistente di cura", { "*Croce Rossa", "*tedesco" }, {}, "" },
        { "optional: a French clause of the candidate after the one an adverb rates",
            "Infirmier·ère (80 %)\n"
            "Votre profil\n"
            "Vous avez idéalement deux ans d’expérience en médecine aiguë et vous maîtrisez le français.\n",
            "Infirmier·ère", { "*français", "médecine aiguë" }, {}, "" },
        { "optional: a German clause of the candidate after the one an adverb rates",
            "Sachbearbeiter/in (80 %)\n"
            "Ihr Profil\n"
            "Sie haben idealerweise Erfahrung in der Verwaltung und Sie sprechen gut Französisch.\n",
            "Sachbearbeiter/in", { "*Französisch" }, {}, "" },
        // An Italian "richiesta" after a preposition is the request, no must-have marker; the
        // "Ce" that opens a French heading is no driving category.
        { "offer: an Italian lodging on request requires nothing",
            "Cuoco/a (100 %)\n"
            "Il tuo profilo\n"
            "Hai un AFC di cuoco/a.\n"
            "Le nostre condizioni\n"
            "Vitto e alloggio su richiesta, due giorni liberi.\n",
            "Cuoco/a", { "*AFC di cuoco/a" }, {}, "" },
        { "offer: nor does one upon request",
            "Cameriere/a (80 %)\n"
            "Requisiti\n"
            "- Esperienza nel servizio\n"
            "Condizioni\n"
            "Alloggio dietro richiesta e pasti offerti.\n",
            "Cameriere/a", { "*servizio" }, {}, "" },
        { "heading word: the French \"Ce\" of the tasks",
            "Assistant·e en pharmacie (80 %)\n"
            "Ce que vous ferez\n"
            "Vous conseillez notre clientèle.\n"
            "Votre profil\n"
            "- CFC d’assistant·e en pharmacie\n",
            "Assistant·e en pharmacie", { "*CFC d’assistant·e en pharmacie" }, {}, "" },
        { "heading word: the French \"Ce\" of what awaits",
            "Menuisier·ère (100 %)\n"
            "Ce qui vous attend\n"
            "Fabrication de meubles sur mesure.\n"
            "Ce que vous apportez\n"
            "- CFC de menuisier·ère\n",
            "Menuisier·ère", { "*CFC de menuisier·ère" }, {}, "" },
        { "optional: the German alternative of being willing to obtain it",
            "Kundenberater/in (80 %)\n"
            "Ihr Profil\n"
            "Sie sind SAQ-zertifiziert oder bereit, die Zertifizierung zu erlangen.\n",
            "Kundenberater/in", { "*SAQ", "*zertifiziert" }, {}, "" },
        { "optional: the French alternative of being ready to obtain it",
            "Conseiller·ère (80 %)\n"
            "Votre profil\n"
            "- Certification SAQ ou prêt·e à l’obtenir\n",
            "Conseiller·ère", { "*SAQ", "*Certification" }, {}, "" },
        // Employer: the articles inside a name; a kind after an indefinite article names none.
        { "employer: an Italian cooperative whose name has an article",
            "Cooperativa Sociale Il Ponte, Lugano\n"
            "Educatore/trice (80 %)\n"
            "Requisiti\n"
            "- Diploma SSS di educatore sociale\n",
            "Educatore/trice", { "*SSS di educatore sociale", "*Diploma" }, {}, "Cooperativa Sociale Il Ponte, Lugano" },
        { "employer: a German foundation whose name has an article",
            "Stiftung Die Brücke, Biel\n"
            "Sozialpädagoge/-pädagogin HF (80 %)\n"
            "Ihr Profil\n"
            "- Diplom HF in Sozialpädagogik\n",
            "Sozialpädagoge/-pädagogin HF", { "*HF in Sozialpädagogik", "*Diplom" }, {}, "Stiftung Die Brücke, Biel" },
        { "employer: a French kind after an indefinite article names none",
            "Une association de Sion cherche un·e animateur·trice socioculturel·le à 50 %. Vous avez un diplôme HES "
            "en travail social.\n",
            "animateur·trice socioculturel·le", { "*HES", "*diplôme", "*social", "*travail" }, {}, "" },
        // A letter of no named kind is the cover letter, unless it is the way of sending, a
        // saying or a reference; a document for the interview or after it is not asked now,
        // the interview an application is invited to does not make it later.
        { "documents: an English letter, and applications by letter",
            "Hotel Receptionist (80 %)\n"
            "Your profile\n"
            "- Experience with Protel\n"
            "How to apply\n"
            "Please send your CV and a short letter about yourself. Applications by e-mail or letter are welcome.\n",
            "Hotel Receptionist", { "*Protel" }, { "Lebenslauf", "Motivationsschreiben" }, "" },
        { "documents: a French letter as the way of sending and as a saying",
            "Vendeur·euse (50 %)\n"
            "Votre profil\n"
            "- CFC de gestionnaire du commerce de détail\n"
            "Candidature\n"
            "Envoyez votre CV par e-mail ou par lettre. Merci de suivre à la lettre les consignes de l’annonce.\n",
            "Vendeur·euse", { "*CFC de gestionnaire du commerce de détail" }, { "Lebenslauf" }, "" },
        { "documents: an Italian letter, and a registered letter as the way of sending",
            "Impiegato di magazzino (100 %)\n"
            "Requisiti\n"
            "- AFC di logistico\n"
            "Candidatura\n"
            "Inviare il CV e una breve lettera tramite e-mail o lettera raccomandata.\n",
            "Impiegato di magazzino", { "*AFC di logistico" }, { "Lebenslauf", "Motivationsschreiben" }, "" },
        { "documents: French letters written as a task name no document",
            "Secrétaire (50 %)\n"
            "Vos tâches\n"
            "- Vous rédigez les lettres et envoyez les offres aux clients.\n"
            "Votre profil\n"
            "- CFC d’employé·e de commerce\n"
            "Candidature\n"
            "Envoyez votre CV et vos certificats de travail.\n",
            "Secrétaire", { "*CFC d’employé·e de commerce" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "documents: English letters sent as a task and written as a requirement name no document",
            "Office Assistant (50 %)\n"
            "In this role you will\n"
            "- send letters and invoices to our clients\n"
            "What you bring\n"
            "- Commercial apprenticeship\n"
            "- You write letters in English and German\n"
            "How to apply\n"
            "Send your CV.\n",
            "Office Assistant", { "*Commercial", "*English", "*German", "*apprenticeship" }, { "Lebenslauf" }, "" },
        { "documents: an English reference letter",
            "Tutor (40 %)\n"
            "Requirements\n"
            "- Degree in mathematics\n"
            "How to apply\n"
            "Send us your CV and a reference letter from a former school.\n",
            "Tutor", { "*Degree", "*mathematics" }, { "Lebenslauf", "Referenzen" }, "" },
        { "documents: French letters of recommendation",
            "Éducateur·trice (80 %)\n"
            "Votre profil\n"
            "- Diplôme ES d’éducateur·trice\n"
            "Candidature\n"
            "Joignez votre CV et deux lettres de recommandation.\n",
            "Éducateur·trice", { "*ES d’éducateur·trice", "*Diplôme" }, { "Lebenslauf", "Referenzen" }, "" },
        { "documents: German certificates brought to the interview",
            "Koch (100 %)\n"
            "Ihr Profil\n"
            "- Lehre als Koch EFZ\n"
            "Bewerbung\n"
            "Senden Sie uns Ihren Lebenslauf. Zeugnisse bringen Sie bitte zum Vorstellungsgespräch mit.\n",
            "Koch", { "*Koch EFZ", "*Lehre" }, { "Lebenslauf" }, "" },
        { "documents: French certificates asked for after a first interview",
            "Comptable (80 %)\n"
            "Votre profil\n"
            "- Brevet fédéral de spécialiste en finance\n"
            "Candidature\n"
            "Envoyez votre CV. Les certificats de travail vous seront demandés après un premier entretien.\n",
            "Comptable", { "*Brevet fédéral de spécialiste en finance" }, { "Lebenslauf" }, "" },
        { "documents: an Italian reference after the first interview",
            "Assistente di cura (60 %)\n"
            "Requisiti\n"
            "- Certificato della Croce Rossa\n"
            "Candidatura\n"
            "Invia il tuo CV. Le referenze ci servono dopo il primo colloquio.\n",
            "Assistente di cura", { "*Croce Rossa", "*Certificato" }, { "Lebenslauf" }, "" },
        { "documents: a French invitation to the interview asks for them now",
            "Comptable (80 %)\n"
            "Votre profil\n"
            "- Brevet fédéral de spécialiste en finance\n"
            "Candidature\n"
            "Nous vous inviterons à un entretien dès réception de votre CV et de vos certificats de travail.\n",
            "Comptable", { "*Brevet fédéral de spécialiste en finance" }, { "Lebenslauf", "Arbeitszeugnisse" }, "" },
        { "documents: an English interview to meet at, and documents after it",
            "Data Analyst (80 %)\n"
            "Requirements\n"
            "- Degree in statistics\n"
            "How to apply\n"
            "Send us your CV and a cover letter, we look forward to meeting you in an interview. Diplomas and "
            "references follow after the interview.\n",
            "Data Analyst", { "*Degree", "*statistics" }, { "Lebenslauf", "Motivationsschreiben" }, "" },
        // Words that say how a title is equal, how gladly or how long: no requirement.
        { "no equal title, recognition, willingness or pleasure is a required keyword",
            "Infirmier·ère (80 %)\n"
            "Votre profil\n"
            "- Bachelor en soins infirmiers ou titre jugé équivalent, reconnu par la Croix-Rouge\n"
            "- CFC d'assistant·e en soins ou volonté de l'obtenir rapidement\n"
            "- Vous parlez l'allemand avec plaisir\n",
            "Infirmier·ère",
            { "*Bachelor", "*CFC d'assistant·e en soins", "*Croix-Rouge", "*soins infirmiers", "*allemand" }, {}, "" },
        { "an Italian participle after an auxiliary and an adverb is no required keyword",
            "Operaio agricolo (100 %)\n"
            "Il tuo profilo\n"
            "- Hai già guidato un trattore con rimorchio\n"
            "- Hai sempre lavorato con animali\n",
            "Operaio agricolo", { "*animali", "*rimorchio", "*trattore" }, {}, "" },

    };
    // Every row is read with an empty CV and the fixed clock, and the title, starred keywords and
    // documents are compared in the order the report gives them.
    for (auto const& c : cases) {
        auto const report = analyze_cv_against_job("", c.ad, fixed_now);
        EXPECT_EQ(report.job_title, c.title) << c.label;
        EXPECT_EQ(marked_terms(report), c.keywords) << c.label;
        EXPECT_EQ(report.requested_documents, c.documents) << c.label;
        // employer_of_ad is a separate call on the raw ad text. An unset employer skips this
        // check, while an empty string demands that none is found, as for the ad that names only a
        // place.
        if (c.employer) {
            EXPECT_EQ(employer_of_ad(c.ad), *c.employer) << c.label;
        }
    }
}

// What an ad gives: its title, employer, keywords in report order ("*" marks a required
// one) and requested documents.
struct AdReading {
    std::string title;
    std::string employer;
    // In report order, with '*' in front of each required keyword, as marked_terms builds them.
    std::vector<std::string> keywords;
    // The fixed German names of the requested documents, as the report gives them.
    std::vector<std::string> documents;
    // A defaulted comparison lets one EXPECT_EQ check a whole reading, so a failure shows all four
    // fields through PrintTo.
    bool operator==(AdReading const&) const = default;
};

// gtest finds this overload by argument-dependent lookup in the type's namespace and uses it to
// print AdReading in failure messages. Without it a failure would show raw bytes.
void PrintTo(AdReading const& reading, std::ostream* out)
{
    *out << "title \"" << reading.title << "\", employer \"" << reading.employer << "\", keywords";
    for (auto const& keyword : reading.keywords)
        *out << " " << keyword;
    *out << ", documents";
    for (auto const& document : reading.documents)
        *out << " " << document;
}

// Runs the full analysis with an empty CV. The employer is taken from employer_of_ad on the same
// text, not from the report.
AdReading reading_of(std::string_view ad)
{
    auto const report = analyze_cv_against_job("", ad, fixed_now);
    return { report.job_title, employer_of_ad(ad), marked_terms(report), report.requested_documents };
}

// A PDF sets its sentences in lines of the column's width: the text read from it breaks
// them where the column ends, and every reading joins them again.
TEST(SwissAds, PdfAdsAreReadAcrossTheirLineBreaks)
{
    struct Case {
        std::string_view label;
        // Each string becomes one text line of the PDF, in the order given.
        std::vector<std::string> lines;
        // A line break that the text read from the PDF keeps within a sentence.
        std::string_view broken;
        // What the ad must give once it has been read back from the PDF.
        AdReading reading;
    };
    // Each ad has a sentence that runs across a PDF line. One breaks a sentence just before its
    // closing date, one splits the position after 'un poste' and one cuts off an elided word
    // before its year. In another a lower-case continuation must not become a heading, another
    // splits the tail of a list item, and the last carries a noun over to the next line. Each case
    // also fixes the title, employer, keywords and documents that joining the lines again must
    // produce.
    Case const cases[] = {
        { "a label and a requirement that run over the line break",
            { "Gemeinde Wohlen bei Bern", "Sachbearbeiterin oder Sachbearbeiter Steuern (60-80 %)",
                "Die Gemeinde Wohlen bei Bern sucht für die Abteilung Finanzen per 1. März 2027 eine",
                "engagierte Persönlichkeit, die unser Team in der Steuerverwaltung mit Sorgfalt ergänzt.",
                "Ihr Profil: Sie haben eine kaufmännische Grundbildung EFZ, idealerweise in der öffentlichen",
                "Verwaltung, und bringen Erfahrung im Steuerwesen mit. Sie arbeiten sicher mit Excel und",
                "sprechen gut Französisch.",
                "Wir bieten: ein kleines Team, flexible Arbeitszeiten und ein Jahresabonnement für den",
                "öffentlichen Verkehr.",
                "Ihre vollständigen Unterlagen mit Lebenslauf und Arbeitszeugnissen senden Sie bitte bis",
                "15. Januar an personal@wohlen-be.ch." },
            "bitte bis\n15. Januar",
            { "Sachbearbeiterin oder Sachbearbeiter Steuern", "Gemeinde Wohlen bei Bern",
                { "*Excel", "*Französisch", "*Grundbildung", "*Steuerwesen" },
                { "Lebenslauf", "Arbeitszeugnisse" } } },
        { "a French opening sentence that names the position on its second line",
            { "Cercle scolaire du Val-de-Ruz",
                "Le Cercle scolaire du Val-de-Ruz met au concours, pour la rentrée d'août 2027, un poste",
                "d'enseignant·e primaire (cycle 1) à 60 %.",
                "Profil souhaité : vous êtes titulaire d'un bachelor HEP en enseignement primaire et vous",
                "maîtrisez l'allemand. Une expérience avec des élèves allophones est un atout.",
                "Traitement : selon l'échelle cantonale des traitements.", "Entrée en fonction : 1er août 2027.",
                "Postulation : votre dossier (lettre de motivation, CV, copies des diplômes) est à adresser",
                "jusqu'au 20 février 2027 à la direction, rue du Collège 4, 2053 Cernier." },
            "un poste\nd'enseignant",
            { "enseignant·e primaire", "Cercle scolaire du Val-de-Ruz",
                { "*bachelor", "*HEP", "*allemand", "*enseignement" },
                { "Lebenslauf", "Diplome / Ausbildungsnachweise", "Motivationsschreiben" } } },
        { "an elided word before the line break goes on to the next line",
            { "Commune de Val-de-Ruz", "La Commune de Val-de-Ruz met au concours, pour la rentrée scolaire d'août",
                "2027, un poste d'animateur·trice socioculturel·le au Centre de jeunesse de Cernier.",
                "Vous êtes titulaire d'un diplôme ES ou HES en animation socioculturelle et vous",
                "avez une expérience avec les adolescents. Vous disposez du permis de conduire",
                "et d'un véhicule. Nous offrons un cadre de travail dynamique et des horaires",
                "variables. Votre dossier complet (lettre de motivation, CV, copies des titres)",
                "est à adresser d'ici au 31 janvier 2027 à l'administration communale, Cernier." },
            "d'août\n2027",
            { "animateur·trice socioculturel·le", "Commune de Val-de-Ruz",
                { "*permis de conduire", "*HES", "*adolescents", "*animation", "*diplôme", "*véhicule" },
                { "Lebenslauf", "Diplome / Ausbildungsnachweise", "Motivationsschreiben" } } },
        { "a marker written small on the next line is no heading",
            { "Casa Anziani Al Ronco, Tenero", "Operatrice/Operatore sociosanitaria/o AFC (80 %)",
                "Cerchiamo una persona motivata per il nostro reparto di cure di lunga durata.", "Il tuo profilo",
                "- Attestato federale di capacità di operatore sociosanitario o titolo equivalente",
                "- Ottima conoscenza dell'italiano e buona del tedesco; la conoscenza del francese",
                "costituisce un vantaggio",
                "- Disponibilità ai turni di notte e nel fine settimana, anche nei giorni festivi",
                "Offriamo un ambiente di lavoro familiare, corsi di aggiornamento e un parcheggio.",
                "Inviaci la tua candidatura con curriculum vitae e certificati di lavoro entro fine marzo." },
            "francese\ncostituisce",
            { "Operatrice/Operatore sociosanitaria/o AFC", "Casa Anziani Al Ronco, Tenero",
                { "*Attestato federale di capacità di operatore sociosanitario", "*italiano", "*notte", "*tedesco", "*turni",
                    "cure di lunga durata" },
                { "Lebenslauf", "Arbeitszeugnisse" } } },
        { "the rest of an item cut at the column's end is no heading",
            { "Schreinerei Bühler GmbH, Sarnen", "Schreiner/in EFZ Möbelbau (100 %)",
                "Wir sind ein Familienbetrieb mit 14 Mitarbeitenden und fertigen Möbel und Küchen nach Mass.",
                "Ihr Profil",
                "- Abgeschlossene Lehre als Schreiner/in EFZ, mit Erfahrung an der CNC-Maschine und mit Borm",
                "Informatik", "- Führerausweis Kat. B und gute Deutschkenntnisse in Wort und Schrift",
                "Wir bieten Ihnen einen modernen Maschinenpark und ein Geschäftsauto für die Montage.",
                "Ihre Bewerbung mit Lebenslauf und Zeugnissen senden Sie bitte an jobs@buehler.ch." },
            "Borm\nInformatik",
            { "Schreiner/in EFZ Möbelbau", "Schreinerei Bühler GmbH, Sarnen",
                { "*Schreiner/in EFZ", "*CNC", "*Deutschkenntnisse", "*Führerausweis", "*Borm", "*Informatik", "*Lehre",
                    "*Maschine" },
                { "Lebenslauf", "Arbeitszeugnisse" } } },
        { "a German noun at the end of a full line goes on to the next",
            { "Stadt Winterthur", "Departement Bau und Mobilität",
                "Die Stadtgärtnerei Winterthur sucht per 1. März 2027 oder nach",
                "Vereinbarung eine Gärtnerin oder einen Gärtner EFZ Fachrichtung",
                "Garten- und Landschaftsbau (100 %).",
                "Sie pflegen die öffentlichen Grünanlagen und Parks der Stadt und",
                "arbeiten bei der Neugestaltung von Spielplätzen mit.",
                "Ihr Profil: Sie verfügen über eine abgeschlossene Grundbildung als",
                "Gärtner/in EFZ und besitzen den Führerausweis Kat. B für Lieferwagen.",
                "Ihre Bewerbung mit Lebenslauf und Zeugnissen senden Sie bitte an",
                "Frau Sandra Egli, Leiterin Unterhalt, Stadtgärtnerei Winterthur." },
            "Fachrichtung\nGarten-",
            { "Gärtnerin oder Gärtner EFZ Fachrichtung Garten- und Landschaftsbau", "Stadt Winterthur",
                { "*Gärtner/in EFZ", "*Führerausweis", "*Lieferwagen", "*Grundbildung" }, { "Lebenslauf", "Arbeitszeugnisse" } } },
    };
    // One temporary folder serves all cases, and each case writes its PDF to the same path within
    // it.
    testing::TemporaryFolder const folder;
    for (auto const& c : cases) {
        std::vector<std::string> encoded;
        for (auto const& line : c.lines)
            encoded.push_back(testing::win_ansi_bytes(line));
        auto const path = folder / "ad.pdf";
        // Builds a one-page PDF whose text lines are set with font size 10 and leading 13.
        testing::write_file(path,
            testing::pdf_with_pages({ testing::pdf_text_lines(encoded, { .font_size = 10, .leading = 13 }) }, {}, {},
                testing::PdfFontEncoding::WinAnsi));
        auto const text = docs::extract_pdf_text(path);
        ASSERT_TRUE(text.has_value()) << c.label;
        // Checking the break first proves the text still holds the line break. A passing reading
        // then shows that the analysis, not the extraction, joined the lines.
        EXPECT_NE(text->text.find(c.broken), std::string::npos) << c.label;
        EXPECT_EQ(reading_of(text->text), c.reading) << c.label;
    }
}

// Runs of blank lines, Windows line ends and a head that a blank line never ends read as
// the lines they space out.
TEST(SwissAds, BlankLinesChangeNothing)
{
    // Hundreds of blank lines separate the employer, the title, the profile and the application.
    // The employer above the gap must still be found, the profile must still star its items, and
    // the application at the end must still yield its document.
    std::string const german = "Bäckerei Frei AG\n\n\n\n\n\n" + std::string(200, '\n')
        + "Bäcker/in-Konditor/in EFZ (100 %)\n\n\n\nIhr Profil\n\n\n- Lehre als Bäcker/in-Konditor/in EFZ\n\n\n\n"
          "- Führerausweis Kat. B\n"
        + std::string(300, '\n') + "Bewerbung\n\n\nLebenslauf an jobs@frei.ch\n";
    // The keyword list holds 'Konditor/in EFZ', the piece after the hyphen, rather than the full
    // compound title.
    EXPECT_EQ(reading_of(german),
        (AdReading { "Bäcker/in-Konditor/in EFZ", "Bäckerei Frei AG", { "*Konditor/in EFZ", "*Führerausweis", "*Lehre" },
            { "Lebenslauf" } }));

    // The Italian ad uses CRLF line ends throughout, with 150 blank CRLF lines on each side of the
    // requirements. Carriage returns must therefore never show up in the title, the keywords or
    // the documents.
    std::string italian = "Ristorante Bellavista SA\r\n\r\n\r\n";
    for (int line = 0; line < 150; ++line)
        italian += "\r\n";
    italian += "Aiuto cuoco (100 %)\r\n\r\n\r\nRequisiti\r\n\r\n- Esperienza in cucina\r\n\r\n\r\n- Conoscenza "
               "HACCP\r\n\r\n";
    for (int line = 0; line < 150; ++line)
        italian += "\r\n";
    italian += "Candidatura\r\nInviaci il tuo CV.\r\n";
    EXPECT_EQ(reading_of(italian),
        (AdReading { "Aiuto cuoco", "Ristorante Bellavista SA", { "*HACCP", "*cucina" }, { "Lebenslauf" } }));
}

// A logistician's CV in German, against ads in other languages.
constexpr std::string_view logistics_cv
    = "Logistiker EFZ\nFührerausweis Kat. B, Staplerausweis\nFünf Jahre im Lager der Migros, Schichtdienst";

// A nurse's CV in German, against ads in other languages.
constexpr std::string_view nursing_cv
    = "Pflegefachfrau HF\nDiplom Pflegefachfrau HF, SRK anerkannt\nAkutpflege und Geriatrie, Innere Medizin";

// A keyword is covered by itself, its own forms or a related term, never by a word that
// only shares its letters.
TEST(SwissAds, MatchingFollowsTheWordItself)
{
    struct Case {
        std::string_view label;
        std::string_view cv;
        std::string_view ad;
        // Normalised keywords found in the CV by wording, compared in report order.
        std::vector<std::string> present;
        // Normalised keywords the CV does not cover at all.
        std::vector<std::string> missing;
        // Normalised keywords covered by meaning but not by wording. It defaults to empty for rows
        // that expect none.
        std::vector<std::string> implicit = {};
    };
    // Cross-language rows expect the foreign term under implicit, since the German CV covers it
    // only by meaning. A word that merely shares letters, such as a home office against the office
    // suite, 'Meist' against 'Meister' or 'plant' against 'Plan', must stay missing. Several norm
    // strings write ü as 'ue' and drop accents, and they are compared exactly as written here. A
    // CV of another trade must leave the same requirements missing.
    Case const cases[] = {
        { "the same language and diploma in French cover the German ones",
            "Kauffrau EFZ\neidg. Fachausweis Finanz- und Rechnungswesen\nSprachen: Deutsch, Englisch (C1)",
            "Employée de commerce\nVotre profil\n- CFC d'employée de commerce\n- Brevet fédéral en finance\n"
            "- Allemand et anglais\n",
            {}, {}, { "brevet fédéral en finance", "cfc d'employée de commerce", "allemand", "anglais" } },
        { "the same language and diploma in Italian and English cover the German ones",
            "Techniker HF Maschinenbau\nBerufsattest EBA als Logistiker\nSprachen: Deutsch, Französisch, Italienisch",
            "Tecnico\nRequisiti\n- Diploma SSS in meccanica\n- AFP di logistica\n- Tedesco e francese\n"
            "- Fluent German and Italian\n",
            {}, { "diploma" }, { "afp di logistica", "sss in meccanica", "german", "italian", "tedesco", "francese" } },
        { "a language written small is no country", "Sprachen: Deutsch, Italienisch",
            "Agent d'exploitation\nVotre profil\n- Allemand, italien\n", {}, {}, { "allemand", "italien" } },
        { "an abbreviation is no pronoun", "Sprachen: Deutsch; es gibt viel zu tun",
            "Informaticien\nVotre profil\n- Diplôme ES en informatique\n", {}, { "es en informatique", "diplôme" } },
        { "a function word is no form of a longer word", "Betreuung von Kindern, vor allem am Nachmittag",
            "Éducatrice\nVotre profil\n- Allemand parlé\n- Animation d'ateliers\n", {},
            { "allemand", "animation", "ateliers" } },
        { "nor is an adverb", "Meist auf Baustellen tätig", "Maler\nIhr Profil\n- Meisterprüfung oder Meister\n", {},
            { "meister", "meisterpruefung" } },
        { "a word is no form of a longer one that is another word",
            "Mitarbeiterin im Verkauf; Lehrer an der Gewerbeschule; Market Research",
            "Projektleiter\nIhr Profil\n- Mitarbeit in Gremien\n- Lehre als Zeichner\n- Online Marketing\n", {},
            { "marketing", "gremien", "lehre", "mitarbeit", "online", "zeichner" } },
        { "while its forms cover it", "Mitarbeit im Verein; Lehre als Zeichnerin; Marketings",
            "Projektleiter\nIhr Profil\n- Mitarbeit in Gremien\n- Lehre als Zeichner\n- Online Marketing\n",
            { "marketing", "lehre", "mitarbeit", "zeichner" }, { "gremien", "online" } },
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
            { "lehre", "schreiner efz" } },
        // A German CV covers the same requirement written in French, Italian or English.
        { "a French requirement is covered by the German term", logistics_cv,
            "Magasinier (100 %)\nVotre profil\n- Permis de conduire B\n- Cariste confirmé\n- Expérience en entrepôt\n"
            "- Habitude du travail par équipes\n",
            {}, {}, { "permis de conduire", "travail par equipes", "cariste", "entrepôt" } },
        { "an Italian requirement is covered by the German term", logistics_cv,
            "Magazziniere (80-100 %)\nRequisiti\n- Patente di guida B\n- Carrellista con esperienza\n"
            "- Esperienza in magazzino\n- Lavoro a turni\n",
            {}, {}, { "lavoro a turni", "patente di guida", "carrellista", "magazzino" } },
        { "an English requirement is covered by the German term", logistics_cv,
            "Warehouse Operator\nWhat you bring\n- Driving licence B\n- Forklift licence\n- Experience in a warehouse\n"
            "- Willing to work shifts\n",
            {}, {}, { "driving licence", "forklift licence", "shifts" } },
        { "a French and an Italian forklift licence are covered by the German term", logistics_cv,
            "Magasinier·ère – cariste (100 %)\nVotre profil\n- Permis de cariste\nIl tuo profilo\n"
            "- Patente per carrello elevatore\n",
            {}, {}, { "patente per carrello elevatore", "permis de cariste" } },
        { "while a CV of another trade covers none of them", "Kaufmann EFZ\nBuchhaltung und Lohnwesen, Abacus",
            "Warehouse Operator\nWhat you bring\n- Driving licence B\n- Forklift licence\n- Experience in a warehouse\n"
            "- Willing to work shifts\n",
            {}, { "driving licence", "forklift licence", "shifts" } },
        // No keyword is present through a longer word that is another one, nor through the
        // employer's name or its words about itself.
        { "a nurse's German terms cover the French ones", nursing_cv,
            "Infirmier·ère\nVotre profil\n- Diplôme d'infirmier·ère reconnu par la Croix-Rouge\n- Expérience en soins "
            "aigus\n",
            {}, {}, { "croix rouge", "soins aigus", "diplôme" } },
        { "and the Italian ones", nursing_cv,
            "Infermiere/a\nRequisiti\n- Diploma riconosciuto dalla CRS\n- Esperienza in geriatria\n", { "diploma" }, {},
            { "crs", "geriatria" } },
        { "while a clerk's CV covers none of them", "Kaufmann EFZ\nBuchhaltung und Lohnwesen, Abacus",
            "Infermiere/a\nRequisiti\n- Diploma riconosciuto dalla CRS\n- Esperienza in geriatria\n", {},
            { "crs", "diploma", "geriatria" } },
        { "a farmer's German terms cover the French ones", "Landwirt EFZ\nMilchvieh, Traktor mit Anhänger",
            "Employé agricole\nTon profil\n- CFC d'agriculteur\n- Expérience avec le bétail laitier\n- Tu conduis un "
            "tracteur avec remorque\n",
            {}, {}, { "betail laitier", "cfc d'agriculteur", "remorque", "tracteur" } },
        { "a trade is not covered by another trade's compound",
            "HR-Fachfrau mit eidg. Fachausweis\n"
            "Personaladministration und Langzeitpflege",
            "Pflegehelfer/in SRK (60 %)\nIhr Profil\n- Ausbildung als Fachfrau Gesundheit oder Pflegehelferin SRK\n"
            "- Erfahrung in der Langzeitpflege\n",
            { "langzeitpflege" }, { "ausbildung", "srk", "fachfrau", "gesundheit", "pflegehelferin" } },
        { "French services are not the service of an electrician",
            "Elektriker EFZ\n"
            "Service und Unterhalt von Hausinstallationen",
            "Électricien de service (100 %)\nVotre profil\n- CFC d'électricien\n- Expérience dans les services "
            "techniques\n",
            {}, { "services" }, { "cfc d'électricien" } },
        // A diploma is one keyword with its trade, present only where the CV holds the same trade
        // at the same level, in any of the four languages.
        { "a cook's diploma is not held through a care diploma", "Fachfrau Gesundheit EFZ\nSpitex, Langzeitpflege",
            "Cuisinier (100 %)\nVotre profil\n- CFC de cuisinier\n", {}, { "cfc de cuisinier" } },
        { "while a cook's German diploma covers it", "Koch EFZ\nHotel Bären, À-la-carte",
            "Cuisinier (100 %)\nVotre profil\n- CFC de cuisinier\n", {}, {}, { "cfc de cuisinier" } },
        { "nor a social care apprenticeship through a health care diploma", "Fachfrau Gesundheit EFZ\nAkutpflege",
            "Lernende/r\nDein Profil\n- Lehrstelle als Fachfrau Betreuung EFZ\n", {},
            { "fachfrau betreuung efz", "lehrstelle" } },
        { "the Italian and French names of the health care trade", "Fachfrau Gesundheit EFZ\nAkutpflege",
            "OSS (80 %)\nRequisiti\n- AFC di operatrice sociosanitaria\nVotre profil\n- CFC d'ASSC\n", {}, {},
            { "afc di operatrice sociosanitaria", "oss" } },
        { "the federal professional diploma in French and Italian", "Treuhänder mit eidg. Fachausweis\nMWST",
            "Fiduciaire\nVotre profil\n- Brevet fédéral d'agent fiduciaire\nRequisiti\n- Attestato professionale "
            "federale di fiduciario\n",
            {}, {}, { "attestato professionale federale di fiduciario" } },
        { "a German diploma in the same words is present", "Köchin EFZ\nRestaurant Krone",
            "Koch\nDein Profil\n- Lehre als Koch EFZ\n", { "koch efz" }, { "lehre" } },
        // The end of a compound is the thing itself, unless it names a rank only.
        { "a compound covers its last piece", "Chauffeur-Fähigkeitsausweis, Führerausweis C\nCRM-System Salesforce",
            "Chauffeur\nIhr Profil\n- Fähigkeitsausweis\n- Erfahrung mit CRM-Systemen\n",
            { "crm", "faehigkeitsausweis", "systemen", "chauffeur" }, {} },
        { "in English too", "Five years of CRM-system administration",
            "Administrator\nRequirements\n- CRM systems\n", { "crm", "systems" }, {} },
        { "the hotel's name and its words about itself are no keywords",
            "Kauffrau EFZ, Hôtel Adler Bern, Réception\nTravail avec des collaboratrices et collaborateurs",
            "Réceptionniste (80 %)\nHôtel Bellevue Palace SA, Berne\n"
            "Qui sommes-nous ? Un hôtel cinq étoiles avec 120 collaboratrices et collaborateurs.\n"
            "Votre profil\n- Expérience à la réception\n- Maîtrise de Protel\n",
            { "réception" }, { "protel" } },
        { "nor are a German hotel's", "Servicefachangestellte EFZ im Hotel Bären, Service und Bankette im Restaurant",
            "Kellner/in (100 %)\nHotel Krone AG, Solothurn\n"
            "Über uns: Unser Hotel mit Restaurant und Bankettsaal beschäftigt 40 Mitarbeitende.\n"
            "Ihr Profil\n- Erfahrung im Service\n- Kassensystem Lightspeed\n",
            { "service" }, { "kassensystem", "lightspeed" } },
    };
    // The CV is real now, so keywords spread over all three lists, and each list is compared in
    // order.
    for (auto const& c : cases) {
        auto const report = analyze_cv_against_job(c.cv, c.ad, fixed_now);
        EXPECT_EQ(norms(report.present), c.present) << c.label;
        EXPECT_EQ(norms(report.missing), c.missing) << c.label;
        EXPECT_EQ(norms(report.implicit), c.implicit) << c.label;
    }
}

// A driver's ad as Swiss job portals show it: the company first, a block of label lines,
// the must-haves under "Muss-Kriterien" and the documents in the closing sentence.
std::string const drivers_ad = "Transporte Wälti AG · Galmiz FR\n"
                               "Chauffeur Kat. C/CE mit Staplererfahrung (m/w/d) – 100 %\n"
                               "\n"
                               "Arbeitsort:     Galmiz FR\n"
                               "Pensum:         100 %\n"
                               "Vertragsart:     Festanstellung\n"
                               "Stellenantritt: per 1. April 2025 oder nach Vereinbarung\n"
                               "Publiziert: 10.03.2025\n"
                               "\n"
                               "Ihre Aufgaben\n"
                               "- Nationale Transporte mit Sattelzug und Anhänger\n"
                               "- Be- und Entladen der Fahrzeuge mit dem Gabelstapler\n"
                               "- Ladungssicherung gemäss den geltenden Vorschriften\n"
                               "- Kontakt mit unseren Kunden an einem abwechslungsreichen Arbeitsplatz\n"
                               "\n"
                               "Muss-Kriterien\n"
                               "- Führerausweis Kat. C/CE\n"
                               "- CZV-Fahrerausweis\n"
                               "- Staplerschein\n"
                               "- Gute Deutschkenntnisse\n"
                               "\n"
                               "Von Vorteil\n"
                               "- Erfahrung mit ADR\n"
                               "\n"
                               "Wir bieten\n"
                               "- Lohn ab CHF 5'200.– pro Monat bei 42 Stunden pro Woche\n"
                               "\n"
                               "Interessiert?\n"
                               "Dann freuen wir uns auf Ihr vollständiges Bewerbungsdossier (Motivationsschreiben, "
                               "Lebenslauf, Arbeitszeugnisse, Diplome, Foto) per E-Mail an jobs@waelti-transporte.ch.\n"
                               "Für Fragen: Herr Beat Wälti, +41 26 123 45 67\n";

// A full portal ad. Its label block (place, workload, contract, start and publication lines) must
// give no keywords, while the task items give plain unstarred ones. The 'Muss-Kriterien' items are
// starred, and 'Von Vorteil' leaves its item unstarred.
TEST(AnalyzeCvAgainstJob, DriversAdFromAJobPortal)
{
    auto const report = analyze_cv_against_job("", drivers_ad, fixed_now);
    // The gender mark and the percentage after the dash are cut off the title line.
    EXPECT_EQ(report.job_title, "Chauffeur Kat. C/CE mit Staplererfahrung");
    // Starred keywords come before the unstarred ones. The pay line, the contact line and the
    // phone number add none.
    EXPECT_EQ(marked_terms(report),
        // "Transporte" counts once: in "Transporte Wälti AG" it is the employer's name.
        (std::vector<std::string> { "*C/CE", "*CZV", "*Deutschkenntnisse", "*Führerausweis", "*Staplerschein",
            "*Fahrerausweis", "ADR", "Anhänger", "Chauffeur", "Gabelstapler", "Ladungssicherung", "Sattelzug",
            "Transporte" }));
    // The order is not the ad's: the cover letter, first in the parenthesis, is listed fourth.
    EXPECT_EQ(report.requested_documents,
        (std::vector<std::string> {
            "Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise", "Motivationsschreiben", "Foto" }));
}

// An empty ad with an empty CV gives no keywords at all. Both scores are 0 rather than a failed
// division, and the summary still reads 0/0 with the lowest tier text.
TEST(AnalyzeCvAgainstJob, EmptyAdGivesTheEmptyReport)
{
    auto const report = analyze_cv_against_job("", "", fixed_now);
    EXPECT_EQ(report.score, 0u);
    EXPECT_EQ(report.required_score, 0u);
    EXPECT_TRUE(report.present.empty() && report.implicit.empty() && report.missing.empty());
    EXPECT_EQ(report.job_title, "");
    EXPECT_FALSE(report.title_in_cv);
    EXPECT_TRUE(report.outdated.empty());
    EXPECT_EQ(report.summary,
        "Dein CV trifft 0% der erkannten Schlagwoerter (0/0) und 0% der Pflicht-Anforderungen. Da geht noch viel - bau "
        "die fehlenden, zutreffenden Begriffe ein.");
    // The key list is compared in order, so the JSON object must keep the order in which the
    // report's fields are written.
    auto const json = to_json(report);
    std::vector<std::string> keys;
    for (auto const& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "score", "required_score", "present", "implicit", "missing", "format_warnings",
            "plausibility", "requested_documents", "job_title", "title_in_cv", "outdated", "summary" }));
    // Empty lists are written as [] rather than left out or set to null. The plausibility part is
    // an object even for an empty CV, and only its opening brace is checked.
    EXPECT_EQ(json::dump_compact(json["present"]), "[]");
    EXPECT_EQ(json::dump_compact(json["outdated"]), "[]");
    EXPECT_EQ(json::dump_compact(json["requested_documents"]), "[]");
    EXPECT_EQ(json["job_title"], "");
    EXPECT_EQ(json["title_in_cv"], false);
    EXPECT_EQ(json::dump_compact(json["plausibility"]).front(), '{');
}

TEST(AnalyzeCvAgainstJob, MatchingLadder)
{
    // long_line keeps the keywords out of any heading, so each one is plain and unstarred.
    std::string const ad = long_line("Docker Python Wartung LKW Kran C/E MS Office");
    // The CV writes most skills another way: a trailing digit, the verb 'warten' for Wartung,
    // 'Ausweis CE' for C/E, the office phrase with a hyphen, and Lastwagen for LKW. Kran has no
    // counterpart.
    std::string const cv = "Docker, Python3, Geräte warten, Lastwagen und Ausweis CE; MS-Office.";
    auto const report = analyze_cv_against_job(cv, ad, fixed_now);
    // Docker exact, Python by prefix (6 of 7 bytes), Wartung by stem, C/E as driving category,
    // Office through the piece of "ms-office", MS exact the same way; LKW through Lastwagen.
    EXPECT_EQ(
        norm_set(report.present), (std::set<std::string> { "docker", "python", "wartung", "c/e", "office", "ms" }));
    // LKW is covered only by meaning, so it sits in implicit and not in present.
    EXPECT_EQ(norms(report.implicit), (std::vector<std::string> { "lkw" }));
    // The phrase needs its exact words; "MS-Office" is no "ms office".
    EXPECT_EQ(norm_set(report.missing), (std::set<std::string> { "kran", "ms office" }));
    // One implicit keyword makes the summary end with the note about terms covered by meaning but
    // not written literally.
    EXPECT_TRUE(report.summary.ends_with(" 1 Begriff(e) sind sinngemaess belegt, aber nicht woertlich im CV - fuer "
                                         "strikte ATS empfiehlt sich, sie literal zu ergaenzen."));
}

TEST(AnalyzeCvAgainstJob, PrefixNeedsSixtyPercent)
{
    struct Case {
        std::string_view keyword;
        std::string_view cv;
        bool present;
    };
    // The share is the keyword's length times 100 over the CV word's length, and it must reach 60.
    // A six-letter keyword against a seven-letter word gives 6 × 100 ÷ 7 ≈ 85, so it is present. A
    // four-letter one against a ten-letter word gives 40, so it is missing.
    Case const cases[] = {
        { "Logistiker", "Logistik", true }, // 8 × 100 ÷ 10 = 80
        { "ADMIN", "Administration", false }, // 5 × 100 ÷ 14 = 35
        { "Python", "Python3", true }, { "Java", "Javascript", false },
        { "SQL", "SQLite", false }, // too short for the prefix test
    };
    for (auto const& c : cases) {
        // Each keyword is the only line under 'Ihr Profil' after the title 'Koch'. The size check
        // proves that the title line adds no keyword of its own.
        auto const report
            = analyze_cv_against_job(c.cv, "Koch\nIhr Profil\n" + std::string(c.keyword) + "\n", fixed_now);
        ASSERT_EQ(report.present.size() + report.implicit.size() + report.missing.size(), 1u) << c.keyword;
        EXPECT_EQ(report.present.size(), c.present ? 1u : 0u) << c.keyword;
    }
}

TEST(AnalyzeCvAgainstJob, ScoresAndTiers)
{
    // Four plain keywords of equal weight, so each one the CV holds adds 25 points.
    std::string const ad = long_line("Docker Kubernetes Python Linux");
    struct Case {
        std::string_view cv;
        std::uint32_t score;
        std::string_view tier;
    };
    // The tier boundaries fall between these scores: 25 gets the lowest text, 50 the middle one,
    // and 75 and 100 the top one.
    Case const cases[] = {
        { "Docker", 25, "Da geht noch viel - bau die fehlenden, zutreffenden Begriffe ein." },
        { "Docker Linux", 50, "Solide Basis, aber wichtige Begriffe fehlen noch." },
        { "Docker Linux Python", 75, "Stark - nur Feinschliff noetig." },
        { "Docker Linux Python Kubernetes", 100, "Stark - nur Feinschliff noetig." },
    };
    for (auto const& c : cases) {
        auto const report = analyze_cv_against_job(c.cv, ad, fixed_now);
        EXPECT_EQ(report.score, c.score) << c.cv;
        // With no required keyword, the required score equals the overall score rather than
        // staying at 0.
        EXPECT_EQ(report.required_score, c.score) << "no required keyword: " << c.cv;
        EXPECT_TRUE(report.summary.ends_with(c.tier)) << report.summary;
    }
    auto const report = analyze_cv_against_job("Docker Linux", ad, fixed_now);
    // The full summary gives the score, the hits over the total and the required score before the
    // tier text.
    EXPECT_EQ(report.summary,
        "Dein CV trifft 50% der erkannten Schlagwoerter (2/4) und 50% der Pflicht-Anforderungen. Solide Basis, aber "
        "wichtige Begriffe fehlen noch.");
}

TEST(AnalyzeCvAgainstJob, RequiredScoreWeighsRequiredKeywordsOnly)
{
    // Required: Docker and Linux (3.0 each); optional: Python (2.0).
    std::string const ad = "Ihr Profil\nDocker\nLinux\nWir bieten\n" + long_line("Python");
    auto const report = analyze_cv_against_job("Docker Python", ad, fixed_now);
    // Only required weights count here. One of the two required keywords is found, so 3 of 6 gives
    // 50.
    EXPECT_EQ(report.required_score, 50u);
    EXPECT_EQ(report.score, 63u); // 5 ÷ 8 = 62.5, rounded away from zero
    // The optional keyword counts as present as well, though it adds nothing to the required
    // score.
    EXPECT_EQ(norms(report.present), (std::vector<std::string> { "docker", "python" }));
}

TEST(AnalyzeCvAgainstJob, TitleFilterAndTitleInCv)
{
    // The title is cut at the percentage. 'Fachmann' is a title word, so its two repeats in the
    // body give no keyword, while Logistiker and Gabelstapler remain.
    std::string const ad = "Logistik-Fachmann 100%\n" + long_line("Fachmann Logistiker Gabelstapler Fachmann");
    auto const report = analyze_cv_against_job("Ich bin Fachmann Logistik", ad, fixed_now);
    EXPECT_EQ(report.job_title, "Logistik-Fachmann");
    // 'Fachmann Logistik' in the CV is enough to count the title as present, in the other order
    // and without the hyphen.
    EXPECT_TRUE(report.title_in_cv);
    for (auto const* list : { &report.present, &report.implicit, &report.missing }) {
        for (auto const& hit : *list)
            EXPECT_NE(hit.norm, "fachmann");
    }
    // A CV with none of the title's words does not hold the title.
    EXPECT_FALSE(analyze_cv_against_job("Koch", ad, fixed_now).title_in_cv);
    // The title 'Bus' has three letters, below the four a title word needs, so the title is not
    // found even though the CV contains the word.
    EXPECT_FALSE(analyze_cv_against_job("Koch und Bus", "Bus\n", fixed_now).title_in_cv) << "no title word of 4+";
}

TEST(AnalyzeCvAgainstJob, LateMentionedTerms)
{
    std::string ad;
    std::string cv_front = "Lebenslauf ";
    std::string cv_back;
    char const* const skills[]
        = { "Docker", "Python", "Linux", "Kubernetes", "Excel", "Jira", "Scrum", "Figma", "Git", "Jenkins" };
    // Ten plain keywords, one to a long line, so none is starred and all can be found.
    for (auto const* skill : skills)
        ad += long_line(skill);
    // 200 filler characters push every skill in cv_back far from the start of the CV.
    cv_front += std::string(200, 'x') + " ";
    for (auto const* skill : skills)
        cv_back += std::string(skill) + " ";
    auto const report = analyze_cv_against_job(cv_front + cv_back, ad, fixed_now);
    // All ten are found, and eight are flagged as mentioned late. The loop checks that the
    // outdated list matches the first eight present terms, index by index.
    EXPECT_EQ(report.present.size(), 10u);
    EXPECT_EQ(report.outdated.size(), 8u);
    for (std::size_t index = 0; index < report.outdated.size(); ++index)
        EXPECT_EQ(report.outdated[index], report.present[index].term);

    // With the skills at the very start and the filler after them, none is late.
    auto const early = analyze_cv_against_job(cv_back + cv_front, ad, fixed_now);
    EXPECT_TRUE(early.outdated.empty());
}

TEST(AtsReportJson, EscapesAndKeepsUmlauts)
{
    AtsReport report;
    report.job_title = "Bäcker \"Chef\" \\ A";
    // The three fields are written as code, severity and message, as the expected text below
    // shows.
    report.format_warnings.push_back(FormatWarning { "c", "low", "m" });
    auto const text = json::dump_compact(to_json(report));
    EXPECT_TRUE(text.contains(R"("job_title":"Bäcker \"Chef\" \\ A")")) << text;
    EXPECT_TRUE(text.contains(R"("format_warnings":[{"code":"c","severity":"low","message":"m"}])")) << text;
    // A default report starts with zero scores and an empty present list, in that key order.
    EXPECT_TRUE(text.starts_with(R"({"score":0,"required_score":0,"present":[],)")) << text;
}

TEST(AnalyzeCvAgainstJob, RandomBytesNeverBreakTheReport)
{
    // A fixed seed makes the hundred rounds the same on every run.
    std::mt19937 random(20261216);
    // Pieces mix letters, punctuation, raw byte escapes and phrases the tests above treat
    // specially: a profile heading, a legal form, a town, a driving category and address markers.
    std::string const alphabet[]
        = { "a", "Z", "ä", "ß", "-", "/", ".", "+", "#", " ", "\n", "\r", ":", "(", "1", "9", "\xC3", "\xFF",
              "\xE2\x80", "\xF0\x9F\x98\x80", "\xCC\x88", "Ihr Profil\n", "AG ", "Zürich ", "C/E ", "@", "www." };
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 100; ++round) {
        std::string texts[2];
        for (auto& text : texts) {
            std::size_t const pieces = length(random);
            for (std::size_t index = 0; index < pieces; ++index) {
                // Even rounds build both texts from alphabet pieces, and odd rounds from uniformly
                // random bytes. Each text has from 0 to 300 pieces.
                if (round % 2 == 0)
                    text += alphabet[pick(random)];
                else
                    text += static_cast<char>(byte(random));
            }
        }
        // texts[0] is the CV and texts[1] the ad.
        auto const report = analyze_cv_against_job(texts[0], texts[1], fixed_now);
        // The strict writer throws on invalid UTF-8, so this proves every text is well formed.
        std::string dumped;
        auto const json = to_json(report);
        // Dumping each value on its own first makes a failure name the key whose text is at fault.
        for (auto const& [key, value] : json.items())
            EXPECT_NO_THROW((void)value.dump()) << round << " " << key;
        ASSERT_NO_THROW(dumped = json.dump()) << round;
        // The dumped text must also parse back.
        EXPECT_TRUE(json::parse(dumped).has_value()) << round;
        // Whatever the input, both scores stay within 0 to 100.
        EXPECT_LE(report.score, 100u);
        EXPECT_LE(report.required_score, 100u);
    }
}

}
}
