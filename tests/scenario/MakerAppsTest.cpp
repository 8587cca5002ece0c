// The maker's apps in the settings menu and the link window, through the driver: four random
// entries per opening, a toggle while shown, the window on the window stack, and only web
// addresses opened; the maker's fixed pages behind their buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Scene.h"
#include "game/screens/Settings.h"
#include "game/services/Constants.h"
#include "game/services/RandomAppsManager.h"
#include "game/templates/CrossPromotion.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Logged;
using Tessera::Testing::Names;
using Tessera::Testing::Ok;
using Tessera::Testing::Screens;

namespace {

std::vector<std::string> ShownIds(const json& dump) {
  std::vector<std::string> ids;
  for (const auto& a : dump["apps"]["shown"]) ids.push_back(a["id"].get<std::string>());
  return ids;
}

void StartAndOpenMenu(Driver& d) {
  Ok(d, "start");
  Ok(d, "frames 2");
  Ok(d, "wait 1.1");
  Ok(d, "click OnMenuButtonPressed");
}

// The apps' row rebuilt from `list`, as if the game had shipped that file.
void UseAppList(const std::string& list) {
  Engine::Object* canvas = Engine::Scene::Current()->FindRoot("Canvas");
  Zorvik::Plenthor::Templates::BuildMakerApps(canvas->FindChild("SettingsContent"), list);
}

TEST(ScenarioMakerApps, EachOpeningShowsFourDifferentAppsAndClosingHidesThem) {
  Driver d{Driver::Options{}};
  StartAndOpenMenu(d);
  json dump = Ok(d, "dump");
  EXPECT_GE(dump["apps"]["list"].size(), 8u);
  const auto first = ShownIds(dump);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 4u);
  EXPECT_TRUE(dump["apps"]["helpShown"].get<bool>());
  for (const auto& a : dump["apps"]["shown"]) EXPECT_TRUE(a["iconDrawn"].get<bool>()) << a["id"];

  Ok(d, "wait 1.1");
  Ok(d, "key back");
  dump = Ok(d, "dump");
  EXPECT_TRUE(ShownIds(dump).empty());
  EXPECT_FALSE(dump["apps"]["helpShown"].get<bool>());

  // Opened again: four again, drawn anew from all of them.
  Ok(d, "wait 1.1");
  Ok(d, "click OnMenuButtonPressed");
  const auto second = ShownIds(Ok(d, "dump"));
  EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 4u);

  // An opening while they are on show (the menu opened once more without a close) hides them.
  Zorvik::Plus::Settings* menu =
      Engine::Scene::Current()->FindRoot("Canvas")->Find("SettingsContent/Settings-Screen-Main")->GetComponent<Zorvik::Plus::Settings>();
  menu->OpenMenu();
  EXPECT_TRUE(ShownIds(Ok(d, "dump")).empty());
}

TEST(ScenarioMakerApps, AListOfThreeShowsAllThreeThenTheNextOpeningHidesThem) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 2");
  UseAppList("id\tname\ticon\tstore\tsecond\r\na\tA\tsquare #112233\thttps://s.example.org/a\t\r\n"
             "b\tB\thex #445566\thttps://s.example.org/b\t\r\nc\tC\tsquare #778899\thttps://s.example.org/c\t\r\n");
  Zorvik::Plus::RandomAppsManager* apps = Zorvik::Plus::RandomAppsManager::Instance.Get();
  ASSERT_NE(apps, nullptr);
  apps->RandomShowCtrl();
  EXPECT_EQ(apps->gamelistnum, 3);
  const auto shown = ShownIds(Ok(d, "dump"));
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), (std::set<std::string>{"a", "b", "c"}));
  apps->RandomShowCtrl();
  EXPECT_EQ(apps->gamelistnum, 0);
  EXPECT_TRUE(ShownIds(Ok(d, "dump")).empty());
}

TEST(ScenarioMakerApps, AnEmptyListShowsNothingInTheMenu) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 2");
  UseAppList("id\tname\ticon\tstore\tsecond\n");
  Ok(d, "wait 1.1");
  Ok(d, "click OnMenuButtonPressed");
  const json dump = Ok(d, "dump");
  EXPECT_TRUE(dump["apps"]["shown"].empty());
  EXPECT_FALSE(dump["apps"]["helpShown"].get<bool>());
  EXPECT_EQ(dump["apps"]["gamelistnum"], 0);
}

TEST(ScenarioMakerApps, TheLinkWindowOpensOnlyWebAddressesAndBackClosesItFirst) {
  Driver d{Driver::Options{}};
  Ok(d, "start");
  Ok(d, "frames 2");
  // One app with a store page, one whose address is not http(s), one with none at all.
  UseAppList("header\nweb\tWeb\tsquare #112233\thttps://s.example.org/?id=web\t\n"
             "ftp\tFtp\tsquare #445566\tftp://s.example.org/ftp\t\nnone\tNone\tno icon\t\t\n");
  Ok(d, "wait 1.1");
  Ok(d, "click OnMenuButtonPressed");
  json dump = Ok(d, "dump");
  ASSERT_EQ(ShownIds(dump).size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string id = ShownIds(dump)[i];
    SCOPED_TRACE(id);
    Ok(d, "wait 1.1");  // the menu button's gate, then the back key's
    Ok(d, "click OpenLinkNotice " + std::to_string(i + 1));
    json window = Ok(d, "dump");
    EXPECT_EQ(Screens(window), (Names{"MainScreen", "Settings-Screen-Main", "LinkManager"}));
    ASSERT_TRUE(window["apps"]["linkWindow"].is_object());
    Ok(d, "wait 0.6");
    Ok(d, "click OpenLink");
    window = Ok(d, "dump");
    if (id == "web") {
      EXPECT_EQ(window["urls"], json::array({"https://s.example.org/?id=web&utm_source=tessera"}));
    } else {
      EXPECT_TRUE(window["urls"].empty());
      EXPECT_TRUE(Logged(window, "not an http or https address", "error"));
    }
    // Back closes the window, and only the window.
    Ok(d, "wait 0.6");
    Ok(d, "key back");
    window = Ok(d, "dump");
    EXPECT_EQ(Screens(window), (Names{"MainScreen", "Settings-Screen-Main"}));
    EXPECT_TRUE(window["apps"]["linkWindow"].is_null());
    EXPECT_EQ(ShownIds(window).size(), 3u);
  }
}

TEST(ScenarioMakerApps, TheMakersPagesOpenBehindTheirButtons) {
  Driver d{Driver::Options{}};
  StartAndOpenMenu(d);
  Ok(d, "frames 1");  // the buttons attach their handlers when they start
  Ok(d, "dump");      // the menu's own click
  const struct {
    const char* handler;
    const char* url;
  } links[] = {{"OnFacebookButtonPressed", Zorvik::Plenthor::Constants::FacebookURL},
               {"OnTwitterButtonPressed", Zorvik::Plenthor::Constants::TwitterURL},
               {"OnMoreGameButtonPressed", Zorvik::Plenthor::Constants::MoreGameURL}};
  for (const auto& link : links) {
    Ok(d, "wait 1.1");
    Ok(d, std::string("click ") + link.handler);
    const json dump = Ok(d, "dump");
    EXPECT_EQ(dump["urls"], json::array({link.url})) << link.handler;
    EXPECT_EQ(dump["sounds"].size(), 1u) << link.handler;
  }
}

}  // namespace
