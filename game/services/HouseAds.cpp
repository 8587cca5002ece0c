/*
 * Serves the game's ads from the maker's own app list: a banner strip along the bottom and
 * full-screen cards, one at a time. Load answers after a delay and, for a banner, builds it
 * through ShowBanner; Show builds a card, hands it the caller's events and activates it. From
 * there each runs itself in Update: the banner fits its size and its place among the canvas's
 * children, the card counts time, posts the reward and closes. HouseBanner::shown and
 * HouseAdCard::showing hold the live ones, and both kinds take apps in turn from one counter,
 * next_.
 */
#include "game/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/MainLoopQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/content/Palette.h"
#include "game/gameplay/GamePlay.h"
#include "game/screens/SettingsContent.h"
#include "game/services/AppIcon.h"
#include "game/services/AppParseManager.h"
#include "game/services/AppWordsText.h"
#include "game/services/BAD.h"
#include "game/services/WebLink.h"
#include "game/templates/PlayScreenLayout.h"
#include "game/templates/ScreenParts.h"

namespace Zorvik::Plus {

using Engine::AdFormat;
using Engine::Object;
using Engine::Vec2;
namespace T = Zorvik::Plenthor::Templates;

HouseAdNetwork& HouseAdNetwork::Shared() {
  static HouseAdNetwork network;
  return network;
}

// Puts the flags and the turn counter back; a banner or card already on the canvas stays.
void HouseAdNetwork::Reset() {
  fill_ = true;
  consent_ = false;
  appId_.clear();
  next_ = 0;
}

void HouseAdNetwork::Load(AdFormat format, const std::string& adUnitId, std::function<void(bool)> answer) {
  if (!answer) return;
  // Decided now, not when the answer goes out, so a change of fill_ during the delay does not
  // affect this request.
  const bool filled = fill_ && !MakerApps().empty();
  Engine::Log::Info(std::string("house ads: ") + Engine::AdFormatName(format) + " requested for " + adUnitId +
                    (filled ? "" : " (no fill)"));
  Engine::MainLoopQueue::Post(kLoadDelay, [this, format, answer = std::move(answer), filled] {
    // A banner shows itself once loaded; the other kinds wait to be shown.
    const bool shows = filled && (format != AdFormat::Banner || ShowBanner());
    answer(shows);
  });
}

namespace {
constexpr float kCardWidth = 880, kCardHeight = 1180;
// The "Ad" tag keeps this far from its card's or strip's edges (clear of the rounded corner), in a
// box that holds the word at its size in every language.
constexpr float kCardTagMargin = 50, kStripTagMargin = 24;
// The sizes feed the tags' centres, measured from the middle of the parent: on the card x = -440 +
// 50 + 120 = -270 and y = 590 - 50 - 30 = 510.
constexpr Vec2 kCardTagSize{240, 60}, kStripTagSize{200, 56};

Engine::Text* Caption(Object* parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
                      int fontSize, Engine::Color color, bool bold) {
  Engine::Text* t = T::AddCaption(T::Rect(name, parent, T::kAnchorCentre, position, size), "", fontSize, color, text);
  t->SetBold(bold);
  return t;
}

// The "Ad" tag, in the current language (also after a change of it).
Engine::Text* AdTag(Object* parent, Vec2 position, Vec2 size, int fontSize, const Zorvik::Plenthor::Content::Palette& palette) {
  Engine::Text* t =
      T::AddCaption(T::Rect("AdLabel", parent, T::kAnchorCentre, position, size), "AdLabel", fontSize, palette.text.dark);
  T::FollowTheme(t, palette.text);
  return t;
}

// A caption of the app's name or pitch, kept in the current language.
Engine::Text* AppCaption(Object* parent, const std::string& name, Vec2 position, Vec2 size, const AppInfo& app,
                         AppWordsText::Part part, int fontSize, Engine::Color color, bool bold) {
  Engine::Text* t = Caption(parent, name, position, size, "", fontSize, color, bold);
  // Show writes at once only on an active object. Under a root still being built the caption stays
  // empty until activation runs OnEnable.
  AppWordsText::Show(t, app, part);
  return t;
}

// The card: a dimmed screen that takes every press, the app's icon, name and pitch, the ad's
// countdown and its close button.
HouseAdCard* BuildCard(const AppInfo& app, AdFormat format) {
  Engine::Scene* scene = Engine::Scene::Current();
  Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
  if (!canvas) return nullptr;
  const auto& palette = Zorvik::Plenthor::Content::GamePalette();
  Object* root = Object::Create(format == AdFormat::Rewarded ? "RewardedAdCard" : "InterstitialAdCard", canvas);
  // Inactive while it is put together: OnEnable would pause play and cancel the pointers for a
  // card that still lacks its parts and events. Show activates it last.
  root->SetActive(false);
  root->StretchToParent();
  T::AddImage(root, "", {0, 0, 0, 0.78f}, true);
  Object* card = T::Rect("Card", root, T::kAnchorCentre, {0, 0}, {kCardWidth, kCardHeight});
  T::FollowTheme(T::AddImage(card, "panel", palette.board.dark, true), palette.board);
  const Engine::Color text = palette.text.dark;
  // In the top left corner, inside the card's margin.
  AdTag(card,
        {-kCardWidth / 2 + kCardTagMargin + kCardTagSize.x / 2, kCardHeight / 2 - kCardTagMargin - kCardTagSize.y / 2},
        kCardTagSize, 34, palette);
  T::Rect("Icon", card, T::kAnchorCentre, {0, 260}, {340, 340})->AddComponent<AppIcon>()->SetIcon(app.icon);
  Engine::Text* name = AppCaption(card, "txtAppName", {0, 20}, {800, 90}, app, AppWordsText::Part::Name, 64, text, true);
  T::FollowTheme(name, palette.text);
  Engine::Text* pitch = AppCaption(card, "Pitch", {0, -80}, {800, 110}, app, AppWordsText::Part::Pitch, 38, text, false);
  T::FollowTheme(pitch, palette.text);
  auto* component = root->AddComponent<HouseAdCard>();
  component->format = format;
  component->appId = app.id;
  component->nameText = name;
  component->pitchText = pitch;
  component->countdownText = Caption(card, "Countdown", {0, -230}, {800, 70}, "", 40, text, false);
  T::FollowTheme(component->countdownText.Get(), palette.text);
  Object* close = T::Rect("CloseButton", card, T::kAnchorCentre, {0, -440}, {520, 150});
  T::AddImage(close, "panel", T::kLeadOnColor, true);
  close->AddComponent<Engine::Button>()->Bind("OnCloseAdPressed", component, &HouseAdCard::OnCloseAdPressed);
  component->closeText = T::AddCaption(T::Stretched("Text", close), "", 46, T::kWhiteText);
  Object* waiting = T::Stretched("Waiting", close);
  T::AddEdgedPanel(waiting, palette.emptyCell, palette.edge, false);
  component->waitingPanel = waiting;
  component->waitingText = T::AddCaption(T::Stretched("Text", waiting), "", 46, text);
  T::FollowTheme(component->waitingText.Get(), palette.text);
  root->SetAsLastSibling();
  return component;
}
}  // namespace

bool HouseAdNetwork::ShowBanner() {
  if (HouseBanner::shown.Get()) return true;  // one banner a run
  Engine::Scene* scene = Engine::Scene::Current();
  Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
  if (!canvas || MakerApps().empty()) return false;
  // The test above for an empty list keeps the remainder from dividing by zero. With three apps
  // the turns go 0, 1, 2, 0, and a card shown in between takes one of them.
  const AppInfo& app = MakerApps()[next_++ % MakerApps().size()];
  const auto& palette = Zorvik::Plenthor::Content::GamePalette();
  Object* root = Object::Create("BannerAd", canvas);
  root->SetActive(false);
  root->StretchToParent();
  Object* strip = Object::Create("Strip", root);
  strip->SetAnchors({0.5f, 0}, {0.5f, 0});
  strip->SetPivot({0.5f, 0});
  strip->SetSizeDelta({HouseBanner::kWidth, HouseBanner::kHeight});
  T::AddEdgedPanel(strip, palette.board, palette.edge, true);
  auto* banner = root->AddComponent<HouseBanner>();
  banner->app = app;
  banner->strip = strip;
  HouseBanner::shown = banner;
  strip->AddComponent<Engine::Button>()->Bind("OnBannerPressed", banner, &HouseBanner::OnBannerPressed);
  // The app's icon at the left; beside it its name, with the tag in the top right corner, over its
  // pitch, which takes the whole width up to the strip's margin.
  T::Rect("Icon", strip, {0, 0.5f}, {75, 0}, {110, 110})->AddComponent<AppIcon>()->SetIcon(app.icon);
  const Engine::Color text = palette.text.dark;
  constexpr float kTextLeft = -270, kRight = HouseBanner::kWidth / 2 - kStripTagMargin, kGap = 16;
  constexpr float kTagLeft = kRight - kStripTagSize.x, kNameRow = 28, kPitchRow = -30;
  AdTag(strip, {kTagLeft + kStripTagSize.x / 2, kNameRow}, kStripTagSize, 30, palette);
  constexpr float kNameRight = kTagLeft - kGap;
  Engine::Text* name = AppCaption(strip, "txtAppName", {(kTextLeft + kNameRight) / 2, kNameRow},
                                  {kNameRight - kTextLeft, 56}, app, AppWordsText::Part::Name, 40, text, true);
  name->SetAlignment(Engine::Text::Alignment::Left);
  T::FollowTheme(name, palette.text);
  Engine::Text* pitch = AppCaption(strip, "Pitch", {(kTextLeft + kRight) / 2, kPitchRow}, {kRight - kTextLeft, 50}, app,
                                   AppWordsText::Part::Pitch, 28, text, false);
  pitch->SetAlignment(Engine::Text::Alignment::Left);
  T::FollowTheme(pitch, palette.text);
  banner->nameText = name;
  banner->pitchText = pitch;
  root->SetActive(true);
  Engine::Log::Info(std::string("house ads: banner shows ") + app.id);
  return true;
}

// When this returns false the events are dropped uncalled, so the caller must go on by itself.
bool HouseAdNetwork::Show(AdFormat format, Engine::AdShowEvents events) {
  if (format == AdFormat::Banner || MakerApps().empty()) return false;
  if (HouseAdCard::showing.Get()) return false;  // one card at a time
  const AppInfo& app = MakerApps()[next_++ % MakerApps().size()];
  HouseAdCard* card = BuildCard(app, format);
  if (!card) return false;
  card->events = std::move(events);
  card->GetObject()->SetActive(true);
  Engine::Log::Info(std::string("house ads: ") + Engine::AdFormatName(format) + " shows " + app.id);
  return true;
}

float HouseBanner::HeightFor(float canvasHeight) {
  using L = Zorvik::Plenthor::Templates::PlayScreenLayout;
  // The tray's lower edge lies kSlotHeight / 2 - kTrayY below the centre and the canvas ends
  // canvasHeight / 2 below it; the difference is the free room. For example, a tray at -700 with
  // slots 200 high would end 800 down, and a canvas of 1920 would leave 960 - 800 = 160 before the
  // clamp.
  const float belowTray = canvasHeight / 2 - (L::kSlotHeight / 2 - L::kTrayY);
  return std::clamp(belowTray, 0.0f, kHeight);
}

float HouseBanner::ReservedHeight(float canvasHeight) {
  if (!shown.Get()) return 0;
  const float height = HeightFor(canvasHeight);
  // Less than one unit of room counts as none. The screen is measured anew on each call, so a
  // changed shape hides the banner or brings it back.
  return BAD::AspectTakesBanner(Engine::Services::Device().ScreenSize()) && height >= 1 ? height : 0;
}

bool HouseBanner::Visible() const {
  const Object* s = strip.Get();
  return s && s->ActiveSelf();
}

void HouseBanner::Update() {
  Object* s = strip.Get();
  Object* root = GetObject();
  const Object* canvas = root->Parent();
  if (!s || !canvas) return;
  const float height = ReservedHeight(canvas->RectSize().y);
  const bool visible = height > 0;
  // Only the strip is switched. The root stays active, since its Update is what brings the strip
  // back once there is room.
  if (s->ActiveSelf() != visible) s->SetActive(visible);
  if (!visible) return;
  const Engine::Vec2 size{std::min(kWidth, canvas->RectSize().x), height};
  if (s->SizeDelta() != size) s->SetSizeDelta(size);
  // Over whatever screen opened since, under a card, and under an open settings menu: its panel
  // reaches down to the screen's bottom, and its last row (the maker's apps) would be covered.
  if (HouseAdCard::showing.Get()) return;
  const Object* menu = Zorvik::Plenthor::SettingsContent::OpenMenuLayer();
  if (menu && menu->Parent() == canvas) {
    const std::size_t under = menu->SiblingIndex();
    // Wanted is the place just under the menu. Coming from below, taking the root out moves the
    // menu down by one, hence under - 1: root 1 and menu 4 give 3. From above nothing shifts: root
    // 5 and menu 2 give 2, and the menu moves to 3. Once in place, the index is left alone.
    if (root->SiblingIndex() + 1 != under) root->SetSiblingIndex(root->SiblingIndex() < under ? under - 1 : under);
  } else if (root->SiblingIndex() + 1 != canvas->ChildCount()) {
    root->SetAsLastSibling();
  }
}

void HouseBanner::OnDestroy() {
  // Another banner's entry stays. With shown empty, ReservedHeight gives 0 and ShowBanner may
  // build a new one.
  if (shown.Get() == this) shown.Reset();
}

void HouseBanner::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(strip);
  map.Remap(nameText);
  map.Remap(pitchText);
}

void HouseBanner::OnBannerPressed() {
  // The list is a data file: only an https address, and one the game's check lets through, goes
  // to the system.
  if (app.aaddres.rfind("https://", 0) != 0) {
    Engine::Log::Error("house ads: the banner's address for " + app.id + " is not an https address; not opened");
    return;
  }
  OpenWebAddress(app.aaddres, "house ads: the banner of " + app.id);
}

void HouseAdCard::OnEnable() {
  showing = this;
  // The card takes the pointer: a press begun under it (a retry, a drag) ends here.
  if (Engine::EventSystem* pointers = Engine::EventSystem::Current()) pointers->CancelPointers();
  HoldPlay(true);
  Refresh();
}

void HouseAdCard::OnDestroy() {
  // Covers a card destroyed without Close, such as with its scene; after Close holding_ is false
  // and this does nothing.
  HoldPlay(false);
  if (showing.Get() == this) showing.Reset();
}

void HouseAdCard::RemapReferences(const Engine::CloneMap& map) {
  map.Remap(nameText);
  map.Remap(pitchText);
  map.Remap(countdownText);
  map.Remap(closeText);
  map.Remap(waitingPanel);
  map.Remap(waitingText);
}

void HouseAdCard::HoldPlay(bool held) {
  // TogglePauseGame is called at most once for each change, so a repeated hold or release does not
  // reach the game. holding_ changes even where no GamePlay exists.
  if (holding_ == held) return;
  holding_ = held;
  if (Zorvik::Plenthor::GamePlay* play = Zorvik::Plenthor::GamePlay::instance.Get())
    play->TogglePauseGame(Zorvik::Plenthor::PauseReason::AdCard, held);
}

float HouseAdCard::Countdown() const {
  const float until = format == AdFormat::Rewarded ? kRewardAfter : kInterstitialClosable;
  const float left = until - shown_;
  return left > 0 ? left : 0;
}

// A rewarded card can be left at once; closed before its countdown ends, it posts no reward.
bool HouseAdCard::Closable() const { return format == AdFormat::Rewarded || Countdown() <= 0; }

void HouseAdCard::Update() {
  if (closed_) return;
  // Real time: the card counts whatever the game's time scale.
  shown_ += Engine::Time::unscaledDeltaTime();
  // Frame times add up with small errors: 2.9999998 becomes 3 if that is within kEpsilon, so a
  // limit is met on the intended frame and not one later.
  if (std::abs(shown_ - std::round(shown_)) < Engine::Time::kEpsilon) shown_ = std::round(shown_);
  // Comes before the closing tests, so pressing Back on the frame the countdown ends still earns
  // the reward. rewarded_ lets it be posted only once.
  if (format == AdFormat::Rewarded && !rewarded_ && Countdown() <= 0) {
    rewarded_ = true;  // played to its end
    if (events.earnedReward) Engine::MainLoopQueue::Post(0, events.earnedReward);
  }
  if (format == AdFormat::Interstitial && shown_ + Engine::Time::kEpsilon >= kInterstitialEnds) {
    Close();
    return;
  }
  if (Engine::Input::GetKeyDown(Engine::Key::Back) && Closable()) {
    Close();
    return;
  }
  Refresh();
}

void HouseAdCard::Refresh() {
  // Rounds up, so 4.2 left reads 5 and the label reaches 0 only at the end. Taking off kEpsilon
  // keeps a remainder a hair above 4 from reading 5; at 0 it leaves a tiny negative number, which
  // rounds up to 0.
  const int seconds = static_cast<int>(std::ceil(Countdown() - Engine::Time::kEpsilon));
  const std::string& language = Engine::Localization::CurrentLanguage();
  // Update comes here on nearly each frame, so the texts are set only when something they depend
  // on has changed. The language is among these, so a switch relabels an open card.
  if (format == labelFormat_ && seconds == labelSeconds_ && rewarded_ == labelRewarded_ && language == labelLanguage_) return;
  labelFormat_ = format;
  labelSeconds_ = seconds;
  labelRewarded_ = rewarded_;
  labelLanguage_ = language;
  std::string countdown, close;
  if (format == AdFormat::Rewarded) {
    countdown = rewarded_ ? Engine::Localization::Text("AdRewardEarned")
                          : Engine::Localization::Format("AdRewardIn", {std::to_string(seconds)});
    close = Engine::Localization::Text(rewarded_ ? "AdClose" : "AdSkip");
  } else {
    close = seconds > 0 ? Engine::Localization::Format("AdCloseIn", {std::to_string(seconds)})
                        : Engine::Localization::Text("AdClose");
  }
  if (Engine::Text* t = countdownText.Get()) t->SetText(countdown);
  if (Engine::Text* t = closeText.Get()) t->SetText(close);
  if (Engine::Text* t = waitingText.Get()) t->SetText(close);
  // The quiet panel takes no presses: Skip's still reach the button under it.
  const bool quiet = !Leading();
  if (Engine::Object* panel = waitingPanel.Get(); panel && panel->ActiveSelf() != quiet) panel->SetActive(quiet);
  // The two labels are opposites: while the quiet panel shows, the button's own text is hidden, so
  // the wording is not drawn twice.
  if (Engine::Text* t = closeText.Get(); t && t->GetObject()->ActiveSelf() == quiet) t->GetObject()->SetActive(!quiet);
}

void HouseAdCard::OnCloseAdPressed() {
  if (closed_ || !Closable()) return;
  Close();
}

void HouseAdCard::Close() {
  if (closed_) return;
  // Set first, so a second press or the time limit cannot post closed twice. Play is released
  // before closed is posted, and OnDestroy then finds nothing held.
  closed_ = true;
  HoldPlay(false);
  if (events.closed) Engine::MainLoopQueue::Post(0, events.closed);
  Object::Destroy(GetObject());
}

}  // namespace Zorvik::Plus
