/*
 * Checks holds_contact_details against footer and letterhead lines that must match and against
 * dates, amounts, versions and prose that must not.
 */
#include "text/contact.h"

#include <gtest/gtest.h>

using merovant::text::holds_contact_details;

// The lines of a letterhead or a footer, whatever their first letter, and lines of text.
TEST(Contact, LinesThatHoldContactDetails)
{
    struct Case {
        char const* line;
        bool contact;
    };
    // The negative cases hold dotted numbers with a group too short ("1.234.567") or too long
    // ("2019"), which holds_dotted_number rejects.
    Case const cases[] = {
        { "www.muster.ch", true },
        { "info@treuhand-nef.ch", true },
        { "tel 031 300 40 50", true },
        { "iban ch44 0900 0000 4500 1234 5", true },
        { "bahnhofplatz 1 · 3011 bern", true },
        { "CH-6900 Lugano", true },
        { "garage huber gmbh · mwst-nr. che-222.333.444", true },
        { "T 044.123.45.67", true },
        { "+41.44.123.45.67", true },
        { "vom 01.08.2019 bis 31.07.2024", false },
        { "Umsatz 1.234.567 Franken", false },
        { "Version 1.2.3", false },
        { "und erledigte die Arbeiten stets zu unserer", false },
    };
    for (auto const& test : cases)
        EXPECT_EQ(holds_contact_details(test.line), test.contact) << test.line;
}
