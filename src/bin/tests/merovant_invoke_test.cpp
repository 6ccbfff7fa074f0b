#include "testing/support.h"

#include <gtest/gtest.h>

using merovant::testing::binary_dir;
using merovant::testing::run_program;

namespace {

std::string invoke_program() { return (binary_dir() / "merovant-invoke").string(); }

}

TEST(MerovantInvoke, PrintsTheAnswerAsOneJsonLine)
{
    struct Case {
        std::vector<std::string> arguments;
        char const* output;
    };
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
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, test.output);
    }
}

TEST(MerovantInvoke, RefusesBadArgumentsWithUsage)
{
    for (std::vector<std::string> arguments : { std::vector<std::string> {}, { "audit_cv", "{kaputt" },
             { "audit_cv", "{}", "zu viel" } }) {
        std::vector<std::string> command { invoke_program() };
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto result = run_program(command);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error.find("Nutzung: merovant-invoke"), std::string::npos);
    }
}
