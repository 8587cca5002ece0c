#pragma once
// A fixture whose tests share the fonts the build made, read once for the whole suite.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gles/FontSet.h"
#include "platform/gles/Renderer.h"

namespace Platform::Gles::Testing {

class BuiltFonts : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    fonts = std::make_unique<FontSet>();
    std::string error;
    ASSERT_TRUE(fonts->Load(Renderer::DefaultFontDir(), &error)) << error;
  }
  static void TearDownTestSuite() { fonts.reset(); }
  static inline std::unique_ptr<FontSet> fonts;
};

}  // namespace Platform::Gles::Testing
