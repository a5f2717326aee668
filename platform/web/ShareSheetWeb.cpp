// SPDX-License-Identifier: MIT
// The share sheet in the browser (in place of platform/share/ShareSheet.cpp): the phone's own
// sheet through the Web Share API where the browser has it, else the clipboard with the same
// toast as on the desktop. The browser answers later; the answer reaches the caller in a frame,
// never inside Share itself. Which app the player chose is not told to pages: the target of a
// sheet share is empty; a clipboard copy's is "Clipboard".

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/SystemServices.h"
#include "platform/share/ShareSheet.h"
#include "platform/share/ShareToast.h"

// Opens the browser's share sheet; 0 when the browser has none. The outcome is read with
// lumiq_share_outcome: 0 pending, 1 shared, 2 dismissed, 3 the sheet failed.
EM_JS(int, lumiq_share_open, (int id, const char* text, const char* title), {
    if (!navigator.share) return 0;
    var data = {text: UTF8ToString(text)};
    var subject = UTF8ToString(title);
    if (subject) data.title = subject;
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    var outcomes = Module['lumiqShares'] || (Module['lumiqShares'] = {});
    outcomes[id] = 0;
    navigator.share(data).then(function() { outcomes[id] = 1; }, function(e) {
        outcomes[id] = e && e.name === 'AbortError' ? 2 : 3;
        if (outcomes[id] === 3) out('Share sheet: the browser refused to share (' + (e && e.name) + ')');
    });
    return 1;
});

EM_JS(int, lumiq_share_outcome, (int id), {
    var outcomes = Module['lumiqShares'] || {};
    var outcome = outcomes[id] || 0;
    if (outcome) delete outcomes[id];
    return outcome;
});

namespace platform::share {
namespace {

// Waits in the frames for the browser's answer, then gives it to the caller.
class WebShareWait : public engine::Component {
public:
    int id = 0;
    std::string text;
    ShareSheet::Callback callback;

    void Update() override {
        const int outcome = lumiq_share_outcome(id);
        if (outcome == 0) return;
        engine::Destroy(gameObject());
        if (outcome == 3) {
            CopyToClipboard(text, std::move(callback));  // a sheet that fails: the clipboard still works
        } else if (callback) {
            callback(outcome == 1 ? ShareResult::Shared : ShareResult::NotShared, "");
        }
    }

    static void CopyToClipboard(const std::string& text, ShareSheet::Callback callback) {
        const bool copied = engine::World::Current().backend().system().SetClipboardText(text);
        if (!copied) engine::Log("Share sheet: the clipboard did not take the text");
        const ShareResult result = copied ? ShareResult::Shared : ShareResult::NotShared;
        const std::string target = copied ? ShareSheet::kClipboardTarget : "";
        ShareToast::Show(ShareSheet::CopiedText(copied),
                         [cb = std::move(callback), result, target] {
                             if (cb) cb(result, target);
                         });
    }
};

int g_nextShare = 1;

}  // namespace

void ShareSheet::Share() {
    if (!engine::World::HasCurrent()) return;
    if (text_.empty() || text_.size() > kMaxTextBytes) {
        if (!text_.empty())
            engine::Log("Share sheet: the text is too long to share (" + std::to_string(text_.size()) + " bytes)");
        ShareToast::Show(NotSharedText(text_.empty()), [cb = callback_] {
            if (cb) cb(ShareResult::NotShared, "");
        });
        return;
    }
    const int id = g_nextShare++;
    if (!lumiq_share_open(id, text_.c_str(), subject_.c_str())) {
        WebShareWait::CopyToClipboard(text_, callback_);
        return;
    }
    engine::GameObject* waiter = engine::GameObject::Create("ShareSheetWait");
    waiter->DontDestroyOnLoad();
    auto* wait = waiter->AddComponent<WebShareWait>();
    wait->id = id;
    wait->text = text_;
    wait->callback = callback_;
}

}  // namespace platform::share
