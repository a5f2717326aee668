// SPDX-License-Identifier: MIT
#pragma once

// Who made what the game ships or shows, under which licence, and what the game fetches from
// outside: the text of the credits screen, which `lumiq --credits` prints as well.
//
// The names of the works, their makers and their licences are proper names and stay as they are;
// what each work does in the game, the headings and the paragraphs are phrases of the player's
// language.

#include <span>
#include <string>

namespace Lumiq::Credits {

struct Work {
    const char* name;      // "Noto Sans"
    const char* roleKey;   // phrase key: what it does in the game
    const char* holders;   // the copyright holders, as they name themselves
    const char* licence;   // the licence's full name; several joined with " / "
    bool networkOnly;      // linked only into a build with network
};

// Every third-party work of this build, in the order the credits list them.
std::span<const Work> Works();

// The whole text, in the current language: the game and its licence, every work with its
// holders and licence, and what the game fetches (with the address of the banner's list).
std::string Text();

}  // namespace Lumiq::Credits
