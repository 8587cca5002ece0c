// Undo through the driver, as a player reaches it: a placement, then a discard, then the undo
// button. The snapshot is the one the placement left, so the discarded piece comes back to the
// tray, while the trash keeps its count.
#include <gtest/gtest.h>

#include <string>

#include "app/driver/Driver.h"
#include "engine/core/Log.h"
#include "tests/support/DriverSteps.h"

using nlohmann::json;
using Tessera::Driver;
using Tessera::Testing::Ok;

namespace {
int FilledCells(const json& dump) {
  int n = 0;
  for (const auto& cell : dump["board"]["cells"]) n += cell["filled"].get<bool>();
  return n;
}
}  // namespace

TEST(ScenarioUndo, UndoAfterADiscardTakesThePlacementBackAndKeepsTheTrashCount) {
  Engine::Log::SetEcho(false);
  Driver d{Driver::Options{}};
  Ok(d, "seed 11");
  Ok(d, "start");
  Ok(d, "wait 0.5");
  Ok(d, "play classic");
  Ok(d, "wait 1.5");
  json dump = Ok(d, "dump");
  const json handBefore = dump["tray"];
  EXPECT_FALSE(dump["play"]["undoVisible"].get<bool>());  // nothing to undo yet

  ASSERT_TRUE(Ok(d, "place 1 4 4")["accepted"].get<bool>());
  Ok(d, "wait 1.0");
  dump = Ok(d, "dump");
  ASSERT_GT(FilledCells(dump), 0);
  EXPECT_TRUE(dump["play"]["undoVisible"].get<bool>());

  ASSERT_TRUE(Ok(d, "discard 2")["accepted"].get<bool>());
  Ok(d, "wait 1.0");
  const int trash = Ok(d, "dump")["trash"].get<int>();
  EXPECT_GT(trash, 0);

  Ok(d, "click OnUndoButtonPressed");
  Ok(d, "frames 1");
  dump = Ok(d, "dump");
  EXPECT_EQ(FilledCells(dump), 0);
  EXPECT_EQ(dump["play"]["Score"], 0);
  EXPECT_EQ(dump["tray"], handBefore);
  EXPECT_EQ(dump["trash"], trash);
  EXPECT_FALSE(dump["play"]["undoVisible"].get<bool>());
}
