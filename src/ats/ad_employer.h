#pragma once

#include <string>
#include <string_view>

// Which employer a job ad names. The page shows it as the company of a saved application
// (its card, the details form, the copy for job-room and the RAV form), so the native
// analysis and the page read the ad the same way, with one vocabulary.
namespace merovant::ats {

// The phrase that names the employer by a legal form or a kind of employer, wherever it
// stands (the ad's first lines, a line of its own further down, the contact paragraph),
// as the ad writes it: "Brunnmatt Logistik AG", "Gemeinde Muri", "Commune de Bulle". The
// place is kept where it stands beside the name on a line of its own, before any sentence
// ("Brunnmatt Logistik AG, Lyss BE"). The second line of an ad written as a job search's
// hit writes it ("Kaufmann EFZ", "Muster Handels — Zürich", blank, description) is the
// employer and its place, with or without a legal form. Empty when the ad names none: a
// sentence of the ad is never an employer.
//
// Example: employer_of_ad("Koch (m/w) 100%\nHotel Adler, Grindelwald\n\nWir suchen …")
// gives "Hotel Adler, Grindelwald".
[[nodiscard]] std::string employer_of_ad(std::string_view job);

class AdText;

// A small word inside a name, between its capitalised words: the "de" of "Banque Cantonale
// de Genève", the "zum" of "Gasthof zum Löwen".
[[nodiscard]] bool is_name_joint(std::string_view key);
// The same of an ad read into its parts (ad_parts.h), which keeps it.
[[nodiscard]] std::string read_employer(AdText const& ad);
// The firm a staffing agency names as its client ("Für unseren Kunden, die Baumann Metallbau
// AG, …"), empty when it names none. The agency is the employer wherever the ad names it.
[[nodiscard]] std::string read_client(AdText const& ad);

}
