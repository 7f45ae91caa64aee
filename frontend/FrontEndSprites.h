#pragma once
// Sprites the front-end scenes name: the six loading pictures ("loading/…"), the menu backdrop
// ("menu/backdrop"), the store promotion icons ("menu/icon-thornkeep", "menu/icon-quillmarsh"),
// the progress bar's fill ("loading/bar-fill") and the shades laid under texts
// ("frontend/shade-bottom", "frontend/shade-top"). They are registered with the sprite registry
// when the game library loads; each is painted the first time it is drawn, so headless runs
// never paint them.
namespace frontend {
/// Registers every front-end sprite (done once when the library loads); registering again
/// makes each be painted anew on its next draw.
void RegisterFrontEndSprites();
}  // namespace frontend
