#pragma once
// Icons — the interface's small pictures, drawn in code and registered by
// name in eng::Services::graphics().textures, so an eng::Image shows one by
// setting its sprite.
//
//   dl::ui::EnsureIcons();                         // once the graphics service is installed; cheap after
//   image->sprite = dl::ui::kIconCrystal;          // "icon_crystal"
//   image->color = eng::Color::white;              // icons carry their own colours
//
// The set: the crystal, energy, the ad mark (▶ in a disc), the run's power-ups
// (shield, rocket, x2, rage, invisibility, magnet: PowerUpIcon(place)) and the
// dragons' abilities ("ability_1" … "ability_10", the cards' IconSuperSpec).
// Marks for lists: icon_distance, icon_target, icon_star, icon_up, icon_egg.
// Each is 96 × 96 RGBA with soft edges, on a transparent ground. The location
// map's pictures (LocationPicture) are painted the same way, wider.
#include <string>

#include "engine/core/Math.h"

namespace dl::ui {

inline constexpr const char* kIconCrystal = "icon_crystal";
inline constexpr const char* kIconEnergy = "icon_energy";
inline constexpr const char* kIconAd = "icon_ad";
inline constexpr const char* kIconDisc = "icon_disc";  // a plain white disc (gauges, tinted)
inline constexpr int kIconPixels = 96;

// Registers every icon that is not registered yet, as a texture of its size
// painted the first time its pixels are wanted (eng::Texture::PaintOnFirstUse):
// headless, nothing is ever painted.
void EnsureIcons();
// The icon of a run power-up place (0 shield … 5 magnet); empty past the end.
std::string PowerUpIcon(int place);
// The icon of a mission counter (0 crystals, 1 distance, … 16 abilities) and
// of a reward kind (1 crystals, 2 energy, 3-7 eggs, 8 magnet, 9 rocket, 10 x2).
std::string CounterIcon(int counter);
std::string RewardIcon(int kind);
// A round backdrop with a coloured rim under `name`, unless one is there
// (the ability button's ground, named by the dragon's card).
void EnsureBackdrop(const std::string& name, eng::Color rim);
// The location map's picture of location 0, 1 or 2 (a view down its track),
// registered on first use; returns its name.
inline constexpr int kLocationPictureWidth = 320, kLocationPictureHeight = 172;
std::string LocationPicture(int location);

}  // namespace dl::ui
