/*
 * Runs extract_requested_documents over tables of ad texts and compares the whole returned vector,
 * so it checks both which documents come back and in what order. The first table covers the
 * documents section and the request sentences found outside it. That section is opened by an
 * application or dossier heading and closed by any other heading. The second table covers
 * declines, optional and later documents, passive requests and reference numbers in German,
 * French, Italian and English. Results are fixed display names, each listed once.
 */
#include "ats/requested_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant;

using Names = std::vector<std::string>;

TEST(RequestedDocuments, ReadsTheDocumentsSectionAndRequestLines)
{
    // name labels failures, job is the full ad text, and expected holds the display names in the
    // order they must come.
    struct Case {
        char const* name;
        char const* job;
        Names expected;
    };
    // Different words map to one display name: Zeugnisse to Arbeitszeugnisse, Diplome to "Diplome
    // / Ausbildungsnachweise", Gehaltsvorstellung and SALÄRVORSTELLUNG to Lohnvorstellung,
    // Passfoto to Foto, and Curriculum Vitae to Lebenslauf. An empty ad, the singular Zeugnis and
    // words inside e-mail or web addresses give nothing. A document named again keeps the place of
    // its first mention.
    Case const cases[] = {
        { "empty ad", "", {} },
        // A document the ad calls optional is not asked for.
        { "documents section", "Ihre Bewerbung:\nLebenslauf, Arbeitszeugnisse und Diplome\nFoto (optional)",
            { "Lebenslauf", "Arbeitszeugnisse", "Diplome / Ausbildungsnachweise" } },
        { "requirement outside the section",
            "Sie verfügen über eine abgeschlossene Ausbildung und ein Diplom als Logistiker EFZ mit mehreren Jahren "
            "Erfahrung.",
            {} },
        { "another heading ends the section", "Bewerbungsunterlagen\nWir bieten:\nZeugnisse", {} },
        { "a requirement heading ends the section", "Bewerbungsunterlagen\nIhr Profil\nLebenslauf", {} },
        { "the heading itself is scanned", "Bewerbungsunterlagen (Lebenslauf, Zeugnisse)",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "blank lines keep the section", "Deine Bewerbung\n\n   \nLebenslauf\r\nZertifikate\r\n",
            { "Lebenslauf", "Zertifikate" } },
        { "long lines inside the section",
            "Ihre Bewerbung:\nWir freuen uns auf Ihre vollständigen Unterlagen mit Motivationsschreiben, Lebenslauf "
            "und "
            "Referenzen.",
            { "Lebenslauf", "Motivationsschreiben", "Referenzen" } },
        { "request line with an address", "Bitte senden Sie Ihren Lebenslauf an bewerbung@lager-ag.ch",
            { "Lebenslauf" } },
        { "words in addresses are never read",
            "Bitte senden Sie alles an foto@firma.ch\nBewerbung an www.firma.ch/zertifikat-lebenslauf", {} },
        { "long request line outside any section",
            "Wenn Sie diese Herausforderung reizt, dann senden Sie uns Ihr Dossier mit Gehaltsvorstellung und "
            "Passfoto.",
            { "Foto", "Lohnvorstellung" } },
        { "closing line is still read for requests", "Ihre Bewerbung:\nAnforderungen, bitte Diplome beilegen",
            { "Diplome / Ausbildungsnachweise" } },
        { "found twice, listed once at its first place", "Ihre Bewerbung:\nFoto\nLebenslauf\nLebenslauf und Foto",
            { "Foto", "Lebenslauf" } },
        { "certificates", "Ihre Unterlagen:\nzeugnisse", { "Arbeitszeugnisse" } },
        { "certificate word in full", "Ihre Unterlagen:\nArbeitszeugnisse", { "Arbeitszeugnisse" } },
        { "a single certificate is no request", "Ihre Unterlagen:\nZeugnis", {} },
        { "umlauts are folded", "Ihre Unterlagen:\nSALÄRVORSTELLUNG", { "Lohnvorstellung" } },
        { "heading marked with a hash", "# Deine Bewerbung\nCurriculum Vitae", { "Lebenslauf" } },
        { "a dossier heading opens the section", "Ihr Dossier\nLebenslauf\nZeugnisse",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "a line naming the dossier is a request",
            "Wir freuen uns auf dein komplettes Bewerbungsdossier mit Lebenslauf und Zeugnissen per Mail.",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "a dossier inside another word asks for nothing",
            "Sie führen die Personaldossiers und erstellen Arbeitszeugnisse für alle Mitarbeitenden.", {} },
    };
    // Each case is a separate call, with its name in the failure message.
    for (auto const& [name, job, expected] : cases)
        EXPECT_EQ(ats::extract_requested_documents(job), expected) << name;
}

// Declines, "later" and "optional" in any clause, passive requests and job numbers, each in two
// languages at least.
TEST(RequestedDocuments, DeclinesPassivesAndJobNumbers)
{
    struct Case {
        char const* name;
        char const* job;
        Names expected;
    };
    // Within one sentence, a decline or an optional word removes only the documents it governs.
    // The CV and the certificates stay asked for when the photo or the cover letter is optional. A
    // reference given with a job number, or asked for later, is no request for references.
    Case const cases[] = {
        { "an optional word in a later clause leaves the CV asked for",
            "Koch\n\nBewerbung\nBitte sende uns deinen Lebenslauf und die Zeugnisse, ein Foto ist freiwillig.\n",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "the same in French",
            "Cuisinier\n\nEnvoyez-nous votre CV et vos certificats de travail, la lettre de motivation est "
            "facultative.\n",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "an Italian passive request outside an application heading",
            "Cuoco\n\nIl curriculum vitae e i certificati di lavoro vanno inviati entro il 30 aprile 2025 a "
            "hr@sole.ch.\n",
            { "Lebenslauf", "Arbeitszeugnisse" } },
        { "another Italian passive after the requirements",
            "Cuoco\n\nIl tuo profilo\n- AFC di cuoco\nIl CV e i diplomi vanno inviati all'ufficio del personale entro "
            "fine mese.\n",
            { "Lebenslauf", "Diplome / Ausbildungsnachweise" } },
        { "a German separable verb leaves the photo out",
            "Koch\n\nBewerbung\nSchick uns deinen Lebenslauf. Ein Foto lässt du bitte weg.\n", { "Lebenslauf" } },
        { "an English phrase leaves it out", "Cook\n\nHow to apply\nSend us your CV and please leave out your photo.\n",
            { "Lebenslauf" } },
        { "one decline for the documents named together",
            "Cook\n\nHow to apply\nSend your CV by e-mail. No cover letter or references, please.\n",
            { "Lebenslauf" } },
        { "the same in German", "Koch\n\nBewerbung\nSende deinen Lebenslauf, aber kein Foto und Motivationsschreiben.\n",
            { "Lebenslauf" } },
        { "a job number is no reference, in French",
            "Cuisinier\n\nPostuler\nEnvoyez votre CV en mentionnant la référence ABC-12.\n", { "Lebenslauf" } },
        { "nor in English", "Cook\n\nHow to apply\nSend your CV quoting reference HR-2025-17.\n", { "Lebenslauf" } },
        { "nor in German", "Koch\n\nBewerbung\nSende deinen Lebenslauf unter Angabe der Referenznummer 44.\n",
            { "Lebenslauf" } },
        { "references asked for later", "Cook\n\nHow to apply\nSend your CV. References will be requested later.\n",
            { "Lebenslauf" } },
    };
    // Same whole-vector comparison as in the first table.
    for (auto const& [name, job, expected] : cases)
        EXPECT_EQ(ats::extract_requested_documents(job), expected) << name;
}
