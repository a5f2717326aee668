// SPDX-License-Identifier: MIT
// levelsolve: can a deal of a level be cleared with the tray's 7 ordinary slots and no items?
//
//   levelsolve LEVEL [--seed S]                  one deal: the winning order of UniqueIDs,
//                                                "no solution" or "undecided"
//   levelsolve LEVEL --deals K [--first-seed S]  deals S .. S+K-1: shares won, lost, undecided,
//                                                and the share a casual player clears (the
//                                                --autoplay bot's rules of thumb, no look-ahead,
//                                                no items)
//   levelsolve LEVEL --deals K --opening         as the game opens the level: the share of first
//                                                deals the fair-deal check proves lost and deals
//                                                again, what the check costs, and how the deal that
//                                                stands then fares
//   options: --budget N (states per deal, default 2000000), --resources DIR, --slots N (default 7),
//            --casual (with --deals: only the casual player's share, no search; for tuning the list)
//
// A deal is the game's own: the list shuffle is seeded with S and the board is then built and
// initialized by the level loader, exactly as the play scene builds it (the play scene's pattern
// pictures, Patterns.json, decide how the pictures are drawn). The search is the game's
// MovePlanner, the one the --autoplay bot asks, over the board's own covering rule.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/LevelData.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "Nobrin/DB/JSONHelper.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/resources/ResourceAccess.h"

namespace {

struct Options {
    int level = 0;
    int seed = 1;
    int deals = 0;  // 0: one deal, printed in full
    std::size_t budget = 2000000;  // ten times what the bot allows itself between two taps
    int slots = 7;
    bool casualOnly = false;
    bool opening = false;
    std::string resources = std::string(LUMIQ_SOURCE_ASSETS) + "/Resources";
};

[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "levelsolve: " << why << "\n"
              << "usage: levelsolve LEVEL [--seed S | --deals K [--first-seed S]] [--budget N] [--slots N] "
                 "[--resources DIR] [--casual] [--opening]\n";
    std::exit(2);
}

long long Number(const char* text, long long lo, long long hi, const std::string& what) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < lo || v > hi) Usage(what + " must be a number from " + std::to_string(lo));
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--seed" || arg == "--first-seed") {
            o.seed = static_cast<int>(Number(value(), -2147483647LL - 1, 2147483647LL, arg));
        } else if (arg == "--deals") {
            o.deals = static_cast<int>(Number(value(), 1, 1000000, arg));
        } else if (arg == "--budget") {
            o.budget = static_cast<std::size_t>(Number(value(), 1, 1000000000LL, arg));
        } else if (arg == "--slots") {
            o.slots = static_cast<int>(Number(value(), 1, 64, arg));
        } else if (arg == "--casual") {
            o.casualOnly = true;
        } else if (arg == "--opening") {
            o.opening = true;
        } else if (arg == "--resources") {
            o.resources = value();
        } else if (!arg.empty() && arg[0] != '-' && o.level == 0) {
            o.level = static_cast<int>(Number(arg.c_str(), 1, 1000000, "LEVEL"));
        } else {
            Usage("unknown argument " + arg);
        }
    }
    if (o.level == 0) Usage("no level given");
    if (o.casualOnly && o.deals == 0) Usage("--casual needs --deals");
    if (o.opening && o.deals == 0) Usage("--opening needs --deals");
    return o;
}

// A tile as the board needs it for building and measuring: face collider and the Tile.
engine::Template PlainTile() {
    return [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Tile", parent);
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({0.96f, 0.96f});
        collider->SetIsTrigger(true);
        go->AddComponent<Lumiq::Tile>();
        return go;
    };
}

// Deals the level with `seed` the way the play scene does; the level's rules as they start.
std::optional<Lumiq::PlayModel> Deal(engine::World& world, Lumiq::LevelManager& levels, const Lumiq::BoardSetup& setup,
                                     int level, int seed) {
    Nobrin::ListArray::ArrayControl::Seed(seed);
    Lumiq::Board* board = levels.GetBoardFromJSon(level, setup);
    if (board == nullptr) return std::nullopt;
    Lumiq::PlayModel tiles = board->Model();
    engine::Destroy(board->gameObject());
    world.Step();  // lets the board go
    return tiles;
}

double Percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("lumiq-levelsolve-" + std::to_string(::getpid()));
    int status = 0;
    {
        engine::HeadlessBackend backend;
        engine::WorldConfig config;
        config.dataDir = dataDir.string();
        config.assetRoot = LUMIQ_SOURCE_ASSETS;
        config.resourceRoot = o.resources;
        engine::World world(backend, config);

        auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<Lumiq::LevelManager>();
        levels->TileTemplate = PlainTile();
        if (const auto text = engine::LoadTextResource(Lumiq::LevelManager::kLevelListResource))
            if (auto items = Nobrin::DB::JSONHelper::FromJson<Lumiq::LevelData>(*text, "level list 'levelinfo'"))
                levels->LevelList = *items;

        // The play scene's pattern pictures and tray: the board deals from them.
        Lumiq::BoardSetup setup;
        setup.patterns = Lumiq::Scenes::PatternPictures();

        if (o.opening) {
            // The level opened as the play scene opens it: dealt, then checked by the same code.
            int redealt = 0, extraDeals = 0, mostDeals = 1, playedLost = 0, playedUndecided = 0;
            std::vector<double> checkMillis;
            for (int d = 0; d < o.deals; ++d) {
                Nobrin::ListArray::ArrayControl::Seed(o.seed + d);
                Lumiq::Board* board = levels->GetBoardFromJSon(o.level, setup);
                if (board == nullptr) {
                    std::cerr << "levelsolve: level " << o.level << " could not be built\n";
                    return 2;
                }
                const auto start = std::chrono::steady_clock::now();
                const Lumiq::Board::FairDeal deal =
                    board->MakeDealFair(Lumiq::PlayController::kMaxDeals, Lumiq::PlayController::kDealCheckBudget);
                checkMillis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (deal.deals > 1) ++redealt;
                extraDeals += deal.deals - 1;
                mostDeals = std::max(mostDeals, deal.deals);
                const auto played = Lumiq::MovePlanner::Solve(board->Model(), o.slots, o.budget).outcome;
                if (played == Lumiq::MovePlanner::Outcome::NoSolution) ++playedLost;
                if (played == Lumiq::MovePlanner::Outcome::Undecided) ++playedUndecided;
                engine::Destroy(board->gameObject());
                world.Step();
            }
            std::sort(checkMillis.begin(), checkMillis.end());
            char line[320];
            std::snprintf(line, sizeof line,
                          "level %d: %d openings from seed %d: first deal dealt again %.1f%%, %d deals more in all "
                          "(at most %d deals for one opening); check median %.2f ms, slowest %.2f ms; the deal that "
                          "stands lost %.1f%%, undecided %.1f%%\n",
                          o.level, o.deals, o.seed, Percent(redealt, o.deals), extraDeals, mostDeals,
                          checkMillis[checkMillis.size() / 2], checkMillis.back(), Percent(playedLost, o.deals),
                          Percent(playedUndecided, o.deals));
            std::cout << line;
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            return 0;
        }

        const int deals = o.deals > 0 ? o.deals : 1;
        int won = 0, lost = 0, undecided = 0, casualWon = 0;
        std::vector<double> millis;
        for (int d = 0; d < deals; ++d) {
            const int seed = o.seed + d;
            const auto tiles = Deal(world, *levels, setup, o.level, seed);
            if (!tiles) {
                std::cerr << "levelsolve: level " << o.level << " could not be built\n";
                status = 2;
                break;
            }
            if (o.deals > 0 && Lumiq::MovePlanner::ThumbClears(*tiles, o.slots)) ++casualWon;
            if (o.casualOnly) continue;
            const auto start = std::chrono::steady_clock::now();
            const Lumiq::MovePlanner::Result r = Lumiq::MovePlanner::Solve(*tiles, o.slots, o.budget);
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            switch (r.outcome) {
                case Lumiq::MovePlanner::Outcome::Cleared: ++won; break;
                case Lumiq::MovePlanner::Outcome::NoSolution: ++lost; break;
                case Lumiq::MovePlanner::Outcome::Undecided: ++undecided; break;
            }
            if (o.deals == 0) {
                if (r.outcome == Lumiq::MovePlanner::Outcome::Cleared) {
                    for (std::size_t k = 0; k < r.line.size(); ++k) std::cout << (k ? " " : "") << r.line[k];
                    std::cout << "\n";
                } else {
                    std::cout << (r.outcome == Lumiq::MovePlanner::Outcome::NoSolution ? "no solution" : "undecided")
                              << "\n";
                }
                std::cerr << "level " << o.level << " seed " << seed << ": " << tiles->TileCount() << " tiles, " << r.nodes
                          << " states, " << millis.back() << " ms\n";
            }
        }
        if (o.casualOnly && status == 0) {
            std::cout << "level " << o.level << ": " << deals << " deals from seed " << o.seed
                      << ": a casual player won " << std::fixed << std::setprecision(1) << Percent(casualWon, deals)
                      << "%\n";
        } else if (o.deals > 0 && status == 0) {
            std::sort(millis.begin(), millis.end());
            const double median = millis[millis.size() / 2];
            char line[256];
            std::snprintf(line, sizeof line,
                          "level %d: %d deals from seed %d: won %.1f%%, lost %.1f%%, undecided %.1f%%; "
                          "median %.2f ms, slowest %.2f ms; a casual player won %.1f%%\n",
                          o.level, deals, o.seed, Percent(won, deals), Percent(lost, deals), Percent(undecided, deals),
                          median, millis.back(), Percent(casualWon, deals));
            std::cout << line;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
