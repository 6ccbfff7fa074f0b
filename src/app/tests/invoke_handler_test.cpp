/*
 * Tests invoke_handler and the command table through the page's entry point. It covers exact name
 * matching, argument errors that name the failing key, the order of synchronous commands, and the
 * refusal of relative or NUL-cut paths. The helper call wraps one invocation, waits for the single
 * reply and counts replies to check there is exactly one. Calls with an unknown name return at
 * once with handled false. Each test owns a small Runtime, and its destructor joins the threads.
 */
#include "app/catalogue.h"
#include "app/invoke_handler.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <future>
#include <set>

using namespace merovant;
using app::Answer;

namespace {

// The outcome of one call: whether a command had the name, and its answer when one did.
struct Outcome {
    bool handled = false;
    Answer answer;
};

// The counter is checked after the first answer has arrived. A call that was not handled never
// replies, so its future is not waited on.
Outcome call(app::Runtime& runtime, std::string_view name, app::CallPayload payload)
{
    std::promise<Answer> promise;
    auto future = promise.get_future();
    std::atomic<int> answers { 0 };
    app::Reply reply([&](Answer answer) {
        ++answers;
        promise.set_value(std::move(answer));
    });
    Outcome outcome;
    outcome.handled = app::invoke_handler(runtime, name, std::move(payload), AppHandle::from_platform(), reply);
    // Waiting here would block forever, because for an unknown name the caller answers itself and
    // reply is never used.
    if (!outcome.handled)
        return outcome;
    outcome.answer = future.get();
    EXPECT_EQ(answers.load(), 1);
    return outcome;
}

// The argument text must be valid JSON, because the parse result is dereferenced directly.
Outcome call(app::Runtime& runtime, std::string_view name, std::string_view arguments)
{
    app::CallPayload payload;
    payload.value = *json::parse(arguments);
    return call(runtime, name, std::move(payload));
}

// Returns the failure text of a handled call. A success gives "<success>", which no expected
// message matches.
std::string error_of(Outcome const& outcome)
{
    EXPECT_TRUE(outcome.handled);
    EXPECT_FALSE(outcome.answer.has_value());
    return outcome.answer ? std::string("<success>") : outcome.answer.error();
}

}

// The 44 commands of the contract, the reading of an ad's employer, the saving of the
// applications change by change and the note of the changes not answered yet.
TEST(CommandTable, HoldsTheFortyFourCommandsTheEmployerReadingAndTheApplicationChanges)
{
    auto table = app::command_table();
    // 47 entries together with 47 distinct names mean that no name appears twice.
    EXPECT_EQ(table.size(), 47u);
    std::set<std::string_view> names;
    std::size_t synchronous = 0;
    for (auto const& command : table) {
        names.insert(command.name);
        EXPECT_GE(command.name.size(), 7u) << command.name;
        EXPECT_LE(command.name.size(), 23u) << command.name;
        if (command.mode == app::Mode::Synchronous)
            ++synchronous;
    }
    EXPECT_EQ(names.size(), 47u);
    // The other 14 commands are asynchronous, update_applications among them.
    EXPECT_EQ(synchronous, 33u);
    EXPECT_TRUE(names.contains("extract_employer"));
    // find_command gives null for an unknown name, which is why the pointer is asserted before it
    // is dereferenced.
    auto const* changes = app::find_command("update_applications");
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(changes->mode, app::Mode::Asynchronous);
}

TEST(CommandTable, ExtractEmployerAnswersTheNameOrAnEmptyText)
{
    app::Runtime runtime(2);
    auto named
        = call(runtime, "extract_employer", R"({"job":"Koch 100%\nHotel Adler, Grindelwald\n\nWir suchen dich."})");
    ASSERT_TRUE(named.answer.has_value());
    EXPECT_EQ(*named.answer, Json("Hotel Adler, Grindelwald"));
    // An ad with no employer found yields an empty text, not an error. A missing job key, by
    // contrast, is an argument error.
    auto none = call(runtime, "extract_employer", R"({"job":"Koch 100%\nWir suchen dich."})");
    ASSERT_TRUE(none.answer.has_value());
    EXPECT_EQ(*none.answer, Json(""));
    EXPECT_EQ(error_of(call(runtime, "extract_employer", "{}")),
        "invalid args `job` for command `extract_employer`: command extract_employer missing required key job");
}

TEST(CommandTable, NamesMatchExactly)
{
    app::Runtime runtime(2);
    // Changed case, a trailing space, shortened names and the empty name are all not found.
    for (auto name : { "Audit_cv", "audit_CV", "audit_cv ", "audit", "list_user", "" }) {
        auto outcome = call(runtime, name, "{}");
        EXPECT_FALSE(outcome.handled) << name;
    }
    // The not-found text is built from the name exactly as it was given.
    EXPECT_EQ(app::not_found_message("Audit_cv"), "Command Audit_cv not found");
}

TEST(CommandTable, ArgumentFailuresNameTheFirstFailingKey)
{
    struct Case {
        char const* command;
        char const* arguments;
        char const* message;
    };
    // Each message is "invalid args `key` for command `name`: " followed by the decoder's detail.
    // A wrong value is named by its type, and integers, booleans and strings also by their value,
    // for example integer `5` or string "ja". Errors inside nested records name only the outer
    // argument, such as struktur or items, with the detail of the innermost failure. An array
    // entry of six items is too long, and a compare item as an array needs exactly two elements.
    Case const cases[] = {
        { "audit_cv", "{}", "invalid args `text` for command `audit_cv`: command audit_cv missing required key text" },
        { "analyze_text", "{}",
            "invalid args `cv` for command `analyze_text`: command analyze_text missing required key cv" },
        { "analyze_text", R"({"cv":"a"})",
            "invalid args `job` for command `analyze_text`: command analyze_text missing required key job" },
        { "analyze_text", R"({"cv":null,"job":5})",
            "invalid args `cv` for command `analyze_text`: invalid type: null, expected a string" },
        { "analyze_text", R"({"cv":5,"job":5})",
            "invalid args `cv` for command `analyze_text`: invalid type: integer `5`, expected a string" },
        { "audit_cv", R"({"text":["a"]})",
            "invalid args `text` for command `audit_cv`: invalid type: sequence, expected a string" },
        { "audit_cv", R"({"text":{"a":1}})",
            "invalid args `text` for command `audit_cv`: invalid type: map, expected a string" },
        { "audit_cv", R"({"text":true})",
            "invalid args `text` for command `audit_cv`: invalid type: boolean `true`, expected a string" },
        { "reset_all_data", "{}",
            "invalid args `clearSavedData` for command `reset_all_data`: command reset_all_data missing required key "
            "clearSavedData" },
        { "reset_all_data", R"({"clearSavedData":"ja"})",
            "invalid args `clearSavedData` for command `reset_all_data`: invalid type: string \"ja\", expected a "
            "boolean" },
        { "reset_all_data", R"({"moveTo":3,"clearSavedData":true})",
            "invalid args `moveTo` for command `reset_all_data`: invalid type: integer `3`, expected a string" },
        { "documents_text", R"({"kinds":["a",1]})",
            "invalid args `kinds` for command `documents_text`: invalid type: integer `1`, expected a string" },
        { "documents_text", R"({"kinds":null})",
            "invalid args `kinds` for command `documents_text`: invalid type: null, expected a sequence" },
        { "export_cv_pdf", R"({"path":"x.pdf","struktur":"text"})",
            "invalid args `struktur` for command `export_cv_pdf`: invalid type: string \"text\", expected struct "
            "CvStruktur" },
        { "export_cv_pdf", R"({"path":"x.pdf","struktur":{"abschnitte":[{"eintraege":[{"datum":null}]}]}})",
            "invalid args `struktur` for command `export_cv_pdf`: invalid type: null, expected a string" },
        { "export_cv_pdf", R"({"path":"x.pdf","struktur":{"abschnitte":[{"eintraege":[["a","b","c","d","e","f"]]}]}})",
            "invalid args `struktur` for command `export_cv_pdf`: invalid length 6, expected fewer elements in "
            "array" },
        { "save_compare", R"({"items":[{"model":"m"}]})",
            "invalid args `items` for command `save_compare`: missing field `cv`" },
        { "save_compare", R"({"items":[{}]})",
            "invalid args `items` for command `save_compare`: missing field `model`" },
        { "save_compare", R"({"items":[["m"]]})",
            "invalid args `items` for command `save_compare`: invalid length 1, expected struct CompareItem with 2 "
            "elements" },
        { "save_compare", R"({"items":{"model":"m","cv":"c"}})",
            "invalid args `items` for command `save_compare`: invalid type: map, expected a sequence" },
        { "ai_post", R"({"url":"u","headers":{"a":1},"body":""})",
            "invalid args `headers` for command `ai_post`: invalid type: integer `1`, expected a string" },
        { "ai_post", R"({"url":"u","headers":[],"body":""})",
            "invalid args `headers` for command `ai_post`: invalid type: sequence, expected a map" },
    };
    app::Runtime runtime(2);
    for (auto const& test : cases)
        EXPECT_EQ(error_of(call(runtime, test.command, test.arguments)), test.message) << test.arguments;
}

TEST(CommandTable, PageNumberMustBeAnUnsigned32BitWholeNumber)
{
    // Every other argument of search_jobs is a valid string, so page is the only key that can
    // fail.
    std::string const base = R"("source":"arbeitnow","query":"","location":"","adzunaId":"","adzunaKey":"",)"
                             R"("joobleKey":"","rapidapiKey":"","careerjetAffid":"")";
    struct Case {
        char const* page;
        char const* detail; // nullptr: the page decodes
    };
    // The u32 range is 0 to 4294967295: 4294967296 is one too many and -1 is below it. 1e3 counts
    // as a floating-point number even though its value is whole, and a quoted number is a string.
    Case const cases[] = {
        { "1.5", "invalid type: floating point `1.5`, expected u32" },
        { "-1", "invalid value: integer `-1`, expected u32" },
        { "4294967296", "invalid value: integer `4294967296`, expected u32" },
        { "1e3", "invalid type: floating point `1000.0`, expected u32" },
        { "null", "invalid type: null, expected u32" },
        { "\"2\"", "invalid type: string \"2\", expected u32" },
        { "0", nullptr },
        { "4294967295", nullptr },
    };
    app::Runtime runtime(2);
    for (auto const& test : cases) {
        auto outcome = call(runtime, "search_jobs", "{" + base + R"(,"page":)" + test.page + "}");
        std::string const prefix = "invalid args `page` for command `search_jobs`: ";
        if (test.detail) {
            EXPECT_EQ(error_of(outcome), prefix + test.detail) << test.page;
        } else {
            // A valid page may still fail later for other reasons; the check only rules out an
            // argument error for page.
            ASSERT_TRUE(outcome.handled);
            if (!outcome.answer) {
                EXPECT_FALSE(outcome.answer.error().starts_with(prefix)) << test.page;
            }
        }
    }
}

TEST(CommandTable, OptionalTextsMayBeNullOrAbsentAndExtraKeysAreIgnored)
{
    app::Runtime runtime(2);
    // A missing password, a null password and unknown keys such as app and extra all decode. The
    // call may fail afterwards, but not on its arguments.
    for (auto arguments : { R"({"slug":"x"})", R"({"slug":"x","password":null})",
             R"({"slug":"x","password":"pw","app":{"evil":true},"extra":[1,2]})" }) {
        auto outcome = call(runtime, "switch_user", arguments);
        ASSERT_TRUE(outcome.handled);
        if (!outcome.answer) {
            EXPECT_FALSE(outcome.answer.error().starts_with("invalid args")) << arguments << outcome.answer.error();
        }
    }
    // An absent moveTo is accepted when clearSavedData is false.
    auto outcome = call(runtime, "reset_all_data", R"({"clearSavedData":false})");
    ASSERT_TRUE(outcome.handled);
    if (!outcome.answer) {
        EXPECT_FALSE(outcome.answer.error().starts_with("invalid args")) << outcome.answer.error();
    }
}

TEST(CommandTable, BytesPayloadIsRefused)
{
    app::Runtime runtime(2);
    app::CallPayload payload;
    // A bytes payload has no JSON object, so the key text is reported as unusable.
    payload.kind = app::CallPayload::Kind::Bytes;
    EXPECT_EQ(error_of(call(runtime, "audit_cv", std::move(payload))),
        "invalid args `text` for command `audit_cv`: command audit_cv expected a value for key text but the IPC call "
        "used a bytes payload");
}

TEST(CommandTable, AsynchronousCommandsDecodeInsideTheirTask)
{
    app::Runtime runtime(2);
    // Asynchronous commands report argument errors through reply with the same wording, because
    // the decoding happens inside their task.
    EXPECT_EQ(error_of(call(runtime, "rescan_document", "{}")),
        "invalid args `name` for command `rescan_document`: command rescan_document missing required key name");
    EXPECT_EQ(error_of(call(runtime, "read_pdf", R"({"path":7})")),
        "invalid args `path` for command `read_pdf`: invalid type: integer `7`, expected a string");
}

TEST(CommandTable, SynchronousCommandsRunOneAfterAnotherInArrivalOrder)
{
    // Four task threads could run the 50 calls in any order, yet the serial strand makes the
    // replies arrive in submission order. The mutex guards the vector because successive replies
    // may run on different pool threads.
    app::Runtime runtime(4);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::future<void>> done;
    for (int index = 0; index < 50; ++index) {
        auto promise = std::make_shared<std::promise<void>>();
        done.push_back(promise->get_future());
        app::CallPayload payload;
        payload.value = *json::parse(R"({"text":"x"})");
        app::invoke_handler(runtime, "audit_cv", std::move(payload), AppHandle::from_platform(),
            app::Reply([&, index, promise](Answer) {
                std::lock_guard lock(mutex);
                order.push_back(index);
                promise->set_value();
            }));
    }
    for (auto& future : done)
        future.get();
    for (int index = 0; index < 50; ++index)
        EXPECT_EQ(order[static_cast<std::size_t>(index)], index);
}

// The page sends only absolute paths, taken from the dialogs and drops. A relative path
// would reach into the folder the program was started in, and a NUL would cut the path
// short, so that "geheim.pdf\0.txt" read geheim.pdf.
TEST(CommandTable, PathsOfChosenFilesMustBeAbsoluteAndWhole)
{
    namespace fs = std::filesystem;
    merovant::testing::TemporaryFolder folder;
    merovant::testing::write_file(folder / "geheim.pdf", "%PDF-1.4 geheim");
    merovant::testing::write_file(folder / "bild.png", "png");
    fs::create_directories(folder / "Ordner");
    auto const started_in = fs::current_path();
    // The working directory is moved into the temporary folder, so a relative path would resolve
    // to the real files beside it.
    fs::current_path(folder.path());
    // absolute gives the full path as a JSON string. cut_short appends a NUL and ".txt", so a
    // reader that stopped at the NUL would reach a real file.
    auto const absolute = [&](std::string_view name) { return Json((folder.path() / name).native()).dump(); };
    auto const cut_short = [&](std::string_view name) {
        return Json((folder.path() / name).native() + std::string(1, '\0') + ".txt").dump();
    };

    app::Runtime runtime(2);
    // Saving a profile first lets the end of the test check that the refused resets removed
    // nothing.
    ASSERT_TRUE(call(runtime, "save_app_data", R"({"name":"Profil","json":"{}"})").answer);
    // Relative names, "./", ".", a leading "~/" and the empty path all count as not absolute.
    // Every NUL-cut path is refused too, and each case answers "Ungültiger Pfad".
    std::string const cases[][2] = {
        { "export_docx", R"({"path":"relative.docx","text":"x"})" },
        { "export_docx", R"({"path":)" + cut_short("brief.docx") + R"(,"text":"x"})" },
        { "export_docx", R"({"path":"","text":"x"})" },
        { "export_pdf", R"({"path":"relative.pdf","title":"t","text":"x"})" },
        { "export_pdf", R"({"path":"~/relative.pdf","title":"t","text":"x"})" },
        { "export_cv_pdf", R"({"path":"relative.pdf","struktur":{}})" },
        { "export_cv_pdf", R"({"path":)" + cut_short("cv.pdf") + R"(,"struktur":{}})" },
        { "read_pdf", R"({"path":"geheim.pdf"})" },
        { "read_pdf", R"({"path":)" + cut_short("geheim.pdf") + "}" },
        { "ocr_image", R"({"path":"bild.png"})" },
        { "ocr_image", R"({"path":)" + cut_short("bild.png") + "}" },
        { "add_document", R"({"src":"geheim.pdf"})" },
        { "add_document", R"({"src":"./geheim.pdf"})" },
        { "import_folder", R"({"folder":"Ordner"})" },
        { "import_folder", R"({"folder":"."})" },
        { "reset_all_data", R"({"moveTo":"Sicherung","clearSavedData":true})" },
        { "reset_all_data", R"({"moveTo":)" + cut_short("Sicherung") + R"(,"clearSavedData":true})" },
    };
    for (auto const& [command, arguments] : cases)
        EXPECT_EQ(error_of(call(runtime, command, arguments)), "Ungültiger Pfad") << command << " " << arguments;

    // Nothing was written beside the files, and the reset moved and removed nothing.
    std::set<std::string> left;
    // Only the three prepared entries remain, so no export wrote a file and no reset moved
    // anything here.
    for (auto const& entry : fs::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string> { "bild.png", "geheim.pdf", "Ordner" }));
    EXPECT_EQ(call(runtime, "load_app_data", R"({"name":"Profil"})").answer.value(), Json("{}"));
    EXPECT_EQ(call(runtime, "list_documents", "{}").answer.value(), Json::array());

    // A blank backup folder asks for none, and one that is not used is not checked.
    for (auto arguments : { R"({"moveTo":"  ","clearSavedData":true})", R"({"moveTo":"x","clearSavedData":false})" })
        EXPECT_TRUE(call(runtime, "reset_all_data", arguments).answer) << arguments;
    // An absolute path into the same folder is accepted, which shows the refusals above came from
    // the form of the path.
    EXPECT_TRUE(call(runtime, "export_docx", R"({"path":)" + absolute("brief.docx") + R"(,"text":"x"})").answer);
    fs::current_path(started_in);
}
