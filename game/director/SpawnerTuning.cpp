/*
 * Turns the track's data file into a checked TrackTuning and copies part of it into the director.
 * Load passes the file's root to FromNode, which fills a local value and returns it only after the
 * checks.
 */
#include "game/director/SpawnerTuning.h"

#include "game/director/GameMeneger.h"

namespace dl {

TrackTuning TrackTuning::Load() { return FromNode(DataFile::Open(kFile).root()); }

TrackTuning TrackTuning::FromNode(const DataNode& root) {
    TrackTuning t;
    const auto lanes = root.Array("lanePoints", 5);
    // The loop below indexes five entries, so the count is settled first.
    if (lanes.size() != 5) root.Fail("lanePoints", "must hold exactly 5 lane points");
    for (std::size_t i = 0; i < 5; ++i) {
        const DataNode& p = lanes[i];
        t.lanePoints[i] = {p.Float("x"), p.Float("y"), p.Float("z")};
    }
    t.borderLeftX = root.Float("borderLeftX");
    t.borderRightX = root.Float("borderRightX");
    t.spawnPostitonYZ = root.Vec3("spawnPostitonYZ");

    const DataNode iv = root.Object("intervals");
    auto positive = [&](const char* key) {
        const float v = iv.Float(key);
        // The negated comparison refuses NaN along with zero and negative values.
        if (!(v > 0.0f)) iv.Fail(key, "must be above 0");
        return v;
    };
    t.intensitiTime = positive("intensitiTime");
    t.timeInvokeLine = positive("timeInvokeLine");
    t.timeInvokeLinePower = positive("timeInvokeLinePower");
    t.timeInvokeLineEnemy = positive("timeInvokeLineEnemy");

    t.minInLinePower = root.Int("minInLinePower");
    t.maxInLinePower = root.Int("maxInLinePower");
    if (t.minInLinePower < 0) root.Fail("minInLinePower", "must not be negative");
    // Equal bounds pass. The minimum is at least 0 by this point, so the maximum is too.
    if (t.maxInLinePower < t.minInLinePower) root.Fail("maxInLinePower", "must not be below minInLinePower");
    t.DistanceX = root.Vec2("DistanceX");
    if (t.DistanceX.y < t.DistanceX.x) root.Fail("DistanceX", "must run from the smaller x to the larger");
    t.backdropStart = root.Vec3("backdropStart");
    return t;
}

// Lane points, border x values and backdropStart are not copied; they have to be read from the
// struct.
void TrackTuning::ApplyTo(GameMeneger& gm) const {
    gm.spawnPostitonYZ = spawnPostitonYZ;
    gm.intensitiTime = intensitiTime;
    gm.timeInvokeLine = timeInvokeLine;
    gm.timeInvokeLinePower = timeInvokeLinePower;
    gm.timeInvokeLineEnemy = timeInvokeLineEnemy;
    gm.minInLinePower = minInLinePower;
    gm.maxInLinePower = maxInLinePower;
    gm.DistanceX = DistanceX;
}

} // namespace dl
