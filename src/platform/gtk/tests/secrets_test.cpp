#include "platform/gtk/secrets.h"

#include "testing/support.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <future>
#include <vector>

using namespace merovant;
using namespace merovant::platform::gtk;

namespace {

Json parse(char const* text) { return json::parse(text).value(); }

unsigned mode_of(std::filesystem::path const& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Stands in for the desktop's Secret Service.
class FakeService final : public SecretBackend {
public:
    std::expected<Secrets, std::string> load() override
    {
        if (fail_loading)
            return std::unexpected(std::string("Schlüsselbund nicht erreichbar: gesperrt"));
        return secrets;
    }
    std::expected<void, std::string> store(std::string const& key, std::string const& value) override
    {
        if (fail_storing)
            return std::unexpected(std::string("Schlüsselbund nicht erreichbar: gesperrt"));
        if (value.empty())
            secrets.erase(key);
        else
            secrets[key] = value;
        return {};
    }
    Secrets secrets;
    bool fail_loading = false;
    bool fail_storing = false;
};

SecretStore store_on(std::filesystem::path const& file)
{
    return SecretStore([file] { return std::make_unique<SecretFile>(file); });
}

}

TEST(Secrets, TheFileIsTheOwnersAloneAndKeepsOnlyKnownKeys)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / "daten" / secret_file_name;
    auto store = store_on(file);
    EXPECT_EQ(json::dump_compact(store.load_now().value()), "{}");

    ASSERT_TRUE(store.store_now(parse(R"({"key":"merovant_zefix_pass","value":"geheim 1"})")).has_value());
    ASSERT_TRUE(store.store_now(parse(R"({"key":"merovant_anthropic_key","value":"sk-ant-1"})")).has_value());
    EXPECT_EQ(mode_of(file), 0600u);
    // Answers and the file keep the keys in their fixed order.
    EXPECT_EQ(json::dump_compact(store.load_now().value()),
        R"({"merovant_anthropic_key":"sk-ant-1","merovant_zefix_pass":"geheim 1"})");
    EXPECT_EQ(merovant::testing::read_file(file),
        R"({"merovant_anthropic_key":"sk-ant-1","merovant_zefix_pass":"geheim 1"})");

    // An empty value deletes.
    ASSERT_TRUE(store.store_now(parse(R"({"key":"merovant_anthropic_key","value":""})")).has_value());
    EXPECT_EQ(json::dump_compact(store.load_now().value()), R"({"merovant_zefix_pass":"geheim 1"})");

    // Written whole: no temporary file stays beside it.
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { secret_file_name });

    // A file someone made readable for others is the owner's alone again after a change.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    ASSERT_TRUE(store.store_now(parse(R"({"key":"merovant_ki_token","value":"t"})")).has_value());
    EXPECT_EQ(mode_of(file), 0600u);

    // Keys the store does not know are ignored in the file.
    merovant::testing::write_file(
        file, R"({"merovant_ki_token":"t","fremd":"x","merovant_jooble_key":5,"merovant_adzuna_key":""})");
    EXPECT_EQ(json::dump_compact(store.load_now().value()), R"({"merovant_ki_token":"t"})");
}

// A link in the file's place, as a sync tool or a restore leaves one, is replaced by the
// store's own file; the file it leads to keeps its text and its mode.
TEST(Secrets, ALinkInTheFilesPlaceLeavesWhatItLeadsTo)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / secret_file_name;
    auto store = store_on(file);
    struct Case {
        char const* what;
        std::string content;
    };
    Case const cases[] = {
        { "a file of other settings", R"({"farbe":"blau"})" },
        { "a file that holds no JSON", "Notizen" },
    };
    for (auto const& [what, content] : cases) {
        auto outside = folder / "Einstellungen.json";
        merovant::testing::write_file(outside, content);
        std::filesystem::permissions(outside, std::filesystem::perms(0644));
        std::filesystem::remove(file);
        std::filesystem::create_symlink(outside, file);
        ASSERT_TRUE(store.store_now(parse(R"({"key":"merovant_ki_token","value":"t"})")).has_value()) << what;
        EXPECT_FALSE(std::filesystem::is_symlink(file)) << what;
        EXPECT_EQ(mode_of(file), 0600u) << what;
        EXPECT_EQ(json::dump_compact(store.load_now().value()), R"({"merovant_ki_token":"t"})") << what;
        EXPECT_EQ(merovant::testing::read_file(outside), content) << what;
        EXPECT_EQ(mode_of(outside), 0644u) << what;
        std::filesystem::remove(folder / "merovant_secrets.unlesbar.json");
    }
}

TEST(Secrets, RefusesUnknownKeysAndBadArguments)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / secret_file_name;
    auto store = store_on(file);
    struct Case {
        char const* args;
        char const* error;
    };
    for (auto [args, error] : std::vector<Case> {
             { R"({"key":"merovant_model","value":"x"})", "Unbekannte geheime Einstellung: merovant_model" },
             { R"({"key":"","value":"x"})", "Unbekannte geheime Einstellung: " },
             { R"({"key":"merovant_anthropic_key "," value":"x"})",
                 "invalid args `value` for command `plugin:secrets|store`: command plugin:secrets|store missing "
                 "required key value" },
             { R"({"value":"x"})",
                 "invalid args `key` for command `plugin:secrets|store`: command plugin:secrets|store missing required "
                 "key key" },
             { R"({"key":"merovant_ki_token","value":null})",
                 "invalid args `value` for command `plugin:secrets|store`: invalid type: null, expected a string" },
             { R"({"key":"merovant_ki_token","value":7})",
                 "invalid args `value` for command `plugin:secrets|store`: invalid type: integer `7`, expected a "
                 "string" },
         }) {
        auto answer = store.store_now(parse(args));
        ASSERT_FALSE(answer.has_value()) << args;
        EXPECT_EQ(answer.error(), error) << args;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A value longer than a key can be is refused; one kept before there was a limit, and a
// file that cannot be used at all, never stop the user from storing and clearing keys.
TEST(Secrets, OverlongValuesAndUnusableFilesNeverLockTheStore)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / secret_file_name;
    auto set_aside = folder / "merovant_secrets.unlesbar.json";
    auto store = store_on(file);
    auto store_value = [&](char const* key, std::string const& value) {
        auto answer = store.store_now(Json { { "key", key }, { "value", value } });
        return answer ? std::string("ok") : answer.error();
    };
    auto loaded = [&] {
        auto answer = store.load_now();
        return answer ? json::dump_compact(*answer) : answer.error();
    };
    std::string const longest(longest_secret, 'k');
    std::string const overlong(2 * 1024 * 1024, 'k');

    EXPECT_EQ(store_value("merovant_anthropic_key", longest), "ok");
    EXPECT_EQ(store_value("merovant_anthropic_key", longest + "k"),
        "Geheime Einstellungen nicht gespeichert: Der Wert ist länger als 64 KiB.");
    EXPECT_EQ(store.load_now().value().at("merovant_anthropic_key"), longest);
    // The longest values, written in their longest form, are read again.
    std::string const escaped(longest_secret, '\x01');
    for (auto key : secret_keys)
        EXPECT_EQ(store_value(std::string(key).c_str(), escaped), "ok") << key;
    EXPECT_EQ(store.load_now().value().size(), secret_keys.size());

    struct Case {
        char const* what;
        std::string content;
        char const* load; // what a load answers first
        bool usable;
    };
    Case const cases[] = {
        { "a 2 MB value kept before the limit",
            R"({"merovant_anthropic_key":")" + overlong + R"(","merovant_zefix_pass":"z"})",
            R"({"merovant_zefix_pass":"z"})", true },
        { "a file too large to read", R"({"merovant_anthropic_key":")" + overlong + overlong + overlong + R"("})",
            "Geheime Einstellungen nicht lesbar: Die Datei ist zu gross.", false },
        { "a damaged file", "{kaputt", "Geheime Einstellungen nicht lesbar: ", false },
        { "a list instead of an object", "[]", "Geheime Einstellungen nicht lesbar: kein JSON-Objekt", false },
    };
    for (auto const& [what, content, load, usable] : cases) {
        std::filesystem::remove(set_aside);
        merovant::testing::write_file(file, content);
        EXPECT_THAT(loaded(), ::testing::StartsWith(load)) << what;
        // Clearing a key always works; a file that could not be used is kept aside whole.
        EXPECT_EQ(store_value("merovant_anthropic_key", ""), "ok") << what;
        EXPECT_EQ(store_value("merovant_ki_token", "t"), "ok") << what;
        EXPECT_EQ(loaded(),
            usable ? R"({"merovant_ki_token":"t","merovant_zefix_pass":"z"})" : R"({"merovant_ki_token":"t"})")
            << what;
        EXPECT_LT(std::filesystem::file_size(file), 100u) << what;
        EXPECT_EQ(std::filesystem::exists(set_aside), !usable) << what;
        if (!usable) {
            EXPECT_EQ(merovant::testing::read_file(set_aside), content) << what;
            EXPECT_EQ(mode_of(set_aside), 0600u) << what;
        }
    }
}

TEST(Secrets, CallsRunInTheOrderTheyCame)
{
    merovant::testing::TemporaryFolder folder;
    auto store = store_on(folder / secret_file_name);
    std::promise<app::Answer> loaded;
    for (auto value : { "1", "2", "3", "", "4" })
        store.store(Json { { "key", "merovant_jooble_key" }, { "value", value } }, [](app::Answer) {});
    store.load([&](app::Answer answer) { loaded.set_value(std::move(answer)); });
    EXPECT_EQ(json::dump_compact(loaded.get_future().get().value()), R"({"merovant_jooble_key":"4"})");
}

TEST(Secrets, SecretsInTheFileMoveIntoTheSecretService)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / secret_file_name;

    // No Secret Service: the file serves.
    auto alone = choose_secret_backend(nullptr, file);
    ASSERT_TRUE(alone->store("merovant_ki_token", "aus-der-datei").has_value());
    ASSERT_TRUE(alone->store("merovant_adzuna_key", "adzuna").has_value());

    // A Secret Service that already holds a key keeps its own value; the file goes.
    auto service = std::make_unique<FakeService>();
    service->secrets["merovant_adzuna_key"] = "im-schluesselbund";
    auto chosen = choose_secret_backend(std::move(service), file);
    EXPECT_FALSE(std::filesystem::exists(file));
    auto secrets = chosen->load().value();
    EXPECT_EQ(secrets,
        (Secrets { { "merovant_adzuna_key", "im-schluesselbund" }, { "merovant_ki_token", "aus-der-datei" } }));

    // When the Secret Service takes none, the file stays with every secret in it.
    ASSERT_TRUE(SecretFile(file).store("merovant_zefix_pass", "z").has_value());
    auto refusing = std::make_unique<FakeService>();
    refusing->fail_storing = true;
    (void)choose_secret_backend(std::move(refusing), file);
    EXPECT_EQ(SecretFile(file).load().value(), (Secrets { { "merovant_zefix_pass", "z" } }));
}
