#pragma once
// The introduction screens: "Classic_HelpIntro", "Classic_HelpIntro_2", "Classic_HelpIntro_3",
// "timerModeIntroScreen", "PlusModeIntroScreen" and "BombModeIntroScreen". Each shows what its
// mode is about in a small picture made of the game's own sprites, one short text and large
// buttons bound to the operations of IntroAndHelpScreen.
namespace Zorvik::Plenthor::Templates {

// Registers the six templates under "UIScreens/". Safe to call again.
void RegisterIntroTemplates();

}  // namespace Zorvik::Plenthor::Templates
