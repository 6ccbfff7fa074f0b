#include "ats/requested_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace merovant;

using Names = std::vector<std::string>;

TEST(RequestedDocuments, ReadsTheDocumentsSectionAndRequestLines)
{
    struct Case {
        char const* name;
        char const* job;
        Names expected;
    };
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
    for (auto const& [name, job, expected] : cases)
        EXPECT_EQ(ats::extract_requested_documents(job), expected) << name;
}
