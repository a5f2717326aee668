// SPDX-License-Identifier: MIT
// JSON arrays kept under "items", as the level list and the downloaded lists are stored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nobrin/DB/JSONHelper.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace helpertest {

// Round-trips a small record type through the list helper, compact and pretty, and then feeds it
// documents that are odd or broken. A missing list or missing fields are accepted, while a wrong
// type, a bare array or cut-off text gives no list at all. The record supplies the defaults that
// absent fields fall back on, so its initialisers are part of what is tested.
struct Entry {
    std::string mode;
    int level = 0;
    std::string filepath;
};
ENGINE_JSON_RECORD(Entry, mode, level, filepath)

}  // namespace helpertest

namespace {

using helpertest::Entry;
using Nobrin::DB::JSONHelper;

TEST(JSONHelperTest, ReadsItemsInOrderAndWritesThemBackUnderItems) {
    const auto items = JSONHelper::FromJson<Entry>(
        R"({"items":[{"mode":"Classic","level":1,"filepath":"a"},{"mode":"Classic","level":2,"filepath":"b"}]})");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].filepath, "a");
    EXPECT_EQ((*items)[1].level, 2);

    EXPECT_EQ(JSONHelper::ToJson(*items),
              R"({"items":[{"mode":"Classic","level":1,"filepath":"a"},{"mode":"Classic","level":2,"filepath":"b"}]})");
    // Only the layout may change with the second argument, so the pretty text is read back as
    // well.
    const std::string pretty = JSONHelper::ToJson(*items, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    const auto back = JSONHelper::FromJson<Entry>(pretty);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)[1].filepath, "b");

    // Elements need not be records, and an empty list still writes its key.
    EXPECT_EQ(JSONHelper::ToJson(std::vector<int>{}), R"({"items":[]})");
}

TEST(JSONHelperTest, BrokenDocumentsGiveNoneWithALogLine) {
    struct Case {
        const char* text;
        bool readable;
        std::size_t count;
    };
    const Case cases[] = {
        {R"({"items":[]})", true, 0},
        {R"({"other":1})", true, 0},  // no "items": an empty list
        {R"({"items":[{"level":3}]})", true, 1},  // missing fields keep their defaults
        {R"({"items":[{"level":"3"}]})", false, 0},
        {R"({"items":{"level":3}})", false, 0},
        {R"([{"level":3}])", false, 0},
        {R"({"items":[)", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a log line from an earlier document cannot satisfy this
        // one.
        engine::LogCapture log;
        const auto items = JSONHelper::FromJson<Entry>(c.text, "level list");
        EXPECT_EQ(items.has_value(), c.readable) << c.text;
        if (items) {
            EXPECT_EQ(items->size(), c.count) << c.text;
        } else {
            EXPECT_TRUE(log.Contains("level list")) << c.text;
        }
    }
}

}  // namespace
