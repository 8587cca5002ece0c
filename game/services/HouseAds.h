#pragma once
// Our own advertising network: it shows the maker's other apps. Loads answer after a short delay
// on the main loop (or never fill, when so set); an interstitial or rewarded ad is a full-screen
// card of the game's own style that takes every press and holds the play while it is up.
#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/services/Ads.h"
#include "engine/ui/Text.h"
#include "game/services/AppInfo.h"

namespace Zorvik::Plus {

class HouseAdNetwork final : public Engine::AdNetwork {
public:
  static constexpr double kLoadDelay = 0.5;  // seconds from a request to its answer
  static HouseAdNetwork& Shared();

  // Off: every request answers "no fill".
  void SetFill(bool fill) { fill_ = fill; }
  bool Fill() const { return fill_; }
  void Reset();

  void Initialize(const std::string& appId) override { appId_ = appId; }
  void SetConsent(bool given) override { consent_ = given; }
  void Load(Engine::AdFormat format, const std::string& adUnitId, std::function<void(bool filled)> answer) override;
  bool Show(Engine::AdFormat format, Engine::AdShowEvents events) override;

private:
  bool ShowBanner();

  bool fill_ = true, consent_ = false;
  std::string appId_;
  std::size_t next_ = 0;  // the apps take turns
};

// The banner strip along the bottom edge, centred: 320 x 50 points (the reference layout's three
// pixels a point), lower where the space below the tray is less, so that it never covers the tray
// or the trash; hidden while the screen is shaped for none (a window turned landscape). It stays
// over the screens and under a full-screen card. A tap opens the app's store page.
class HouseBanner : public Engine::Component {
public:
  static constexpr float kWidth = 960, kHeight = 150;
  static inline Engine::Handle<HouseBanner> shown;  // the banner, once one has loaded

  AppInfo app;
  Engine::Handle<Engine::Object> strip;
  Engine::Handle<Engine::Text> nameText, pitchText;  // the app's name and pitch, in the current language

  void Update() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;
  void OnBannerPressed();

  // The strip's height on a canvas of that height (reference units): the standard one, or the
  // space left below the tray's slots.
  static float HeightFor(float canvasHeight);
  // The height the banner holds along the bottom of a canvas of that height (reference units):
  // its strip's, while one has loaded and the screen is shaped for it; else 0.
  static float ReservedHeight(float canvasHeight);
  bool Visible() const;
};

// The full-screen card of an interstitial or rewarded ad.
class HouseAdCard : public Engine::Component {
public:
  static constexpr float kInterstitialClosable = 3, kInterstitialEnds = 10, kRewardAfter = 5;
  static inline Engine::Handle<HouseAdCard> showing;  // the card on screen, if any

  Engine::AdFormat format = Engine::AdFormat::Interstitial;
  Engine::AdShowEvents events;
  std::string appId;                                 // the app the card shows
  Engine::Handle<Engine::Text> nameText, pitchText;  // its name and pitch, in the current language
  Engine::Handle<Engine::Text> countdownText, closeText;
  // The close button while it cannot close yet (or, on the rewarded card, while it only skips):
  // a quiet edged panel over the leading colour, with its own caption, so that the button does
  // not look like the press that earns or finishes something.
  Engine::Handle<Engine::Object> waitingPanel;
  Engine::Handle<Engine::Text> waitingText;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  // The card's close button: an interstitial closes once it may; a rewarded card closes at
  // once (skipped, earning nothing, before its end).
  void OnCloseAdPressed();

  float Shown() const { return shown_; }
  // Seconds until the close button works (interstitial) or the reward is earned (rewarded).
  float Countdown() const;
  bool Closable() const;
  bool RewardEarned() const { return rewarded_; }
  // The close button in the leading colour: only for the press that is worth something (the
  // interstitial once it may close, the rewarded card once its reward is earned). Skipping earns
  // nothing, so Skip is a quiet panel.
  bool Leading() const { return format == Engine::AdFormat::Rewarded ? rewarded_ : Closable(); }

private:
  void Close();
  void Refresh();
  void HoldPlay(bool held);

  float shown_ = 0;
  bool rewarded_ = false, closed_ = false, holding_ = false;
  // What the labels were last written for: they are made again only when one of these changes
  // (a second passes, the reward is earned, the format or the language changes), not every frame.
  Engine::AdFormat labelFormat_ = Engine::AdFormat::Interstitial;
  int labelSeconds_ = -1;
  bool labelRewarded_ = false;
  std::string labelLanguage_;
};

}  // namespace Zorvik::Plus
