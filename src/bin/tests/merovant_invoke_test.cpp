/*
 * Runs the built merovant-invoke program as a child process and checks its exit code and output
 * streams. An answered command, even a failing or unknown one, must exit 0 with exactly one JSON
 * line on standard output, while a wrong argument count or unparsable argument JSON must exit 2
 * with the usage text on standard error. A second test makes sure pipes and endless devices are
 * refused as inputs and as export targets, instead of being read or replaced.
 */
#include "testing/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using merovant::testing::binary_dir;
using merovant::testing::run_program;

namespace {

// The program is looked up in the build folder, so it has to be built beside the tests.
std::string invoke_program() { return (binary_dir() / "merovant-invoke").string(); }

}

TEST(MerovantInvoke, PrintsTheAnswerAsOneJsonLine)
{
    struct Case {
        std::vector<std::string> arguments;
        char const* output;
    };
    // The first two cases give the same answer because main leaves the payload at its default when
    // no JSON is given; the third shows that names are matched case-sensitively and that an
    // unknown name is still answered as an err line.
    Case const cases[] = {
        { { "audit_cv", "{}" },
            "{\"err\":\"invalid args `text` for command `audit_cv`: command audit_cv missing required key text\"}\n" },
        { { "audit_cv" },
            "{\"err\":\"invalid args `text` for command `audit_cv`: command audit_cv missing required key text\"}\n" },
        { { "Audit_cv", "{}" }, "{\"err\":\"Command Audit_cv not found\"}\n" },
    };
    for (auto const& test : cases) {
        std::vector<std::string> command { invoke_program() };
        command.insert(command.end(), test.arguments.begin(), test.arguments.end());
        auto result = run_program(command);
        // main returns 0 whenever an answer arrives, whatever it says; only usage returns 2.
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, test.output);
    }
}

TEST(MerovantInvoke, ReadsAndWritesOnlyRegularFiles)
{
    // Reading a pipe or an endless device never returned, and an export replaced them.
    merovant::testing::TemporaryFolder folder;
    // A FIFO in the temporary folder, owner-only, stands for any file that is not regular.
    auto pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        char const* output;
    };
    // Both readers get a non-regular file; both exports aim at the FIFO and must refuse with the
    // "nicht erstellbar" message.
    Case const cases[] = {
        { { "read_pdf", R"({"path":")" + pipe + R"("})" }, "{\"err\":\"Datei nicht lesbar: Keine reguläre Datei\"}\n" },
        { { "read_pdf", R"({"path":"/dev/zero"})" }, "{\"err\":\"Datei nicht lesbar: Keine reguläre Datei\"}\n" },
        { { "export_pdf", R"({"path":")" + pipe + R"(","title":"t","text":"x"})" },
            "{\"err\":\"Datei nicht erstellbar: Keine reguläre Datei\"}\n" },
        { { "export_docx", R"({"path":")" + pipe + R"(","text":"x"})" },
            "{\"err\":\"Datei nicht erstellbar: Keine reguläre Datei\"}\n" },
    };
    for (auto const& test : cases) {
        std::vector<std::string> command { invoke_program() };
        command.insert(command.end(), test.arguments.begin(), test.arguments.end());
        auto result = run_program(command);
        // The command name is streamed into the message so that a failure names its case.
        EXPECT_EQ(result.exit_code, 0) << test.arguments.at(0);
        EXPECT_EQ(result.standard_output, test.output) << test.arguments.at(0);
    }
    // The refused exports must have left the FIFO in place, not swapped a regular file in.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(MerovantInvoke, RefusesBadArgumentsWithUsage)
{
    // No arguments, unparsable JSON and a third argument each fail one of main's checks and end in
    // usage.
    for (std::vector<std::string> arguments : { std::vector<std::string> {}, { "audit_cv", "{kaputt" },
             { "audit_cv", "{}", "zu viel" } }) {
        std::vector<std::string> command { invoke_program() };
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto result = run_program(command);
        EXPECT_EQ(result.exit_code, 2);
        // Nothing reaches standard output, because usage returns before any JSON line is printed.
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error.find("Nutzung: merovant-invoke"), std::string::npos);
    }
}
