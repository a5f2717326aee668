// SPDX-License-Identifier: MIT
#pragma once

// The game's own randomness: list shuffles and random picks, all drawn from one process-wide
// WELL512 generator seeded from the clock when the program starts, so no deal is ever replayed.
// Only the `--seed N` command-line option reseeds it (through Seed), to reproduce a deal.
//
// Not thread-safe: every caller runs on the main thread.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "Nobrin/Algorithms/Random.h"
#include "engine/log/Log.h"

namespace Nobrin::ListArray {

class ArrayControl {
public:
    ArrayControl() = delete;

    // The current local date and time in 100-nanosecond units since the start of year 1,
    // truncated to its low 32 bits.
    static int ClockSeed() {
        using namespace std::chrono;
        // 0001-01-01 to 1970-01-01 in 100-nanosecond units.
        constexpr std::int64_t kEpochTicks = 621355968000000000LL;
        const auto now = system_clock::now();
        const std::int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
        const std::time_t secs = system_clock::to_time_t(now);
        std::tm local{};
        std::int64_t offsetSeconds = 0;
        if (localtime_r(&secs, &local) != nullptr) offsetSeconds = local.tm_gmtoff;
        const std::int64_t ticks = kEpochTicks + unixTicks + offsetSeconds * 10000000LL;
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu));
    }

    // Reseeds the shared generator. Used only by the `--seed N` command-line option, so that a
    // deal can be reproduced; the game itself never calls it.
    static void Seed(int seed) { rand = Algorithms::Random(Algorithms::RandomType::Well512, seed); }

    // Fisher-Yates from the back: while n > 1, k = a draw in [0, n), n = n - 1, swap k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ShuffleRange(list);
    }
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& array) {
        ShuffleRange(array);
    }

    // A random element. The list must not be empty; an empty one gives a default value and a
    // log line.
    template <class T>
    static T RandomObj(const std::vector<T>& list) {
        return PickFrom(list);
    }
    template <class T, std::size_t N>
    static T RandomObj(const std::array<T, N>& array) {
        return PickFrom(array);
    }

    static inline Algorithms::Random rand{Algorithms::RandomType::Well512, ClockSeed()};

private:
    template <class C>
    static void ShuffleRange(C& items) {
        int n = static_cast<int>(items.size());
        while (n > 1) {
            const int k = static_cast<int>(rand.RandomRange(n));
            --n;
            using std::swap;
            swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
        }
    }

    template <class C>
    static typename C::value_type PickFrom(const C& items) {
        if (items.empty()) {
            engine::Log("Nobr:: RandomObj of an empty list");
            return typename C::value_type{};
        }
        return items[rand.RandomRange(static_cast<int>(items.size()))];
    }
};

}  // namespace Nobrin::ListArray
