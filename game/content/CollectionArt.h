#pragma once
// CollectionArt — the pictures of the collection drawn in code and kept in
// eng::Services::graphics().textures by name (made once a process):
//
//   the eggs, one per kind, under the kind's `icon` name (data/eggs.json:
//   "egg_fiery", "egg_purple", "egg_blue", "egg_green") — a shaded shell
//   with its kind's colours and pattern — and its `Background` name, a soft
//   glow of the kind's colour behind it;
//   "card_background"  a card's face: light at the top, a rim; tinted by the widget
//   "card_rim"         the face's outline alone (the rarity colour)
//   "card_back"        a card's back (the hatch reveal flips it over)
//   "card_badge"       the round level badge
//   "hatch_burst", "hatch_burst2"  rays of light for the hatch reveal (white, tinted by the widget;
//                      the second's rays fall between the first's)
//   "hatch_glow"       a round soft glow
//
//   dl::content::EnsureEggTextures(eggInventory->EgsssPrefab);
//   dl::content::EnsureCollectionArt();
//   eng::Color c = dl::content::EggShellColor(kind);
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "game/progression/EggInventory.h"

namespace dl::content {

// The shell's main colour of an egg kind (the first four as their names
// say, further kinds around the colour wheel).
eng::Color EggShellColor(int kind);
// The egg picture of a kind, `name`, 96 × 128.
eng::TexturePtr MakeEggTexture(const std::string& name, int kind);
// Registers the icon and background textures of every kind that lacks them.
void EnsureEggTextures(const std::vector<EggItem>& kinds);
void EnsureCollectionArt();

} // namespace dl::content
