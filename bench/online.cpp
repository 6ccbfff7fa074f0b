/*
 * Measures three readings of one job-portal page of over a megabyte: its visible text, its JSON-LD
 * job posting and the check whether it is a challenge page. large_page builds the page once per
 * benchmark, outside the timed loop, and over_large_page runs the given reading on it in each
 * iteration. Every benchmark therefore times the same input and reports its throughput in page
 * bytes.
 */
#include "fetch/ad_text.h"
#include "fetch/job_page.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A job-portal page of about a megabyte: navigation, scripts, a JSON-LD posting and the ad.
std::string large_page()
{
    std::string page
        = "<html><head><script>var config = {};</script><style>p { margin: 0 }</style>"
          "<script type=\"application/ld+json\">{\"@type\":\"JobPosting\",\"title\":\"Koch\","
          "\"description\":\"<p>Wir suchen&nbsp;Sie</p><ul><li>Erfahrung</li></ul>\"}</script></head><body>";
    // Rows go on until the page holds at least 1 MiB, so it ends slightly above that; the JSON-LD
    // posting appears once, in the head, before all of them.
    while (page.size() < 1024 * 1024) {
        page += "<div class=\"row\"><p>Wir suchen eine engagierte Pflegefachperson f&uuml;r unser Team in "
                "Z&#252;rich.</p><ul><li>Betreuung</li><li>Dokumentation</li></ul><br/></div>\n";
        page += "<script>window.track && track('row');</script>";
    }
    return page + "</body></html>";
}

// Runs one reading of the large page per iteration, and reports the page's bytes as the
// throughput.
template<typename Reading> void over_large_page(benchmark::State& state, Reading reading)
{
    auto const page = large_page();
    for (auto _ : state)
        benchmark::DoNotOptimize(reading(page));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

void page_text(benchmark::State& state)
{
    over_large_page(state, [](std::string const& page) { return merovant::fetch::page_text_from_html(page); });
}
BENCHMARK(page_text)->Unit(benchmark::kMillisecond);

void job_posting(benchmark::State& state)
{
    over_large_page(state, [](std::string const& page) { return merovant::fetch::extract_job_posting_ld_json(page); });
}
BENCHMARK(job_posting)->Unit(benchmark::kMillisecond);

void challenge_test(benchmark::State& state)
{
    over_large_page(state, [](std::string const& page) { return merovant::fetch::is_challenge_page(page); });
}
BENCHMARK(challenge_test)->Unit(benchmark::kMillisecond);

}
