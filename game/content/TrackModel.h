#pragma once
// TrackModel — the low-poly look of the track: rocks and border pieces per
// location, crystals, the power-up pickups, the ground and the drifting
// backdrop.
//
//   using namespace dl::content;
//   const LocationPalette& p = PaletteOf(2);                // Magma
//   RockModel rock = MakeRock(2, /*variant*/ 1, 8.0f, 9.0f, /*seed*/ 7);
//   //   rock.stone: vertex-coloured, closed; rock.glow: the glowing cracks (may be empty)
//   eng::Mesh star = MakePickupMesh(PowerUpObject::ChestStar);   // recognisable shapes
//   eng::GameObject* back = BuildBackdrop(world, nullptr, 0);    // gm->MovingBack
//   DressBackdrop(*back, 1);                                      // after a location change
//
// Locations: 0 Wasteland of Dragons (warm, dusty sandstone), 1 Crystal Valley
// (cool blue stone with glassy shards), 2 Magma (dark basalt with glowing
// cracks). Any other number is treated as 0. Meshes stand on y = 0, face the
// camera along -Z and follow MeshBuilder's conventions (flat shaded,
// outward winding, every part closed). Pickup meshes are about 3 units
// across, sized for a lane 8 units wide.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace dl::content {

struct LocationPalette {
    eng::Color rockDark, rockLight;    // stone, bottom to top
    eng::Color accent;                 // shards (valley) or cracks (magma), bands (wasteland)
    eng::Color ground, groundFar;      // the floor under the track, the distant hills
    eng::Color glow;                   // emission of the accent (black: none)
    float accentAlpha = 1.0f;          // below 1: the accent is see-through (glassy)
};

const LocationPalette& PaletteOf(int location);

// A lane obstacle: stone (vertex colours, material white) plus an optional
// accent part drawn with AccentMaterial (shards or glowing cracks).
struct RockModel {
    eng::Mesh stone;
    eng::Mesh accent;
};
// variant 0..2 (taken modulo 3): a boulder, a pillar, a pair.
RockModel MakeRock(int location, int variant, float width, float height, std::uint32_t seed);
// A border piece for the left side (x grows toward the track); mirror it with
// scale (-1, 1, 1) for the right side. About `height` tall and 30 long in z.
RockModel MakeBorder(int location, int variant, float height, std::uint32_t seed);
// The material of a location's accent part (emissive cracks, glassy shards).
eng::MaterialPtr AccentMaterial(int location);
// The plain material the stone meshes are drawn with (vertex colours lit).
eng::MaterialPtr StoneMaterial();
// The obstacles' and borders' stone: as StoneMaterial, with a rim (the
// property kRimProperty = 1): the fog never hides more than part of their
// own darker colour and their outline catches the sun, so they read as
// shapes from far off.
inline constexpr const char* kRimProperty = "_Rim";
eng::MaterialPtr RockMaterial();

// The crystal (the currency pickup): a cut gem, about 2.4 tall.
eng::Mesh MakeCrystalMesh();
eng::Color CrystalColor();
// The pickup of PowerUpObject kind 2..9, by shape and colour: shield (blue
// shield), rocket (red rocket), x2 (gold X), rage (spiked red ball),
// invisibility (violet potion), magnet (red horseshoe), heal (green cross),
// chest star (gold star). Other kinds: an empty mesh.
eng::Mesh MakePickupMesh(int kind);
eng::Color PickupColor(int kind);

// The floor and the distant hills of a location, as one mesh about 3000
// long in z from z = -300 and 1200 wide, its top at y = 0.
eng::Mesh MakeBackdropMesh(int location, std::uint32_t seed = 3);
// An object with the backdrop of `location` (a MeshRenderer on the root).
eng::GameObject* BuildBackdrop(eng::World& world, eng::Transform* parent, int location);
// Gives a backdrop built above the look of another location.
void DressBackdrop(eng::GameObject& backdrop, int location);

// Registers the "soft_glow" texture (a white dot fading to clear at its
// rim) in Services::graphics() if missing: the halo behind pickups.
void EnsureGlowTexture();

// Turns its object about the vertical axis, degrees per second of game time
// (pickups show their shape from every side).
class Spin : public eng::Component {
public:
    float degreesPerSecond = 90.0f;
    void Update() override;
};

} // namespace dl::content
