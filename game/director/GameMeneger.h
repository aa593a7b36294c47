#pragma once
// GameMeneger — the director of the game scene (lobby and flight in one
// scene): the run's shared state, starting a run and paying its energy, the
// physics-step run loop (ability gauge, power-up bars, the track spawner, the
// drifting backdrop), the per-frame check of the in-run display, the lobby
// header, the one-second timer ticker, the locations and the squad relay.
//
//   auto* gm = director->AddComponent<dl::GameMeneger>();   // publishes GameMeneger::gm in Awake
//   gm->playerController = dragon;  gm->inventoryCrad = squad;  // editor references
//   gm->ParentObjectsReference = container;  gm->rocks_0 = {...};  // templates by location
//   dl::TrackTuning::Load().ApplyTo(*gm);                    // data/tuning/track.json
//   gm->StartGame();                                         // the Play button
//   gm->StartCoroutine(gm->UpdateReapeat(1.0f));             // the ticker (scene start-up)
//
// The dragon (PlayerController) writes many of the run fields (RunFields)
// (distance, HealthDragon, floatSupers, spawnobjects, reset, ...); the
// director reads and clears them. Every editor reference is a plain public
// field that may be left empty: a missing widget is skipped, the logic runs
// the same. Templates are eng::Templates (the scene's content); the spawner
// needs at least one in each list it draws from (two or more in powerUps:
// place 0 is the crystal, places 1.. the power-ups).
//
// Where the code lives: GameMeneger.cpp (creation, run start, ticker, header,
// per-frame check, the screens' accessors), GameMenegerRunLoop.cpp (physics step, boosters),
// GameMenegerSpawn.cpp (the track spawner), GameMenegerLocation.cpp,
// GameMenegerRunEnd.cpp (death, relay hand-over, continue), and
// GameMenegerLobby.cpp (operations of lobby screens that are filled in with
// those screens: notes, rewards, chest, leaderboard, tutorial).
// The run's end and the way back: GameMenegerRunEnd.cpp also holds the
// results and the exit from the pause; GameMenegerClaim.cpp the claim,
// GameMenegerLevel.cpp experience, level-up and energy offers,
// GameMenegerGrants.cpp the reward popup and the purchase window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/online/Leaderboard.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/RunDirector.h"
#include "game/events/RunEvents.h"
#include "game/record/CardData.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerTime.h"
#include "game/record/SafeFloat.h"
#include "game/record/SafeInt.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

class PlayerController;
class InventoryCrad;
class EggInventory;
class SettingsScreen;
class MusicController;
class CameraController;
class TimeCycle;
class AdsManeger;
class HeaderScreen;
class DeathScreen;
class ResultsScreen;
class ClaimScreen;
class LevelUpScreen;
class NoteScreen;
class RewardScreen;
class PurchaseScreen;
class ShopScreen;
class Card;
class EggUI;
class ChestScreen;
class DailyScreen;

class GameMeneger : public eng::Component, public RunDirector {
public:
    // ---- the single director -----------------------------------------------------
    static inline GameMeneger* gm = nullptr;
    // ParentObjects (RunFields) is set from this at creation.
    eng::Ref<eng::Transform> ParentObjectsReference;

    // ---- run state (the dragon's share is RunFields: game/combat/RunDirector.h) ---
    SafeInt dimondHeal = 1000;   // price of the next paid continue
    bool spawnObject_STUDY = false, spawnEnemy_STUDY = false, spawnPowerUp_STUDY = false;
    static constexpr float timeEnergy = 600.0f; // seconds per energy point

    // ---- scene references ----------------------------------------------------------
    eng::Ref<PlayerController> playerController;
    eng::Ref<InventoryCrad> inventoryCrad;
    eng::Ref<SettingsScreen> settings;           // the settings window
    eng::Ref<EggInventory> eggInventory;
    eng::Ref<MusicController> musicController;
    eng::Ref<CameraController> virtualCamera;   // the follow camera
    eng::Ref<TimeCycle> timeCycle;              // the day/night cycle

    // In-run display.
    eng::Ref<eng::Text> DictanceText;           // distance (the dragon writes it)
    eng::Ref<eng::Image> SuperFill;             // ability gauge fill
    eng::Ref<eng::Text> procentSuper;           // ability gauge percentage
    eng::Ref<eng::GameObject> SuperGame;        // ability button (shown when full)
    eng::Ref<eng::Image> IconT, IconBG;         // ability icon and its background
    eng::Ref<eng::GameObject> Blizzard;         // snow-storm effect
    eng::MaterialPtr Buzz;                      // its material
    std::vector<eng::Ref<eng::GameObject>> UIObjectPowerUps;  // 6 bar icons
    std::vector<eng::Ref<eng::Image>> FillForThisPowerUps;    // 6 bar fills
    std::vector<eng::Ref<eng::GameObject>> OffWhenDie;        // in-run display objects
    eng::Ref<eng::Transform> MovingBack;        // the drifting backdrop

    // Run start and boosters.
    eng::Ref<eng::GameObject> EnegryMinus;      // energy-spent marker
    eng::Ref<eng::GameObject> rwww;             // hidden at a run start during the tutorial
    eng::Ref<eng::CanvasGroup> menuGroup;       // the lobby group
    eng::Ref<eng::CanvasGroup> ControlGroup;    // the flight-control group
    eng::Ref<eng::GameObject> Stg;              // booster panel
    eng::Ref<eng::GameObject> S1, S2, S3;       // magnet, rocket, x2 booster buttons
    eng::Ref<eng::Text> MagniteCountText, RocketCountText, X2CountText;
    eng::Ref<eng::PageView> sp;                 // the main menu's page scroller
    eng::Ref<eng::ScrollRect> scrollRectShop;   // the shop list

    // Death, continue, results.
    bool fillDead = false;                      // the death countdown runs
    float fd = 0.0f;                            // seconds left on it
    SafeInt cn, xppc;                           // banked crystals, earned experience
    DataPlayer::Egg egc;                        // the egg given at the results
    eng::Ref<eng::GameObject> Blur;             // the backdrop of the death panel, results and pause
    int hashT = eng::Animator::StringToHash("T");  // the claim animation's trigger

    // ---- screens (game/screens; the scene builder makes them and connects their signals) --
    // Each may be missing: what it would show is skipped, the logic runs the same.
    eng::Ref<HeaderScreen> header;              // the lobby header and the ticker's timers
    eng::Ref<DeathScreen> death;                // the death panel and the continue offer
    eng::Ref<ResultsScreen> results;            // the results with the claim buttons
    eng::Ref<ClaimScreen> claimScreen;          // the claim's input blocker
    eng::Ref<LevelUpScreen> levelUp;            // the level-up window
    eng::Ref<NoteScreen> note;                  // the note
    eng::Ref<RewardScreen> reward;              // the reward popup
    eng::Ref<PurchaseScreen> purchase;          // the crystal purchase window
    // The windows' objects by the names the scene gives them (null without the screen).
    eng::Ref<eng::GameObject> DiePanel() const;
    eng::Ref<eng::GameObject> DiePanel2() const;
    eng::Ref<eng::GameObject> EndPanel() const;
    eng::Ref<eng::GameObject> LevelUpWindow() const;
    eng::Ref<eng::GameObject> Beat() const;
    eng::Ref<eng::GameObject> WindowBuy() const;
    bool nt() const;                            // a note stands

    // Tutorial (guided run).
    bool stdy = false;           // the move gates are RunFields
    eng::Ref<eng::GameObject> StudyObject, TpTx, titleFir;
    std::vector<eng::Ref<eng::GameObject>> startrocks;  // hint objects 0..8, each may be missing
    eng::Ref<eng::Animator> arrow2, arrow3;

    // ---- track spawner (data/tuning/track.json; SpawnerTuning.h) --------------------
    eng::Vec3 spawnPostitonYZ{0.0f, 0.0f, 600.0f};
    eng::Ref<eng::Transform> T_border_left, T_border_right;
    std::vector<eng::Template> borderRocksLeft, borderRocksRight, rocks;  // sets in use
    std::vector<eng::Template> powerUps;        // 0 the crystal, 1.. power-ups
    std::vector<eng::Template> enemyObj;
    std::vector<eng::MaterialPtr> bodyMat, EyesForBody;
    std::vector<eng::Template> BulletPrefabForEnemy;
    eng::Vec2 DistanceX{-20.0f, 20.0f};
    float intensitiTime = 20.0f;       // border interval (distance units)
    float timeInvokeLine = 30.0f;      // obstacle interval
    float timeInvokeLinePower = 200.0f;// power-up-line interval
    std::int32_t minInLinePower = 1, maxInLinePower = 3;
    float timeInvokeLineEnemy = 300.0f;// enemy-wave interval
    float fds3 = 0.0f, f = 0.0f, fds = 0.0f, f3ee = 1000.0f; // the four timers

    // ---- locations --------------------------------------------------------------------
    std::vector<eng::Template> rocks_0, rocks_1, rocks_2;
    std::vector<eng::Template> borderRocksLeft_0, borderRocksRight_0;
    std::vector<eng::Template> borderRocksLeft_1, borderRocksRight_1;
    std::vector<eng::Template> borderRocksLeft_2, borderRocksRight_2;
    std::vector<eng::Ref<eng::GameObject>> ButtonsTeleporOnLoactioMap; // 3 travel buttons
    std::vector<eng::Ref<eng::GameObject>> BlockMap;                   // 2 locks
    eng::Ref<eng::GameObject> LoactionPan;
    eng::Ref<eng::GameObject> BlockTap;
    eng::Ref<eng::CanvasGroup> StartGameGroup;  // the start-up cover

    // ---- leaderboard (handed to the leaderboard code at creation) -------------------------
    eng::Ref<eng::Transform> LeaderboardContent;
    eng::Template LeaderboardRow;
    static inline eng::Ref<eng::Transform> LeaderboardContentStatic;
    static inline eng::Template LeaderboardRowStatic;
    // The rating page (GameMenegerLeaderboard.cpp): the player's own row, the
    // cover shown while the board is unavailable, the board itself, its scroll view.
    eng::Ref<LeaderboardList> listMe;
    eng::Ref<eng::GameObject> BlockLeadrs;
    eng::Ref<eng::GameObject> BlockLeadrs2;
    eng::Ref<eng::ScrollRect> scrollRectLeader;
    // Rebuilds the rows from OnlineManeger::listBoard.
    static void InstatiteLeaderboard();
    // Shows the cover (unavailable) or the board.
    void ShowLeaderboard(bool available);

    // ---- life cycle ---------------------------------------------------------------------
    void Awake() override;
    void Start() override;         // starts the leaderboard refresh
    void OnDestroy() override;
    void FixedUpdate() override;   // the run loop
    void Update() override;        // death countdown and the in-run display check
    void OnApplicationPause(bool paused) override;

    // ---- run start ----------------------------------------------------------------------
    // Energy cost of a run: 1 + one per unlocked extra squad seat (1 to 3).
    int RunCost() const;
    void StartGame();
    eng::Routine IESTARTGAME();
    // The run-start booster offer (the dragon calls it 2 s into a run).
    void IeSeeByungObject();
    eng::Routine IEhideObjects();
    void UseBBBItem(int id);
    eng::Routine IEgiveItem(int s, SafeInt c);

    // ---- the run loop, one physics step of length dt (FixedUpdate calls it) -------------------
    void RunStep(float dt);
    void UpdateSuperGauge(float dt);
    void UpdatePowerUpBars(float dt);
    // Whether power-up place i (0..5) is active, and its full duration.
    bool PowerUpActive(int place) const;
    float PowerUpDuration(int place) const;

    // ---- lobby header and ticker ------------------------------------------------------------
    void UpdateGUI();
    eng::Routine UpdateReapeat(float time);
    void TickOnce(float time);     // one tick of UpdateReapeat, without the wait

    // ---- track spawner ----------------------------------------------------------------------
    void BorderSpawn();
    void ObjcectSpawn();
    eng::Routine IEDIMONDLINE(int countD, int linett);
    void PowerUpLineSpawn();       // run loop step 3
    void EnemyWaveSpawn();         // run loop step 7
    eng::Routine IeStartSpawn();
    // Instantiates t under ParentObjects at (x, spawn y, spawn z) with no rotation.
    eng::GameObject* SpawnAt(const eng::Template& t, float x);
    float LaneX(int index) const;  // x of lane point index (0..4)

    // ---- locations ----------------------------------------------------------------------------
    static int LocationUnlockLevel(int id);  // 0, 10, 20; -1 for an unknown id
    void LoadLocation(int id);
    eng::Routine IELOADLOCATION(int id);
    eng::Routine IELOADLOCATION_ALLOCATE(int id);

    // ---- run end ------------------------------------------------------------------------------
    void DeadDragonVoid();
    void ContineGame();
    void ContineGameButton(bool ad);
    void EndPanelVoid();
    eng::Routine IETIME();
    void ExitOnPlay();
    eng::Routine IEDEATHSLOW();   // the slow fall before the death panel
    void OpenDeathPanel();
    // What the pause (PanelMeneger) means for the run: the in-run display off
    // and the pause mix while paused; the normal mix once the countdown runs;
    // the display back when the time runs again.
    void PauseMoment(PanelMeneger::Moment moment);

    // ---- abilities (game/combat/Abilities.h does the work) ---------------------------------
    void SuperSpecialUse();        // the ability button

    // ---- tutorial (guided run) --------------------------------------------------------------
    void StartStudy();
    eng::Routine IESTUDY();

    // ---- lobby screens filled in with them (GameMenegerLobby.cpp) ---------------------------
    void NoteText(const std::string& note);
    void TapValute();
    void GiveBeautifulResorse(int idRes, SafeInt count);
    void GiveXp(int count);
    void ChestUpdate();
    void GiveSesonReward();
    void DayRewardUpdate();
    void MissonLobbySelect(int tab);
    // Pays a mission or achievement reward of kind k: 3..7 eggs, any other a grant.
    void MissonReward(int kind, int count);
    // After a language switch: the texts the lobby draws itself (cards, eggs,
    // header, missions, settings) again in the new language.
    void UPDTLANG();
    eng::Routine LeaderboardUpdate();
    // Opens a web address in the browser through the platform: only a
    // well-formed https address (IsSafeLink); anything else is refused and
    // logged, and the game carries on either way (GameMenegerLinks.cpp).
    static void OpenURL(const std::string& url);
    static bool IsSafeLink(std::string_view url);


    // ---- the run's end and the way back -------------------------------------------------
    // Where the code lives: GameMenegerRunEnd.cpp (death panel, continue,
    // results, exit from the pause), GameMenegerClaim.cpp (the claim and its
    // covered transition), GameMenegerLevel.cpp (experience, level-up window,
    // energy offers, the offline catch-up), GameMenegerGrants.cpp (reward
    // popup, purchase window). The screens are components of game/screens;
    // game/scenes/RunEndScreens.h builds them and connects them here.
    static constexpr float kDeathCountdown = 4.0f;  // seconds on the death panel
    static constexpr float kDeathSlowSeconds = 0.5f;  // real seconds of slow motion before it
    static constexpr float kDeathSlowScale = 0.3f;
    static constexpr int kContinuePrice = 1000;     // first paid continue of a run
    static constexpr float kDistancePerXp = 1425.0f;
    static constexpr int kEggChanceAbove = 75;      // results egg: draw 0..99 above this (24 in 100)
    static constexpr int kStudyRunEgg = 2;          // egg kind of the tutorial run
    static constexpr int kStudyLevelEgg = 3;        // egg kind of the tutorial level-up
    // Experience of a run of `distance`: distance / 1425 rounded half to even.
    static int RunXp(float distance);

    // Claim.
    eng::Ref<AdsManeger> adsManeger;
    eng::Ref<PanelMeneger> panelMeneger;
    eng::Ref<eng::GameObject> RewDayPanel, StartPackObject, UniversalAd;
    bool claiming = false;                      // IECALIMREW runs: further claims are ignored
    void ClaimReward(bool ad);
    void GiveX2();
    eng::Routine IECALIMREW(float tmii);
    void ClaimRewLoading();
    void ClaimRew_END_Loading();
    // The in-app review prompt and the two packs (GameMenegerShop.cpp).
    eng::Routine IEREVIEW();
    void GiveStartPack();
    void GiveLevelUpPack();
    // Each pack is granted whole in the call that earns it (and saved at the
    // frame's end); its routine then waits a second and shows it: the reveals,
    // the crystals' popup, the offer hidden. `granted` false: only the hiding.
    eng::Routine IESTARTPACK(bool granted);
    eng::Routine IELevelUpPack();
    static constexpr int kPackCrystals = 10000, kPackEggs = 5, kPackBoosters = 10, kStartPackEggKind = 0;
    static constexpr double kPackGuardSeconds = 5.0;  // the level-up pack's ad guard stays this long
    // The shop page (ShopScreen) and its booster sales: id 1 magnets, 2 rockets, 3 x2.
    eng::Ref<ShopScreen> shop;
    void IEShopBuyItem(int id);
    // The review prompt's answer: kept in the preferences and posted as a statistic.
    static constexpr const char* kReviewRatingKey = "review_rating";
    static constexpr const char* kReviewStatistic = "ReviewRating";
    // The two halves of GiveBeautifulResorse: the counter, then the popup and its sound.
    void AddResource(int idRes, std::int32_t count);
    void ShowResource(int idRes, std::int32_t count);

    // Level, experience, energy.
    void LevelUp();
    void OffBeat2();                            // the level-up window's button
    void LevelUpTaken();                        // the window closed: the next banked level, the music
    eng::Routine IEBEAT2();                     // the window's lock (LevelUpScreen runs it when it opens)
    void BuyEnergy(int id);
    // The rules of level L just reached.
    static int NeedXpFor(int level);            // 25·L (L ≤ 1), 105·L (2..49), 205·L (≥ 50)
    static int EnergyMaxFor(int level);         // 2·L + 30
    static int LevelCrystals(int level);        // 1025·L
    // Energy for `seconds` spent offline (the boot calls it before the scene).
    static void TimeOfflineEnergy(DataPlayer& rec, double seconds);
    // The boot's offline catch-up for the time since the record's
    // lastSession (none when it can't be read, or lies after `now`): the
    // energy, and once the tutorial is done the incubator seats, the mission
    // renewal and the daily reward count down; lastSession becomes `now`.
    static void TimeOffline(DataPlayer& rec, LocalDateTime now);

    // Crystal purchase window (PurchaseScreen).
    using CallBuyVoid = std::function<void(int id, SafeInt count)>;
    void BuyItem(const std::string& nameItem, const std::string& readerItem, SafeInt dimond, SafeInt countItem,
                 CallBuyVoid outputMethod, int callId);
    void IETapBuy();                            // the buy button
    void PurchaseLacking();                     // too few crystals: the note says so
    void PurchaseMade();                        // the crystals went and the item came

    // Reward popup (RewardScreen).
    void OffBeat();
    eng::Routine IEBEAT();                      // the popup's lock (RewardScreen runs it when it opens)
    // The popup's icon and background for a grant of `count` of kind idRes (RewardScreen's).
    static int ResourceIconIndex(int idRes, int count);
    static int ResourceMaterialIndex(int idRes, int count);

    // ---- the collection and the tutorial's lobby steps (GameMenegerStudy.cpp) ------------
    // Only one card or egg menu is open at a time: a new one closes the one before.
    void BlockCard(Card* cardSome);
    void BlockCard(EggUI* cardSome);
    void OutputBlock();
    // The lobby steps, in order; each does nothing unless the step before it is done.
    void SelectEgg();
    void TakeSelectEgg();
    void SwappTT();                             // the seat button during the tutorial
    eng::Routine IER22();
    void StudyOpen();
    void StidyTakeDragon();
    void StidyTakeDragon2();
    void StidyTakeDragon3();
    void StudyEnd();
    // The overlay's step buttons by step (0 SelectEgg ... 7 StudyEnd; 2, the
    // seat choice, is the incubator's own button) and the step whose button shows.
    std::vector<eng::Ref<eng::GameObject>> StudySteps;
    int studyStep = -1;                         // -1: the lobby steps have not begun
    void ShowStudyStep(int step);
    static constexpr float kStudyIncubation = 5.0f;

    // ---- the dragon chest, daily and season rewards (GameMenegerRewards.cpp) ---------------
    // Every reward changes the record in one step and writes it at once; the
    // popups, reveals and the chest's burst only show what was already given.
    eng::Ref<ChestScreen> chest;                // the chest panel and its counters
    eng::Ref<DailyScreen> daily;                // the daily panel (RewDayPanel) and its header button
    eng::Ref<eng::GameObject> TakeRewButton;    // the season claim on the rating page
    void OpenChest();
    void TapDayReward(int id);
    void DayRewardTake(int day);
    void TapTakeSesonReward();
    // A season newer than the one last settled is known (its reward waits).
    bool SeasonRewardDue() const;
    // The place that pays the season being settled, once the backend has
    // answered for that season's board; empty while it is not known.
    std::optional<int> SettledSeasonPlace() const;
    double seasonAskedAt_ = -1.0e9;             // real time of the last own-place request or season recount
    // The own-place request made once the season to settle (seasonPlaceFor_)
    // was known to be over: only its answer, or a later one, may pay.
    int seasonPlaceFor_ = 0;
    std::uint64_t seasonPlaceRequest_ = 0;

    // ---- what the dragon asks of the run (RunDirector; GameMenegerRunDirector.cpp) ------
    PlayerController* Dragon() const override;
    InventoryCrad* Squad() const override;
    CameraController* FollowCamera() const override;
    eng::RoutineHandle RunRoutine(eng::Routine routine) override;
    void DragonDied() override;
    void ContinueRun() override;
    void OfferBoosters() override;
    void HideBoosters() override;
    void StartDayCycle() override;
    void ShowDistance(long long metres, bool doubled) override;
    void ClearDistance() override;
    void ShowAbility(const CardData& card) override;
    void HideAbilityButton() override;
    void ShowBlizzard(bool on) override;
    void FadeBlizzard(float clear) override;
    void HideTutorialHint(int index) override;

private:
    eng::Random& Rng() const;
    static void Show(const eng::Ref<eng::GameObject>& o, bool on);
    static void SetText(const eng::Ref<eng::Text>& t, const std::string& s);
    RunEvents::Subscription missionLink_, soundLink_;  // while the director lives
    eng::FrameHookId saveHook_ = 0;                    // SaveLib's end-of-frame write
};

} // namespace dl
