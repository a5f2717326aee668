// SPDX-License-Identifier: MIT
#include "engine/backends/web/WebSystem.h"

#include "engine/backends/web/WebImports.h"
#include "engine/log/Log.h"

namespace engine {

// Asks the page once, at construction, for the device's model, system and kind, and later passes
// links, copies and language queries on to the page's script functions.
WebSystem::WebSystem() {
    char model[128] = {}, os[128] = {};
    lumiq_page_device(model, os, sizeof model);
    model_ = model;
    os_ = os;
    mobile_ = lumiq_page_mobile() != 0;
}

bool WebSystem::OpenURLUnchecked(const std::string& url) {
    lumiq_page_open(url.c_str());
    return true;
}

bool WebSystem::SetClipboardText(const std::string& text) {
    if (!lumiq_page_copy(text.c_str())) {
        Log("System: this browser offers the page no clipboard");
        return false;
    }
    // Kept only after the page took the copy, so a failed one leaves GetClipboardText returning
    // the earlier text.
    clipboard_ = text;
    return true;
}

std::vector<std::string> WebSystem::PreferredLanguages() {
    char list[512] = {};
    lumiq_page_languages(list, sizeof list);
    std::vector<std::string> out;
    std::string current;
    // Splits at commas and drops empty pieces: "de,,en" gives "de" and "en", and an empty list
    // gives an empty vector.
    for (const char* c = list; *c; ++c) {
        if (*c == ',') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

}  // namespace engine
