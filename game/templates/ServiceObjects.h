#pragma once
// The persistent service objects of the main scene: the two analytics clients' components (and,
// as they come, the advertisement and share components).
namespace Zorvik::Plenthor::Templates {

// Builds those the current scene does not have yet.
void BuildServiceObjects();

}  // namespace Zorvik::Plenthor::Templates
