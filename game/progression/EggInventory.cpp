// EggInventory: random eggs, the egg kinds of data/eggs.json, the egg list,
// the seats, hatching and the autosave.
#include "game/progression/EggInventory.h"
#include "game/progression/ShopOffers.h"

#include "engine/core/World.h"
#include "game/tuning/DataFile.h"
#include "engine/services/Services.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/progression/Flight.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/Card.h"
#include "game/progression/FormatString.h"
#include "game/progression/InventoryCrad.h"
#include "game/record/DataPlayerTime.h"

namespace dl {

DataPlayer::Egg EggInventory::EggGiveRandom() {
    const int kinds = static_cast<int>(EggsStructPrefab.size());
    eng::World* w = eng::Services::world();
    // Without kinds or a world there is nothing to draw from, and id -1 lies outside the kinds, so
    // EggGive leaves NameEgg at 0.
    if (kinds == 0 || !w) return EggGive(-1);
    return EggGive(w->random().Range(0, kinds));
}

float EggInventory::LoadIncubation() {
    const DataNode root = DataFile::Open(kFile).root();
    const float t = root.Float("timeOpenInstatiate");
    // Negated so that NaN fails too, not only zero and negatives.
    if (!(t > 0.0f)) root.Fail("timeOpenInstatiate", "must be above 0");
    return t;
}

std::vector<EggItem> EggInventory::LoadKinds(const CardList& dragons) {
    const DataNode root = DataFile::Open(kFile).root();
    std::vector<EggItem> out;
    const auto eggs = root.Array("eggs", 4);  // kinds 0, 2 and 3 are used by index
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        const DataNode& e = eggs[i];
        EggItem item;
        item.UNIVERSAL_ID = e.Int("UNIVERSAL_ID");
        // EggGiveItem, DrawCard and EggGive index the kinds by this id, so a reordered file would
        // give eggs the wrong pictures and dragons.
        if (item.UNIVERSAL_ID != static_cast<int>(i)) e.Fail("UNIVERSAL_ID", "must equal the entry's index " + std::to_string(i));
        item.NameEgg = e.Int("NameEgg");
        item.icon = e.String("icon");
        item.Background = e.String("Background");
        item.OpenGradient = e.String("OpenGradient");
        const auto carts = e.Array("carts", 1);
        for (std::size_t c = 0; c < carts.size(); ++c) {
            const int id = carts[c].AsInt();
            if (id < 0 || id >= static_cast<int>(dragons.size()) || !dragons[static_cast<std::size_t>(id)])
                e.Fail("carts[" + std::to_string(c) + "]", "names no dragon of dragons.json (" + std::to_string(id) + ")");
            // Stores the template's shared pointer, not a new card. Repeated ids are kept on
            // purpose of the draw: each repeat adds to that dragon's weight in DrawCard and
            // HatchShare.
            item.carts.push_back(dragons[static_cast<std::size_t>(id)]);
        }
        out.push_back(std::move(item));
    }
    return out;
}


// ---- the egg list ----------------------------------------------------------------------

namespace {

void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Can be null, so callers test the result before touching the record.
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

} // namespace

EggItem EggInventory::EggGiveItem(const DataPlayer::Egg& s) const {
    if (s.UNIVERSAL_ID >= 0 && s.UNIVERSAL_ID < static_cast<int>(EggsStructPrefab.size()))
        return EggsStructPrefab[static_cast<std::size_t>(s.UNIVERSAL_ID)];
    // An id outside the kinds yields an item with NameEgg 0 and default pictures, so callers can
    // draw it without a check of their own.
    EggItem none;
    none.UNIVERSAL_ID = s.UNIVERSAL_ID;
    return none;
}

void EggInventory::UpdateCards(const std::vector<DataPlayer::Egg>& eggs) {
    if (EggContent) {
        // Only children with an EggUI are cleared; anything else placed under the list stays.
        for (eng::Transform* child : EggContent->children())
            if (child->gameObject()->GetComponent<EggUI>()) world().Destroy(child->gameObject());
        for (std::size_t i = 0; i < eggs.size(); ++i) {
            // Skipped entries leave gaps in the numbering, not in the list. For eggs A, none, B
            // the widgets are Egg0 and Egg2, and B keeps number 2, its index in the record, which
            // TakeCard later uses to remove the right egg.
            if (eggs[i].NameEgg == 0 || !EggPrefab) continue;
            eng::GameObject* o = world().Instantiate(EggPrefab, EggContent.get());
            if (!o) continue;
            EggUI* ui = o->GetComponent<EggUI>();
            if (!ui) ui = o->AddComponent<EggUI>();
            o->name = "Egg" + std::to_string(i);
            ui->cardData = EggGiveItem(eggs[i]);
            ui->number = static_cast<int>(i);
            ui->inv = this;
            ui->UpdateCrad();
        }
    }
    SaveLib::MarkDirty();
}

EggUI* EggInventory::eggIndex(int index) {
    if (!EggContent || index < 0) return nullptr;
    int at = 0;
    for (eng::Transform* child : EggContent->children()) {
        eng::GameObject* o = child->gameObject();
        EggUI* e = o->GetComponent<EggUI>();
        // UpdateCards destroys old widgets and creates new ones in one call, so both can be
        // children for a while. Dying ones are not counted. The index is a position among live
        // widgets: with Egg0 and Egg2, index 1 returns Egg2.
        if (!e || o->isPendingDestroy()) continue;
        if (at++ == index) return e;
    }
    return nullptr;
}

// ---- seats ------------------------------------------------------------------------------------

void EggInventory::UpdateTime(double time) {
    DataPlayer* rec = Record();
    if (!rec) return;
    const auto& ui = LangManager::localizator.UI;
    // Bounded by the seats the record really holds; each widget list has its own bound below, so a
    // short or empty list just leaves that part undrawn.
    for (int i = 0; i < kSeats && i < static_cast<int>(rec->EggsSiting.size()); ++i) {
        DataPlayer::Egg& e = rec->EggsSiting[static_cast<std::size_t>(i)];
        const auto at = static_cast<std::size_t>(i);
        eng::Text* text = at < Lt.size() ? Lt[at].get() : nullptr;
        eng::Image* lot = at < Lot.size() ? Lot[at].get() : nullptr;
        eng::Image* ic = at < icon.size() ? icon[at].get() : nullptr;
        const bool occupied = e.NameEgg != 0;
        // Counts down before the ready test below, so the tick that finishes an egg also shows it
        // as ready: 0.5 s left minus a tick of 1 gives -0.5, and the time text is replaced in the
        // same pass. A call with 0 only redraws.
        if (occupied && e.time > 0.0) {
            e.time -= time;
            if (text) text->text = FormatString::TimeString(e.time);
        }
        if (lot) {
            // The normal look is set first and the ready branch overrides it, so a seat that was
            // emptied loses its ready material.
            lot->material = M1;
            lot->color = occupied ? pink : eng::Color::white;
        }
        if (ic) {
            ic->gameObject()->SetActive(occupied);
            if (occupied) {
                ic->sprite = EggGiveItem(e).icon;
                ic->color = eng::Color::white;
            }
        }
        // Opening does nothing on an empty or incubating seat: its button shows when it would hatch.
        if (at < OpenButtons.size() && OpenButtons[at]) OpenButtons[at]->SetActive(occupied && e.time <= 0.0);
        if (occupied && e.time <= 0.0) {
            if (lot) {
                lot->material = M2;
                lot->color = eng::Color::white;
            }
            if (text) text->text = ui[40];  // "Ready!"
        } else if (!occupied && text) {
            text->text = ui[35];            // "Empty"
        }
    }
}

void EggInventory::StartFlight(eng::Transform* egg, eng::Transform* target, float speed) {
    MoveCard = egg;
    // The target's centre is worked out relative to TakeTransform and stored once, so the flight
    // heads for a fixed point.
    MovingPoint = flight::CentreIn(target, TakeTransform.get());
    speedMove = speed;
    MovingT = true;
}

void EggInventory::Update() {
    // Unscaled time keeps the egg moving when the game's time scale is 0, in step with the
    // real-time wait in IESWAP.
    if (MovingT && MoveCard) flight::Glide(MoveCard.get(), MovingPoint, speedMove, eng::Time::unscaledDeltaTime());
}

void EggInventory::TakeCard(int id, EggUI* car) {
    // A set MoveCard means an egg is already taken. A second one is refused until OffTakeCard
    // clears it, otherwise idf would no longer match the egg in the air.
    if (m || !car || !TakeTransform || MoveCard) return;
    Show(ItemCardMenu, true);
    car->OffInfo();
    OpenMenus::OutputBlock();
    idf = id;
    flight::Lift(car->transform(), TakeTransform.get());
    StartFlight(car->transform(), Middle.get(), speedMoveTake);
}

void EggInventory::SwapingCard(int seat) {
    DataPlayer* rec = Record();
    if (!rec || seat < 0 || seat >= kSeats || seat >= static_cast<int>(rec->EggsSiting.size()) || !MoveCard) return;
    // Tested before the busy flag, so a press on a taken seat shows the note even while something
    // else runs. The taken egg stays taken and another seat can be chosen.
    if (rec->EggsSiting[static_cast<std::size_t>(seat)].sitting) {
        if (NoteText) NoteText(LangManager::localizator.UI[56]);  // "Is this seat taken!"
        return;
    }
    if (m) return;
    // Set before the coroutine starts, so a second press cannot place the same egg twice. IESWAP
    // clears it.
    m = true;
    speedMove = speedMoveSwap;
    if (onSeatChosen) onSeatChosen(seat);
    StartCoroutine(IESWAP(seat));
}

eng::Routine EggInventory::IESWAP(int seat) {
    // The egg moves from the list to the seat in one step, before the flight:
    // nothing that interrupts the flight can lose it or copy it.
    if (DataPlayer* rec = Record(); rec && idf >= 0 && idf < static_cast<int>(rec->eggs.size())) {
        // Copied before the erase, which destroys the list's entry and shifts later eggs down by
        // one. The range test on idf covers a list that shrank since the egg was taken.
        DataPlayer::Egg egg = rec->eggs[static_cast<std::size_t>(idf)];
        egg.sitting = true;
        rec->EggsSiting[static_cast<std::size_t>(seat)] = egg;
        rec->eggs.erase(rec->eggs.begin() + idf);
        SaveLib::MarkDirty();
    }
    const eng::Ref<eng::Transform> anchors[3] = {tSet1, tSet2, tSet3};
    if (MoveCard) StartFlight(MoveCard.get(), anchors[seat].get(), speedMoveSwap);
    co_await eng::WaitForSecondsRealtime(kSwapSeconds);
    // Must be cleared before OffTakeCard, which returns at once while it is set and would leave
    // the seat menu open and the egg in the air.
    m = false;
    UpdateTime(0.0);
    OffTakeCard();
}

void EggInventory::OffTakeCard() {
    if (m) return;
    Show(ItemCardMenu, false);
    // Redraws the list from the record: a placed egg is gone from it, while a cancelled one
    // reappears because only its widget had been taken.
    if (DataPlayer* rec = Record()) UpdateCards(rec->eggs);
    MovingT = false;
    MoveCard = nullptr;
    if (TakeTransform)
        for (eng::Transform* child : TakeTransform->children())
            if (child->gameObject()->GetComponent<EggUI>()) world().Destroy(child->gameObject());
}

void EggInventory::ButtonOpenEgg(int id) {
    DataPlayer* rec = Record();
    // The busy flag is tested here although OpenEgg tests it too: by the time OpenEgg returned
    // early, the seat would already be empty and the egg lost.
    if (m || !rec || id < 0 || id >= static_cast<int>(rec->EggsSiting.size())) return;
    DataPlayer::Egg& seat = rec->EggsSiting[static_cast<std::size_t>(id)];
    if (!seat.sitting || seat.time > 0.0) return;
    // A copy, because seat is a reference into the record and the next line overwrites it.
    const DataPlayer::Egg egg = seat;
    seat = DataPlayer::Egg{};  // emptied in the same step as the hatch grants its card
    OpenEgg(egg);
    UpdateCards(rec->eggs);
    UpdateTime(0.0);
}

// ---- hatching ---------------------------------------------------------------------------

std::shared_ptr<CardData> EggInventory::DrawCard(const DataPlayer::Egg& eg, eng::Random& rng) {
    if (eg.UNIVERSAL_ID < 0 || eg.UNIVERSAL_ID >= static_cast<int>(EggsStructPrefab.size())) return nullptr;
    const CardList& carts = EggsStructPrefab[static_cast<std::size_t>(eg.UNIVERSAL_ID)].carts;
    if (carts.empty()) return nullptr;
    // One uniform pick over the list entries, so repeats are the weights: with ids 3, 3, 5, dragon
    // 3 hatches two times in three.
    return carts[static_cast<std::size_t>(rng.Range(0, static_cast<int>(carts.size())))];
}

double EggInventory::HatchShare(int id) {
    if (EggsStructPrefab.empty()) return 0.0;
    double sum = 0.0;
    for (const EggItem& kind : EggsStructPrefab) {
        // A kind with an empty list adds nothing but still counts in the divisor below. With four
        // kinds, a dragon filling 1 of 4 entries in one kind and none elsewhere gets 0.25 / 4 =
        // 0.0625.
        if (kind.carts.empty()) continue;
        int hits = 0;
        for (const auto& c : kind.carts) hits += c && c->UNIVERSAL_ID == id ? 1 : 0;
        sum += static_cast<double>(hits) / static_cast<double>(kind.carts.size());
    }
    return sum / static_cast<double>(EggsStructPrefab.size());
}

void EggInventory::GrantDuplicate(const CardData& card) {
    DataPlayer* rec = Record();
    if (!rec) return;
    for (auto& c : rec->cards)
        if (c.UNIVERSAL_ID == card.UNIVERSAL_ID) {
            // Only the first record card with this id gains a duplicate; the template passed in is
            // left unchanged.
            c.count = static_cast<std::int32_t>(c.count) + 1;
            break;
        }
    SaveLib::MarkDirty();
}

void EggInventory::ShowReveal(const DataPlayer::Egg& eg, const CardData& card) {
    const EggItem kind = EggGiveItem(eg);
    if (RevealBackground) {
        RevealBackground->material = kind.OpenGradient;
        // The dragon's colour, deep, so its card stands out in front.
        const eng::Color& c = card.BakcroundColor;
        RevealBackground->color = {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1.0f};
    }
    if (RevealDragon) {
        RevealDragon->sprite = card.DragonPrewie;
        RevealDragon->color = eng::Color::white;
    }
    if (RevealName) RevealName->text = LangManager::localizator.DRAGON[card.NameDragons];
    // Shown after its parts are filled, so the window does not open with the previous dragon, and
    // before the callback that starts its animation.
    Show(IEOpenEggObj, true);
    if (onRevealShown) onRevealShown(eg, card);
}

void EggInventory::OpenEgg(const DataPlayer::Egg& eg) {
    Show(Nubersl, false);
    if (m) return;
    auto card = DrawCard(eg, world().random());
    // Leaves before the busy flag is set; otherwise nothing would start the routine that clears
    // it.
    if (!card) return;
    m = true;
    if (ChangeMusic_WithHide) ChangeMusic_WithHide(1, 1.0f, 5.0f);
    // The duplicate enters the record before the reveal, so the card list rebuilt next already
    // counts it and an interrupted reveal costs nothing.
    GrantDuplicate(*card);
    if (InventoryCrad* inv = inventoryCrad.get()) inv->Rebuild();
    ShowReveal(eg, *card);
    StartCoroutine(IESWAP2());
    if (ParametrChange) ParametrChange(13, 1);
}

eng::Routine EggInventory::IESWAP2() {
    // Until this wait ends, OffBeat ignores attempts to close the reveal.
    co_await eng::WaitForSecondsRealtime(kHatchLock);
    m = false;
}

void EggInventory::OpenManyEggs(int count) {
    // All duplicates are in the record before the first reveal is shown.
    HatchNow(count);
    RevealGranted();
}

void EggInventory::OpenManyEggs(int count, int id) {
    HatchNow(count, id);
    RevealGranted();
}

void EggInventory::HatchNow(int count, int id) {
    std::vector<DataPlayer::Egg> eggs;
    for (int i = 0; i < count; ++i) eggs.push_back(id < 0 ? EggGiveRandom() : EggGive(id));
    if (ParametrChange) ParametrChange(13, count);
    GrantEggs(eggs);
}

void EggInventory::RevealGranted() {
    // Set before the routine starts, because the loop in IEOPEN runs only while many is true.
    many = k = true;
    Show(Nubersl, true);
    open_ = StartCoroutine(IEOPEN());
}

void EggInventory::OpenEggMany(const std::vector<DataPlayer::Egg>& eg) {
    GrantEggs(eg);
    open_ = StartCoroutine(IEOPEN());
}

void EggInventory::GrantEggs(const std::vector<DataPlayer::Egg>& eg) {
    // Drops the previous sequence, so the reveals show just this batch.
    kEgg.clear();
    kEgg2.clear();
    // Every duplicate is granted now: skipping the reveals loses nothing.
    for (const auto& e : eg) {
        auto card = DrawCard(e, world().random());
        if (!card) continue;
        GrantDuplicate(*card);
        // The two lists grow together and an egg without a card enters neither, so IEOPEN can read
        // both with one index.
        kEgg.push_back(card);
        kEgg2.push_back(e);
    }
    if (InventoryCrad* inv = inventoryCrad.get()) inv->Rebuild();
}

eng::Routine EggInventory::IEOPEN() {
    for (std::size_t i = 0; i < kEgg.size() && many; ++i) {
        if (ChangeMusic_WithHide) ChangeMusic_WithHide(1, 1.0f, 5.0f);
        k = true;
        m = true;
        // Eggs still to come after this one: a sequence of three shows 2, 1, 0.
        if (couner) couner->text = std::to_string(kEgg.size() - 1 - i);
        ShowReveal(kEgg2[i], *kEgg[i]);
        co_await eng::WaitForSecondsRealtime(kSequenceStep);
        // From here OffBeat may close the reveal. It clears k, which ends the wait below and lets
        // the next egg appear; StopSee ends it through many.
        m = false;
        while (k && many) co_await eng::NextFrame();
    }
    many = false;
    k = false;
    Show(Nubersl, false);
}

void EggInventory::OffBeat() {
    if (m) return;
    Show(IEOpenEggObj, false);
    // Inside a sequence, closing the window is the signal for IEOPEN to go on to the next egg.
    if (many) k = false;
}

void EggInventory::StopSee() {
    // The flags go first, since OffBeat would refuse to close the window while m is set. Stopping
    // the routine skips its own ending, so the counter is hidden here as well.
    many = k = m = false;
    OffBeat();
    StopCoroutine(open_);
    Show(Nubersl, false);
    if (HideMusicOutput) HideMusicOutput();
}

void EggInventory::BuyEgg(int id) {
    const ShopOffer* o = FindShopOffer(ShopKind::Eggs, id);  // the shop's table
    if (!o || !BuyItem) return;
    const auto& ui = LangManager::localizator.UI;
    // The purchase may be answered after this component is gone, so the callback holds a Ref and
    // tests it instead of keeping a bare pointer.
    BuyItem(ui[o->titleRow], ui[o->questionRow], o->price, o->amount,
            [self = eng::Ref<EggInventory>(this)](int callId, SafeInt c) {
                if (self) self->IEgiveEgg(callId, c);
            },
            2);
}

void EggInventory::IEgiveEgg(int /*id*/, SafeInt c) {
    // A count of 0 or less falls through both branches and grants nothing.
    const int count = c;
    // The crystals are gone already: a single egg bought while a hatch is
    // busy goes the sequence's way, which always grants.
    if (count == 1 && !m) OpenEgg(EggGiveRandom());
    else if (count >= 1) OpenManyEggs(count);
}

// ---- the autosave -------------------------------------------------------------------------

void EggInventory::Start() { StartCoroutine(SaveerUpdate()); }

eng::Routine EggInventory::SaveerUpdate() {
    for (;;) {
        // The wait comes first, so the first stamp falls 10 s after the start. During a run the
        // stamp is skipped and a whole new period begins.
        co_await eng::WaitForSecondsRealtime(kStampSeconds);
        if (runInProgress && runInProgress()) continue;
        if (DataPlayer* rec = Record()) {
            rec->lastSession = FormatSessionTime(LocalNow());
            SaveLib::MarkDirty();
        }
    }
}

// ---- the egg widget -----------------------------------------------------------------------

void EggUI::Tap() {
    EggInventory* i = inv.get();
    if (i && i->onClick) i->onClick();
    // Called before this menu is activated, so closing the menu remembered earlier cannot hide the
    // one being opened, even when both are the same.
    OpenMenus::Block(nullptr, Info.get());
    if (!SetLot && Info) Info->SetActive(true);
}

void EggUI::TakeCard() {
    // Passes the record index given by UpdateCards, not the widget's position in the list.
    if (EggInventory* i = inv.get()) i->TakeCard(number, this);
}

void EggUI::OffInfo() {
    if (Info) Info->SetActive(false);
}

void EggUI::OutputGlobal() { OpenMenus::OutputBlock(); }

void EggUI::UpdateCrad() {
    if (Icon) {
        Icon->sprite = cardData.icon;
        Icon->color = eng::Color::white;
    }
    if (Background) Background->sprite = cardData.Background;
    if (NameText) NameText->text = LangManager::localizator.EGGS[cardData.NameEgg];
}

} // namespace dl
