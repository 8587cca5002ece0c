#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/MemoryPrefsBackend.h"
#include "engine/data/Prefs.h"
#include "engine/media/AudioClipLibrary.h"
#include "platform/audio/Synth.h"
#include "platform/sdl/SdlDevice.h"

namespace Platform::Sdl {
using namespace Engine;
namespace {

TEST(SdlDevice, LocalesMapToTheGamesLanguageNames) {
  struct Case {
    const char* language;
    const char* country;
    const char* name;
  };
  // Chinese is the one language here whose name depends on the country: CN gives Chinese, while TW
  // and lowercase hk give ChineseTW. A whole word such as "french" is not a language code and
  // falls back to English, as does a null language.
  const Case cases[] = {
      {"fr", nullptr, "French"},   {"FR", "CA", "French"},    {"de", "AT", "German"},    {"pt", "BR", "Portuguese"},
      {"zh", "CN", "Chinese"},     {"zh", "TW", "ChineseTW"}, {"zh", "hk", "ChineseTW"}, {"ru", nullptr, "Russian"},
      {"en", "GB", "English"},     {"el", "GR", "English"},   {"C", nullptr, "English"}, {"", "", "English"},
      {nullptr, nullptr, "English"}, {"french", nullptr, "English"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlDevice::LanguageName(c.language, c.country), c.name)
        << (c.language ? c.language : "null") << "_" << (c.country ? c.country : "null");
}

TEST(SdlDevice, PosixLocalesNameTheLanguageAndLcAllComesFirst) {
  const std::pair<const char*, const char*> locales[] = {
      {"fr_FR.UTF-8", "French"}, {"de_AT.UTF-8@euro", "German"}, {"zh_TW.UTF-8", "ChineseTW"}, {"zh_CN", "Chinese"},
      {"sw", "Swahili"},         {"el_GR.UTF-8", ""},            {"C.UTF-8", ""},             {"", ""},
  };
  for (const auto& [locale, name] : locales) EXPECT_EQ(SdlDevice::LocaleName(locale), name) << locale;

  // Holds a copy of the text, because the pointer from getenv may go stale once setenv or unsetenv
  // runs. The flag tells a variable that was unset from one that was set but empty.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    const char* value = std::getenv(v);
    saved.push_back({v, value ? value : "", value != nullptr});
  }
  // With these two out of the way only LANG and LC_ALL can decide the answer, whatever the machine
  // running the test has set.
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  SdlDevice device;
  setenv("LANG", "fr_FR.UTF-8", 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(device.SystemLanguage(), "French");
  // LANG still says French here, so German shows that LC_ALL wins. It also shows that the same
  // device reads the environment afresh on each call.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(device.SystemLanguage(), "German");
  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore and later
  // tests see the original environment.
  for (const Saved& s : saved) s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
}

class SdlDeviceStore : public ::testing::Test {
protected:
  void SetUp() override {
    disk = std::make_shared<PrefEntries>();
    Prefs::Use(std::make_unique<MemoryPrefsBackend>(disk));
  }
  void TearDown() override { Prefs::Close(); }
  // Swaps in a new backend over the same entries. The fixture's shared pointer keeps them alive
  // between the two calls, like a disk across a restart.
  void Reopen() {
    Prefs::Close();
    Prefs::Use(std::make_unique<MemoryPrefsBackend>(disk));
  }
  std::shared_ptr<PrefEntries> disk;
};

TEST_F(SdlDeviceStore, TheDeviceIdIsMadeOnceAndKeptInTheStore) {
  std::string first;
  {
    SdlDevice device;
    first = device.DeviceId();
    EXPECT_TRUE(SdlDevice::IsValidDeviceId(first)) << first;
    EXPECT_EQ(device.DeviceId(), first);
  }
  Reopen();  // written at once, not only at an orderly end
  // The first device is already destroyed, so a matching id can only have come from the store.
  SdlDevice again;
  EXPECT_EQ(again.DeviceId(), first);
  EXPECT_EQ(Prefs::GetString(SdlDevice::kDeviceIdKey), first);
}

TEST_F(SdlDeviceStore, AMalformedStoredIdIsReplaced) {
  for (const char* bad : {"../../etc/passwd", "0123456789ABCDEF0123456789ABCDEF", "abc", ""}) {
    Prefs::SetString(SdlDevice::kDeviceIdKey, bad);
    // A new device for each value, so an id remembered by an earlier one cannot answer for it.
    SdlDevice device;
    const std::string id = device.DeviceId();
    EXPECT_TRUE(SdlDevice::IsValidDeviceId(id)) << bad;
    EXPECT_NE(id, bad);
    EXPECT_EQ(Prefs::GetString(SdlDevice::kDeviceIdKey), id);
  }
}

TEST(SdlDevice, OnlyWebAndMailAddressesAreOpened) {
  Log::SetEcho(false);
  Log::Clear();
  SdlDevice device;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https://example.org/a b", ""}) {
    // Cleared for each address, or the message for the previous one would satisfy the check.
    Log::Clear();
    device.OpenURL(url);
    EXPECT_TRUE(Log::Contains("not opening", LogLevel::Error)) << url;
  }
}

// No clip is made before the first frame: the lengths are there at once, the sounds come from the
// workers. A sound asked for before its clip is taken in plays from where it would have got by
// then; one that would have ended already is not played.
TEST(SdlDevice, SoundsAskedForBeforeTheirClipsArriveStartWhereTheyWouldHaveGot) {
  Log::SetEcho(false);
  Log::Clear();
  AudioClipLibrary::Clear();
  Scene scene;  // the game clock
  SdlDevice device;
  device.MakeClips();
  for (const std::string& name : Audio::Synth::ClipNames())
    EXPECT_EQ(AudioClipLibrary::LengthOf(name), Audio::Synth::LengthOf(name)) << name;
  EXPECT_FALSE(device.GetMixer().HasClip("gameover"));  // taken in only by Update or FinishClips
  device.PlayClip("gameover", 1);  // 1.4 s long
  device.PlayClip("click", 1);     // 10 ms: over by the time it arrives
  for (int i = 0; i < 30; ++i) scene.Step(1.0 / 60);
  device.FinishClips();
  EXPECT_FALSE(Log::Contains("no sound named"));

  // Timed at the time it was taken in, so it lands one block later, half a second into the clip.
  constexpr int kBlock = 480;
  std::vector<float> out(2 * kBlock);
  device.GetMixer().Mix(out.data(), kBlock);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  device.GetMixer().Mix(out.data(), kBlock);
  const auto clip = device.GetMixer().FindClip("gameover");
  ASSERT_TRUE(clip);
  for (int f = 0; f < kBlock; ++f)
    ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(2 * f)], clip->Sample(static_cast<std::size_t>(24000 + f))) << f;
  EXPECT_EQ(device.GetMixer().ActiveVoices(), 1);  // the gameover, not the click
  AudioClipLibrary::Clear();
}

TEST(SdlDevice, MusicAskedForWhileItIsStillBeingMadeStartsWhenItIsReady) {
  Log::SetEcho(false);
  Log::Clear();
  AudioClipLibrary::Clear();
  SdlDevice device;
  // Before the clips are registered every name is missing: nothing is reported yet.
  device.PlayClip("no-such-sound", 1);
  EXPECT_FALSE(Log::Contains("no-such-sound", LogLevel::Error));
  device.MakeClips();
  EXPECT_GT(AudioClipLibrary::LengthOf("place"), 0.0f);
  device.StartMusic("music", 0.5f, true);
  device.FinishClips();
  EXPECT_GT(AudioClipLibrary::LengthOf("music"), 29.0f);
  std::vector<float> out(2 * 4800);
  device.GetMixer().Mix(out.data(), 4800);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.0f);
  EXPECT_EQ(device.GetMixer().ActiveVoices(), 1);

  // A sound that does not exist is reported once, however often it is asked for.
  device.PlayClip("no-such-sound", 1);
  device.PlayClip("no-such-sound", 1);
  int lines = 0;
  for (const LogLine& l : Log::Lines()) lines += l.text.find("no-such-sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
  AudioClipLibrary::Clear();
}

}  // namespace
}  // namespace Platform::Sdl
