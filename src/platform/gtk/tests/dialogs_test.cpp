#include "platform/gtk/dialogs.h"
#include "platform/gtk/test_hooks.h"

#include "testing/support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace merovant;
using namespace merovant::platform::gtk;

namespace {

Json parse(char const* text) { return json::parse(text).value(); }

}

TEST(Dialogs, MessageButtonsFromPresetsAndCustomLabels)
{
    struct Case {
        char const* args;
        char const* labels;
        char const* closed;
    };
    for (auto [args, labels, closed] : std::vector<Case> {
             { R"({"message":"x"})", R"(["Ok"])", "Ok" },
             { R"({"message":"x","buttons":"OkCancel"})", R"(["Ok","Cancel"])", "Cancel" },
             { R"({"message":"x","buttons":"YesNo"})", R"(["Yes","No"])", "No" },
             { R"({"message":"x","buttons":"YesNoCancel"})", R"(["Yes","No","Cancel"])", "Cancel" },
             { R"({"message":"x","buttons":"Sonstwas"})", R"(["Ok"])", "Ok" },
             { R"({"message":"x","buttons":{"ok":"Ja, löschen","cancel":"Abbrechen"}})",
                 R"(["Ja, löschen","Abbrechen"])", "Abbrechen" },
             { R"({"message":"x","buttons":{"ok":"Sichern","no":"Ohne","cancel":"Abbrechen"}})",
                 R"(["Sichern","Ohne","Abbrechen"])", "Abbrechen" },
             { R"({"message":"x","buttons":{"ok":"Juhuu! 🎉"}})", R"(["Juhuu! 🎉"])", "Juhuu! 🎉" },
             { R"({"message":"x","buttons":{}})", R"(["Ok"])", "Ok" },
         }) {
        auto options = message_options(parse(args), "Kestrune Beta");
        EXPECT_EQ(json::dump_compact(options.labels_json()), labels) << args;
        EXPECT_EQ(options.closed_label(), closed) << args;
    }

    auto preset = message_options(parse(R"({"message":"x","buttons":"YesNoCancel"})"), "Kestrune Beta");
    EXPECT_EQ(preset.buttons[0].text, "Ja");
    EXPECT_EQ(preset.buttons[1].text, "Nein");
    EXPECT_EQ(preset.buttons[2].text, "Abbrechen");

    auto plain = message_options(parse(R"({"message":"Gespeichert."})"), "Kestrune Beta");
    EXPECT_EQ(plain.title, "Kestrune Beta");
    EXPECT_EQ(plain.kind, "info");
    auto warning = message_options(parse(R"({"message":"m","title":"App zurücksetzen?","kind":"warning"})"), "K");
    EXPECT_EQ(warning.title, "App zurücksetzen?");
    EXPECT_EQ(warning.kind, "warning");
}

TEST(Dialogs, StandInAnswersTakeTheShapeOfTheNativeOnes)
{
    auto single = open_dialog_options(parse(R"({"filters":[{"name":"PDF","extensions":["pdf"]}]})"));
    auto several = open_dialog_options(parse(R"({"multiple":true})"));
    auto save = save_dialog_options(parse(R"({"defaultPath":"Brief.docx"})"));
    struct Case {
        FileDialogOptions const* options;
        char const* queued;
        char const* answer;
    };
    for (auto [options, queued, answer] : std::vector<Case> {
             { &single, R"("/tmp/cv.pdf")", R"("/tmp/cv.pdf")" },
             { &single, R"(["/tmp/a.pdf","/tmp/b.pdf"])", R"("/tmp/a.pdf")" },
             { &single, "null", "null" },
             { &single, R"("")", "null" },
             { &single, "[]", "null" },
             { &single, "5", "null" },
             { &several, R"(["/tmp/a.pdf","/tmp/b.pdf"])", R"(["/tmp/a.pdf","/tmp/b.pdf"])" },
             { &several, R"("/tmp/a.pdf")", R"(["/tmp/a.pdf"])" },
             { &several, "null", "null" },
             { &save, R"("/tmp/Brief.docx")", R"("/tmp/Brief.docx")" },
             { &save, R"(["/tmp/x.docx"])", R"("/tmp/x.docx")" },
             { &save, "null", "null" },
         })
        EXPECT_EQ(json::dump_compact(file_dialog_answer(*options, parse(queued))), answer) << queued;

    auto question = message_options(parse(R"({"message":"x","buttons":{"ok":"Weiter","cancel":"Abbrechen"}})"), "K");
    EXPECT_EQ(message_answer(question, parse(R"("Weiter")")), "Weiter");
    EXPECT_EQ(message_answer(question, parse(R"("Abbrechen")")), "Abbrechen");
    // Null closes the box, and so does a label the box does not have.
    EXPECT_EQ(message_answer(question, parse("null")), "Abbrechen");
    EXPECT_EQ(message_answer(question, parse(R"("Ok")")), "Abbrechen");
}

TEST(Dialogs, FileDialogTitlesFiltersAndTheDownloadDialog)
{
    EXPECT_EQ(open_dialog_options(parse("{}")).title, "Datei öffnen");
    EXPECT_EQ(open_dialog_options(parse(R"({"directory":true})")).title, "Ordner wählen");
    EXPECT_EQ(open_dialog_options(parse(R"({"directory":true})")).action, FileDialogAction::OpenFolder);
    EXPECT_EQ(open_dialog_options(parse(R"({"title":"Zielordner für die Sicherung wählen","directory":true})")).title,
        "Zielordner für die Sicherung wählen");
    EXPECT_EQ(save_dialog_options(parse("{}")).title, "Speichern unter");
    EXPECT_EQ(
        json::dump_compact(
            open_dialog_options(parse(R"({"filters":[{"name":"Bilder","extensions":["png",3]},7]})")).filters_json()),
        R"([{"name":"Bilder","extensions":["png"]}])");

    auto pdf = download_dialog_options("RAV-Nachweis-Dezember-2026.pdf");
    EXPECT_EQ(pdf.action, FileDialogAction::Save);
    EXPECT_EQ(pdf.default_path, "RAV-Nachweis-Dezember-2026.pdf");
    EXPECT_EQ(json::dump_compact(pdf.filters_json()), R"([{"name":"PDF","extensions":["pdf"]}])");
    EXPECT_EQ(json::dump_compact(download_dialog_options("SCAN.PDF").filters_json()),
        R"([{"name":"PDF","extensions":["pdf"]}])");
    EXPECT_EQ(json::dump_compact(download_dialog_options("Brief.docx").filters_json()), "[]");
    EXPECT_EQ(json::dump_compact(download_dialog_options("pdf").filters_json()), "[]");

    EXPECT_EQ(extension_pattern("pdf"), "*.[pP][dD][fF]");
    EXPECT_EQ(extension_pattern("7z"), "*.7[zZ]");
    EXPECT_EQ(extension_pattern("*"), "*");
    EXPECT_EQ(extension_pattern("a*b"), "*.[aA]?[bB]");
}

TEST(TestHooks, RunOnlyUnderAutomationWithTheVariableSet)
{
    struct Case {
        Automation automation;
        char const* dialogs;
        char const* prints;
        bool answers_dialogs;
        bool prints_to_files;
    };
    for (auto [automation, dialogs, prints, answers_dialogs, prints_to_files] : std::vector<Case> {
             { Automation::Off, "/tmp/answers.jsonl", "/tmp/prints", false, false },
             { Automation::Off, nullptr, nullptr, false, false },
             { Automation::Allowed, nullptr, nullptr, false, false },
             { Automation::Allowed, "", "", false, false },
             { Automation::Allowed, "/tmp/answers.jsonl", nullptr, true, false },
             { Automation::Allowed, nullptr, "/tmp/prints", false, true },
             { Automation::Allowed, "/tmp/answers.jsonl", "/tmp/prints", true, true },
         }) {
        auto hooks = TestHooks::from_values(automation, dialogs, prints);
        EXPECT_EQ(hooks.dialog_answers() != nullptr, answers_dialogs);
        EXPECT_EQ(hooks.print_folder().has_value(), prints_to_files);
        EXPECT_EQ(hooks.active(), answers_dialogs || prints_to_files);
    }
    EXPECT_EQ(TestHooks::from_values(Automation::Allowed, "/tmp/a", "/tmp/p").description(),
        "test hooks: dialogs answered from /tmp/a; prints written into /tmp/p");
}

TEST(TestHooks, AnswersInFileOrderAndLogsEachDialog)
{
    merovant::testing::TemporaryFolder folder;
    auto file = folder / "answers.jsonl";
    merovant::testing::write_file(file, "\"/tmp/cv.pdf\"\n\n  \nnull\n");
    DialogAnswers answers(file);
    EXPECT_EQ(answers.next(), "/tmp/cv.pdf");
    EXPECT_TRUE(answers.next().is_null());
    // The file is read anew each time: an answer appended later is the next one.
    merovant::testing::write_file(file, "\"/tmp/cv.pdf\"\n\n  \nnull\n[\"/a\",\"/b\"]\nkein JSON\n\"Ja\"\r\n");
    EXPECT_EQ(json::dump_compact(answers.next()), R"(["/a","/b"])");
    EXPECT_TRUE(answers.next().is_null());
    EXPECT_EQ(answers.next(), "Ja");
    // Once the file holds no more, every dialog is cancelled, and takes no answer: one
    // appended later goes to the dialog after.
    EXPECT_TRUE(answers.next().is_null());
    EXPECT_TRUE(answers.next().is_null());
    merovant::testing::write_file(file, "\"/tmp/cv.pdf\"\n\n  \nnull\n[\"/a\",\"/b\"]\nkein JSON\n\"Ja\"\r\n\"Nein\"");
    EXPECT_EQ(answers.next(), "Nein");
    EXPECT_TRUE(answers.next().is_null());

    DialogRecord record { "message", "Löschen?", "Wirklich?", "warning", parse(R"(["Yes","No"])"), Json(), Json() };
    answers.log(record, "No");
    DialogRecord open { "open", "Datei öffnen", Json(), Json(), Json(), "/tmp",
        parse(R"([{"name":"PDF","extensions":["pdf"]}])") };
    answers.log(open, Json());
    EXPECT_EQ(merovant::testing::read_file(folder / "answers.jsonl.log"),
        R"({"dialog":"message","title":"Löschen?","message":"Wirklich?","kind":"warning","buttons":["Yes","No"],)"
        R"("defaultPath":null,"filters":null,"answer":"No"})"
        "\n"
        R"({"dialog":"open","title":"Datei öffnen","message":null,"kind":null,"buttons":null,"defaultPath":"/tmp",)"
        R"("filters":[{"name":"PDF","extensions":["pdf"]}],"answer":null})"
        "\n");

    DialogAnswers missing(folder / "nicht-da.jsonl");
    EXPECT_TRUE(missing.next().is_null());
}

TEST(TestHooks, PrintFilesNeverOverwriteAnEarlierPrint)
{
    merovant::testing::TemporaryFolder folder;
    auto prints = folder / "prints";
    auto hooks = TestHooks::from_values(Automation::Allowed, nullptr, prints.c_str());
    EXPECT_EQ(hooks.next_print_file(), prints / "print-1.pdf");
    merovant::testing::write_file(prints / "print-2.pdf", "%PDF");
    merovant::testing::write_file(prints / "print-3.pdf", "%PDF");
    EXPECT_EQ(hooks.next_print_file(), prints / "print-4.pdf");
    EXPECT_EQ(hooks.next_print_file(), prints / "print-5.pdf");

    merovant::testing::write_file(prints / "print-1.pdf", "%PDF");
    auto restarted = TestHooks::from_values(Automation::Allowed, nullptr, prints.c_str());
    EXPECT_EQ(restarted.next_print_file(), prints / "print-4.pdf");
    EXPECT_FALSE(TestHooks::from_values(Automation::Off, nullptr, prints.c_str()).next_print_file().has_value());
}
