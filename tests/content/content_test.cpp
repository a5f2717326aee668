// SPDX-License-Identifier: MIT
// The game's shipped content: levels and the level list, pattern pictures, phrase tables, the SVG
// art and the synthesized sounds. Each test reads the files the game reads, the way it reads them.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/Pcm.h"
#include "engine/resources/Resources.h"
#include "support/SoundLevels.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the shipped files by loading them and measuring what comes out. Levels and phrase tables
// go through engine::Resources and ParseResource, the pattern list is parsed straight from its
// file, the pictures are drawn with SDL_ttf and SDL_image and their visible pixels counted, and
// the built sounds are measured sample by sample. The helpers mostly turn bad input into an empty
// value, which the assertions of the tests then reject. Each test that uses fonts starts SDL_ttf
// itself and shuts it down at its end, after closing its fonts.
const std::string kGameData = LUMIQ_SOURCE_ASSETS;
const std::string kResources = kGameData + "/Resources";

// Paths are given without an extension, as in "levelinfo" or "Localization/de". A missing resource
// is reported here and comes back as a null value, so callers must check is_object() before they
// read from the result.
json ParseResource(const engine::Resources& resources, const std::string& path) {
    const auto text = resources.LoadText(path);
    if (!text) {
        ADD_FAILURE() << "resource '" << path << "' not found";
        return json();
    }
    // Without exceptions a syntax error gives a discarded value. It is not an object either, so
    // the same check in the callers stops on it.
    json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << path << " is not valid JSON";
    return parsed;
}

// Asks contains() before it reads a member: on a const json, operator[] with a key that is not
// there is undefined behaviour, not an error. The tests rely on this before they read x and y.
bool IsVector(const json& v) {
    return v.is_object() && v.contains("x") && v.contains("y") && v.contains("z") && v["x"].is_number() &&
           v["y"].is_number() && v["z"].is_number();
}

// Reads the bytes unchanged. A missing file gives an empty text, which does not parse as JSON.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns a list of hexadecimal numbers separated by blanks into code points: "1F469 200D 1F4BB"
// gives three, which together form one joined emoji.
std::vector<std::uint32_t> CodePoints(const std::string& hex) {
    std::vector<std::uint32_t> out;
    std::istringstream words(hex);
    std::string word;
    while (words >> word) {
        std::size_t used = 0;
        // stoul stops at the first character it cannot use and reports how far it came. For "1F6G"
        // it reads three of four characters, which the next line turns into a failure. A word that
        // does not start with a number makes it throw, which ends the test.
        const unsigned long cp = std::stoul(word, &used, 16);
        EXPECT_EQ(used, word.size()) << "'" << word << "' is not a hexadecimal code point";
        out.push_back(static_cast<std::uint32_t>(cp));
    }
    return out;
}

// The reverse of Decode below: writes each code point in one to four bytes, depending on its size.
std::string Utf8(const std::vector<std::uint32_t>& cps) {
    std::string s;
    for (std::uint32_t c : cps) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // For U+1F600 the four bytes are F0 9F 98 80: the top bits are 0, then come the
            // six-bit groups 1F, 18 and 00, each with 0x80 added.
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// Counts the pixels with an alpha above 16 of 255, so that the faintest edges do not count as
// drawn. The caller keeps ownership of its surface; only the converted copy is freed.
int VisiblePixels(SDL_Surface* surface) {
    // In this format each pixel is one 32-bit number with alpha in its top eight bits, whatever
    // format the surface came in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // A failed conversion counts as nothing visible, which fails the "greater than" checks of the
    // callers.
    if (!argb) return 0;
    int visible = 0;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is the length of a row in bytes and may include padding, so the row is found
        // with a byte pointer before it is read as pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) > 16) ++visible;
    }
    SDL_FreeSurface(argb);
    return visible;
}

// Gives 0 when the list is missing or broken. A level with three or more tiles then fails its
// picture check, and nothing throws.
int PatternCount() {
    const json patterns = json::parse(ReadFile(kResources + "/Patterns.json"), nullptr, false);
    return patterns.is_object() && patterns.contains("items") ? static_cast<int>(patterns["items"].size()) : 0;
}

// ------------------------------------------------------------------------------------------------

TEST(LevelContent, EveryListedLevelLoadsWithTheShapeTheLoaderReads) {
    const engine::Resources resources(kResources, "");
    const json list = ParseResource(resources, "levelinfo");
    ASSERT_TRUE(list.is_object() && list.contains("items") && list["items"].is_array());
    const json& items = list["items"];
    // Also makes sure the set of numbers below is not empty when its first and last elements are
    // read.
    ASSERT_GE(items.size(), 30u);

    std::set<int> numbers;
    std::map<int, json> boards;
    for (const json& entry : items) {
        ASSERT_TRUE(entry.contains("mode") && entry["mode"].is_number_integer());
        ASSERT_TRUE(entry.contains("level") && entry["level"].is_number_integer());
        ASSERT_TRUE(entry.contains("filepath") && entry["filepath"].is_string());
        const int level = entry["level"].get<int>();
        // insert() reports false in second when the number was already there.
        EXPECT_TRUE(numbers.insert(level).second) << "level " << level << " is listed twice";
        boards[level] = ParseResource(resources, "Levels/" + entry["filepath"].get<std::string>());
    }
    // Navigation walks 1 .. Count: every number in between must be there.
    EXPECT_EQ(*numbers.begin(), 1);
    // The numbers are distinct, so a lowest of 1 and a highest equal to their count leave no room
    // for a gap: thirty different numbers from 1 to 30 are all of them.
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(items.size()));

    const int patterns = PatternCount();
    for (const auto& [level, board] : boards) {
        // Adds the level to each failure message inside the loop, since the messages themselves
        // name only layers and tiles.
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(board.is_object());
        ASSERT_TRUE(board.contains("c") && IsVector(board["c"]));
        ASSERT_TRUE(board.contains("b") && IsVector(board["b"]));
        ASSERT_TRUE(board.contains("l") && board["l"].is_array() && !board["l"].empty());

        int tiles = 0;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;  // the box includes the origin, as the game measures
        for (const json& layer : board["l"]) {
            ASSERT_TRUE(layer.contains("i") && layer["i"].is_number_integer());
            ASSERT_TRUE(layer.contains("p") && IsVector(layer["p"]));
            ASSERT_TRUE(layer.contains("t") && layer["t"].is_array());
            const int index = layer["i"].get<int>();
            // Starts empty for each layer, so a tile is compared only with tiles of its own layer.
            // Tiles of different layers may cover each other.
            std::vector<std::pair<float, float>> placed;
            for (const json& tile : layer["t"]) {
                ASSERT_TRUE(tile.contains("p") && IsVector(tile["p"]));
                ASSERT_TRUE(tile.contains("i") && tile["i"].is_number_integer());
                ASSERT_TRUE(tile.contains("a") && tile["a"].is_boolean());
                // The layer's index is stored again in each of its tiles, and the two must agree.
                EXPECT_EQ(tile["i"].get<int>(), index);
                // A tile's place is relative to its layer, so both positions are added before
                // anything is measured. The neighbour check compares centres: a distance of 1
                // passes, and 0.999 leaves room for rounding in the sum.
                const float x = layer["p"]["x"].get<float>() + tile["p"]["x"].get<float>();
                const float y = layer["p"]["y"].get<float>() + tile["p"]["y"].get<float>();
                // Tiles of one layer lie side by side, never on top of each other.
                for (const auto& [ox, oy] : placed)
                    EXPECT_GE(std::hypot(x - ox, y - oy), 0.999f) << "layer " << index << " at " << x << ", " << y;
                placed.emplace_back(x, y);
                // A tile is one unit wide and high and placed by its centre, so its edges are half
                // a unit away. Nine columns with centres from -4 to 4 span -4.5 to 4.5, exactly
                // the 9 units allowed below.
                minX = std::min(minX, x - 0.5f);
                maxX = std::max(maxX, x + 0.5f);
                minY = std::min(minY, y - 0.5f);
                maxY = std::max(maxY, y + 0.5f);
                ++tiles;
            }
        }
        // Being a multiple of three also makes tiles / 3 exact in the picture check below, which
        // rounds up: 102 tiles are 34 triples, and (34 + 2) / 3 gives 12 pictures.
        EXPECT_EQ(tiles % 3, 0) << tiles << " tiles cannot all be matched in threes";
        EXPECT_LE(maxX - minX, 9.0f) << "wider than the view holds";
        EXPECT_LE(maxY - minY, 10.0f) << "taller than the space above the tray";
        // The left and right edges must mirror each other: -3.5 and 3.5 add up to 0, while -3.5
        // and 4.5 would leave 1.
        EXPECT_NEAR(minX + maxX, 0.0f, 1e-4f) << "not centred on x = 0";
        // Enough pictures for its triples: each picture serves at most three of them.
        EXPECT_LE((tiles / 3 + 2) / 3, patterns);
        if (level == 1) {
            EXPECT_EQ(board["l"].size(), 1u) << "the tutorial level has a single layer";
        }
        // The numbers run from 1 to the count, so this is the last level. It has to be a big one:
        // a new level added at the end of the list must meet these limits too.
        if (level == static_cast<int>(items.size())) {
            EXPECT_GE(board["l"].size(), 5u);
            EXPECT_GE(tiles, 100);
        }
    }
}

TEST(PatternContent, FortyOrMoreDistinctPicturesAllDrawnByTheEmojiFont) {
    const json patterns = json::parse(ReadFile(kResources + "/Patterns.json"), nullptr, false);
    // A file that does not parse is not an object, so this stops the test before anything is read
    // from it.
    ASSERT_TRUE(patterns.is_object() && patterns.contains("items") && patterns["items"].is_array());
    ASSERT_GE(patterns["items"].size(), 40u);

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((std::string(LUMIQ_FONT_DIR) + "/NotoColorEmoji.ttf").c_str(), 109);
    ASSERT_NE(font, nullptr) << TTF_GetError();

    // Names and code point texts are kept apart, because two entries can differ in name and still
    // show the same picture.
    std::set<std::string> names, sequences;
    for (const json& item : patterns["items"]) {
        ASSERT_TRUE(item.contains("name") && item["name"].is_string());
        ASSERT_TRUE(item.contains("codepoints") && item["codepoints"].is_string());
        const std::string name = item["name"].get<std::string>();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        EXPECT_TRUE(sequences.insert(item["codepoints"].get<std::string>()).second) << "picture used twice";
        const auto cps = CodePoints(item["codepoints"].get<std::string>());
        // Stops before an empty text is given to the renderer.
        ASSERT_FALSE(cps.empty());
        // Checks the code points one by one, joiners included. Drawing the whole sequence
        // afterwards shows that something visible comes of it.
        for (std::uint32_t cp : cps) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << std::hex << cp;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, Utf8(cps).c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(drawn, nullptr) << TTF_GetError();
        // More than an eighth of the area must be visible: a drawing of 100 by 100 pixels needs
        // over 1250. This catches a glyph that the font has but draws blank.
        EXPECT_GT(VisiblePixels(drawn), drawn->w * drawn->h / 8);
        SDL_FreeSurface(drawn);
    }
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
    TTF_CloseFont(font);
    TTF_Quit();
}

// The tests of keys and of letters walk this list, so a new table is covered by them only once its
// language is added here.
const char* const kLanguages[] = {"en", "es", "fr", "de", "pt"};

json PhraseTable(const engine::Resources& resources, const std::string& language) {
    return ParseResource(resources, "Localization/" + language);
}

// The code points of a UTF-8 text (the tables are valid UTF-8: the JSON parser refuses anything else).
std::vector<std::uint32_t> Decode(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte tells how many more belong to the character: none below 0x80, one below
        // 0xE0, two below 0xF0, otherwise three.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The shift leaves the value bits of the first byte: five, four or three for one, two or
        // three further bytes. The letter é is C3 A9: C3 gives 3, and 3 * 64 + 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        // Steps over the whole character, so that the next round starts at a first byte again.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The "[0]", "[1]", ... markers of a text, in order, each once.
std::set<std::string> Markers(const std::string& text) {
    // A set, so a translation may put the markers in another order or repeat one and still compare
    // equal to the English.
    std::set<std::string> found;
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        // A marker needs at least one character between the brackets, and digits only: "[0] s"
        // gives "[0]", while "[]" and "[a]" give nothing. For "[12]" the first character that is
        // no digit is the closing bracket itself, which is what the comparison with end tests.
        const std::size_t end = text.find(']', at);
        if (end != std::string::npos && end > at + 1 &&
            text.find_first_not_of("0123456789", at + 1) == end)
            found.insert(text.substr(at, end - at + 1));
    }
    return found;
}

TEST(PhraseContent, EveryTableHasExactlyTheEnglishKeysWithTheirTokens) {
    const engine::Resources resources(kResources, "");
    const json en = PhraseTable(resources, "en");
    ASSERT_TRUE(en.is_object());

    // Every phrase key the game's code asks for, the stand-in screens' too.
    for (const char* key : {"Comment_AllLevelClear", "Comment_Charge", "Comment_ExitGame", "Comment_IsFirstLevel",
                            "Comment_LoadLevelFailed", "Comment_LoadNextLevel", "Comment_LoadPrevLevel",
                            "Comment_NotAllowNextLevel", "Comment_NotReadyAd", "Comment_Restart",
                            "Comment_ShowMore", "Comment_UnLockQueue", "Comment_Share", "Tutorial_Page1",
                            "Tutorial_Page2", "Tutorial_Page3", "Label_Tagline", "Button_WatchVideo",
                            "Ad_VideoTitle", "Ad_Title", "Ad_WelcomeBack", "Ad_Test", "Ad_RewardIn", "Ad_Seconds",
                            "Ad_RewardGiven", "Ad_Finished", "Services_Leaderboards", "Services_Achievements",
                            "Services_NoScores", "Services_NoLeaderboards", "Services_NoAchievements",
                            "Services_Unlocked"})
        EXPECT_TRUE(en.contains(key)) << key;
    // The share text names the game and the level; the level label and the countdowns their number.
    const std::string share = en.value("Comment_Share", "");
    // Both markers and no others: a third one would fail as well as a missing one.
    EXPECT_EQ(Markers(share), (std::set<std::string>{"[0]", "[1]"}));
    for (const char* key : {"Label_LevelNumber", "Ad_RewardIn", "Ad_Seconds"})
        EXPECT_EQ(Markers(en.value(key, "")), std::set<std::string>{"[0]"}) << key;

    // English is in the list too. Comparing it with itself tells nothing about its keys, but its
    // texts get the check for empty ones here.
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const json table = PhraseTable(resources, language);
        ASSERT_TRUE(table.is_object());
        std::set<std::string> keys, english;
        for (const auto& [key, text] : table.items()) {
            keys.insert(key);
            // ASSERT, because reading a value of another type as a string throws.
            ASSERT_TRUE(text.is_string()) << key;
            EXPECT_FALSE(text.get<std::string>().empty()) << key;
        }
        for (const auto& [key, text] : en.items()) english.insert(key);
        // The two loops look in opposite directions, so a missing key and a surplus key are each
        // reported by name.
        for (const std::string& key : english) EXPECT_TRUE(keys.count(key)) << "missing " << key;
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << "not in English: " << key;
        // A translation fills in what the English fills in, and nothing else.
        for (const auto& [key, text] : en.items())
            EXPECT_EQ(Markers(table.value(key, "")), Markers(text.get<std::string>())) << key;
    }
}

TEST(PhraseContent, NoTranslationIsLeftInEnglishButTheWordsThatAreTheSame) {
    // Texts that are rightly the English ones in another language; "Ad_Seconds" is "[0] s" in every
    // language (the symbol of the second).
    const std::map<std::string, std::set<std::string>> same = {
        {"fr", {"Button_OK", "Button_Options", "Title_Options", "Label_Vibration", "Ad_Seconds"}},
        {"de", {"Button_OK", "Button_Feedback", "Label_Vibration", "Label_Level", "Label_LevelNumber", "Ad_Seconds"}},
        {"es", {"Button_No", "Ad_Seconds"}},
        {"pt", {"Button_OK", "Ad_Seconds"}},
    };
    const engine::Resources resources(kResources, "");
    const json en = PhraseTable(resources, "en");
    for (const auto& [language, allowed] : same) {
        SCOPED_TRACE(language);
        const json table = PhraseTable(resources, language);
        for (const auto& [key, text] : en.items()) {
            // A key that is missing from the table reads as an empty text and so does not count as
            // English.
            const bool isEnglish = table.value(key, "") == text.get<std::string>();
            // The list must match in both directions: a text on it has to equal the English, and a
            // text that is not on it has to differ. Translating a listed text therefore means
            // taking it off the list in the same change.
            if (allowed.count(key)) {
                EXPECT_TRUE(isEnglish) << key << " is translated now: take it off the list";
            } else {
                EXPECT_FALSE(isEnglish) << key << " is still the English text";
            }
        }
    }
}

TEST(PhraseContent, FrenchKeepsEveryDoubleMarkOnItsWordWithANoBreakSpace) {
    constexpr std::uint32_t kSpace = 0x20, kNoBreak = 0xA0, kNarrowNoBreak = 0x202F;
    const std::set<std::uint32_t> spaces = {kSpace, '\t', kNoBreak, kNarrowNoBreak, 0x2009};
    const engine::Resources resources(kResources, "");
    const json fr = PhraseTable(resources, "fr");
    ASSERT_TRUE(fr.is_object());
    for (const auto& [key, value] : fr.items()) {
        SCOPED_TRACE(key);
        // Decoded first, because the no-break spaces take two or three bytes in UTF-8 and the
        // character before a mark could not be read as a single char.
        const std::vector<std::uint32_t> text = Decode(value.get<std::string>());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::uint32_t c = text[i];
            const bool mark = c == '?' || c == '!' || c == ';' || c == ':';
            // A mark at the very start has nothing before it to check.
            if (mark && i > 0) {
                const std::uint32_t before = text[i - 1];
                // The desktop entry's keywords are a list that ";" ends each item of.
                if (c == ';' && key == "App_Keywords") continue;
                // "?!" and the like: the space stands before the first mark only.
                if (before == '?' || before == '!') continue;
                // The colon takes the full no-break space, the other three marks the narrow one.
                // This holds for each colon in a text, so a time written as 12:30 would fail.
                const std::uint32_t wanted = c == ':' ? kNoBreak : kNarrowNoBreak;
                EXPECT_EQ(before, wanted) << "U+" << std::hex << before << " before '" << static_cast<char>(c)
                                          << "' at " << std::dec << i;
            }
            // Inside the quotation marks either width of no-break space will do, unlike before the
            // single marks.
            if (c == 0xAB && i + 1 < text.size()) {  // «
                EXPECT_TRUE(text[i + 1] == kNoBreak || text[i + 1] == kNarrowNoBreak) << "after « at " << i;
            }
            if (c == 0xBB && i > 0) {  // »
                EXPECT_TRUE(text[i - 1] == kNoBreak || text[i - 1] == kNarrowNoBreak) << "before » at " << i;
            }
            // An ordinary space may not be followed by any kind of space. This finds a no-break
            // space that was added without taking out the ordinary one before it.
            if (c == kSpace && i + 1 < text.size()) {
                EXPECT_FALSE(spaces.count(text[i + 1])) << "two spaces at " << i;
            }
        }
    }

    // The text renderer wraps at ordinary spaces only: a mark after a no-break space goes to the
    // next line with its word, where after an ordinary space it would stand there alone.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((std::string(LUMIQ_FONT_DIR) + "/NotoSans-Regular.ttf").c_str(), 54);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // Measures a text on one line in the font opened above, so the limits below follow the font
    // and are not fixed numbers of pixels.
    const auto width = [&](const char* text) {
        int w = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, text, &w, nullptr), 0);
        return w;
    };
    // How many lines the text takes at the width of "une case de plus " (the renderer counts the
    // space a line ends on), and how far the last one's ink reaches.
    struct Wrapped {
        int lines = 0;
        int lastInk = 0;
    };
    // Draws the text wrapped at a width that holds "une case de plus " with one pixel to spare,
    // but no mark after it.
    const auto wrap = [&](const std::string& text) {
        Wrapped out;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{0, 0, 0, 255},
                                                            static_cast<Uint32>(width("une case de plus ") + 1));
        EXPECT_NE(drawn, nullptr) << TTF_GetError();
        // Tested by hand because ASSERT returns without a value, which a lambda with a result does
        // not allow. The zeros in out then fail the line counts below.
        if (drawn == nullptr) return out;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        const int skip = TTF_FontLineSkip(font);
        // Rounds to the nearest whole line, since the surface may be a little higher or lower than
        // lines * skip. With a skip of 74, a height of 147 gives (147 + 37) / 74 = 2.
        out.lines = (argb->h + skip / 2) / skip;
        // Looks at the rows of the last line only; the ink of the lines above would hide how far
        // it reaches.
        for (int y = (out.lines - 1) * skip; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) > 64) out.lastInk = std::max(out.lastInk, x + 1);
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(drawn);
        return out;
    };
    const Wrapped plain = wrap("une case de plus ?");
    EXPECT_EQ(plain.lines, 2);
    // The second line holds the mark alone, so its ink is no wider than the mark.
    EXPECT_LE(plain.lastInk, width("?")) << "an ordinary space leaves the mark alone at this width";
    const Wrapped kept = wrap("une case de plus\u202F?");
    EXPECT_EQ(kept.lines, 2);
    // The only difference in the text is the kind of space. The ink now reaches past the width of
    // "plus", so the word must stand on the second line with its mark.
    EXPECT_GT(kept.lastInk, width("plus")) << "the mark goes down with its word";
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(PhraseContent, EveryLetterOfEveryTableIsDrawnByTheTextFonts) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const engine::Resources resources(kResources, "");
    for (const char* face : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) {
        SCOPED_TRACE(face);
        TTF_Font* font = TTF_OpenFont((std::string(LUMIQ_FONT_DIR) + "/" + face).c_str(), 40);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (const char* language : kLanguages) {
            const json table = PhraseTable(resources, language);
            // A set, so each character is looked up once per table and reported once. It includes
            // the no-break spaces of the French texts, which the fonts must provide as well.
            std::set<std::uint32_t> letters;
            for (const auto& [key, text] : table.items())
                for (std::uint32_t c : Decode(text.get<std::string>())) letters.insert(c);
            for (std::uint32_t c : letters)
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << language << ": U+" << std::hex << c;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST(ArtContent, EverySvgDecodesToAVisiblePictureWithinWhatTheRasterizerDraws) {
    const fs::path art = kGameData + "/Art";
    // Gathers the names while the folder is read; the list of needed pictures is compared with it
    // at the end.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string name = entry.path().stem().string();
        found.insert(name);
        SCOPED_TRACE(name);
        const std::string text = ReadFile(entry.path());
        // nanosvg draws none of these; a picture relying on them would show wrong in the game.
        for (const char* unsupported : {"<text", "<filter", "<mask", "<clipPath", "<image", "<use"})
            EXPECT_EQ(text.find(unsupported), std::string::npos) << unsupported;

        // The stream reads straight from the memory of text and makes no copy, so text must stay
        // unchanged until the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        ASSERT_NE(rw, nullptr);
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, 96, 96);
        // The loader leaves the stream open. Closing it before the assertion frees it even when
        // the picture did not load.
        SDL_RWclose(rw);
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_GT(picture->w, 0);
        EXPECT_GT(picture->h, 0);
        // A twentieth of the area is enough, as some pictures are thin lines: at a full 96 by 96
        // pixels that is more than 460.
        EXPECT_GT(VisiblePixels(picture), picture->w * picture->h / 20) << "next to nothing is drawn";
        SDL_FreeSurface(picture);
    }

    // The pictures the scenes are built from.
    std::vector<std::string> needed = {"tile", "tile_veil_light_theme", "tile_veil_dark_theme", "tray_bar",
                                       "tray_slot", "slot_lock", "panel", "dialog_panel", "toggle_track",
                                       "toggle_knob", "title_light", "title_dark", "star", "shard_1"};
    // Puts the names together from their parts, for example button_round_light and
    // button_round_light_pressed.
    for (const char* theme : {"light", "dark"})
        for (const char* kind : {"button_round_", "button_pill_"}) {
            needed.push_back(std::string(kind) + theme);
            needed.push_back(std::string(kind) + theme + "_pressed");
        }
    for (const char* glyph : {"undo", "shuffle", "options", "previous", "next", "restart", "play", "more", "close",
                              "share", "leaderboard", "feedback", "music", "sound", "haptic", "darkmode", "exit",
                              "home"})
        for (const char* colour : {"_white", "_dark"}) needed.push_back(std::string("icon_") + glyph + colour);
    // Looks in one direction only: further pictures may lie in the folder, but they too have to
    // pass the checks in the loop above.
    for (const std::string& name : needed) EXPECT_TRUE(found.count(name)) << name << ".svg is missing";
}

// ------------------------------------------------------------------------------------------------

// The built sounds, as the mixer reads them (16-bit PCM; anything else does not load).
engine::Pcm LoadSound(const std::string& name) {
    std::string error;
    // The reason for a failure comes back in error and is shown with the name of the sound.
    auto pcm = engine::Pcm::ReadWav((fs::path(LUMIQ_SOUND_DIR) / (name + ".wav")).string(), error);
    EXPECT_TRUE(pcm.has_value()) << name << ": " << error;
    // An empty sound after a failed read lets the caller go on to its own checks; the failure is
    // already on record.
    return pcm ? std::move(*pcm) : engine::Pcm{};
}

// How many times the loud part of a sound crosses zero: rises with its pitch.
int Crossings(const engine::Pcm& pcm) {
    int n = 0;
    // Counts a change of sign only when the new sample is beyond 200, so noise around zero adds
    // nothing: from -150 to 250 counts, from 150 to -150 does not. A sample of 0 belongs to the
    // positive side.
    for (std::size_t i = 1; i < pcm.samples.size(); ++i)
        n += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0) && std::abs(pcm.samples[i]) > 200 ? 1 : 0;
    return n;
}

TEST(SoundContent, EverySoundIsCleanPcmWithHeadroomAndTheMusicLoopsWithoutASeam) {
    // Brings 16-bit samples into the range from -1 to 1 that the level functions measure against.
    constexpr double kScale = 1.0 / 32768.0;
    for (const char* name : {"pickup", "drop", "match1", "match2", "match3", "combo1", "combo2", "combo3", "warn",
                             "item", "clear", "popup", "button", "refill", "begin", "gameover", "shuffle",
                             "music"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto info = engine::AudioFileInfo::Read((fs::path(LUMIQ_SOUND_DIR) / (std::string(name) + ".wav")).string(), error);
        ASSERT_TRUE(info.has_value()) << error;
        const engine::Pcm wav = LoadSound(name);
        ASSERT_EQ(wav.channels, 1);
        ASSERT_EQ(wav.rate, 44100);
        ASSERT_FALSE(wav.samples.empty());
        // The length is read in two ways, by AudioFileInfo and from the samples themselves, and
        // both must agree to a millisecond.
        EXPECT_NEAR(info->length, wav.length(), 1e-3);

        int step = 0;
        double sum = 0.0;
        for (std::size_t i = 0; i < wav.samples.size(); ++i) {
            sum += wav.samples[i];
            // Keeps the largest jump between neighbouring samples, which the seam of the music is
            // compared with below. The difference is an int: between two 16-bit samples it can
            // reach 65535.
            if (i > 0) step = std::max(step, std::abs(wav.samples[i] - wav.samples[i - 1]));
        }
        // Headroom: a sound alone peaks well under full scale, so that several at once (and the
        // music under them) stay under it too.
        const double peak = engine::testing::PeakDb(wav.samples, kScale);
        // -6 dB is about half of full scale and -20 dB a tenth, so the highest peak of each sound
        // has to lie between the two.
        EXPECT_LE(peak, -6.0);
        EXPECT_GE(peak, -20.0) << "far too quiet";
        // The mean of the samples should be near zero. A constant offset uses up headroom and
        // makes a click where the sound starts and stops.
        EXPECT_LT(std::fabs(sum / static_cast<double>(wav.samples.size())), 30.0) << "DC offset";

        const int seam = std::abs(wav.samples.back() - wav.samples.front());
        if (std::string(name) == "music") {
            EXPECT_GE(info->length, 180.0) << "one arrangement of three minutes or more";
            // Looping joins the last sample to the first: that jump must be no larger than the
            // steps inside the track, or the loop clicks.
            EXPECT_LE(seam, step);
            // The level the effects are balanced against (README.md).
            EXPECT_NEAR(engine::testing::LevelDb(wav.samples, wav.rate, kScale), -30.5, 0.5);
        } else {
            EXPECT_LE(info->length, 3.0) << "an effect should be short";
            // An effect starts and ends in silence: no click when it starts or stops.
            EXPECT_LT(std::abs(static_cast<int>(wav.samples.front())), 64);
            // 64 is about 0.2 percent of full scale. The music is not held to this, because it is
            // joined to itself and need not be silent at its ends.
            EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 64);
        }
    }
}

TEST(SoundContent, EachComboOfAChainSoundsHigherThanTheLast) {
    // The counts are totals and not rates, so the lengths of the three sounds weigh in the
    // comparison as well as their pitch. A change to either has to keep the order.
    const int first = Crossings(LoadSound("combo1")), second = Crossings(LoadSound("combo2")),
              third = Crossings(LoadSound("combo3"));
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

}  // namespace
