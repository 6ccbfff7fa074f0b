// How the certificate decoding, the letter check, the CV audit and the plausibility checks
// grow with their text: each at 10 KB, 100 KB and 1 MB of one repeated unit, realistic
// texts beside the shapes that used to cost time out of proportion (the same sentence over
// and over, one clause without a full stop, a long run of intensifiers, amounts on one line).
// Ten times the text should cost about ten times the time.

#include "audit/audit_cv.h"
#include "floskel/analyze_letter.h"
#include "plausibility/plausibility.h"
#include "zeugnis/certificate_language.h"

#include "repeated_text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using merovant::bench::repeated;

constexpr std::string_view realistic_certificate
    = "Arbeitszeugnis\n\nHerr Beat Muster, geboren am 12. März 1985, von Bern, war vom 1. April 2016 bis "
      "zum 30. Juni 2023 als Sachbearbeiter Logistik in unserer Filiale in Olten tätig.\n\nZu seinen Aufgaben "
      "gehörten die Disposition der Transporte, die Betreuung der Kundschaft und die Pflege der Stammdaten in "
      "SAP. Herr Muster verfügt über ein fundiertes Fachwissen, das er stets zielgerichtet einsetzte. Er "
      "arbeitete zuverlässig, selbstständig und mit grosser Sorgfalt. Die ihm übertragenen Arbeiten erledigte "
      "er stets zu unserer vollsten Zufriedenheit.\n\nSein Verhalten gegenüber Vorgesetzten, Kollegen und "
      "Kunden war stets vorbildlich.\n\nHerr Muster verlässt uns auf eigenen Wunsch. Wir danken ihm für die "
      "wertvolle Mitarbeit und wünschen ihm für die Zukunft alles Gute und viel Erfolg.\n\nOlten, 30. Juni "
      "2023\n\n";

constexpr std::string_view realistic_letter
    = "Sehr geehrte Frau Keller\n\nHiermit bewerbe ich mich um die Stelle als Logistikerin in Ihrem "
      "Verteilzentrum in Zürich. Mit grossem Interesse habe ich Ihre Ausschreibung auf jobs.ch gelesen.\n\n"
      "Seit 2019 arbeite ich bei der Muster AG in Basel, wo ich ein Team von 12 Personen führe. Wir haben die "
      "Durchlaufzeit im Lager um 18 Prozent gesenkt und 2023 ein neues Scannersystem eingeführt. Ich bin "
      "belastbar, flexibel und motiviert und arbeite strukturiert — auch unter Zeitdruck. Darüber hinaus habe "
      "ich nicht nur die Schulung neuer Mitarbeiter übernommen, sondern auch die Planung der Schichten.\n\n"
      "Für Rückfragen stehe ich Ihnen gerne zur Verfügung. Über eine Einladung zu einem persönlichen Gespräch "
      "freue ich mich.\n\nMit freundlichen Grüßen\nAnna Muster\n\n";

constexpr std::string_view realistic_cv
    = "Anna Muster\nSeeweg 3, 2502 Biel/Bienne\nanna.muster@example.ch\n+41 79 123 45 67\n\nKurzprofil\n"
      "Logistikerin EFZ mit acht Jahren Erfahrung in Disposition und Lagerführung.\n\nBerufserfahrung\n"
      "01/2019 - 12/2023 Teamleiterin Logistik, Muster AG, Zürich\n\u2022 Team von 12 Personen geführt, "
      "Durchlaufzeit um 18 % gesenkt\n\u2022 Neues Scannersystem eingeführt und Mitarbeitende geschult\n"
      "03/2015 - 12/2018 Disponentin, Beispiel Transport GmbH, Olten\n\u2022 Touren geplant, Kosten um CHF "
      "40'000 reduziert\n\nAusbildung\n2011 - 2014 Berufslehre Logistikerin EFZ\n\nSprachen\nDeutsch: "
      "Muttersprache\nFranzösisch: B2\nEnglisch: B1\nFührerschein: B\n\n";

// A sentence that grades with a "bemüht" code, over and over.
std::string bemueht_sentences(std::size_t bytes) { return repeated("Er war bemüht zu unserer Zufriedenheit. ", bytes); }

// One clause without a full stop that holds the same formula over and over.
std::string one_clause_certificate(std::size_t bytes)
{
    return repeated("er arbeitete zu unserer Zufriedenheit ", bytes);
}

std::string realistic_certificates(std::size_t bytes) { return repeated(realistic_certificate, bytes); }

// The certificate over many pages, each beginning with a letterhead block, one line of it in
// lower case.
std::string paged_certificates(std::size_t bytes)
{
    return repeated(std::string("\fmuster ag\nBahnhofstrasse 4 \u00b7 4600 Olten \u00b7 www.muster.ch\n\n")
            + std::string(realistic_certificate),
        bytes);
}

// The certificate over many pages, each ending in a footer block of five lines in lower case,
// more than a page's edge holds.
std::string paged_certificates_with_footer_blocks(std::size_t bytes)
{
    return repeated(std::string(realistic_certificate)
            + "\nmuster ag\nbahnhofstrasse 4 \u00b7 4600 olten\ntel 062 123 45 67 \u00b7 fax 062 123 45 68\n"
              "iban ch44 0900 0000 4500 1234 5\nuid che-109.876.543 mwst\n\f",
        bytes);
}

// Conduct statements with asides, limiting phrases with an "und" inside and lists of
// adjectives, in one clause without a full stop.
std::string asides_clause(std::size_t bytes)
{
    return repeated("ihr Verhalten war, bis auf wenige Ausnahmen, korrekt und hin und wieder wurden die schriftlichen "
                    "und mündlichen Anfragen von ihr zu unserer Zufriedenheit erledigt und ",
        bytes);
}

// A fronted adverb over a list of nouns that never ends.
std::string noun_list_clause(std::size_t bytes)
{
    return repeated("Stets wurden die Lastwagen und die Einsatzplanung und die Kunden ", bytes)
        + "zu unserer vollsten Zufriedenheit betreut";
}

std::string realistic_letters(std::size_t bytes) { return repeated(realistic_letter, bytes); }

// The start of a conviction with an infinitive, over and over without its "zu".
std::string conviction_without_infinitive(std::size_t bytes)
{
    return repeated("ich bin fest davon überzeugt, Ihr Team mit meinem Wissen ", bytes);
}

// The letter's openers and closings over and over in one sentence without a full stop.
std::string one_clause_letter(std::size_t bytes)
{
    return repeated("ich habe mit grossem Interesse Ihr Inserat gelesen und möchte mich hiermit bewerben und stehe "
                    "Ihnen gerne zur Verfügung ",
        bytes);
}

// Compounds cut short before "und", over and over in one sentence.
std::string cut_compounds_letter(std::size_t bytes)
{
    return repeated("eine hohe Leistungs- und Einsatzbereitschaft und Kommunikations- und Teamfähigkeit und ", bytes);
}

// A run of intensifiers before a phrase whose first word may be an article.
std::string intensifier_run_letter(std::size_t bytes)
{
    return repeated("sehr ", bytes) + "Kommunikationsfähigkeit ist ausgeprägt";
}

std::string realistic_cvs(std::size_t bytes) { return repeated(realistic_cv, bytes); }

// Amounts in the future's years, all on one line.
std::string amounts_on_one_line(std::size_t bytes) { return repeated("Budget CHF 2099 und Fr. 2088, ", bytes); }

using Make = std::string (*)(std::size_t);

// One analysis over the text that `make` writes at the benchmark's size.
template<typename Analysis> void measure(benchmark::State& state, Make make, Analysis analysis)
{
    auto const text = make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void certificate(benchmark::State& state, Make make)
{
    measure(state, make, [](std::string_view text) { return merovant::zeugnis::decode_certificate_language(text); });
}

void letter(benchmark::State& state, Make make)
{
    measure(state, make, [](std::string_view text) { return merovant::floskel::analyze_letter(text); });
}

void cv_audit(benchmark::State& state, Make make)
{
    measure(state, make, [](std::string_view text) { return merovant::audit::audit_cv(text); });
}

void plausibility(benchmark::State& state, Make make)
{
    measure(state, make,
        [](std::string_view text) { return merovant::plausibility::check_plausibility(text, 1'751'328'000); });
}

#define SCALING(function, input)                                                                                       \
    BENCHMARK_CAPTURE(function, input, input)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)

SCALING(certificate, bemueht_sentences);
SCALING(certificate, one_clause_certificate);
SCALING(certificate, realistic_certificates);
SCALING(certificate, paged_certificates);
SCALING(certificate, noun_list_clause);
SCALING(certificate, paged_certificates_with_footer_blocks);
SCALING(certificate, asides_clause);
SCALING(letter, realistic_letters);
SCALING(letter, one_clause_letter);
SCALING(letter, intensifier_run_letter);
SCALING(letter, conviction_without_infinitive);
SCALING(letter, cut_compounds_letter);
SCALING(cv_audit, realistic_cvs);
SCALING(plausibility, realistic_cvs);
SCALING(plausibility, amounts_on_one_line);

}
