/*
 * Tests the name suggested from a document's recognised text: a kind word, an issuer taken either
 * from the text's first lines or from a list of known issuers, and a year. The last test runs the
 * same suggestion through the saved text cache, looked up by document name.
 */
#include "docs/name_suggestion.h"

#include "docs/document_maps.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <array>

using namespace merovant;
using namespace merovant::docs;

namespace {

TEST(NameSuggestion, FromText)
{
    struct Case {
        char const* text;
        char const* name;
    };
    std::string long_line = std::string(52, 'x') + " GmbH";
    std::string long_company = long_line + "\nArbeitszeugnis";
    // The table shows that accented and unaccented spellings are not treated alike ("capacite"
    // matches, "capacité" does not; "Sàrl" is no company form), that "/" in a company becomes " -
    // ", that blank lines are not counted among the first lines, and that from "2015 bis 2019" the
    // later year is taken while 1899 and 2101 are ignored.
    Case const cases[] {
        { "ZWISCHENZEUGNIS\nim Anschluss an das Arbeitszeugnis", "Zwischenzeugnis" },
        { "Prüfungszeugnis", "Zeugnis" },
        { "PRUEFUNGSZEUGNIS", "Zeugnis" },
        { "Fähigkeitszeugnis", "Faehigkeitszeugnis" },
        { "certificat de capacite", "Faehigkeitszeugnis" },
        { "certificat de capacité", "Dokument" },
        { "Teilnahmebestätigung", "Dokument" },
        { "Teilnahmebescheinigung", "Zertifikat" },
        { "Lehrzeugnis", "Lehrzeugnis" },
        { "Notenausweis", "Notenausweis" },
        { "Diplom", "Diplom" },
        { "Muster AG\nBahnhofstrasse 1\n\nArbeitszeugnis\nZürich, 30. Juni 2019", "Arbeitszeugnis Muster AG 2019" },
        { "Muster AG\r\nArbeitszeugnis", "Arbeitszeugnis Muster AG" },
        { "Agentur Beispiel\nArbeitszeugnis", "Arbeitszeugnis" },
        { "eins\nzwei\ndrei\nvier\nMuster GmbH\nZeugnis", "Zeugnis" },
        { "eins\n\n\nMuster GmbH\nZeugnis", "Zeugnis Muster GmbH" },
        { long_company.c_str(), "Arbeitszeugnis" },
        { "Muster / Partner AG\nZeugnis", "Zeugnis Muster - Partner AG" },
        { "  Beispiel   Sarl  \nZeugnis", "Zeugnis Beispiel Sarl" },
        { "Beispiel Sàrl\nZeugnis", "Zeugnis" },
        { "Exemple SA\nZeugnis", "Zeugnis Exemple SA" },
        { "AG\nZeugnis", "Zeugnis" },
        { "Zeugnis 2015 bis 2019", "Zeugnis 2019" },
        { "Zeugnis PLZ 8005 Ref. 123456", "Zeugnis" },
        { "Zeugnis 1899 2101", "Zeugnis" },
        { "Zeugnis 2019a 20190", "Zeugnis 2019" },
        { "irgendwas", "Dokument" },
    };
    for (auto const& test_case : cases)
        EXPECT_EQ(suggest_name_from_text(test_case.text), test_case.name) << test_case.text;
}

TEST(NameSuggestion, KnownIssuersComeFirst)
{
    std::array<KnownIssuer, 2> const issuers { {
        { "stadt zürich", "Stadt Zürich" },
        { "muster", "Muster Gruppe" },
    } };
    // Both needles occur, and the result names Stadt Zürich, the first in the array, though
    // "Muster" comes earlier in the text; matching also ignores case, even for the uppercase
    // umlaut.
    EXPECT_EQ(
        suggest_name_from_text("Muster AG\nArbeitszeugnis\nStadt ZÜRICH", issuers), "Arbeitszeugnis Stadt Zürich");
    // With no kind word the name is "Dokument", yet the known issuer is still added.
    EXPECT_EQ(suggest_name_from_text("Beispiel AG\nmuster", issuers), "Dokument Muster Gruppe");
    // With no known issuer in the text, the company line is used instead.
    EXPECT_EQ(suggest_name_from_text("Beispiel AG\nZeugnis", issuers), "Zeugnis Beispiel AG");
}

TEST(NameSuggestion, FromTheTextCache)
{
    merovant::testing::TemporaryFolder folder;
    auto app = AppHandle::with_folders(folder / "Dokumente", folder / "AppData");
    save_text_cache(
        app, { { "Scan 001.pdf", "Muster AG\nArbeitszeugnis 2019" }, { "leer.pdf", "  \n " }, { "ohne.pdf", "" } });
    EXPECT_EQ(suggest_document_name(app, "Scan 001.pdf"), "Arbeitszeugnis Muster AG 2019");
    // The name is looked up as it arrives: no reduction, case counts.
    EXPECT_EQ(suggest_document_name(app, "x/Scan 001.pdf"), "");
    EXPECT_EQ(suggest_document_name(app, "scan 001.pdf"), "");
    // Text that is only whitespace gives an empty suggestion, not "Dokument".
    EXPECT_EQ(suggest_document_name(app, "leer.pdf"), "");
    EXPECT_EQ(suggest_document_name(app, "ohne.pdf"), "");
    EXPECT_EQ(suggest_document_name(app, "fehlt.pdf"), "");
}

}
