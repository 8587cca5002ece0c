#pragma once
// The persistent service objects of the main scene: the two analytics clients' components, the
// rewarded video's (over the house ad network when no other is installed) and the reminders'.
namespace Zorvik::Plenthor::Templates {

// Builds those the current scene does not have yet.
void BuildServiceObjects();

}  // namespace Zorvik::Plenthor::Templates
