#pragma once
// CardPortraits — the dragon's picture on its card, drawn from the same
// procedural model that flies: each dragon once, in a small private world,
// through eng::Services::offscreen() (the window's GPU; headless, a plain
// tinted placeholder), and kept in Services::graphics().textures under the
// card's DragonPrewie name for the rest of the process.
//
//   int made = dl::content::EnsureCardPortraits(dragons.cards, dragons.looks);
//   image->sprite = card->DragonPrewie;    // "card_ralyon"
//
// The picture is a three-quarter view from the front, wings raised, on a
// clear background: the card's own tinted background shows around it.
#include <vector>

#include "engine/render/Texture.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/record/CardData.h"

namespace dl::content {

inline constexpr int kPortraitSize = 160;

// Draws the portrait of every card whose DragonPrewie names no texture yet;
// returns how many it drew now. A card without a look (or a name) is skipped.
int EnsureCardPortraits(const CardList& cards, const std::vector<DragonLook>& looks);
// One portrait, always drawn: the texture `name`, kPortraitSize square.
eng::TexturePtr RenderPortrait(const std::string& name, const DragonLook& look, const eng::Color& tint);

} // namespace dl::content
