/*
 * Reads the dragon's tuning file section by section into one struct and copies the values onto the
 * live components. Load comes first; the two ApplyTo overloads then split the result between the
 * player controller and the joystick.
 */
#include "game/combat/DragonTuning.h"

#include "game/combat/JoystickRunner.h"
#include "game/tuning/DataFile.h"

namespace dl {

// Each field is read by name from its section, so the defaults in the struct do not stand in for a
// missing entry. Renaming a key means changing the file and this function together.
DragonTuning DragonTuning::Load(std::string_view relative) {
    const DataNode root = DataFile::Open(relative).root();
    DragonTuning t;
    const DataNode move = root.Object("movement");
    t.speed_X = move.Float("speed_X");
    t.speed_Jump = move.Float("speed_Jump");
    t.speed_Z = move.Float("speed_Z");
    t.speed_moveTarget = move.Float("speed_moveTarget");
    t.speed_Rotation = move.Float("speed_Rotation");
    const DataNode anim = root.Object("animation");
    t.speed_AnimDamping_MAX = anim.Float("speed_AnimDamping_MAX");
    t.speed_AnimDamping_MIN = anim.Float("speed_AnimDamping_MIN");
    t._animooffset = anim.Float("_animooffset");
    const DataNode cam = root.Object("camera");
    t.MoveTrans = cam.Vec3("MoveTrans");
    t.MoveTransDead = cam.Vec3("MoveTransDead");
    t.FixedDrag = root.Object("input").Float("FixedDrag");
    const DataNode fire = root.Object("shooting");
    t.timeReload = fire.Float("timeReload");
    t.dragonShotSpeed = fire.Float("dragonShotSpeed");
    t.abilityShotSpeed = fire.Float("abilityShotSpeed");
    const DataNode p = root.Object("pickupDurations");
    t.pickups.shield = p.Float("shield");
    t.pickups.rocket = p.Float("rocket");
    t.pickups.x2 = p.Float("x2");
    t.pickups.rage = p.Float("rage");
    t.pickups.invisible = p.Float("invisible");
    t.pickups.magnet = p.Float("magnet");
    const DataNode ab = root.Object("abilities");
    t.continueShieldTime = ab.Float("continueShieldTime");
    t.abilityRandomTime = ab.Float("abilityRandomTime");
    t.abilityArmourTime = ab.Float("abilityArmourTime");
    return t;
}

// The two projectile speeds and FixedDrag are not copied here: the speeds stay in the struct for
// whoever builds the shot templates, and FixedDrag goes to the joystick.
void DragonTuning::ApplyTo(PlayerController& pc) const {
    pc.speed_X = speed_X;
    pc.speed_Jump = speed_Jump;
    pc.speed_Z = speed_Z;
    pc.speed_moveTarget = speed_moveTarget;
    pc.speed_Rotation = speed_Rotation;
    pc.speed_AnimDamping_MAX = speed_AnimDamping_MAX;
    pc.speed_AnimDamping_MIN = speed_AnimDamping_MIN;
    // The working value starts at the minimum, so applying the tuning again also resets it.
    pc.speed_AnimDamping = speed_AnimDamping_MIN;
    pc._animooffset = _animooffset;
    pc.MoveTrans = MoveTrans;
    pc.MoveTransDead = MoveTransDead;
    pc.timeReload = timeReload;
    pc.pickupDurations = pickups;
    pc.continueShieldTime = continueShieldTime;
    pc.abilityRandomTime = abilityRandomTime;
    pc.abilityArmourTime = abilityArmourTime;
}

// SlideEvent ignores sideways movement up to and including this value: at 8, a delta of 8 does
// nothing and 9 changes lane.
void DragonTuning::ApplyTo(JoystickRunner& jr) const { jr.FixedDrag = FixedDrag; }

} // namespace dl
