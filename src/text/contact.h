#pragma once

#include <string_view>

// The contact details of a letterhead, a footer or a CV's head: phone numbers, streets,
// postcodes, e-mail and web addresses. Pure functions that cannot fail.
namespace merovant::text {

// Nine digits with nothing but blanks, brackets, "+", "-" or "/" between them.
[[nodiscard]] bool holds_phone_number(std::string_view text);

// "Dorfstrasse", "Bahnhofplatz", "Rue", "Via": a folded word that names a street or stands
// before a street's name.
[[nodiscard]] bool names_street(std::string_view folded_word);

// "info@muster.ch", "www.muster.ch", "https://muster.ch/jobs", "muster-ag.ch": one word, with
// the punctuation around it, that is an e-mail or a web address.
[[nodiscard]] bool is_address_word(std::string_view word);

// Whether a line holds an e-mail or a web address, a phone number (also one written with dots,
// "044.123.45.67"), a street with its number ("Seestrasse 12"), a postcode before a place
// ("8001 Zürich", "CH-6900 Lugano") or a firm's number in the register ("CHE-109.876.543").
[[nodiscard]] bool holds_contact_details(std::string_view line);

}
