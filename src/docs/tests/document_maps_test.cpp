#include "docs/document_maps.h"

#include "docs/tests/store_fixture.h"
#include "docs/users_file.h"

#include <thread>

namespace merovant::docs::store_tests {

namespace fs = std::filesystem;
using merovant::testing::read_file;
using merovant::testing::write_file;

using DocumentMapsTest = StoreTest;

TEST(DocumentMapText, ParsesOnlyAnObjectOfStrings)
{
    struct Case {
        std::string text;
        DocumentMap map;
    };
    for (auto const& [text, map] : {
             Case { "{}", {} },
             Case { " {\"a.pdf\" : \"lebenslauf\"}\n", { { "a.pdf", "lebenslauf" } } },
             Case { R"({"a":"x","a":"y"})", { { "a", "y" } } },
             Case { R"({"a":"x","b":5})", {} },
             Case { R"({"a":"x",})", {} },
             Case { R"(["a"])", {} },
             Case { "\xEF\xBB\xBF{\"a\":\"x\"}", {} },
             Case { R"({"a":"x"} x)", {} },
         })
        EXPECT_EQ(parse_document_map(text), map) << text;
}

TEST(DocumentMapText, IsCompactAndSurvivesQuotesBackslashesAndLineBreaks)
{
    DocumentMap map { { "Brief \"neu\"\\a/b.pdf", "Zeile 1\n\tZeile 2 — ä" } };
    auto text = document_map_text(map);
    EXPECT_EQ(text, R"({"Brief \"neu\"\\a/b.pdf":"Zeile 1\n\tZeile 2 — ä"})");
    EXPECT_EQ(parse_document_map(text), map);
}

TEST_F(DocumentMapsTest, MapsLiveUnderTheActiveSlugAndAreWrittenPrivately)
{
    record_document(app(), "cv.pdf", "lebenslauf", "Text");
    EXPECT_EQ(read_file(app_data() / "merovant_mein-profil_doc_kinds.json"), R"({"cv.pdf":"lebenslauf"})");
    EXPECT_EQ(read_file(app_data() / "merovant_mein-profil_doc_text.json"), R"({"cv.pdf":"Text"})");
    EXPECT_EQ(mode_of(app_data() / "merovant_mein-profil_doc_kinds.json"), 0600u);
    EXPECT_EQ(load_kinds_map(app()), (DocumentMap { { "cv.pdf", "lebenslauf" } }));
    EXPECT_EQ(load_text_cache(app()), (DocumentMap { { "cv.pdf", "Text" } }));
}

TEST_F(DocumentMapsTest, UnreadableUsersFileFallsBackToTheStandardSlug)
{
    // A documents root that cannot be made: a file sits where its parent folder belongs.
    write_file(scratch() / "Dokumente", "kein Ordner");
    EXPECT_EQ(kinds_map_path(app()), app_data() / "merovant_standard_doc_kinds.json");
    EXPECT_EQ(text_cache_path(app()), app_data() / "merovant_standard_doc_text.json");
    record_document(app(), "a.txt", "datei");
    EXPECT_EQ(read_file(app_data() / "merovant_standard_doc_kinds.json"), R"({"a.txt":"datei"})");
}

TEST_F(DocumentMapsTest, DamagedMapReadsEmptyAndIsReplacedByTheNextSave)
{
    ASSERT_TRUE(load_users_file(app()));
    write_file(app_data() / "merovant_mein-profil_doc_kinds.json", "{\"a\":");
    EXPECT_TRUE(load_kinds_map(app()).empty());
    record_document(app(), "b.pdf", "zeugnis");
    EXPECT_EQ(read_file(app_data() / "merovant_mein-profil_doc_kinds.json"), R"({"b.pdf":"zeugnis"})");
}

TEST_F(DocumentMapsTest, WritersSideBySideLoseNoEntry)
{
    ASSERT_TRUE(load_users_file(app()));
    constexpr int threads = 4;
    constexpr int per_thread = 8;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            for (int index = 0; index < per_thread; ++index) {
                auto name = "doc-" + std::to_string(thread) + "-" + std::to_string(index) + ".txt";
                record_document(app(), name, "datei", std::string(2000, 'x'));
            }
        });
    }
    // A reader running beside them only ever sees whole files.
    std::thread reader([&] {
        for (int index = 0; index < 20; ++index) {
            auto content = files::read_all(app_data() / "merovant_mein-profil_doc_text.json");
            if (content) {
                EXPECT_FALSE(parse_document_map(*content).empty());
            }
        }
    });
    for (auto& worker : workers)
        worker.join();
    reader.join();
    EXPECT_EQ(load_kinds_map(app()).size(), std::size_t(threads * per_thread));
    EXPECT_EQ(load_text_cache(app()).size(), std::size_t(threads * per_thread));
    for (auto const& entry : fs::directory_iterator(app_data()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

}
