#include "platform/gtk/bridge.h"

#include <gtest/gtest.h>

#include <vector>

using namespace merovant;
using namespace merovant::platform::gtk;

TEST(Bridge, MendsEscapesOfLoneSurrogatesOnly)
{
    struct Case {
        char const* json;
        char const* mended;
    };
    for (auto [json, mended] : std::vector<Case> {
             // An emoji cut in half: its high surrogate alone, at the end and inside a text.
             { R"({"text":"Hallo \ud83d"})", R"({"text":"Hallo \ufffd"})" },
             { R"({"text":"\ud83dx"})", R"({"text":"\ufffdx"})" },
             { R"({"text":"\ude00 danach"})", R"({"text":"\ufffd danach"})" },
             { R"({"text":"\uD83D\uD83D\uDE00"})", R"({"text":"\ufffd\uD83D\uDE00"})" },
             { R"({"\ud83d":1})", R"({"\ufffd":1})" },
             // Whole pairs and other escapes stay as they are.
             { R"({"text":"\ud83d\ude00"})", R"({"text":"\ud83d\ude00"})" },
             { R"({"text":"\u00e4\n\"\\"})", R"({"text":"\u00e4\n\"\\"})" },
             // An escaped backslash before "ud83d" is no escape of a code unit.
             { R"({"text":"\\ud83d"})", R"({"text":"\\ud83d"})" },
             { R"({"text":"ok"})", R"({"text":"ok"})" },
         })
        EXPECT_EQ(mend_lone_surrogates(json), mended) << json;
}

TEST(Bridge, DecodesACallWhoseTextHoldsALoneSurrogate)
{
    auto call = decode_call(R"({"name":"audit_cv","args":{"text":"Projektleiter \ud83d"}})");
    EXPECT_EQ(call.name, "audit_cv");
    EXPECT_EQ(call.args["text"], "Projektleiter \xEF\xBF\xBD");

    struct Case {
        char const* json;
        char const* name;
        char const* args;
    };
    for (auto [json, name, args] : std::vector<Case> {
             { R"({"name":"list_users","args":{}})", "list_users", "{}" },
             { R"({"name":"list_users"})", "list_users", "{}" },
             { R"({"name":"list_users","args":null})", "list_users", "{}" },
             { R"({"name":"x","args":[1]})", "x", "[1]" },
             { R"({"args":{}})", "", "{}" },
             { R"({"name":5})", "", "{}" },
             { R"("list_users")", "", "{}" },
             { "{", "", "{}" },
         }) {
        auto decoded = decode_call(json);
        EXPECT_EQ(decoded.name, name) << json;
        EXPECT_EQ(json::dump_compact(decoded.args), args) << json;
    }
}
