/*
 * Tests a button's named listeners: that a click runs them in the order they were added, and that
 * copying a button with its surroundings points the copy at the copied components. Menu only
 * counts its calls, so the tests can tell which instance a click reached. Listeners come in two
 * kinds here, free functions added by name and methods bound to a component, and the latter depend
 * on that component still existing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace Engine::UiTest {
namespace {

class Menu : public Component {
public:
  void OnPlay() { ++plays; }
  void OnShop() { ++shops; }
  int plays = 0;
  int shops = 0;
};

using UiButton = UiWorld;

TEST_F(UiButton, ListenersByNameRunInOrder) {
  Menu* menu = Object::Create("Menu")->AddComponent<Menu>();
  auto* button = Box("BtnPlay", {0, 0}, {200, 100})->AddComponent<Button>();
  std::vector<std::string> order;
  button->Bind("OnPlay", menu, &Menu::OnPlay);
  button->AddListener("Sound", [&] { order.push_back("Sound"); });
  button->AddListener("Broken", [] { throw std::runtime_error("no sound device"); });
  button->Bind("OnShop", menu, &Menu::OnShop);
  // Reads the counter when it is called, so "After:1" shows that OnPlay had already run in the
  // same click.
  button->AddListener("After", [&] { order.push_back("After:" + std::to_string(menu->plays)); });

  EXPECT_EQ(button->ListenerNames(), (std::vector<std::string>{"OnPlay", "Sound", "Broken", "OnShop", "After"}));
  EXPECT_TRUE(button->HasListener("OnShop"));
  EXPECT_FALSE(button->HasListener("OnQuit"));

  button->Click();
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(menu->shops, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"Sound", "After:1"}));
  EXPECT_TRUE(Log::Contains("Button listener Broken threw: no sound device", LogLevel::Error));

  button->RemoveListener("Broken");
  // After reads the menu through a raw pointer, so it has to go before the menu is destroyed
  // below.
  button->RemoveListener("After");
  EXPECT_EQ(button->ListenerNames(), (std::vector<std::string>{"OnPlay", "Sound", "OnShop"}));

  // A bound listener whose component is gone is skipped; the others still run.
  Object::DestroyImmediate(menu->GetObject());
  order.clear();
  button->Click();
  EXPECT_EQ(order, (std::vector<std::string>{"Sound"}));
}

TEST_F(UiButton, CopiedButtonCallsTheCopiedTarget) {
  Object* popup = Object::Create("Popup", canvasObject);
  Menu* menu = Object::Create("Controller", popup)->AddComponent<Menu>();
  Menu* outside = Object::Create("Outside")->AddComponent<Menu>();
  Object* btnObj = Box("BtnPlay", {0, 0}, {200, 100}, popup);
  auto* button = btnObj->AddComponent<Button>();
  button->Bind("OnPlay", menu, &Menu::OnPlay);
  // One target lies inside the popup that is copied and one outside it, the two cases the copy has
  // to tell apart.
  button->Bind("OnShop", outside, &Menu::OnShop);

  Object* copy = Object::Instantiate(popup, canvasObject);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Popup(Clone)");
  auto* copiedButton = copy->FindChild("BtnPlay")->GetComponent<Button>();
  Menu* copiedMenu = copy->FindChild("Controller")->GetComponent<Menu>();
  ASSERT_NE(copiedButton, nullptr);
  ASSERT_NE(copiedMenu, nullptr);
  EXPECT_EQ(copiedButton->ListenerNames(), (std::vector<std::string>{"OnPlay", "OnShop"}));
  // The graphic reference follows the copy in the same way as the bound target does.
  EXPECT_EQ(copiedButton->targetGraphic.Get(), copy->FindChild("BtnPlay")->GetComponent<Image>());

  copiedButton->Click();
  EXPECT_EQ(copiedMenu->plays, 1);
  EXPECT_EQ(menu->plays, 0);
  EXPECT_EQ(outside->shops, 1);  // a target outside the copied tree stays the same
  button->Click();
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(copiedMenu->plays, 1);
  EXPECT_EQ(outside->shops, 2);

  // The copy is a working button under the pointer too: the original sits at the same place,
  // but the copy comes later and is on top.
  Down(ScreenAt({0, 0}));
  Up(ScreenAt({0, 0}));
  Frame();
  EXPECT_EQ(copiedMenu->plays, 2);
  EXPECT_EQ(menu->plays, 1);

  Object::DestroyImmediate(copy);
  // Destroying the copy and its menu leaves the original's binding intact: its count goes from 1
  // to 2.
  button->Click();
  EXPECT_EQ(menu->plays, 2);
}

}  // namespace
}  // namespace Engine::UiTest
