// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/BannerController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/Banner/BannerButton.h"
#include "GameData/Scripts/UI/Banner/BannerDescription.h"
#include "GameData/Scripts/UI/Banner/BannerIcon.h"
#include "GameData/Scripts/UI/Banner/BannerTitle.h"
#include "Nobrin/Common/Common.h"
#include "Nobrin/DB/JSONHelper.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/SourceProbe.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf8.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace Lumiq {

// Two flows share BannerList. The download flow starts in Initialize, fills the list once, then
// drops, shuffles and illustrates its entries across many frames. The display flow starts in Show:
// a timer moves CurrentIndex, and Update puts the entry at that index on display while IsSliding
// is set. Entries are shared pointers, so a picture stored by the download reaches the object the
// display already holds. Awake has to find the child widgets first, and Show has no effect until
// the list has entries.
ENGINE_JSON_RECORD(BannerController::Settings, ListURL, TimeoutSeconds, MaxListBytes, MaxImageBytes, MaxImageSide,
                   MaxEntries)

namespace {

// Created on the first call, so it can be set before any banner exists. Empty means that no
// override is in force.
std::string& ListAddressOverride() {
    static std::string url;
    return url;
}

// Starts as true, so a run that never calls SetListFetching does download, provided the build has
// network.
bool& ListFetching() {
    static bool fetch = true;
    return fetch;
}

// Only a web page may be opened from a tap on someone else's list: no mail, no files, no app links.
bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast to unsigned char.
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))) != prefix[i]) return false;
        return true;
    };
    return startsWith("https://") || startsWith("http://");
}

// Texts from the list are shown on a small card: a longer one is cut by characters, so that
// nobody else's list can make the banner rasterize a page of text.
void ClipText(std::string& text, std::size_t maxCharacters) { text = engine::CutToCharacters(text, maxCharacters); }

// The list and the pictures share one time limit; only the byte limit differs, so the caller
// passes it in.
engine::WebRequestOptions RequestOptions(const BannerController::Settings& settings, std::size_t maxBytes) {
    engine::WebRequestOptions options;
    options.timeoutSeconds = settings.TimeoutSeconds;
    options.maxBytes = maxBytes;
    return options;
}

}  // namespace

// Nothing is cached: each call reads the resource again. A missing or unreadable document gives
// the defaults as a whole, while a document that reads is checked value by value.
BannerController::Settings BannerController::LoadSettings() {
    const Settings defaults;
    // The resource lookup belongs to the current world, so without one there is nothing to read
    // from.
    if (!engine::World::HasCurrent()) return defaults;
    const std::optional<std::string> text = engine::World::Current().resources().LoadText("Settings/BannerSettings");
    if (!text) return defaults;  // the resource lookup logged it
    std::optional<Settings> read = engine::FromJson<Settings>(*text, "banner settings");
    if (!read) return defaults;  // the reader logged the field
    Settings s = *read;
    // A limit that makes no sense would either fetch nothing or lift the guard: keep the default.
    bool fixed = false;
    // Replaces one value and leaves its neighbours alone: a document with TimeoutSeconds 0 and
    // MaxEntries 20 ends up with 10 seconds and 20 entries. The shared flag keeps it to a single
    // log line however many values were replaced.
    auto keep = [&fixed](auto& value, const auto& fallback, bool sane) {
        if (!sane) {
            value = fallback;
            fixed = true;
        }
    };
    keep(s.ListURL, defaults.ListURL, !s.ListURL.empty());
    keep(s.TimeoutSeconds, defaults.TimeoutSeconds,
         std::isfinite(s.TimeoutSeconds) && s.TimeoutSeconds > 0.0 && s.TimeoutSeconds <= 120.0);
    // The size is unsigned, so the lower test rejects just zero; the upper bound is 16 * 1,048,576
    // = 16,777,216 bytes.
    keep(s.MaxListBytes, defaults.MaxListBytes, s.MaxListBytes > 0 && s.MaxListBytes <= (16u << 20));
    keep(s.MaxImageBytes, defaults.MaxImageBytes, s.MaxImageBytes > 0 && s.MaxImageBytes <= (16u << 20));
    keep(s.MaxImageSide, defaults.MaxImageSide,
         s.MaxImageSide > 0 && s.MaxImageSide <= engine::SourceProbe::kMaxPictureSide);
    keep(s.MaxEntries, defaults.MaxEntries, s.MaxEntries > 0 && s.MaxEntries <= 1000);
    if (fixed) engine::Log("BannerController:: banner settings out of range; the defaults stand in for those values");
    return s;
}

std::optional<std::vector<AppBannerData>> BannerController::ReadList(std::string_view body, const Settings& settings) {
    std::optional<std::vector<AppBannerData>> entries =
        Nobrin::DB::JSONHelper::FromJson<AppBannerData>(body, "banner list");
    if (!entries) return std::nullopt;
    // The settings may come from a caller that did not use LoadSettings. A negative MaxEntries
    // cast to size_t would become a huge number and lift the limit, so it counts as 0 and keeps
    // nothing.
    const auto kept = static_cast<std::size_t>(std::max(settings.MaxEntries, 0));
    if (entries->size() > kept) {
        engine::Log("BannerController:: the list holds " + std::to_string(entries->size()) + " games; the first " +
                    std::to_string(kept) + " are kept");
        // Cuts from the end, before any shuffling, so the order of the document decides which
        // games stay: of 80 entries with a limit of 50, the last 30 go.
        entries->resize(kept);
    }
    for (AppBannerData& entry : *entries) {
        ClipText(entry.title, kMaxTitleCharacters);
        ClipText(entry.description, kMaxDescriptionCharacters);
    }
    return entries;
}

void BannerController::SetListAddressOverride(std::string url) { ListAddressOverride() = std::move(url); }

// UpdateBannerData makes the same choice from settings it has already loaded, so a change to the
// precedence has to be made in both places.
std::string BannerController::ListAddress() {
    if (!ListAddressOverride().empty()) return ListAddressOverride();
    return LoadSettings().ListURL;
}

void BannerController::SetListFetching(bool fetch) { ListFetching() = fetch; }

bool BannerController::IsListFetching() { return LUMIQ_NETWORK && ListFetching(); }

BannerController* BannerController::Instance() { return FindInstance(instance, true); }

// A widget missing from the children leaves its reference empty, and each later use checks for
// that, so the banner works with the parts it has. The panel is hidden last, after the widgets are
// initialized.
void BannerController::Awake() {
    button = gameObject()->GetComponentInChildren<BannerButton>();
    icon = gameObject()->GetComponentInChildren<BannerIcon>();
    title = gameObject()->GetComponentInChildren<BannerTitle>();
    description = gameObject()->GetComponentInChildren<BannerDescription>();
    if (BannerButton* b = button.Get()) b->Initialize();
    if (BannerIcon* i = icon.Get()) i->Initialize();
    if (BannerTitle* t = title.Get()) t->Initialize();
    if (BannerDescription* d = description.Get()) d->Initialize();
    IsSliding = false;
    if (BannerButton* b = button.Get()) b->HideButton(true);
}

void BannerController::Initialize() {
    if (downloadStarted_) return;  // one list per run
    // Set before the branch below, so a run that does not fetch also counts as started and logs
    // its line once.
    downloadStarted_ = true;
    if (!IsListFetching()) {
        engine::Log(LUMIQ_NETWORK ? "BannerController:: the list of games is not fetched in this run"
                                  : "BannerController:: this build makes no network requests; no list of games");
        // Nothing will be downloaded, so the work is reported as ended; code waiting on
        // IsDownloadDone would otherwise wait for the whole run.
        downloadDone_ = true;
        return;
    }
    StartRoutine(UpdateBannerData());
}

void BannerController::Show() {
    if (!IsReady()) return;
    // From here Update puts the current entry on display, so the first game appears without
    // waiting for the timer.
    IsSliding = true;
    if (BannerButton* b = button.Get()) b->Show(nullptr);
    // A second Show without a Hide would otherwise leave two timers running, each moving the index
    // on.
    StopRoutine(rotation_);
    rotation_ = StartRoutine(Rotate());
}

void BannerController::Hide(bool init) {
    // The time shown so far counts when the banner is shown again.
    if (IsSliding) currentTime = static_cast<float>(engine::World::Current().time() - shownSince_);
    IsSliding = false;
    StopRoutine(rotation_);
    rotation_ = {};
    if (BannerButton* b = button.Get()) b->HideButton(init);
}

// The list must not be empty, since index 0 is read even then; both callers test for that first.
void BannerController::ShowCurrentEntry() {
    const int count = static_cast<int>(BannerList.size());
    // The list shrinks by our own entry after it first shows; keep the index on the list.
    if (CurrentIndex < 0 || CurrentIndex >= count) CurrentIndex = 0;
    const std::shared_ptr<AppBannerData>& entry = BannerList[static_cast<std::size_t>(CurrentIndex)];
    // Compares pointers, so the call made each frame costs little while nothing changes. It also
    // notices when the removal or the shuffle puts another game at the same index.
    if (entry != CurrentData) {
        CurrentData = entry;
        UpdateData();
    }
}

engine::Routine BannerController::Rotate() {
    // Dates the start back by the time already shown: hidden after 2 s and shown again at 110, the
    // entry counts as shown since 108.
    shownSince_ = engine::World::Current().time() - static_cast<double>(currentTime);
    for (;;) {
        // The first wait is only what remains of the interval, 5 - 2 = 3 s in that case;
        // currentTime is 0 afterwards, so later waits last the full 5 s.
        co_await engine::WaitForSeconds{slideInterval - currentTime};
        // The list and the shown state can change during the wait, so both are tested again before
        // the index is used.
        if (!IsSliding || BannerList.empty()) co_return;
        currentTime = 0.0f;
        shownSince_ = engine::World::Current().time();
        const int count = static_cast<int>(BannerList.size());
        // Wraps at the end: with three games, index 2 is followed by 0. A single game stays at 0
        // and is not set up again.
        CurrentIndex = CurrentIndex + 1 >= count ? 0 : CurrentIndex + 1;
        ShowCurrentEntry();
    }
}

void BannerController::Update() {
    if (!IsSliding) return;
    if (BannerList.empty()) {
        // Only our own game was listed: once it is dropped there is nothing left to advertise.
        Hide(false);
        return;
    }
    // Repeated each frame because the download can reorder or shorten the list between two frames.
    ShowCurrentEntry();
}

void BannerController::UpdateData() {
    if (!CurrentData) return;
    if (BannerButton* b = button.Get()) {
        // The tap opens whatever is on display when it lands, not what was there when bound.
        b->UpdateCommand([self = engine::Ref<BannerController>(this)] {
            BannerController* banner = self.Get();
            if (banner == nullptr || !banner->CurrentData) return;
            OpenDownload(banner->CurrentData->download);
        });
    }
    // The picture may not have arrived yet, or may have failed to load; the texts are shown
    // regardless.
    if (BannerIcon* i = icon.Get()) i->UpdateContent(CurrentData->imageSprite);
    if (BannerTitle* t = title.Get()) t->UpdateContent(CurrentData->title);
    if (BannerDescription* d = description.Get()) d->UpdateContent(CurrentData->description);
}

// The address is tested at the tap and not when the list is read, so a game with an unsuitable one
// is still shown.
void BannerController::OpenDownload(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log("BannerController:: the game page is not a web address; not opened");
        return;
    }
    Nobrin::Common::OpenUrl(url);
}

engine::Routine BannerController::UpdateBannerData() {
    const Settings settings = LoadSettings();
    const std::string address = ListAddressOverride().empty() ? settings.ListURL : ListAddressOverride();

    std::shared_ptr<engine::WebRequest> request = co_await engine::WaitFor(
        engine::World::Current().web().Get(address, RequestOptions(settings, settings.MaxListBytes)));
    if (!request->ok()) {
        engine::Log("BannerController:: Could not download data: " + request->error());
        // Each way out of this routine sets the flag, failures included, so that waiting code is
        // released.
        downloadDone_ = true;
        co_return;
    }
    engine::Log("BannerController:: Success download data.");
    std::optional<std::vector<AppBannerData>> entries = ReadList(request->body(), settings);
    request.reset();  // the body is not needed any longer
    if (!entries) {  // the reader logged why; the banner stays hidden for the run
        downloadDone_ = true;
        co_return;
    }
    // IsReady turns true here, one frame before this game's own entry is removed and the rest are
    // shuffled.
    for (AppBannerData& entry : *entries) BannerList.push_back(std::make_shared<AppBannerData>(std::move(entry)));

    co_await engine::NextFrame{};

    const std::string& ownSku = GameManager::SKU();
    auto own = std::find_if(BannerList.begin(), BannerList.end(),
                            [&](const std::shared_ptr<AppBannerData>& e) { return e->sku == ownSku; });
    // Removes the first entry with this SKU; when none matches, the list stays as it is.
    if (own != BannerList.end()) BannerList.erase(own);
    Nobrin::ListArray::ArrayControl::Shuffle(BannerList);

    // One picture at a time, in the shuffled order; the list itself is not changed meanwhile.
    const std::vector<std::shared_ptr<AppBannerData>> order = BannerList;
    // Each picture is awaited before the next request starts. One that fails just returns, and the
    // loop goes on with the next game.
    for (const std::shared_ptr<AppBannerData>& entry : order) co_await UpdateImageTexture(entry, settings);
    downloadDone_ = true;
}

// Both parameters are taken by value so that the coroutine owns them while it is suspended; a
// reference could outlive what it refers to.
engine::Routine BannerController::UpdateImageTexture(std::shared_ptr<AppBannerData> data, Settings settings) {
    std::shared_ptr<engine::WebRequest> request = co_await engine::WaitFor(
        engine::World::Current().web().Get(data->image, RequestOptions(settings, settings.MaxImageBytes)));
    if (!request->ok()) {
        engine::Log("Could not download banner image: " + request->error());
        co_return;
    }
    // This reference and the pointer below look into the request, so neither may be used once it
    // is reset.
    const std::string& body = request->body();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    // The dimensions are tested before any pixels are decoded, so a small file that declares a
    // huge picture is turned away cheaply.
    const engine::SourceProbe::Result probe = engine::SourceProbe::Png(bytes, body.size(), settings.MaxImageSide);
    if (!probe.ok) {
        engine::Log("Could not download banner image: " + probe.error);
        co_return;
    }
    // Copies the bytes into the sprite's own vector, which is why the request can be dropped right
    // after.
    std::shared_ptr<const engine::Sprite> picture =
        engine::Sprite::FromPngBytes(std::vector<std::uint8_t>(bytes, bytes + body.size()));
    request.reset();

    // Decode it once now, small, so that a picture whose header reads but whose pixels do not is
    // dropped here, leaving the entry without a picture just as a failed download does.
    engine::IGraphics& graphics = engine::World::Current().backend().graphics();
    int w = 0, h = 0;
    engine::SourceProbe::FitInside(probe.width, probe.height, 64, 64, w, h);
    // A narrow picture can shrink below one pixel: 1024 by 8 scaled to 64 wide is half a pixel
    // high. Each side is therefore raised to at least 1.
    const engine::TextureId decoded = graphics.AcquireImage(picture->source(), std::max(w, 1), std::max(h, 1));
    if (decoded.IsNull()) {
        engine::Log("Could not download banner image: the picture does not decode");
        co_return;
    }
    // This texture served the test alone; every acquired image has to be released again.
    graphics.Release(decoded);
    // Stored last, so the display never gets a picture that failed one of the checks above.
    data->imageSprite = std::move(picture);
}

}  // namespace Lumiq
