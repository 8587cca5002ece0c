// The picture of each ended game and its share, the invitation text, and the development capture
// on the key C, through the driver (headless: its render targets are painted without GL).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "engine/core/Screen.h"
#include "engine/data/Localization.h"
#include "engine/services/DeviceServices.h"
#include "game/gameplay/GamePlay.h"
#include "game/services/ShareManager.h"
#include "game/services/TakeShot.h"
#include "platform/headless/PngFile.h"
#include "tests/support/DriverSteps.h"
#include "tests/support/PlaySetup.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::FillAllButIsolatedHoles;
using Tessera::Testing::Hand;
using Tessera::Testing::Logged;
using Tessera::Testing::Ok;
using Tessera::Testing::WaitForGameOverScreen;
using Zorvik::Plus::ShareManager;
using Zorvik::Plus::TakeShot;
namespace fs = std::filesystem;

namespace {

// Each test drives a classic game through its own Driver. The driver is built with the fixture,
// before SetUp, and outlives the test body. The GamePlay pointer is fetched once and still used
// after a retry, so these tests rely on the retry keeping the same GamePlay object.
class ShareFlow : public ::testing::Test {
protected:
  void SetUp() override {
    Tessera::Testing::OpenClassicPlay(d);
    play = Zorvik::Plenthor::GamePlay::instance.Get();
    ASSERT_NE(play, nullptr);
    // EndTheGame needs the two rest shapes to be all that is left in the hand once the single cell
    // is down. A new shape dealt after each placement might fit somewhere and keep the game going.
    play->upcomingBlockFillMode = Zorvik::Plenthor::UpcomingBlockFillMode::AddNewOnAllEmpty;
  }

  // A single cell into the last hole that takes one, leaving `rest` that fit nowhere; steps to the
  // frame the game ends in.
  void EndTheGame(const std::string& rest1, const std::string& rest2) {
    FillAllButIsolatedHoles();
    Hand({"Single", rest1, rest2});
    Ok(d, "frames 1");
    EXPECT_TRUE(Ok(d, "place 1 0 0")["accepted"].get<bool>());
    // The condition is tested before each step, so the loop stops on the first frame in which the
    // ending shows. The callers count the capture's frames from there. The limit of 60 makes a
    // game that never ends fail below instead of looping for ever.
    for (int i = 0; i < 60 && !play->IsGameEnding(); ++i) Ok(d, "frames 1");
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_TRUE(play->IsGameEnding());
  }

  static int Taken(const json& dump) { return dump["captures"]["taken"].get<int>(); }

  Driver d{Driver::Options{}};
  Zorvik::Plenthor::GamePlay* play = nullptr;
};

}  // namespace

// Plays two games to their end in one driver and checks when each picture is taken, its size, and
// which of the two the share button sends. The endings must come in this order, since the share is
// expected to use the latest picture.
TEST_F(ShareFlow, EachEndingIsPicturedOverFramesAndTheShareAfterTheSecondSendsTheSecondPicture) {
  EndTheGame("Square3", "Line5H");
  // The capture waits its delay and the frame's end, renders, and copies the picture two frames on.
  EXPECT_EQ(Taken(Ok(d, "dump")), 0);
  // Counted from the frame the game ends in, two frames later there is still no picture and the
  // third brings it. This pins the exact frame, not just that a picture turns up.
  Ok(d, "frames 2");
  EXPECT_EQ(Taken(Ok(d, "dump")), 0);
  Ok(d, "frames 1");
  json dump = Ok(d, "dump");
  ASSERT_EQ(Taken(dump), 1) << dump["log"];
  EXPECT_EQ(dump["captures"]["target"], (json{{"width", 1080}, {"height", 1920}}));
  EXPECT_EQ(dump["captures"]["screenshot"], (json{{"width", 1080}, {"height", 1920}}));
  // Held until the second game has ended. The comparison of pixels further down holds only if the
  // second capture makes a new picture instead of painting over this one.
  const auto first = TakeShot::Instance->capturedScreenshot;

  WaitForGameOverScreen(d);
  Ok(d, "wait 1");
  Ok(d, "click OnRetryButtonPressed");
  Ok(d, "wait 1");
  // A screen measured anew after start-up: the target keeps the size it was made with.
  Engine::Screen::SetSize(720, 1280);
  // The same helper fills the board in both games, so the shapes left over are chosen to differ:
  // Line5V and Square3 here, Square3 and Line5H before.
  EndTheGame("Line5V", "Square3");
  Ok(d, "frames 3");
  dump = Ok(d, "dump");
  ASSERT_EQ(Taken(dump), 2) << dump["log"];
  EXPECT_EQ(dump["captures"]["target"], (json{{"width", 1080}, {"height", 1920}}));
  const auto second = TakeShot::Instance->capturedScreenshot;
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->rgb, second->rgb) << "the second game's tray differs from the first's";

  WaitForGameOverScreen(d);
  Ok(d, "wait 1");
  Ok(d, "click OnShareButtonPressed");
  dump = Ok(d, "dump");
  ASSERT_EQ(dump["shares"].size(), 1u) << dump["shares"];
  const json& share = dump["shares"][0];
  EXPECT_EQ(share["kind"], "picture");
  EXPECT_EQ(share["width"], 1080);
  EXPECT_EQ(share["height"], 1920);
  // The expected size comes from encoding the second picture again at 1080 by 1920. Two different
  // pictures could still encode to the same length, so the next check compares the picture object
  // itself.
  EXPECT_EQ(share["pngBytes"].get<std::size_t>(), Platform::PngFile::Encode(1080, 1920, second->rgb, nullptr).size());
  EXPECT_EQ(ShareManager::instance->image, second);
  ASSERT_EQ(dump["analytics"]["secondary"].size(), 1u);
  EXPECT_EQ(dump["analytics"]["secondary"][0], (json{{"event", "button"}, {"parameter", "ShareImg"}}));
  // A dump hands over the pending shares and empties the list. That is why the dump above is kept
  // in a variable and queried several times.
  EXPECT_TRUE(Ok(d, "dump")["shares"].empty()) << "shares are reported once";
}

// ShareImg is called directly because no game has ended and there is no game-over screen to click
// on. The share is still recorded, with 0 bytes, next to an error line and the button's analytics
// event.
TEST_F(ShareFlow, SharingBeforeAnyEndingSendsNoPictureButStillReportsTheButton) {
  ShareManager::instance->ShareImg();
  const json dump = Ok(d, "dump");
  ASSERT_EQ(dump["shares"].size(), 1u);
  EXPECT_EQ(dump["shares"][0]["pngBytes"], 0);
  bool logged = false;
  for (const json& line : dump["log"]) logged |= line["level"] == "error" && line["text"].get<std::string>().find("no picture") != std::string::npos;
  EXPECT_TRUE(logged) << dump["log"];
  ASSERT_EQ(dump["analytics"]["secondary"].size(), 1u);
  EXPECT_EQ(dump["analytics"]["secondary"][0]["parameter"], "ShareImg");
}

TEST_F(ShareFlow, TheInvitationCarriesTheAddressOnlyWhenBothSettingsPassTheirChecks) {
  const std::string message = Engine::Localization::Text("ShareMsg");
  ASSERT_FALSE(message.empty());
  struct Case {
    std::string url, id;
    bool addressKept;
  };
  // The first two rows are kept. The second shows that a port, another query parameter before the
  // id, and capitals, digits or an underscore in the app id are all accepted. Each later row
  // breaks one of the two settings while the other stays valid, and either one is enough to drop
  // the whole address.
  const std::vector<Case> cases = {
      {"https://play.example.org/store/apps/details?id=", "com.zorvik.hexaflow", true},
      {"https://apps.example.org:8443/a/b?hl=en&id=", "Tile_Garden.2", true},
      {"http://play.example.org/store/apps/details?id=", "com.zorvik.hexaflow", false},        // not https
      {"https://play.example.org/store/apps/details", "com.zorvik.hexaflow", false},           // no id query
      {"https://play.example.org/x?id=\" onclick=\"alert(1)&id=", "com.zorvik.hexaflow", false},
      {"https://evil.example/ x?id=", "com.zorvik.hexaflow", false},                           // a space
      {"javascript:alert(1)//https://?id=", "com.zorvik.hexaflow", false},
      {"https://?id=", "com.zorvik.hexaflow", false},                                          // no host
      {"https://play.example.org:80x/?id=", "com.zorvik.hexaflow", false},                      // no port
      {"HTTPS://play.example.org/?id=", "com.zorvik.hexaflow", false},                         // shared as written
      {"https://play.example.org/store/apps/details?id=", "com.app&evil=1", false},
      {"https://play.example.org/store/apps/details?id=", "", false},
      {"https://play.example.org/store/apps/details?id=", "com.app\nnext line", false},
  };
  ShareManager* share = ShareManager::instance.Get();
  ASSERT_NE(share, nullptr);
  for (const Case& c : cases) {
    // Both settings are overwritten on each turn, so no case inherits a value from the one before.
    share->url = c.url;
    share->AppID = c.id;
    share->ShareString();
    // Reading the dump also clears the share, so each turn finds exactly one entry, its own.
    const json shares = Ok(d, "dump")["shares"];
    ASSERT_EQ(shares.size(), 1u);
    // With the address kept, the text is the message, two spaces, url, id and the suffix.
    // Otherwise it is the bare message, without the two spaces.
    const std::string expected = c.addressKept ? message + "  " + c.url + c.id + "&utm_source=sharestring" : message;
    EXPECT_EQ(shares[0]["text"], expected) << c.url << " / " << c.id;
  }
}

// Neither url nor AppID is set here, so the text is built from the values the game starts with,
// and the call comes through the menu's button instead of straight from the test.
TEST(ShareInvite, TheMainSettingsMenusInviteButtonSharesTheExactText) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "wait 0.5");
  Ok(d, "click OnMenuButtonPressed");
  Ok(d, "wait 1");
  Ok(d, "click OnShareTextButtonPressed");
  const json dump = Ok(d, "dump");
  ASSERT_EQ(dump["shares"].size(), 1u) << dump["log"];
  EXPECT_EQ(dump["shares"][0]["text"], Engine::Localization::Text("ShareMsg") +
                                           "  https://play.example.org/store/apps/details?id=com.zorvik.hexaflow"
                                           "&utm_source=sharestring");
  EXPECT_EQ(dump["analytics"]["secondary"].back()["parameter"], "ShareString");
}

namespace {
// A driver that keeps its store and its captures in `dir` (emptied first), on a 360x640 screen.
Driver::Options CaptureOptions(const fs::path& dir) {
  // Everything in the directory goes, the store included, so a test that restarts the game to
  // check what was kept must reuse its driver and not call this again.
  fs::remove_all(dir);
  fs::create_directories(dir);
  Driver::Options options;
  options.dataDir = dir.string();
  options.screen = {360, 640};
  return options;
}
}  // namespace

TEST(ShareCapture, TheKeyCThreeTimesOnAFreshInstallationWritesCaptures0To2AndLeaves3Stored) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("tessera-capture-" + std::to_string(::getpid()));
  {
    Driver d(CaptureOptions(dir));
    Ok(d, "start");
    Ok(d, "wait 0.5");
    for (int i = 0; i < 3; ++i) {
      Ok(d, "key c");
      Ok(d, "frames 2");
    }
    const json dump = Ok(d, "dump");
    // The stored number is that of the next capture: after IMG0, IMG1 and IMG2 it is 3.
    EXPECT_EQ(dump["prefs"]["captureIndex"], 3);
    ASSERT_EQ(dump["captures"]["files"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const json& file = dump["captures"]["files"][static_cast<std::size_t>(i)];
      const fs::path path = dir / ("IMG" + std::to_string(i) + ".PNG");
      EXPECT_EQ(file["file"], path.string());
      EXPECT_TRUE(file["written"].get<bool>());
      // Twice the screen's resolution.
      EXPECT_EQ(file["width"], 720);
      EXPECT_EQ(file["height"], 1280);
      std::ifstream in(path, std::ios::binary);
      // The buffer starts as eight zero bytes, so a missing or empty file fails the comparison
      // with the PNG signature.
      std::string signature(8, '\0');
      in.read(signature.data(), 8);
      EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    }
    Ok(d, "quit");
    // The number survives the restart: the next capture is the fourth file.
    Ok(d, "start");
    Ok(d, "wait 0.5");
    Ok(d, "key c");
    Ok(d, "frames 2");
    EXPECT_TRUE(fs::exists(dir / "IMG3.PNG"));
    EXPECT_EQ(Ok(d, "pref-get captureIndex")["value"], 4);
  }
  // With an error code, a failed removal is reported there instead of thrown, so cleaning up
  // cannot fail the test. The driver is already gone, its scope having closed above.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// A stored -3 counts as 0, so IMG0.PNG is written and 1 is stored. 2147483647 is the largest
// 32-bit signed integer and has no successor, so nothing is written and the number stays.
TEST(ShareCapture, ADamagedStoredNumberNeitherNamesANegativeFileNorRunsPastTheTop) {
  const fs::path dir = fs::temp_directory_path() / ("tessera-capture-bad-" + std::to_string(::getpid()));
  struct Case {
    std::string stored;
    std::string file;  // the capture written, or empty when none may be
    std::int64_t storedAfter;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"-3", "IMG0.PNG", 1, "is negative; counting from 0"},
      {"2147483647", "", 2147483647, "no capture number left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    {
      Driver d(CaptureOptions(dir));
      // Set before the start, so the game finds the number already in its store.
      Ok(d, "pref-set captureIndex int " + c.stored);
      Ok(d, "start");
      Ok(d, "wait 0.5");
      Ok(d, "key c");
      Ok(d, "frames 2");
      const json dump = Ok(d, "dump");
      EXPECT_TRUE(Logged(dump, c.logged, "error"));
      EXPECT_EQ(dump["prefs"]["captureIndex"].get<std::int64_t>(), c.storedAfter);
      std::vector<std::string> written;
      // The store shares this directory, hence the filter on the extension. Comparing the full
      // list also rules out a capture under an unexpected name.
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".PNG") written.push_back(entry.path().filename().string());
      EXPECT_EQ(written, c.file.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.file});
      Ok(d, "quit");
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

namespace {
// A desktop's device as far as sharing goes: the text lands on a clipboard.
class ClipboardDevice final : public Engine::DeviceServices {
public:
  void PlayClip(const std::string&, float) override {}
  void StartMusic(const std::string&, float, bool) override {}
  void StopMusic() override {}
  void OpenURL(const std::string&) override {}
  std::string DeviceId() const override { return "clipboard-device"; }
  std::string SystemLanguage() const override { return "English"; }
  Engine::Vec2 ScreenSize() const override { return {1080, 1920}; }
  Engine::NetworkReachability Reachability() const override { return Engine::NetworkReachability::NotReachable; }
  void Quit() override {}
  Engine::ShareResult ShareText(const std::string& text) override {
    clipboard = text;
    // This result tells the caller that the text was copied; the toast test below depends on it.
    return {Engine::ShareResult::Kind::TextCopied, "clipboard"};
  }
  std::string clipboard;
};
}  // namespace

TEST(ShareInvite, ACopiedInvitationIsConfirmedByAToastForTwoAndAHalfSeconds) {
  // Declared before the driver, which is given its address, so that it is destroyed after it.
  ClipboardDevice clipboard;
  Driver::Options options;
  options.device = &clipboard;
  Driver d(options);
  Ok(d, "start");
  Ok(d, "wait 0.5");
  ShareManager::instance->ShareString();
  // A reverse search limited to position 0 finds the message only at the very start, so this
  // checks the prefix and leaves the address out of it.
  EXPECT_EQ(clipboard.clipboard.rfind(Engine::Localization::Text("ShareMsg"), 0), 0u);
  EXPECT_EQ(Ok(d, "dump")["shareToast"], Engine::Localization::Text("TxtInviteCopied"));
  // The toast is still up at 2.4 s and gone at 2.6 s, which brackets the two and a half seconds
  // without depending on the exact frame.
  Ok(d, "wait 2.4");
  EXPECT_FALSE(Ok(d, "dump")["shareToast"].is_null());
  Ok(d, "wait 0.2");
  EXPECT_TRUE(Ok(d, "dump")["shareToast"].is_null());
}

TEST(ShareCapture, AFileReadAsAPictureIsThePictureElseATwoByTwoPlaceholder) {
  Driver d{Driver::Options{}};  // the headless device reads the files
  const fs::path dir = fs::temp_directory_path() / ("tessera-picture-read-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Engine::Picture written;
  written.width = 3;
  written.height = 2;
  // Three bytes per pixel, 3 x 2 x 3 = 18 in all. The values all differ between pixels, so swapped
  // pixels or channels would show up in the comparison.
  written.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  ASSERT_TRUE(Platform::PngFile::Write((dir / "shot.png").string(), 3, 2, written.rgb, nullptr));
  // The temporary stream closes at the end of this statement, so the text is in the file before it
  // is read.
  std::ofstream(dir / "notes.png") << "not a picture";
  const Engine::Picture read = TakeShot::ImageToTexture2D((dir / "shot.png").string());
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.rgb, written.rgb);
  // Three ways to fail: no such file, a file that does not decode, and a directory. Each gives the
  // 2 by 2 placeholder, whose 12 bytes are 2 x 2 x 3.
  for (const fs::path& other : {dir / "missing.png", dir / "notes.png", dir}) {
    const Engine::Picture placeholder = TakeShot::ImageToTexture2D(other.string());
    EXPECT_EQ(placeholder.width, 2) << other;
    EXPECT_EQ(placeholder.height, 2) << other;
    EXPECT_EQ(placeholder.rgb.size(), 12u) << other;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
