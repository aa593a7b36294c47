#include "game/bot/AutoPilot.h"
#include "game/progression/Rewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Physics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/EventSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/WindowStack.h"
#include "game/ads/AdsManeger.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Enemy.h"
#include "game/combat/JoystickRunner.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PowerUpObject.h"
#include "game/record/DataPlayer.h"
#include "game/director/GameMeneger.h"
#include "game/director/GameStart.h"
#include "game/ui/PanelMeneger.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/progression/ShopOffers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dl {

namespace {

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

// What lies in a lane ahead of the dragon.
struct LaneView {
    float nearestRock = 1e9f;  // depth ahead of the dragon
    float value = 0.0f;        // crystals and power-ups within reach
};

// A lane change takes under 0.2 s; the world moves 50 steps a second; a rock
// is passed safely with this many units to spare.
constexpr float kLaneChangeSeconds = 0.2f;
constexpr float kStepsPerSecond = 50.0f;
constexpr float kRockMargin = 12.0f;
// Between two blocked lanes a move is worth it only for this much more room
// per lane changed (else the bot stays and jumps).
constexpr float kBlockedMoveCost = 40.0f;

} // namespace

float AutoPilot::LaneX(int lane) const {
    const PlayerController* p = pc.get();
    if (!p || lane < 1 || lane > static_cast<int>(p->T_Points.size())) return 0.0f;
    const eng::Transform* t = p->T_Points[static_cast<std::size_t>(lane - 1)].get();
    return t ? t->position().x : 0.0f;
}

// What a spawned object is does not change while it lives; the lookup of its
// components is made once per object.
const AutoPilot::Seen& AutoPilot::Classify(const eng::GameObject& o) const {
    // Kept by the object's slot; a slot reused by a newer object (another
    // generation) is looked at afresh.
    const eng::ObjectId id = o.instanceId();
    if (id.index >= seen_.size()) seen_.resize(std::max<std::size_t>(id.index + 1, seen_.size() * 2));
    Seen& seen = seen_[id.index];
    if (!seen.known || seen.generation != id.generation) {
        seen = Seen{};
        seen.known = true;
        seen.generation = id.generation;
        const eng::Collider* c = o.GetComponentInChildren<eng::Collider>();
        seen.obstacle = (c ? c->gameObject()->layer : o.layer) == CombatLayers::Obstacle;
        if (!seen.obstacle) {
            const Bullet* b = o.GetComponent<Bullet>();
            seen.shot = b && b->fraction == Fraction::Enemys;
            if (!seen.shot) seen.up = o.GetComponentInChildren<PowerUpObject>();
        }
    }
    return seen;
}

// A crystal counts 1, a power-up 3. The rocket lifts the rocks ahead to its
// own flight height, so after its safe first second it mostly ends the run:
// a player who has learnt that steers clear of it.
float AutoPilot::PickupValue(int kind) const {
    if (kind == PowerUpObject::Crystal) return 1.0f;
    if (kind == PowerUpObject::RocketKind && skill.avoidsRocket) return -3.0f;
    return 3.0f;
}

AutoPilot::Decision AutoPilot::Decide() const {
    Decision d;
    const PlayerController* p = pc.get();
    if (!p) return d;
    const int lanes = static_cast<int>(p->T_Points.size());
    d.lane = std::clamp(p->currentTransform, 1, std::max(1, lanes));
    if (lanes < 2) return d;
    const float halfLane = std::abs(LaneX(2) - LaneX(1)) * 0.5f;
    const float dangerDepth = tuning.dangerDepth * skill.sightDepth;
    const float crystalDepth = tuning.crystalDepth * skill.sightDepth;
    const float shotDepth = tuning.shotDepth * skill.sightDepth;
    const float seenDepth = std::max({dangerDepth, shotDepth, skill.collectSkill > 0.0f ? crystalDepth : 0.0f});
    const float dragonZ = p->transform()->position().z;

    // The track has five lanes: their views live on the stack.
    constexpr int kInlineLanes = 8;
    std::array<LaneView, kInlineLanes + 1> viewInline{};
    std::array<float, kInlineLanes + 1> laneXInline{};
    std::vector<LaneView> viewHeap;
    std::vector<float> laneXHeap;
    LaneView* view = viewInline.data();
    float* laneX = laneXInline.data();
    if (lanes > kInlineLanes) {
        viewHeap.resize(static_cast<std::size_t>(lanes + 1));
        laneXHeap.resize(static_cast<std::size_t>(lanes + 1));
        view = viewHeap.data();
        laneX = laneXHeap.data();
    }
    for (int i = 1; i <= lanes; ++i) laneX[static_cast<std::size_t>(i)] = LaneX(i);
    eng::Transform* container = GameMeneger::ParentObjects.get();
    if (container) {
        for (eng::Transform* child : container->children()) {
            eng::GameObject* o = child->gameObject();
            if (!o->activeInHierarchy()) continue;
            const eng::Vec3 at = child->position();
            const float ahead = at.z - dragonZ;
            if (ahead < -2.0f || ahead > seenDepth) continue;
            int lane = 0;
            for (int i = 1; i <= lanes; ++i)
                if (std::abs(at.x - laneX[static_cast<std::size_t>(i)]) <= halfLane) lane = i;
            if (lane == 0) continue;  // the borders, or between the lanes
            LaneView& v = view[static_cast<std::size_t>(lane)];
            const Seen& seen = Classify(*o);
            if (seen.obstacle) {
                if (ahead < dangerDepth) v.nearestRock = std::min(v.nearestRock, ahead);
            } else if (seen.shot) {
                // An enemy's shot homes until it is close; then a side step dodges it.
                if (ahead < shotDepth) v.nearestRock = std::min(v.nearestRock, ahead);
            } else if (seen.up && skill.collectSkill > 0.0f && ahead < crystalDepth) {
                v.value += skill.collectSkill * PickupValue(seen.up->idObject);
            }
        }
    }

    // Safe lanes first, then the most value, then the shortest way there.
    // World units that come toward the dragon in a second.
    const float travel = std::max(PlayerController::SpeedJobects, 1.0f) * kStepsPerSecond;
    auto blocked = [&](int lane) { return view[static_cast<std::size_t>(lane)].nearestRock < dangerDepth; };
    const int here = d.lane;
    int best = here;
    float bestScore = -1e9f;
    for (int lane = 1; lane <= lanes; ++lane) {
        // Only lanes reachable without meeting a rock on the way count: a lane
        // k changes away is crossed about k * kLaneChangeSeconds from now.
        bool path = true;
        for (int step = here; step != lane; step += lane > here ? 1 : -1) {
            if (step == here) continue;
            const float when = skill.reactionSeconds + kLaneChangeSeconds * static_cast<float>(std::abs(step - here) + 1);
            if (view[static_cast<std::size_t>(step)].nearestRock - travel * when < kRockMargin) path = false;
        }
        if (!path) continue;
        // A blocked lane is a last resort, the one with its rock farthest away
        // first; crystals never lure the dragon toward a rock.
        const LaneView& v = view[static_cast<std::size_t>(lane)];
        const float away = static_cast<float>(std::abs(lane - here));
        const float score = blocked(lane) ? -1000.0f + v.nearestRock - kBlockedMoveCost * away
                                          : v.value - 0.5f * away;
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    d.lane = best;
    const LaneView& mine = view[static_cast<std::size_t>(here)];
    // The jump has to leave at jumpDepth: a player who reacts late sees the need that much earlier.
    d.jump = best == here && blocked(here) && mine.nearestRock < tuning.jumpDepth + travel * skill.reactionSeconds;
    return d;
}

bool AutoPilot::Press(int key) {
    JoystickRunner* j = joystick.get();
    return j && j->OnKey(static_cast<eng::Key>(key));
}

void AutoPilot::Awake() {
    loop = BotLoopTuning::Load();
    rng_.Seed(world().random().seed() ^ 0xB07B07B07ull);
}

bool AutoPilot::Tap(const char* name) {
    eng::EventSystem* es = eng::EventSystem::current();
    return es && es->TapByName(name);
}

void AutoPilot::Update() {
    if (!gm || !pc) return;
    if (eng::Services::ads().Showing()) return;  // a full-screen ad: nothing else can be touched
    if (eng::Services::review().Showing()) {      // the review prompt: later
        eng::Services::review().Close();
        return;
    }
    if (levelMark_ < 0 && Record()) levelMark_ = Record()->Level;
    switch (phase_) {
    case Phase::Lobby:
        if (gm->spawnobjects) StartRun();
        else InLobby();
        break;
    case Phase::Flight: InFlight(); break;
    case Phase::Claim: InClaim(); break;
    }
}

void AutoPilot::StartRun() {
    phase_ = Phase::Flight;
    stats_ = RunStats{};
    seen_.clear();
    banked_ = Banked{};
    banked_.spent = lobbySpent_;
    lobbySpent_ = 0;
    banked_.rewardCrystals = lobbyRewardCrystals_;
    banked_.rewardCards = lobbyRewardCards_;
    lobbyRewardCrystals_ = lobbyRewardCards_ = 0;
    stats_.flying = true;
    stats_.guided = Record() && !Record()->FirstStudy;
    stats_.startTime = world().time().time;
    stats_.lastHealth = gm->HealthDragon;
    deathDecided_ = resultsSeen_ = x2Tried_ = plainClaimTapped_ = false;
    boosterUsed_ = false;
    lobbySince_ = -1.0;
}

// Windows that cover the lobby (the level-up window, the reward popup): one
// tap a second on the top one's dismiss button closes them (the level-up
// window refuses for its first moments). True while one is open.
bool AutoPilot::CloseLobbyWindows() {
    const eng::WindowStack* windows = eng::WindowStack::Find(world());
    const eng::WindowStack::Window* top = windows ? windows->TopWindow() : nullptr;
    if (!top) return false;
    if (!top->dismiss.empty()) Tap(top->dismiss.c_str());
    return true;
}

void AutoPilot::InLobby() {
    const double now = world().time().unscaledTime;
    const GameStart* start = world().FindObjectOfType<GameStart>();
    if (!start || !start->opened) return;
    if (lobbySince_ < 0.0) lobbySince_ = now;
    if (now - lobbySince_ < tuning.lobbyWaitSeconds || now < nextTap_) return;
    nextTap_ = now + 1.0;  // one tap a second until the run is under way
    if (RewardsStep()) return;
    if (CloseLobbyWindows()) return;
    DataPlayer* rec = Record();
    if (!rec) return;
    if (!rec->FirstStudy) {
        if (!gm->stdy) Tap("TpTx");
        else LobbyStudyStep();
        return;
    }
    if (CollectionStep()) return;
    if (ShopStep()) return;
    if (rec->Energy < gm->RunCost()) {
        if (stopOnNoEnergy) {
            if (stoppedForEnergy_) return;
            stoppedForEnergy_ = true;
            const nlohmann::json line = {{"stop", "energy"}, {"energy", static_cast<int>(rec->Energy)}, {"level", static_cast<int>(rec->Level)}};
            if (report) report(line.dump());
            if (stopped) stopped();
            return;
        }
        rec->Energy = std::max(tuning.refillEnergy, gm->RunCost());
    }
    Tap("StartGame");
}

bool AutoPilot::RewardsStep() {
    DataPlayer* rec = Record();
    if (!rec || !rec->FirstStudy) return false;
    // Only over the bare lobby or the daily panel itself, never under a reveal.
    const eng::WindowStack* windows = eng::WindowStack::Find(world());
    const eng::WindowStack::Window* top = windows ? windows->TopWindow() : nullptr;
    if (top && top->name != "RewDayPanel") return false;
    if (const EggInventory* eggs = gm->eggInventory.get(); eggs && (eggs->m || eggs->many)) return false;
    const bool daily = DailyCycle::Claimable(*rec);
    const bool chest = rec->ChestStarts >= ChestPrize::ForLevel(rec->ChestLevel).stars;
    if (!daily && !chest) return false;
    auto cards = [rec] {
        std::int32_t n = 0;
        for (const auto& c : rec->cards) n += c.count;
        return n;
    };
    const std::int32_t crystalsBefore = rec->Dimonds, cardsBefore = cards();
    if (daily) gm->TapDayReward(10);
    else gm->OpenChest();
    lobbyRewardCrystals_ += rec->Dimonds - crystalsBefore;
    lobbyRewardCards_ += cards() - cardsBefore;
    return true;
}

bool AutoPilot::CollectionStep() {
    DataPlayer* rec = Record();
    EggInventory* eggs = gm->eggInventory.get();
    InventoryCrad* squad = gm->inventoryCrad.get();
    if (!rec || !eggs || !squad) return false;
    if (eggs->m || eggs->many || squad->m) return true;  // a hatch, a placement or an upgrade is under way
    const int seats = static_cast<int>(std::min<std::size_t>(rec->EggsSiting.size(), EggInventory::kSeats));
    for (int i = 0; i < seats; ++i) {
        const DataPlayer::Egg& seat = rec->EggsSiting[static_cast<std::size_t>(i)];
        if (seat.sitting && seat.time <= 0.0) {
            eggs->ButtonOpenEgg(i);
            return true;
        }
    }
    for (int i = 0; i < seats && !rec->eggs.empty(); ++i) {
        if (rec->EggsSiting[static_cast<std::size_t>(i)].sitting) continue;
        EggUI* egg = eggs->eggIndex(0);
        if (!egg) break;
        egg->TakeCard();
        eggs->SwapingCard(i);
        return true;
    }
    // Crystals kept back for a continue.
    const std::int32_t reserve = 1000;
    std::vector<Card*> shown = {squad->cart1Set.get(), squad->cart2Set.get(), squad->cart3Set.get()};
    for (int i = 0; Card* c = squad->eggIndex(i); ++i) shown.push_back(c);
    for (Card* c : shown) {
        if (!c || !c->cardData) continue;
        const int level = c->cardData->Level;
        const int price = Card::UpgradePrice(c->needCart, level);
        if (level >= Card::kMaxLevel || c->cardData->count < c->needCart || rec->Dimonds < price + reserve) continue;
        const std::int32_t before = rec->Dimonds;
        c->InfoCard();
        squad->UpdradeDragon();
        squad->OffInfo();
        lobbySpent_ += before - rec->Dimonds;
        return true;
    }
    if (InventoryCrad::SlotOffered(*rec, 2) && rec->Dimonds >= InventoryCrad::SlotPrice(2) + reserve) {
        const std::int32_t before = rec->Dimonds;
        squad->BuySlot(2);
        gm->IETapBuy();
        lobbySpent_ += before - rec->Dimonds;
        return true;
    }
    return false;
}

bool AutoPilot::ShopStep() {
    DataPlayer* rec = Record();
    if (!rec) return false;
    const std::int32_t reserve = 1000;  // kept for a continue, as in CollectionStep
    const std::int32_t before = rec->Dimonds;
    const ShopOffer* energy = FindShopOffer(ShopKind::Energy, 0);
    if (rec->Energy < gm->RunCost() && energy && before >= energy->price + reserve) {
        gm->BuyEnergy(energy->id);
        gm->IETapBuy();
    } else if (const ShopOffer* booster = FindShopOffer(ShopKind::Booster, 1 + boosterKind_ % 3);
               booster && before >= booster->price + kBoosterReserve && ++boosterVisits_ >= kBoosterEvery) {
        boosterVisits_ = 0;
        ++boosterKind_;
        gm->IEShopBuyItem(booster->id);
        gm->IETapBuy();
    }
    lobbySpent_ += before - rec->Dimonds;
    return rec->Dimonds != before;
}

// The tutorial's lobby steps: the one step button the overlay shows, or,
// while the taken egg waits for its seat, seat 1 of the seat menu.
void AutoPilot::LobbyStudyStep() {
    if (gm->studyStep == 2) {
        Tap("SwapingCard(0)");
        return;
    }
    for (const char* step : {"SelectEgg", "TakeSelectEgg", "StudyOpen", "StidyTakeDragon", "StidyTakeDragon2",
                             "StidyTakeDragon3", "StudyEnd"})
        if (Tap(step)) return;
}

void AutoPilot::Count() {
    stats_.crystals = gm->DiamondCollected;
    stats_.distance = gm->distance;
    stats_.duration = world().time().time - stats_.startTime;
    // Power-ups: a bar that jumps up was (re)started by a pickup; a heal
    // raises health.
    for (int i = 0; i < 6; ++i) {
        const float now = gm->floatPowerUp.size() > static_cast<std::size_t>(i) ? gm->floatPowerUp[static_cast<std::size_t>(i)] : 0.0f;
        if (now > stats_.lastBars[i] + 0.05f) ++stats_.pickups;
        stats_.lastBars[i] = now;
    }
    const float health = gm->HealthDragon;
    if (health > stats_.lastHealth + 0.5f && !PlayerController::isDead) ++stats_.pickups;
    stats_.lastHealth = health;
    world().ForEachObjectOfType<Enemy>([this](Enemy* e) {
        if (!e->isDead) return;
        const eng::ObjectId id = e->instanceId();
        stats_.killed.insert((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
    });
}

void AutoPilot::InFlight() {
    // The claim (or the exit from the pause) has begun: the flight is over.
    if (gm->claiming) {
        banked_.x2 = resultsSeen_ && !plainClaimTapped_;  // only the x2 ad's reward claims by itself
        if (banked_.x2) {
            banked_.crystals += static_cast<std::int32_t>(gm->cn);
            banked_.xp += static_cast<std::int32_t>(gm->xppc);
        }
        phase_ = Phase::Claim;
        return;
    }
    if (Shown(gm->EndPanel())) {
        OnResults();
        return;
    }
    Count();
    // A booster bought in the shop goes on at the run-start offer.
    // A button is up only while its count is above 0: a hidden one is not
    // looked for in the interface at all.
    if (!boosterUsed_ && Shown(gm->Stg)) {
        const std::pair<const char*, const eng::Ref<eng::GameObject>*> boosters[] = {
            {"S1", &gm->S1}, {"S2", &gm->S2}, {"S3", &gm->S3}};
        for (const auto& [name, button] : boosters)
            if (Shown(*button) && Tap(name)) {
                boosterUsed_ = true;
                break;
            }
    }
    if (Shown(gm->DiePanel())) {
        OnDeathPanel();
        return;
    }
    deathDecided_ = false;
    if (world().time().time - stats_.startTime > tuning.maxRunSeconds) {
        LeaveByPause();
        return;
    }
    // The guided run's frozen prompts wait for exactly their move.
    if (gm->mv1) { Press(static_cast<int>(eng::Key::Left)); return; }
    if (gm->mv2) { Press(static_cast<int>(eng::Key::Right)); return; }
    if (gm->mv3) { Press(static_cast<int>(eng::Key::Up)); return; }
    if (!pc->isMove || PlayerController::isDead) return;

    const double now = world().time().time;
    if (now < nextMove_) return;
    if (gm->floatSupers >= 1.0f && gm->SuperGame && gm->SuperGame->activeSelf()) Press(static_cast<int>(eng::Key::E));
    const Decision d = Decide();
    const bool wantsMove = d.lane != pc->currentTransform || (d.jump && !pc->isJump);
    if (!wantsMove) {
        needSince_ = -1.0;
        plannedLane_ = 0;
        return;
    }
    // A player reacts a moment after a new need shows; the further swipes of
    // a move already planned follow at once.
    const bool planned = d.lane == plannedLane_ && d.lane != pc->currentTransform;
    if (!planned) {
        if (needSince_ < 0.0) needSince_ = now;
        if (now - needSince_ < skill.reactionSeconds) return;
    }
    needSince_ = -1.0;
    plannedLane_ = d.lane;
    // Inverted control swaps the sides of a swipe once the tutorial is over.
    const DataPlayer* rec = Record();
    const bool inverted = rec && rec->InvertControl && !pc->TutorialStage();
    if (d.lane != pc->currentTransform) {
        bool left = d.lane < pc->currentTransform;
        if (skill.wrongLaneChance > 0.0f && rng_.NextDouble() < skill.wrongLaneChance) left = !left;
        Press(static_cast<int>(left != inverted ? eng::Key::Left : eng::Key::Right));
        nextMove_ = now + tuning.reactionSeconds;
    } else if (d.jump && !pc->isJump) {
        Press(static_cast<int>(eng::Key::Up));
        nextMove_ = now + tuning.reactionSeconds;
    }
}

nlohmann::json AutoPilot::ReportJson() const {
    const DataPlayer* rec = Record();
    return {
        {"run", runsReported + 1},
        {"distance", std::round(static_cast<double>(stats_.distance) * 10.0) / 10.0},
        {"crystals", stats_.crystals},
        {"pickups", stats_.pickups},
        {"kills", static_cast<int>(stats_.killed.size())},
        {"duration", std::round(stats_.duration * 100.0) / 100.0},
        {"location", rec ? rec->locaction : 0},
        {"guided", stats_.guided},
        {"continues", stats_.continuesPaid},
        {"continueCost", stats_.continueCost},
        {"banked", banked_.crystals},
        {"xp", banked_.xp},
        {"egg", banked_.egg},
        {"x2", banked_.x2},
        {"levels", banked_.levels},
        {"levelCrystals", banked_.levelCrystals},
        {"falls", {{"rock", stats_.rockFalls}, {"shots", stats_.shotFalls}}},
        {"firstFall", std::round((stats_.rockFalls + stats_.shotFalls > 0 ? stats_.firstFall : stats_.duration) * 100.0) / 100.0},
        {"spent", banked_.spent},
        {"rewardCrystals", banked_.rewardCrystals},
        {"rewardCards", banked_.rewardCards},
    };
}

void AutoPilot::OnDeathPanel() {
    // One decision per showing of the panel; without a continue the
    // countdown runs out by itself and the results follow.
    if (deathDecided_) return;
    deathDecided_ = true;
    // A rock ends a flight at once; shots wear the health down.
    if (stats_.rockFalls + stats_.shotFalls == 0) stats_.firstFall = stats_.duration;
    if (gm->HealthDragon > 0.0f) ++stats_.rockFalls;
    else ++stats_.shotFalls;
    DataPlayer* rec = Record();
    if (!rec || !Shown(gm->DiePanel2()) || stats_.continuesPaid >= loop.paidContinues) return;
    const std::int32_t price = gm->dimondHeal;
    const std::int32_t before = rec->Dimonds;
    if (before < price) return;
    Tap("ContineGameButton(false)");
    // Counted by what the record paid, not by the tap.
    if (rec->Dimonds != before) {
        ++stats_.continuesPaid;
        stats_.continueCost += before - rec->Dimonds;
    }
}

void AutoPilot::OnResults() {
    DataPlayer* rec = Record();
    if (!resultsSeen_) {
        // The results have banked the run already: the crystals and (after
        // the guided run) the experience are on the record, the egg with them.
        resultsSeen_ = true;
        stats_.crystals = gm->cn;
        stats_.distance = gm->distance;
        banked_.crystals = gm->cn;
        banked_.xp = rec && rec->FirstStudy ? static_cast<std::int32_t>(gm->xppc) : 0;
        banked_.egg = gm->egc.NameEgg != 0;
    }
    const double now = world().time().unscaledTime;
    if (now < nextTap_) return;
    nextTap_ = now + 1.0;
    const AdsManeger* ads = gm->adsManeger.get();
    if (loop.claimX2 && !x2Tried_ && ads && eng::Services::ads().IsLoaded(ads->rewardedAdX2)) {
        // Its reward claims by itself; if it closes without one, the next
        // tap is the plain claim.
        x2Tried_ = true;
        Tap("ClaimReward(true)");
        return;
    }
    plainClaimTapped_ = true;
    Tap("ClaimReward(false)");
}

void AutoPilot::LeaveByPause() {
    const double now = world().time().unscaledTime;
    if (now < nextTap_) return;
    nextTap_ = now + 1.0;
    stats_.capped = true;
    const PanelMeneger* panels = gm->panelMeneger.get();
    if (panels && panels->paused()) Tap("ExitOnPlay");
    else Tap("PauseActive(true)");
}

void AutoPilot::InClaim() {
    if (gm->claiming || !gm->MainMenu || gm->spawnobjects) return;
    const double now = world().time().unscaledTime;
    if (now < nextTap_) return;
    nextTap_ = now + 0.5;
    if (CloseLobbyWindows()) return;
    FinishRun();
}

void AutoPilot::FinishRun() {
    DataPlayer* rec = Record();
    if (rec) {
        for (int level = levelMark_ + 1; level <= rec->Level; ++level) {
            ++banked_.levels;
            banked_.levelCrystals += GameMeneger::LevelCrystals(level);
        }
        levelMark_ = rec->Level;
    }
    nlohmann::json line = ReportJson();
    if (stats_.capped) line["capped"] = true;
    ++runsReported;
    if (report) report(line.dump());
    // Ready the next run (the tutorial's lobby steps are played in the lobby).
    if (rec) {
        if (!stopOnNoEnergy && rec->Energy < gm->RunCost()) rec->Energy = std::max(tuning.refillEnergy, gm->RunCost());
    }
    stats_.flying = false;
    phase_ = Phase::Lobby;
    lobbySince_ = -1.0;
    if (runFinished) runFinished();
}

} // namespace dl
