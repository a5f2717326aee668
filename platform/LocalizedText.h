// SPDX-License-Identifier: MIT
#pragma once

// Sets the engine Text on its object from a phrase key: when created, when enabled again, when
// the key is set, and whenever the language changes. Give the key to the constructor
// (AddComponent<platform::LocalizedText>("Button_Start")) on an object that already has its Text.

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace platform {

class LocalizedText : public engine::Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    void SetKey(std::string key);

    // Writes the current text of the key into the object's Text (nothing without a key or Text).
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string key_;
    engine::Subscription subscription_;
    bool enabledBefore_ = false;
};

}  // namespace platform
