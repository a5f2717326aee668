// SPDX-License-Identifier: MIT
// The cross-promotion banner against a loopback server: the list download, our own entry, the
// shuffle, the pictures, the rotation on screen, taps, and every way the outside data can fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameData/Scenes/BannerScene.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/UI/Banner/BannerButton.h"
#include "GameData/Scripts/UI/Banner/BannerDescription.h"
#include "GameData/Scripts/UI/Banner/BannerIcon.h"
#include "GameData/Scripts/UI/Banner/BannerTitle.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/HttpServer.h"
#include "support/TestWorld.h"

namespace banner_test {
namespace {

using engine::Vector2;
using engine::testing::HttpRoute;
using engine::testing::HttpServer;
using engine::testing::TempDir;
using engine::testing::TestWorld;
using Lumiq::BannerController;

// ---- a real PNG, small: RGBA rows in stored (uncompressed) deflate blocks ---------------------

std::uint32_t Crc32(const std::string& bytes) {
    // Bitwise CRC-32 as PNG uses it: the register starts at all ones, works from the lowest bit
    // up, and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG and the zlib checksum want the most significant byte first, whatever the machine's own
// order: 16 becomes 00 00 00 10.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

// The length counts the data alone, while the checksum covers the type and the data. A decoder
// rejects the chunk if either is mixed up.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    png += type + data;
    PutU32(png, Crc32(type + data));
}

// Builds the picture from the inside out: filtered rows, a zlib stream around them, then the PNG
// chunks. Each row takes 1 + 4 * width bytes, so 16 x 8 gives 8 * 65 = 520 raw bytes.
std::string Png(int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < width; ++x) raw += std::string("\x30\x90\xE0\xFF", 4);
    }
    // The two-byte zlib header. Read as one number it must divide by 31: 0x7801 is 30721, which is
    // 31 * 991.
    std::string z = "\x78\x01";
    // The second condition lets an empty picture still produce one block, since a deflate stream
    // needs a final block to end it.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block carries its length in 16 bits, so larger data is split into pieces of at
        // most 65535 bytes.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        // The lowest bit marks the final block; the zero bits above it select the stored type and
        // pad to the byte boundary.
        z.push_back(last ? '\x01' : '\x00');
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        // The length is followed by its complement, both low byte first. For 520 bytes (0x0208)
        // the four bytes are 08 02 F7 FD.
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z += raw.substr(at, n);
        at += n;
        // Needed for empty data, where `at` stays 0 and the loop condition would hold for ever.
        if (last) break;
    }
    // Adler-32 over the raw rows, not over the stored blocks with their headers. The first sum
    // starts at 1, and both are kept below the prime 65521.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    PutU32(z, (b << 16) | a);
    std::string ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    // The explicit length matters: built from the bare literal, the string would stop at the first
    // zero byte and the header would be three bytes short.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

// ---- the list document ------------------------------------------------------------------------

struct Game {
    std::string sku;
    std::string title;
    std::string image;     // full address
    std::string download;  // full address
};

// Nothing is escaped, so callers must keep quotes and backslashes out of the values. UTF-8 bytes
// pass through unchanged.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Keys come from the position (k0, k1, ...) and the description from the title, which is why the
// rotation test can expect "About " plus the title on screen.
std::string ListJson(const std::vector<Game>& games) {
    std::string json = "{\"items\": [";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        // The std::string in the middle makes the whole line string concatenation; two plain
        // literals cannot be added.
        json += (i ? "," : "") + std::string("{\"key\": ") + Quoted("k" + std::to_string(i)) +
                ", \"sku\": " + Quoted(g.sku) + ", \"title\": " + Quoted(g.title) + ", \"image\": " + Quoted(g.image) +
                ", \"download\": " + Quoted(g.download) + ", \"description\": " + Quoted("About " + g.title) + "}";
    }
    return json + "]}";
}

class BannerTest : public ::testing::Test {
protected:
    // The limits fit the cases below: one second is shorter than the 3 s stalls and the 5 s that
    // StepUntil waits, and 65536 bytes is less than the 70000 that pad the oversized picture.
    void SetUp() override {
        // Short waits, so that a stalling server costs the test a second, not ten.
        overlay.Write("Settings/BannerSettings.json", R"({"TimeoutSeconds": 1, "MaxImageBytes": 65536})");
        StartWorld();
    }
    void TearDown() override {
        // Both settings are static, so they outlive the world and would carry over into the next
        // test if they were not put back here.
        BannerController::SetListAddressOverride("");
        BannerController::SetListFetching(true);
    }

    // A fresh run of the game with the banner built as the splash scene builds it.
    void StartWorld(const std::string& listAddress = "") {
        // The old world is destroyed before the new one is built, so the two never exist side by
        // side. Every pointer into the old one, `banner` included, is stale from here until it is
        // set again below.
        tw.reset();
        engine::testing::TestWorldOptions options;
        options.resourceOverlay = overlay.str();
        tw = std::make_unique<TestWorld>(options);
        BannerController::SetListAddressOverride(listAddress.empty() ? server.Url("/banner.json") : listAddress);
        Lumiq::Scenes::BuildBanner(nullptr)->SetActive(true);
        banner = BannerController::Instance();
        // An ASSERT inside a helper returns from the helper only; the calling test goes on, with
        // the failure recorded.
        ASSERT_NE(banner, nullptr);
        tw->Step();
    }

    // Frames with real time passing, so that the loopback server gets to answer.
    bool StepUntil(const std::function<bool()>& condition, double realSeconds = 5.0) {
        // The limit is real time from a steady clock, not game time. The condition is tested
        // first, so one that already holds returns true without running a frame, and a timeout
        // returns false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            tw->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits for the pictures as well as the list. A download that fails also ends as done, so
    // tests of failures call this too and then look at IsReady.
    void Download() {
        banner->Initialize();
        ASSERT_TRUE(StepUntil([&] { return banner->IsDownloadDone(); }));
    }

    // Has a side effect: the picture's route is registered on the server before the entry that
    // points to it is returned.
    Game ServedGame(const std::string& sku) {
        const std::string path = "/img/" + sku + ".png";
        server.Route(path, HttpRoute().WithBody(Png(16, 8)).WithType("image/png"));
        return {sku, "Title " + sku, server.Url(path), "https://store.example/" + sku};
    }
    void ServeList(const std::vector<Game>& games) {
        server.Route("/banner.json", HttpRoute().WithBody(ListJson(games)).WithType("application/json"));
    }

    // A snapshot in the list's present order, which differs before and after the shuffle.
    std::vector<std::string> Skus() const {
        std::vector<std::string> out;
        for (const auto& e : banner->BannerList) out.push_back(e->sku);
        return out;
    }
    engine::RectTransform* Panel() const { return banner->button->rect.Get(); }
    // The shown position is (0, 0); hidden is two panel heights away, computed from the panel's
    // current size on each call.
    Vector2 Hidden() const { return {0.0f, Panel()->rect().h * 2.0f}; }
    engine::Text* TitleText() const { return banner->title->content.Get(); }
    engine::Text* DescriptionText() const { return banner->description->content.Get(); }
    engine::Image* Picture() const { return banner->icon->content.Get(); }
    std::size_t BannerLines() const { return log.Count("BannerController:: "); }

    // A tap in the middle of the banner's card (the 1080 x 1920 canvas drawn at half size).
    void TapBanner() {
        const engine::Rect r = Panel()->CanvasRect();
        const Vector2 screen{(r.x + r.w * 0.5f) * 0.5f, (r.y + r.h * 0.6f) * 0.5f};
        // Makes sure the point really lies on the banner. Otherwise a tap that missed would look
        // the same as a tap that was refused.
        ASSERT_TRUE(Panel()->ContainsScreenPoint(screen));
        tw->Click(screen);
    }

    // Members are destroyed in reverse order, so the world goes first, while the log capture, the
    // overlay directory and the server still exist.
    HttpServer server;
    TempDir overlay;
    engine::LogCapture log;
    std::unique_ptr<TestWorld> tw;
    // Not owned: it points into the current world and is fetched again by each StartWorld.
    BannerController* banner = nullptr;
};

TEST_F(BannerTest, OwnEntryDroppedOnceThenTheListIsShuffledAndEveryPictureFetchedOnce) {
    std::vector<Game> games;
    for (const char* sku : {"AQUA", "LUMIQGAME", "BRICK", "CLOUD", "LUMIQGAME", "DUNE", "EMBER"}) games.push_back(ServedGame(sku));
    // Two entries carry our own sku. The different title tells the surviving second one from the
    // first, which is dropped.
    games[4].title = "Our second entry";
    ServeList(games);
    // Seeded before the download starts, because the shuffle happens by itself in a later frame,
    // once the list is in.
    Nobrin::ListArray::ArrayControl::Seed(20240611);

    banner->Initialize();
    banner->Initialize();  // one download per run
    // IsReady turns true as soon as the entries are appended, before our own is dropped and the
    // list shuffled. That is why all seven are still there in document order.
    ASSERT_TRUE(StepUntil([&] { return banner->IsReady(); }));
    EXPECT_EQ(Skus(), (std::vector<std::string>{"AQUA", "LUMIQGAME", "BRICK", "CLOUD", "LUMIQGAME", "DUNE", "EMBER"}))
        << "appended in document order";
    EXPECT_TRUE(log.HasLine("BannerController:: Success download data."));
    ASSERT_TRUE(StepUntil([&] { return banner->IsDownloadDone(); }));

    std::vector<std::string> expected{"AQUA", "BRICK", "CLOUD", "LUMIQGAME", "DUNE", "EMBER"};
    const std::vector<std::string> unshuffled = expected;
    // The same seed replays the same draws. The expected order holds only if the list has the same
    // length and nothing else draws in between, so our first entry is already left out of
    // `expected`.
    Nobrin::ListArray::ArrayControl::Seed(20240611);
    Nobrin::ListArray::ArrayControl::Shuffle(expected);
    ASSERT_NE(expected, unshuffled) << "pick a seed that moves something";
    EXPECT_EQ(Skus(), expected);

    for (const auto& entry : banner->BannerList) {
        SCOPED_TRACE(entry->sku);
        if (entry->sku == "LUMIQGAME") {
            EXPECT_EQ(entry->title, "Our second entry");
        }
        EXPECT_NE(entry->imageSprite, nullptr);
        // Both of our own entries share one picture path, so a single hit also shows that the
        // dropped entry's picture was not requested.
        EXPECT_EQ(server.Hits("/img/" + entry->sku + ".png"), 1);
    }
    EXPECT_EQ(server.Hits("/banner.json"), 1);
    // The success line is the only line the controller wrote, so the second Initialize was silent
    // as well.
    EXPECT_EQ(BannerLines(), 1u);
}

TEST_F(BannerTest, RotatesEveryFiveSecondsWithFadesAndResumesWhereItStoppedWhenShownAgain) {
    ServeList({ServedGame("AQUA"), ServedGame("BRICK"), ServedGame("CLOUD")});
    banner->Show();  // the main menu appears before the list has arrived
    tw->Step();
    EXPECT_FALSE(banner->IsSliding);
    Download();
    tw->Advance(1.0);
    EXPECT_EQ(Panel()->anchoredPosition(), Hidden()) << "the list arrived late: hidden until the next Show";
    EXPECT_EQ(TitleText()->text(), "");

    // A reference to the live list. Its order is settled by now, as the download has finished and
    // the shuffle is behind it.
    const auto& list = banner->BannerList;
    banner->Show();
    tw->Step();
    EXPECT_EQ(banner->CurrentData, list[0]) << "the first frame shows the current entry";
    // Long enough for both the slide in and the first fade to finish.
    tw->Advance(0.7);
    EXPECT_EQ(Panel()->anchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(TitleText()->text(), list[0]->title);
    EXPECT_EQ(DescriptionText()->text(), "About " + list[0]->title);
    EXPECT_EQ(Picture()->sprite(), list[0]->imageSprite);
    EXPECT_FLOAT_EQ(TitleText()->color().a, 1.0f);

    tw->Advance(4.0);  // 4.7 s shown
    EXPECT_EQ(banner->CurrentIndex, 0);
    tw->Advance(0.4);  // 5.1 s: the next game fades in over the last
    EXPECT_EQ(banner->CurrentIndex, 1);
    // The change of entry runs in two halves: the old text is still there shortly after the 5 s
    // mark, the new one is there but faint by about 5.5 s, and it is fully opaque by about 5.8 s.
    tw->Advance(0.05);
    EXPECT_EQ(TitleText()->text(), list[0]->title) << "the old title fades out first";
    EXPECT_LT(TitleText()->color().a, 1.0f);
    tw->Advance(0.35);
    EXPECT_EQ(TitleText()->text(), list[1]->title);
    EXPECT_EQ(Picture()->sprite(), list[1]->imageSprite);
    EXPECT_LT(TitleText()->color().a, 1.0f) << "then the new one fades in";
    tw->Advance(0.3);
    EXPECT_FLOAT_EQ(TitleText()->color().a, 1.0f);

    // The switches fall at 5, 10 and 15 s, so the index goes 1, 2 and back to 0.
    tw->Advance(10.0);  // 15.9 s: past the last entry and back to the first
    EXPECT_EQ(banner->CurrentIndex, 0);
    EXPECT_EQ(TitleText()->text(), list[0]->title);

    banner->Hide(false);  // leaving for a level
    tw->Advance(0.5);
    EXPECT_FALSE(banner->IsSliding);
    EXPECT_EQ(Panel()->anchoredPosition(), Hidden());
    // Twenty seconds would be four switches if time counted while hidden, which would leave the
    // index at 1 in a list of three.
    tw->Advance(20.0);
    EXPECT_EQ(banner->CurrentIndex, 0) << "no rotation while hidden";

    banner->Show();  // back on the main menu
    tw->Step(3);
    EXPECT_FLOAT_EQ(TitleText()->color().a, 1.0f) << "the same entry is not drawn again";
    tw->Advance(3.8);  // 0.9 s were shown before hiding: they count
    EXPECT_EQ(banner->CurrentIndex, 0);
    // Tells a resumed count from a fresh one: with the earlier 0.9 s the total passes 5 s here,
    // while a count begun at this Show would stand at only about 4.4 s.
    tw->Advance(0.5);
    EXPECT_EQ(banner->CurrentIndex, 1);
}

TEST_F(BannerTest, ATapOpensTheGameOnDisplayButOnlyAWebPage) {
    Game web = ServedGame("AQUA");
    Game app = ServedGame("BRICK");
    app.download = "intent://store/BRICK#Intent;end";
    Game mail = ServedGame("CLOUD");
    mail.download = "mailto:someone@example.com";
    ServeList({web, app, mail});
    Download();
    banner->Show();
    auto& system = tw->backend().headlessSystem();
    // Each turn lasts about 5.2 s, so the taps come at about 1, 6.2 and 11.4 s, one on each entry.
    // The order of the shuffle therefore does not matter.
    for (int shown = 0; shown < 3; ++shown) {
        tw->Advance(1.0);
        TapBanner();
        tw->Advance(4.2);
    }
    EXPECT_EQ(system.OpenedURLs(), std::vector<std::string>{web.download});
    EXPECT_EQ(log.Count("BannerController:: the game page is not a web address; not opened"), 2u);
}

TEST_F(BannerTest, APictureThatArrivesLateShowsTheNextTimeItsEntryComesRound) {
    std::vector<Game> games{ServedGame("AQUA"), ServedGame("BRICK")};
    for (const Game& g : games)
        server.Route("/img/" + g.sku + ".png", HttpRoute().WithBody(Png(16, 8)).WithDelay(0.5));
    ServeList(games);
    // Not Download(), which would also wait for the delayed pictures that this test needs to be
    // missing.
    banner->Initialize();
    ASSERT_TRUE(StepUntil([&] { return banner->IsReady(); }));
    tw->Step();  // our entry checked for and the list shuffled
    banner->Show();
    tw->Advance(0.7);
    // Holding the entry itself allows the last checks to compare by identity after hiding, showing
    // and a full round.
    const std::shared_ptr<Lumiq::AppBannerData> first = banner->CurrentData;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Picture()->sprite(), nullptr) << "shown without its picture";
    EXPECT_EQ(TitleText()->text(), first->title);

    banner->Hide(true);
    ASSERT_TRUE(StepUntil([&] { return banner->IsDownloadDone(); }));
    ASSERT_NE(first->imageSprite, nullptr);
    banner->Show();
    tw->Advance(0.7);
    EXPECT_EQ(Picture()->sprite(), nullptr) << "the entry on display is not drawn again";
    // With two entries, ten seconds is two switches. The picture appears because the entry is
    // drawn anew, not because the picture arrived.
    tw->Advance(10.0);  // round once: the other entry, then this one again
    EXPECT_EQ(banner->CurrentData, first);
    EXPECT_EQ(Picture()->sprite(), first->imageSprite);
}

TEST_F(BannerTest, AListThatCannotBeHadLeavesTheBannerHiddenForTheRun) {
    // Valid JSON padded with 300 KiB of spaces: it would parse as an empty list, so only its size
    // can be the reason for refusing it.
    const std::string tooBig = "{\"items\": [" + std::string(300 * 1024, ' ') + "]}";
    struct Case {
        const char* label;
        HttpRoute route;
        std::string address;  // empty: the loopback list
        const char* line;     // the line that says why
    };
    const std::vector<Case> cases{
        {"not found", HttpRoute().WithStatus(404), "", "BannerController:: Could not download data: "},
        {"server stalls", HttpRoute().WithBody("{}").WithDelay(3.0), "", "BannerController:: Could not download data: "},
        {"nobody listening", HttpRoute(), "http://127.0.0.1:1/banner.json", "BannerController:: Could not download data: "},
        {"not a web address", HttpRoute(), "file:///etc/passwd", "BannerController:: Could not download data: "},
        {"over the size limit", HttpRoute().WithBody(tooBig).WithoutLength(), "", "BannerController:: Could not download data: "},
        {"not JSON", HttpRoute().WithBody("<html>moved</html>"), "", "JSON: cannot read banner list"},
        {"an array, not an object", HttpRoute().WithBody("[1, 2]"), "", "JSON: cannot read banner list"},
        {"a title that is a number", HttpRoute().WithBody(R"({"items": [{"sku": "AQUA", "title": 7}]})"), "",
         "JSON: cannot read banner list: field 'items[0].title'"},
        {"nested too deep", HttpRoute().WithBody("{\"items\": " + std::string(200, '[') + std::string(200, ']') + "}"),
         "", "JSON: cannot read banner list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.Route("/banner.json", c.route);
        // A run downloads its list only once, so each case needs a new world. The route is set
        // before that, ready for the request.
        StartWorld(c.address);
        // Drops the lines of the previous case and of the start-up, so that the counts below
        // belong to this case alone.
        log.Clear();
        Download();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_FALSE(banner->IsReady());
        banner->Show();
        tw->Advance(1.0);
        EXPECT_FALSE(banner->IsSliding);
        EXPECT_EQ(Panel()->anchoredPosition(), Hidden());
        EXPECT_EQ(TitleText()->text(), "");
        EXPECT_LE(BannerLines(), 2u) << "at most the success line and the reason";
    }
}

TEST_F(BannerTest, ARunThatFetchesNothingAsksForNoListAndNeverShowsTheBanner) {
    ServeList({ServedGame("AQUA"), ServedGame("BRICK")});
    // Set before the world is built, with a good list on the server, so that the zero hits below
    // can come only from this switch.
    BannerController::SetListFetching(false);
    StartWorld();
    log.Clear();
    // The download still reports itself done, so whoever waits for it is not left hanging.
    Download();
    tw->Advance(1.0);
    EXPECT_EQ(server.Hits("/banner.json"), 0);
    EXPECT_EQ(server.Hits("/img/AQUA.png"), 0);
    EXPECT_EQ(log.Count("BannerController:: the list of games is not fetched in this run"), 1u);
    EXPECT_FALSE(banner->IsReady());
    banner->Show();
    tw->Advance(1.0);
    EXPECT_FALSE(banner->IsSliding);
    EXPECT_EQ(Panel()->anchoredPosition(), Hidden());

    // The same list is fetched once the run may.
    BannerController::SetListFetching(true);
    StartWorld();
    Download();
    EXPECT_EQ(server.Hits("/banner.json"), 1);
    EXPECT_TRUE(banner->IsReady());
}

TEST_F(BannerTest, AHugeListKeepsItsFirstFiftyGamesAndOverlongTextsAreCut) {
    std::vector<Game> games;
    // Fields are kept short: at about 125 bytes an entry the document is roughly 250,000 bytes,
    // below the 300 KiB that another test sends as too big.
    for (int i = 0; i < 2000; ++i) games.push_back({"G" + std::to_string(i), "t", "", "https://store.example/g"});
    // Cut by characters, never inside one: the game's own store title stands whole.
    const std::size_t most = BannerController::kMaxTitleCharacters;
    // One character over the limit, ending in two 2-byte letters. The cut keeps the first most - 1
    // characters and adds an ellipsis, which makes exactly `most` characters again.
    games[0].title = std::string(most - 1, 'x') + "\xC3\xA9\xC3\xA9";
    games[1].title = "Lumiq - Tile Matching Puzzle";
    games[2].title.clear();
    for (std::size_t i = 0; i < most; ++i) games[2].title += "\xC3\xA9";  // as many characters as fit, twice the bytes
    ServeList(games);
    Download();
    EXPECT_TRUE(log.HasLine("BannerController:: the list holds 2000 games; the first 50 are kept"));
    ASSERT_EQ(banner->BannerList.size(), 50u);
    // The list has been shuffled, so the names are sorted first; binary_search needs the same
    // ordering.
    std::vector<std::string> skus = Skus();
    std::sort(skus.begin(), skus.end());
    EXPECT_TRUE(std::binary_search(skus.begin(), skus.end(), "G49"));
    EXPECT_FALSE(std::binary_search(skus.begin(), skus.end(), "G50"));
    for (const auto& entry : banner->BannerList) {
        if (entry->sku == "G0") {
            EXPECT_EQ(entry->title, std::string(most - 1, 'x') + "\xE2\x80\xA6");
        } else if (entry->sku == "G1" || entry->sku == "G2") {
            EXPECT_EQ(entry->title, games[entry->sku == "G1" ? 1 : 2].title) << "fits: stands whole";
        }
    }
    EXPECT_EQ(log.Count("Could not download banner image: "), 50u) << "no picture address: one line each";
}

TEST_F(BannerTest, APictureThatCannotBeHadLeavesItsEntryWithoutOne) {
    struct Case {
        const char* sku;
        HttpRoute route;  // served at /img/<sku>.png
        std::string address;  // empty: that route
    };
    // Each case breaks one rule only. The 2000 x 1 picture has just 8001 raw bytes, so its side is
    // what refuses it, and TOOMANYBYTES is a good small PNG with zeros after it.
    const std::vector<Case> cases{
        {"GOOD", HttpRoute().WithBody(Png(32, 32)), ""},
        {"MISSING", HttpRoute().WithStatus(404), ""},
        {"NOTPNG", HttpRoute().WithBody("GIF89a not a png at all"), ""},
        {"HUGESIDE", HttpRoute().WithBody(Png(2000, 1)), ""},
        {"TOOMANYBYTES", HttpRoute().WithBody(Png(16, 16) + std::string(70000, '\0')), ""},
        {"STALLS", HttpRoute().WithBody(Png(8, 8)).WithDelay(3.0), ""},
        {"FTP", HttpRoute(), "ftp://127.0.0.1/x.png"},
        {"NOADDRESS", HttpRoute(), "-"},
    };
    std::vector<Game> games;
    for (const Case& c : cases) {
        const std::string path = std::string("/img/") + c.sku + ".png";
        server.Route(path, c.route);
        // A dash stands for an entry without a picture address, since an empty field in the table
        // already means the case's own route.
        const std::string address = c.address.empty() ? server.Url(path) : (c.address == "-" ? "" : c.address);
        // The title is the sku, so the titles read off the screen can be compared directly with
        // Skus() at the end.
        games.push_back({c.sku, c.sku, address, "https://store.example/"});
    }
    ServeList(games);
    Download();
    for (const auto& entry : banner->BannerList) {
        SCOPED_TRACE(entry->sku);
        EXPECT_EQ(entry->imageSprite != nullptr, entry->sku == "GOOD");
    }
    EXPECT_EQ(log.Count("Could not download banner image: "), cases.size() - 1);

    banner->Show();  // every entry still rotates, with or without its picture
    std::vector<std::string> shown;
    // Eight entries of 5 s each, sampled one second in, when the fades are over and the next
    // switch is still 4 s away.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        tw->Advance(1.0);
        shown.push_back(TitleText()->text());
        tw->Advance(4.0);
    }
    EXPECT_EQ(shown, Skus());
}

TEST_F(BannerTest, AListOfOneGameIsDrawnOnceAndAListOfOnlyOurOwnNeverShows) {
    ServeList({ServedGame("AQUA")});
    Download();
    banner->Show();
    tw->Advance(0.7);
    EXPECT_EQ(TitleText()->text(), "Title AQUA");
    float lowest = 1.0f;
    // Twelve seconds at 60 frames a second span two switch times. The alpha is read every frame,
    // because a short fade between two samples would go unnoticed.
    for (int frame = 0; frame < 12 * 60; ++frame) {
        tw->Step();
        lowest = std::min(lowest, TitleText()->color().a);
    }
    EXPECT_FLOAT_EQ(lowest, 1.0f) << "never faded for a redraw";

    // Only our own game listed: seen for a frame before it is dropped, then nothing is left.
    server.Route("/banner.json", HttpRoute().WithBody(ListJson({ServedGame("LUMIQGAME")})));
    StartWorld();
    banner->Initialize();
    ASSERT_TRUE(StepUntil([&] { return banner->IsReady(); }));
    // Called in the short time when the list still holds our own entry, so the banner has
    // something to show and must then cope with losing it.
    banner->Show();
    ASSERT_TRUE(StepUntil([&] { return banner->IsDownloadDone(); }));
    tw->Advance(0.5);
    EXPECT_TRUE(banner->BannerList.empty());
    EXPECT_FALSE(banner->IsSliding);
    EXPECT_EQ(Panel()->anchoredPosition(), Hidden());
}

TEST_F(BannerTest, SettingsFallBackToTheirDefaultsAndTheCommandLineAddressWins) {
    BannerController::SetListAddressOverride("");
    const BannerController::Settings defaults;
    EXPECT_EQ(BannerController::ListAddress(), defaults.ListURL);
    BannerController::SetListAddressOverride("http://127.0.0.1:8080/list.json");
    EXPECT_EQ(BannerController::ListAddress(), "http://127.0.0.1:8080/list.json");

    struct Case {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"{\"TimeoutSeconds\": ", "banner settings"},
                          Case{R"({"TimeoutSeconds": -1, "MaxEntries": 0, "MaxImageSide": 100000})",
                               "BannerController:: banner settings out of range"},
                          Case{R"({"MaxListBytes": "lots"})", "field 'MaxListBytes'"}}) {
        SCOPED_TRACE(c.file);
        // Replaces the file written by SetUp, whose one-second timeout would otherwise be compared
        // with the default.
        overlay.Write("Settings/BannerSettings.json", c.file);
        log.Clear();
        // Reads the file again on each call, so no new world is needed between the cases.
        const BannerController::Settings s = BannerController::LoadSettings();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(s.TimeoutSeconds, defaults.TimeoutSeconds);
        EXPECT_EQ(s.MaxEntries, defaults.MaxEntries);
        EXPECT_EQ(s.MaxImageSide, defaults.MaxImageSide);
        EXPECT_EQ(s.MaxListBytes, defaults.MaxListBytes);
    }
}

}  // namespace
}  // namespace banner_test
