// The pure steps of splitting a scan and suggesting a document name. Recognition of the
// pages takes seconds each, so grouping 80 recognised pages must not add to it noticeably;
// the page waits for a suggestion before it shows the rename field, so one over a long
// cached text (50 KB) must stay far below what a user notices.

#include "docs/name_suggestion.h"
#include "docs/split_grouping.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string page_of_about_2000_characters(std::size_t number)
{
    std::string page = number % 5 == 0 ? "ARBEITSZEUGNIS\n\n" : "Fortsetzung\n\n";
    while (page.size() < 2000)
        page += "Herr Muster war vom 1. Mai 2015 bis 30. Juni 2019 bei uns tätig und erledigte seine Aufgaben stets "
                "zu unserer vollsten Zufriedenheit. ";
    return page;
}

void group_eighty_pages(benchmark::State& state)
{
    std::vector<std::string> pages;
    for (std::size_t number = 0; number < 80; ++number)
        pages.push_back(page_of_about_2000_characters(number));
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::docs::group_pages(pages));
}
BENCHMARK(group_eighty_pages);

void suggest_name_from_a_long_text(benchmark::State& state)
{
    std::string text = "Muster AG\nBahnhofstrasse 1\n8001 Zürich\n\n";
    for (std::size_t number = 0; number < 25; ++number)
        text += page_of_about_2000_characters(number);
    for (auto _ : state)
        benchmark::DoNotOptimize(merovant::docs::suggest_name_from_text(text));
}
BENCHMARK(suggest_name_from_a_long_text);

}
