// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/json/JsonItems.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace sample {

// Checks the conversion between C++ structs and JSON text in both directions. The sample structs
// are registered through ENGINE_JSON_RECORD and have defaulted equality, so a test can write a
// value with ToJson, read it with FromJson and compare the whole result at once. Reading yields an
// optional: bad input leaves it empty and logs one line, which a LogCapture must already be in
// place to collect. Later tests look at single floats, where the text must be short and still
// restore the same bits, and at arrays wrapped under an "items" key.
struct TileInfo {
    int UniqueID = -1;
    engine::Vector3 OriginPos;
    int PatternIndex = 0;
    bool operator==(const TileInfo&) const = default;
};
// C++ cannot list a struct's members by itself, so they are named again here; the same names serve
// as JSON keys and in the field paths of log messages.
ENGINE_JSON_RECORD(TileInfo, UniqueID, OriginPos, PatternIndex)

struct QueueInfo {
    int Index = 0;
    int OverlapTileID = -1;
    bool IsLocked = false;
    bool operator==(const QueueInfo&) const = default;
};
ENGINE_JSON_RECORD(QueueInfo, Index, OverlapTileID, IsLocked)

struct SaveInfo {
    int Level = 0;
    std::vector<TileInfo> TileInfoList;
    std::vector<QueueInfo> QueueInfoList;
    bool operator==(const SaveInfo&) const = default;
};
ENGINE_JSON_RECORD(SaveInfo, Level, TileInfoList, QueueInfoList)

enum class Kind { Undo = 0, Shuffle = 1, Slot = 2 };

// Every kind of field at once.
struct Everything {
    bool flag = false;
    // The defaults of count, ratio and name differ from zero and empty, so a field left alone by
    // the reader can be told from one that was cleared.
    int count = 7;
    unsigned mask = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float ratio = 0.5f;
    double precise = 0.0;
    std::string name = "default";
    engine::Vector2 anchor;
    // An enum travels as its integer value, so Slot is written as 2; the name "Slot" as a string
    // is refused.
    Kind kind = Kind::Undo;
    std::vector<std::string> tags;
    // Nested lists give error paths with one index per level, such as grid[1][1].
    std::vector<std::vector<int>> grid;
    std::vector<TileInfo> tiles;
    QueueInfo queue;
    bool operator==(const Everything&) const = default;
};
ENGINE_JSON_RECORD(Everything, flag, count, mask, big, small, ratio, precise, name, anchor, kind, tags, grid, tiles,
                   queue)

}  // namespace sample

namespace engine {
namespace {

using sample::Everything;
using sample::SaveInfo;
using sample::TileInfo;

TEST(JsonRecord, WritesKeysInFieldOrderWithoutWhitespace) {
    SaveInfo save;
    save.Level = 3;
    // The second tile leaves its position as empty braces, yet the expected text still spells out
    // x, y and z as 0.0: fields at their defaults are written, not dropped.
    save.TileInfoList = {{0, {0.1f, -2.5f, 1.0f}, 4}, {7, {}, 0}};
    save.QueueInfoList = {{0, 7, false}, {7, -1, true}};
    EXPECT_EQ(ToJson(save),
              R"({"Level":3,"TileInfoList":[{"UniqueID":0,"OriginPos":{"x":0.1,"y":-2.5,"z":1.0},"PatternIndex":4},)"
              R"({"UniqueID":7,"OriginPos":{"x":0.0,"y":0.0,"z":0.0},"PatternIndex":0}],)"
              R"("QueueInfoList":[{"Index":0,"OverlapTileID":7,"IsLocked":false},{"Index":7,"OverlapTileID":-1,"IsLocked":true}]})");
    // An empty optional never equals a value, so this comparison also fails if the read itself
    // fails.
    EXPECT_EQ(FromJson<SaveInfo>(ToJson(save)), save);
    EXPECT_EQ(FromJson<SaveInfo>(ToJson(save, true)), save);
    // The search pins the indented layout: a line break and four spaces before a key of the outer
    // object.
    EXPECT_NE(ToJson(save, true).find("\n    \"TileInfoList\""), std::string::npos);
}

TEST(JsonRecord, EveryFieldKindRoundTrips) {
    Everything e;
    e.flag = true;
    e.count = std::numeric_limits<int>::min();
    e.mask = std::numeric_limits<unsigned>::max();
    // The largest 64-bit integer, 9223372036854775807, has no exact double. It would come back
    // changed if integers were passed through floating point on the way.
    e.big = std::numeric_limits<std::int64_t>::max();
    e.small = 255;
    e.ratio = 1.0f / 3.0f;
    // This sum is 0.30000000000000004, not 0.3, so it needs all 17 significant digits to survive.
    e.precise = 0.1 + 0.2;
    // Mixes non-ASCII characters with a quote, a backslash and a line break; the last three must
    // be escaped inside a JSON string.
    e.name = "naïve \"q\" \\ \n \u2603";
    e.anchor = {-0.5f, 1e-7f};
    e.kind = sample::Kind::Slot;
    // The empty string here and the empty row in grid must stay as elements; dropping them would
    // shift those that follow.
    e.tags = {"a", "", "c"};
    e.grid = {{1, 2}, {}, {3}};
    e.tiles = {{1, {1, 2, 3}, 2}};
    e.queue = {2, 1, true};
    const auto back = FromJson<Everything>(ToJson(e));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, e);
    // Records go straight to text; a document built from the same record prints the same.
    for (bool pretty : {false, true}) EXPECT_EQ(ToJson(e, pretty), DumpJson(ToJsonValue(e), pretty));
    EXPECT_EQ(ParseJson(ToJson(e, true), "pretty text"), ParseJson(ToJson(e), "compact text"));
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The capture has to exist before the read, because the test ends by checking that unknown
    // keys did not log anything.
    LogCapture log;
    const auto e = FromJson<Everything>(R"({"count": 3, "unknown": [1, {"x": null}], "queue": {"IsLocked": true}})");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->name, "default");
    EXPECT_EQ(e->ratio, 0.5f);
    // Defaults hold inside nested records too: the text gives queue only IsLocked, so
    // OverlapTileID stays at -1.
    EXPECT_EQ(e->queue.OverlapTileID, -1);
    EXPECT_TRUE(e->queue.IsLocked);
    EXPECT_EQ(FromJson<TileInfo>("{}"), TileInfo{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST(JsonRecord, NumbersThatFitTheFieldAreAccepted) {
    // Integer fields go by value, not by spelling: 3.0 and 2e2 are whole numbers and fit, so they
    // become 3 and 200. The limits of unsigned and int64 are included because they are the last
    // values that fit.
    const auto e = FromJson<Everything>(R"({"count": 3.0, "mask": 4294967295, "big": -9223372036854775808,
                                            "small": 2e2, "ratio": 2, "precise": 1e300})");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->mask, 4294967295u);
    EXPECT_EQ(e->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(e->small, 200);
    EXPECT_EQ(e->ratio, 2.0f);
    EXPECT_EQ(e->precise, 1e300);
}

struct BadInput {
    std::string text;
    std::string logFragment;  // the field named, or the kind of failure
    // GoogleTest calls this to print a parameter. Cutting the text at 60 bytes keeps the deeply
    // nested case, which is longer, from filling the output.
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.text.substr(0, 60); }
};

class JsonRecordBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(JsonRecordBadInputTest, GivesNoneWithOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(FromJson<Everything>(GetParam().text).has_value());
    // Asserts rather than expects, since the messages below read the first captured line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Everything")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains(GetParam().logFragment)) << log.Lines()[0];
}

// Each row pairs a text with a fragment its log line must contain. Range rows sit just past a
// limit, such as 2147483648 for int and 256 for a byte. 1e30 is a whole number, so it is reported
// as out of range, while 1.5 is not an integer at all. In the last row the 40 brackets and the
// object around them make 41 levels.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonRecordBadInputTest,
    ::testing::Values(
        BadInput{R"({"count": "3"})", "'count' must be an integer"},
        BadInput{R"({"count": 1.5})", "'count' must be an integer"},
        BadInput{R"({"count": 1e30})", "'count' is out of range"},
        BadInput{R"({"count": 2147483648})", "'count' is out of range"},
        BadInput{R"({"count": -2147483649})", "'count' is out of range"},
        BadInput{R"({"count": null})", "'count' must be an integer"},
        BadInput{R"({"mask": -1})", "'mask' must not be negative"},
        BadInput{R"({"small": 256})", "'small' is out of range"},
        BadInput{R"({"big": 9223372036854775808})", "'big' is out of range"},
        BadInput{R"({"flag": 1})", "'flag' must be true or false"},
        BadInput{R"({"ratio": 1e39})", "'ratio' is out of range"},
        BadInput{R"({"ratio": 3.4028236e38})", "'ratio' is out of range"},  // rounds to infinity as a float
        BadInput{R"({"ratio": "0.5"})", "'ratio' must be a number"},
        BadInput{R"({"name": 5})", "'name' must be a string"},
        BadInput{R"({"kind": "Slot"})", "'kind' must be an integer"},
        BadInput{R"({"anchor": [1, 2]})", "'anchor' must be an object"},
        BadInput{R"({"anchor": {"x": true}})", "'anchor.x' must be a number"},
        BadInput{R"({"tags": "a"})", "'tags' must be an array"},
        BadInput{R"({"tags": ["a", 2]})", "'tags[1]' must be a string"},
        BadInput{R"({"grid": [[1], [2, 2.5]]})", "'grid[1][1]' must be an integer"},
        BadInput{R"({"tiles": [{}, {"OriginPos": {"z": "up"}}]})", "'tiles[1].OriginPos.z' must be a number"},
        BadInput{R"({"queue": {"IsLocked": "yes"}})", "'queue.IsLocked'"},
        BadInput{R"([1, 2])", "the document must be an object"},
        BadInput{R"("text")", "the document must be an object"},
        BadInput{R"({"count": 3)", "parse error"},
        BadInput{R"({"count": 3} trailing)", "parse error"},
        BadInput{"", "parse error"},
        BadInput{"{\"name\": \"\xff\"}", "parse error"},
        BadInput{R"({"precise": 1e400})", "number overflow"},
        BadInput{"{\"grid\":" + std::string(40, '[') + std::string(40, ']') + "}", "nested 41 levels deep"}));

TEST(JsonRecord, DepthScanIgnoresBracketsInsideStrings) {
    // Only the outer object and the array under "b" count, which gives 2. The escaped quote does
    // not end the string, so the brackets after it are still text.
    EXPECT_EQ(JsonNestingDepth(R"({"a": "[[[[[{{{{\"[[[", "b": [1]})"), 2);
    const std::string deepInString = "{\"name\": \"" + std::string(100, '[') + "\"}";
    // A hundred brackets would be far too deep as arrays, but as string content they must pass the
    // depth check.
    EXPECT_EQ(FromJson<Everything>(deepInString)->name, std::string(100, '['));
}

TEST(JsonFloat, WritesTheShortestTextThatReadsBack) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},         {-2.5f, "-2.5"},  {1.0f, "1.0"},       {100.0f, "100.0"},
        {1.0f / 3, "0.33333334"}, {1e-7f, "1e-07"}, {16777216.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e+38"}, {-0.0f, "-0.0"},
        {1.9089614e20f, "1.9089614e+20"},  // nlohmann's own printer gives 1.9089614000000002e+20
    };
    // Whole values keep a ".0" in this text, so 1.0f gives "1.0", and negative zero keeps its
    // sign.
    for (const auto& [value, text] : cases) EXPECT_EQ(DumpJson(JsonFloat(value)), text) << value;
    // JSON has no number for infinity or NaN, so both turn into null.
    EXPECT_TRUE(JsonFloat(std::numeric_limits<float>::infinity()).is_null());
    EXPECT_TRUE(JsonFloat(std::numeric_limits<float>::quiet_NaN()).is_null());
}

// Digits from the first to the last non-zero one of a number's mantissa: "0.0012300e5" has 3.
std::size_t SignificantDigits(std::string_view text) {
    // Cuts off the exponent first, since its digits would otherwise be counted as part of the
    // mantissa.
    text = text.substr(0, text.find_first_of("eE"));
    const std::size_t first = text.find_first_of("123456789");
    // Zero has no non-zero digit to start from and counts as one digit.
    if (first == std::string_view::npos) return 1;
    const std::size_t last = text.find_last_of("123456789");
    const std::string_view span = text.substr(first, last - first + 1);
    // The decimal point may lie inside the span and is not a digit: "1.5" spans three characters
    // and counts 2. Outer zeros are already gone, so "100.0" and "1e+02" both count 1.
    return span.size() - static_cast<std::size_t>(std::count(span.begin(), span.end(), '.'));
}

TEST(JsonFloat, EveryFloatReadsBackBitForBitInTheShortestText) {
    // Random bit patterns cover every exponent and the subnormals.
    std::mt19937 random(12345);
    for (int i = 0; i < 50000; ++i) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns with all exponent bits set are infinities or NaNs, which would be written as
        // null and could not be read back as a float.
        if (!std::isfinite(value)) continue;
        const std::string text = DumpJson(JsonFloat(value));
        const auto back = FromJson<float>(text);
        ASSERT_TRUE(back.has_value()) << text;
        std::uint32_t backBits;
        std::memcpy(&backBits, &*back, sizeof backBits);
        // Compares bits rather than values, because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(backBits, bits) << text;

        char shortest[64];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        // Counts digits instead of comparing texts, since the layouts may differ, as in "1.0"
        // against "1". std::to_chars writes no terminator, so the length comes from the end
        // pointer.
        ASSERT_LE(SignificantDigits(text), SignificantDigits(std::string_view(shortest, end - shortest))) << text;
    }
}

TEST(JsonItems, ArraysAreWrappedUnderItems) {
    const std::vector<TileInfo> tiles = {{0, {1, 2, 0}, 3}, {1, {}, 4}};
    const std::string text = ToJsonItems(tiles);
    // rfind with position 0 can only match at the very start, which makes this a "starts with"
    // test that gives 0 on success.
    EXPECT_EQ(text.rfind(R"({"items":[{"UniqueID":0,)", 0), 0u) << text;
    EXPECT_EQ(FromJsonItems<TileInfo>(text), tiles);
    EXPECT_EQ(FromJsonItems<TileInfo>(ToJsonItems(tiles, true)), tiles);
    EXPECT_EQ(FromJsonItems<int>(R"({"items": [5, 6]})"), (std::vector<int>{5, 6}));
    // A missing "items" key is not an error: the list keeps its empty default, just as a missing
    // record field does.
    EXPECT_EQ(FromJsonItems<int>(R"({"other": 1})"), std::vector<int>{});

    for (const auto& [bad, fragment] : std::vector<std::pair<std::string, std::string>>{
             {R"([{"UniqueID": 1}])", "must be an object"},
             {R"({"items": {"UniqueID": 1}})", "'items' must be an array"},
             {R"({"items": [{"UniqueID": 1}, {"PatternIndex": "x"}]})", "'items[1].PatternIndex'"},
             {R"({"items": [)", "parse error"}}) {
        // A new capture for each text, so the count of one covers this text alone and not the
        // lines of earlier ones.
        LogCapture log;
        EXPECT_FALSE(FromJsonItems<TileInfo>(bad).has_value()) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_TRUE(log.Contains(fragment)) << log.Lines()[0];
    }
}

}  // namespace
}  // namespace engine
