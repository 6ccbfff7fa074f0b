/*
 * Checks employer_of_ad against short job ads in German, French, Italian and English, grouped by
 * where the firm's name stands: first, beside its place after the title, in the contact paragraph
 * or last line, in an agency's client sentence, or in the application mail address. Each test
 * fills a table of Case pairs and hands it to expect_employers. An empty expected string means the
 * ad must yield no employer.
 */
#include "ats/ad_employer.h"

#include <gtest/gtest.h>

#include <span>

namespace merovant::ats {
namespace {

// One ad and the exact text employer_of_ad must return for it; both view string literals, so they
// stay valid for the whole test.
struct Case {
    std::string_view ad;
    std::string_view employer;
};

void expect_employers(std::span<Case const> cases)
{
    // EXPECT_EQ checks each ad on its own, so one wrong case does not stop the rest, and the
    // failing ad is printed beside the mismatch.
    for (auto const& c : cases)
        EXPECT_EQ(employer_of_ad(c.ad), c.employer) << c.ad;
}

TEST(EmployerOfAd, EmployerFirst)
{
    // The firm heads the ad and the title follows. Only the name line is expected, and a greeting
    // before it is cut off: "Willkommen bei der Gerber & Söhne AG" gives "Gerber & Söhne AG".
    Case const cases[] = {
        { "Sägerei Imhof AG\nHolzbearbeiter/in EFZ 100 %\n\nZur Verstärkung unseres Teams suchen wir dich.\n",
            "Sägerei Imhof AG" },
        { "Einwohnergemeinde Schüpfen\nSachbearbeiter/in Steuern 60–80 %\n\nIhre Aufgaben\n- Veranlagungen\n",
            "Einwohnergemeinde Schüpfen" },
        { "Commune de Bulle\nEmployé·e de commerce à 80 %\n\nVos tâches\n- Accueil du public\n", "Commune de Bulle" },
        { "Transports publics fribourgeois SA\nMécanicien·ne poids lourds\n", "Transports publics fribourgeois SA" },
        { "Ospedale Regionale di Lugano\nInfermiere/a diplomato/a 80-100%\n", "Ospedale Regionale di Lugano" },
        { "Helvetic Robotics Ltd\nMechanical Engineer 80–100%\n\nWhat you do\n- Design grippers\n",
            "Helvetic Robotics Ltd" },
        { "Willkommen bei der Gerber & Söhne AG\nSchreiner/in EFZ\n", "Gerber & Söhne AG" },
    };
    expect_employers(cases);
}

TEST(EmployerOfAd, TitleFirstWithThePlaceBesideTheName)
{
    // The firm line after the title keeps its place, as in "Brunnmatt Logistik AG, Lyss BE", but a
    // slogan after a dash is dropped. A name inside a sentence, as in "Koch im Hotel Adler", is
    // cut to the name. The last case expects nothing, so the "Co" of "Co-Leiter/in" names no firm.
    Case const cases[] = {
        { "Lagermitarbeiter/in mit Staplerausweis 100%\nBrunnmatt Logistik AG, Lyss BE\nFür unser Verteilzentrum in "
          "Lyss suchen wir per 1. März eine zuverlässige Person.\n",
            "Brunnmatt Logistik AG, Lyss BE" },
        { "Chauffeur poids lourds (H/F) 100%\nTransports Favre SA, Neuchâtel\nDans le cadre du développement de notre "
          "entreprise, nous recherchons un chauffeur.\n",
            "Transports Favre SA, Neuchâtel" },
        { "Magazziniere con patente per carrelli elevatori (m/f) 100%\nRossi Logistica SA · 6900 Lugano\nPer il "
          "nostro centro di distribuzione cerchiamo un magazziniere.\n",
            "Rossi Logistica SA · 6900 Lugano" },
        { "Software Engineer (m/f/d) 100%\nAlpine Data Systems AG, Zug – where robots learn\n\nWe build tools.\n",
            "Alpine Data Systems AG, Zug" },
        { "Koch (m/w) 100%\nHotel Adler, Grindelwald\n\nWir suchen einen Koch.\n", "Hotel Adler, Grindelwald" },
        { "Koch im Hotel Adler\nWir suchen einen Koch.\n", "Hotel Adler" },
        // A partnership's "& Co." is its legal form, and its point belongs to the name.
        { "Chauffeur C/E 100%\n\nTransporte Huber & Co., Frauenfeld\n\nDu fährst im Regionalverkehr.\n",
            "Transporte Huber & Co., Frauenfeld" },
        { "Maçon qualifié\n\nDubois & Cie, Sion\n\nVotre profil\n- CFC de maçon\n", "Dubois & Cie, Sion" },
        { "Schreiner/in EFZ\n\nDie Holzwerk Frei & Co. in Wil sucht eine Schreinerin.\n", "Holzwerk Frei & Co." },
        { "Co-Leiter/in Küche 100%\n\nWir sind ein Team mit Herz.\n", "" },
    };
    expect_employers(cases);
}

TEST(EmployerOfAd, EmployerInTheContactParagraphOrTheLastLine)
{
    // The expected names stop where the address or contact person begins: "Restaurant Linde, Herr
    // Marco Baumann" gives "Restaurant Linde". A firm that is the subject of a sentence, as in
    // "Das Spital Thun sucht …", and an "Arbeitgeber:" label also give the name.
    Case const cases[] = {
        { "Elektroinstallateur/in EFZ\n\nIhre Aufgaben\n- Installationen in Neubauten\n\nIhr Profil\n- Abgeschlossene "
          "Lehre\n\nWir freuen uns auf Ihre Bewerbung.\nStrom & Licht Gerber GmbH · Bahnhofweg 4 · 3800 Interlaken",
            "Strom & Licht Gerber GmbH" },
        { "Koch/Köchin 100%\n\nWir bieten\n- Geregelte Arbeitszeiten\n\nKontakt\nRestaurant Linde, Herr Marco "
          "Baumann\n",
            "Restaurant Linde" },
        { "Aide-soignant·e\n\nVos tâches\n- Soins de base\n\nEnvoyez votre dossier à:\nFondation Les Oliviers, Rue du "
          "Lac 3, 1800 Vevey\n",
            "Fondation Les Oliviers" },
        { "Cuoco/a\n\nI tuoi compiti\n- Preparazione dei piatti\n\nInvia la tua candidatura a: Ristorante Al Porto "
          "Sagl, Via Lago 2, 6600 Locarno\n",
            "Ristorante Al Porto Sagl" },
        { "Project Manager (all genders)\n\nYour tasks\n- Lead projects\n\nApply now.\nGreenfield Consulting GmbH, "
          "Talstrasse 20, 8001 Zürich",
            "Greenfield Consulting GmbH" },
        { "Verkäufer/in 80%\n\nDie Bäckerei Konditorei Frei AG ist ein Familienbetrieb mit fünf Filialen.\n",
            "Bäckerei Konditorei Frei AG" },
        { "Pflegefachfrau HF 80%\nDas Spital Thun sucht per sofort eine Pflegefachfrau.\n", "Spital Thun" },
        { "Fachperson Betreuung\n\nArbeitgeber: Kita Sonnenschein\nPensum: 80 %\n", "Kita Sonnenschein" },
    };
    expect_employers(cases);
}

TEST(EmployerOfAd, NoEmployerGivesNothingRatherThanASentence)
{
    // Sentences in "wir", "nous" or "we", a bare place, a start date and an empty ad must all give
    // an empty string. "Baden AG" is a town with its canton's letters, not a company.
    Case const cases[] = {
        { "Reinigungskraft 50 %\nFür ein Bürogebäude in Zürich suchen wir eine zuverlässige Reinigungskraft.\n\nIhre "
          "Aufgaben\n- Unterhaltsreinigung\n- Arbeiten im Spital\n",
            "" },
        { "Serveur/Serveuse 100%\nNous recherchons un serveur motivé pour notre équipe.\n", "" },
        { "Commessa/o 50%\nCerchiamo una persona dinamica per il nostro negozio a Bellinzona.\n", "" },
        { "Data Analyst 100%\nWe are looking for a data analyst to join our growing team.\n", "" },
        { "Lagerist 100%\nArbeitsort ist Baden AG.\n", "" },
        { "Kaufmann EFZ\nZürich\n\nWir suchen dich.\n", "" },
        { "Koch EFZ\nAb sofort oder nach Vereinbarung\n\nWir suchen dich.\n", "" },
        { "", "" },
    };
    expect_employers(cases);
}

TEST(EmployerOfAd, JobSearchHitsGiveTheirSecondLine)
{
    // A job search hit puts the employer alone on the second line. That line is expected as it
    // stands, dash and place included, even without a legal form, as with "Migros". A third line
    // holding the town is left out.
    Case const cases[] = {
        { "Kaufmann EFZ\nMuster Handels — Zürich\n\nWir suchen per sofort eine motivierte Person.",
            "Muster Handels — Zürich" },
        { "Kaufmann EFZ\nMigros\n\nWir suchen per sofort eine motivierte Person.", "Migros" },
        { "Magazziniere\nRossi Logistica\nLugano\n\nCerchiamo un magazziniere.", "Rossi Logistica" },
    };
    expect_employers(cases);
}

}
}

namespace merovant::ats {
namespace {

// An agency that names its client is the employer in every language: the application goes to
// it. The client counts only where no agency is named.
TEST(EmployerOfAd, AgencyBeforeItsClientInEveryLanguage)
{
    // In each language the agency comes from the contact line that follows the client sentence.
    // The last two cases have a client sentence but no contact line, so the client is expected,
    // cut before "in Thun".
    Case const cases[] = {
        { "Im Auftrag der Seeland Energie AG suchen wir eine\nNetzelektrikerin EFZ 100 %\n\nIhr Profil\n- Lehre als "
          "Netzelektrikerin\n\nKontakt\nJobwerk Personal AG, Frau Nadine Frei\n",
            "Jobwerk Personal AG" },
        { "Pour notre cliente, la Clinique des Vignes SA à Sion, nous cherchons un·e\nInfirmier·ère ES 80 %\n\n"
          "Votre profil\n- Diplôme ES en soins infirmiers\n\nContact\nRhône Intérim SA, M. Luc Bonvin\n",
            "Rhône Intérim SA" },
        { "Our client, Lakeside Pharma AG, is looking for a\nQuality Specialist 100 %\n\nYour profile\n- Degree in "
          "chemistry\n\nContact\nPrime Search GmbH, Ms Anna Gut\n",
            "Prime Search GmbH" },
        { "Per un nostro cliente, la Tipografia Ticino SA, cerchiamo un\nPoligrafo AFC 100 %\n\nContatto\nTalenti "
          "Sud Sagl, sig.ra Rita Conti\n",
            "Talenti Sud Sagl" },
        // No agency named: the client offers the job.
        { "Für unseren Kunden, die Holzbau Tanner AG in Thun, suchen wir einen\nZimmermann EFZ 100 %\n",
            "Holzbau Tanner AG" },
        { "Pour notre client, Garage des Alpes SA, nous cherchons un\nMécatronicien d'automobiles CFC\n",
            "Garage des Alpes SA" },
    };
    expect_employers(cases);
}

// A region named by its town and the canton's letters inside a client sentence is no firm.
TEST(EmployerOfAd, RegionOfTheClientIsNoFirm)
{
    // Both sentences name only a kind of business and a region, so the expected employer is empty
    // rather than "Muri AG" or "Baden AG".
    Case const cases[] = {
        { "Im Auftrag unserer Kundin, einer Schreinerei im Raum Muri AG, suchen wir einen\nSchreiner EFZ 100 %\n\nIhr "
          "Profil\n- Lehre als Schreiner EFZ\n",
            "" },
        { "Für einen Betrieb in der Region Baden AG suchen wir einen\nMaurer EFZ 100 %\n", "" },
    };
    expect_employers(cases);
}

// Where no line names the firm, the address the application goes to does; a free mail
// service names none.
TEST(EmployerOfAd, ApplicationAddressNamesTheFirm)
{
    // The domain of the address gives the name, capitalized with its parts joined by spaces:
    // "velohaus-aarau.ch" yields "Velohaus Aarau". From "cuisines.bonvivant.ch" only "Bonvivant"
    // is kept, and the point that ends the French sentence is no part of the domain.
    Case const cases[] = {
        { "Velomechaniker/in 100 %\n\nDeine Aufgaben\n- Reparatur von E-Bikes\n\nBewerbung\nSchick deine Unterlagen "
          "an bewerbung@velohaus-aarau.ch\n",
            "Velohaus Aarau" },
        { "Aide de cuisine 60 %\n\nVotre profil\n- Expérience en cuisine\n\nEnvoyez votre dossier à "
          "emplois@cuisines.bonvivant.ch.\n",
            "Bonvivant" },
        { "Babysitter 20 %\n\nMelde dich bei familie.meier@gmail.com\n", "" },
    };
    expect_employers(cases);
}

// Insurers, mutuals, home care and inns name themselves without a legal form.
TEST(EmployerOfAd, KindsWithoutLegalForm)
{
    // Each name starts with a word for its kind of business, such as Assurances, Mutuelle, Spitex,
    // Auberge or Albergo. It stands either first or after the title with its town.
    Case const cases[] = {
        { "Assurances Léman\nGestionnaire sinistres 80–100 %\n\nVotre profil\n- Brevet fédéral en assurances\n",
            "Assurances Léman" },
        { "Conseiller clientèle 100 %\nMutuelle Romande, Lausanne\n\nVotre profil\n- CFC d'employé de commerce\n",
            "Mutuelle Romande, Lausanne" },
        { "Spitex Oberes Freiamt\nFachfrau Gesundheit EFZ 60 %\n\nDein Profil\n- Lehre als FaGe\n",
            "Spitex Oberes Freiamt" },
        { "Auberge du Lion d'Or\nCuisinier CFC 100 %\n\nVotre profil\n- CFC de cuisinier\n", "Auberge du Lion d'Or" },
        { "Albergo Monte Verità\nCameriere/a 100 %\n\nIl tuo profilo\n- Esperienza nel servizio\n",
            "Albergo Monte Verità" },
    };
    expect_employers(cases);
}

}
}
