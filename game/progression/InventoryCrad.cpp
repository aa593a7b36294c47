/*
 * Turns the player's card record into widgets and runs the card swap, the seat purchase and the
 * upgrade on that record. Each change goes to the record first; Rebuild then has UpdateCards
 * replace the list widgets, so a widget pointer is good only until the next rebuild. A taken card
 * moves from TakeCard through Update and IESWAP to OffTakeCard, which brings the lists back.
 * InfoCard has to run before UpdradeDragon, because it sets the card, the duplicates needed and
 * the price that the upgrade spends. Swap and upgrade share the busy flag m, which their
 * coroutines clear after a real-time wait.
 */
#include "game/progression/InventoryCrad.h"

#include "engine/core/GameObject.h"
#include "game/record/DataPlayer.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"
#include "game/persistence/SaveLib.h"
#include "engine/core/Time.h"
#include "game/progression/Flight.h"
#include "game/localization/LangManager.h"
#include "game/progression/FormatString.h"

namespace dl {

namespace {

// Upgrades spend duplicates, so count alone does not show ownership: a level 1 card with 5 copies
// that spends 5 ends at count 0 and level 2, and still counts as owned.
bool Owned(const CardData& c) { return c.count >= 1 || c.Level >= 2; }

// An unset reference is skipped, so a scene may leave out objects that are switched here.
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

int InventoryCrad::SquadSize() { return OpenSeats ? OpenSeats() : 1; }

// Returns null for a missing or unowned card and when no widget can be made. id is the card's
// index in the record, not its position within a container.
Card* InventoryCrad::InstatiateCard(eng::Transform* when, const std::shared_ptr<CardData>& cd, bool SetLot, int id) {
    if (!cd || !Owned(*cd)) return nullptr;
    if (cd->Level == 0) {
        // An owned card never shows level 0: a migrated card that got a
        // duplicate starts at level 1, in the record as in the copy.
        cd->Level = 1;
        if (DataPlayer::dataPlayer) {
            auto& cards = DataPlayer::dataPlayer->cards;
            const int at = DataPlayer::FindCard(*cd);
            // The index is range-checked first; a card that is not found in the record is raised
            // to level 1 only in the copy.
            if (at >= 0 && at < static_cast<int>(cards.size())) cards[static_cast<std::size_t>(at)].Level = 1;
        }
    }
    if (!CardPrefab) return nullptr;
    eng::GameObject* obj = world().Instantiate(CardPrefab, when);
    if (!obj) return nullptr;
    Card* card = obj->GetComponent<Card>();
    if (!card) card = obj->AddComponent<Card>();
    obj->name = "Card" + std::to_string(static_cast<int>(cd->UNIVERSAL_ID));
    card->cardData = cd;
    card->SetLot = SetLot;
    card->number = id;
    card->invCard = this;
    // Called last, when the data, squad flag, index and owner are already set on the widget.
    card->UpdateCrad();
    return card;
}

// cardTemp has to be in record order, since each entry's index decides its container and becomes
// its widget's number.
void InventoryCrad::UpdateCards(const CardList& cardTemp) {
    // 1. Destroy the old widgets (the place holders stay).
    auto clear = [this](const eng::Ref<eng::Transform>& container) {
        if (!container) return;
        for (eng::Transform* child : container->children()) {
            eng::GameObject* o = child->gameObject();
            if (o == Set1.get() || o == Set2.get() || o == Set3.get()) continue;
            if (o->GetComponent<Card>()) world().Destroy(o);
        }
    };
    clear(SquadContent);
    clear(OtherContent);
    // Cleared so that a place which gets no widget below reads as null, not as the destroyed one.
    cart1Set = nullptr;
    cart2Set = nullptr;
    cart3Set = nullptr;

    // 2. Squad size and the lobby's dragon models.
    const int n = SquadSize();
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A model shows only for an open seat with a card: two seats and one card light only the
        // first.
        const bool inSquad = i < n && at < cardTemp.size() && cardTemp[at];
        if (at < DragonModels.size()) Show(DragonModels[at], inSquad);
        if (!inSquad || !FindMaterial) continue;
        if (at < DragonBodies.size() && DragonBodies[at])
            if (auto m = FindMaterial(cardTemp[at]->BodyTexture)) DragonBodies[at]->material = m;
        if (at < DragonEyes.size() && DragonEyes[at])
            if (auto m = FindMaterial(cardTemp[at]->EyesTextute)) DragonEyes[at]->material = m;
    }

    // 3. Widgets: the squad places, then the other dragons in record order.
    for (std::size_t i = 0; i < cardTemp.size(); ++i) {
        // With n = 2, entries 0 and 1 go to the squad and entry 2 onwards to the other list.
        const bool squad = static_cast<int>(i) < n;
        Card* w = InstatiateCard(squad ? SquadContent.get() : OtherContent.get(), cardTemp[i], squad, static_cast<int>(i));
        if (i == 0) cart1Set = w;
        if (i == 1 && squad) cart2Set = w;
        if (i == 2 && squad) cart3Set = w;
    }

    // 4. Place holders.
    Show(Set1, false);
    if (n >= 3) {
        Show(Set2, false);
        Show(Set3, false);
    } else if (n == 2) {
        Show(Set2, false);
        Show(State2, true);
    }

    // The holders of places not yet bought follow the squad's cards.
    for (const auto* holder : {&Set2, &Set3})
        if (*holder) (*holder)->transform()->SetAsLastSibling();

    // 5. Persist (the writer itself does nothing during the tutorial).
    SaveLib::MarkDirty();
}

// ---- squad places ------------------------------------------------------------------

namespace {

// Counts cards that hold copies, not owned cards: counts 3, 0 and 1 give 2, whatever the levels
// are.
int CountAbove0(const DataPlayer& rec) {
    int n = 0;
    for (const auto& c : rec.cards) n += c.count > 0 ? 1 : 0;
    return n;
}

} // namespace

bool InventoryCrad::SlotOffered(const DataPlayer& rec, int id) {
    if (id == 2) return !rec.SecondDragon && CountAbove0(rec) >= 2;
    if (id == 3) return rec.SecondDragon && !rec.ThirdDragon && CountAbove0(rec) >= 3;
    return false;
}

// Counts 1, 4, 4, 2 become 4, 4, 2, 1. The loop bounds add 1 instead of subtracting it from
// size(), which would wrap around on an empty list.
void InventoryCrad::SortByCount(std::vector<DataPlayer::CardStruct>& cards) {
    // A bubble sort: equal counts never pass each other, so their order stays.
    for (std::size_t pass = 0; pass + 1 < cards.size(); ++pass)
        for (std::size_t i = 0; i + 1 < cards.size() - pass; ++i)
            if (static_cast<std::int32_t>(cards[i].count) < static_cast<std::int32_t>(cards[i + 1].count))
                std::swap(cards[i], cards[i + 1]);
}

// Only asks for confirmation; the record stays as it is until the callback reaches UnblockSlot.
void InventoryCrad::BuySlot(int id) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec || !SlotOffered(*rec, id) || !BuyItem) return;
    const auto& ui = LangManager::localizator.UI;
    BuyItem(ui[id == 2 ? 78 : 80], ui[id == 2 ? 79 : 81], SlotPrice(id), 1,
            [self = eng::Ref<InventoryCrad>(this)](int callId, SafeInt c) {
                if (self) self->UnblockSlot(callId, c);
            },
            id);
}

void InventoryCrad::UnblockSlot(int id, SafeInt /*c*/) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec || (id != 2 && id != 3)) return;
    // Reorders the whole record, so cards already seated can change too: counts 1, 5, 3 put 5 and
    // 3 in the first two places.
    SortByCount(rec->cards);
    if (id == 2) rec->SecondDragon = true;
    else rec->ThirdDragon = true;
    // Runs before Rebuild, so a host that updates its seat count here has it ready when
    // UpdateCards asks for SquadSize.
    if (onSeatsChanged) onSeatsChanged(id);
    Rebuild();
}

void InventoryCrad::Rebuild() {
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) UpdateCards(DataPlayer::FromStructMassive(rec->cards));
}

Card* InventoryCrad::eggIndex(int index) {
    if (!OtherContent || index < 0) return nullptr;
    int at = 0;
    for (eng::Transform* child : OtherContent->children()) {
        eng::GameObject* o = child->gameObject();
        Card* c = o->GetComponent<Card>();
        // Widgets marked for destruction may still be among the children after a rebuild; skipping
        // them keeps index counting the live ones.
        if (!c || o->isPendingDestroy()) continue;
        if (at++ == index) return c;
    }
    return nullptr;
}

// ---- the take menu and the flying card -------------------------------------------------

void InventoryCrad::StartFlight(eng::Transform* card, eng::Transform* target, float speed) {
    MoveCard = card;
    // Measured once, in the space of the layer the card was lifted into. The flight does not
    // follow a target that moves later.
    MovingPoint = flight::CentreIn(target, TakeTransform.get());
    speedMove = speed;
    MovingT = true;
}

void InventoryCrad::Update() {
    // Unscaled time keeps the card flying while game time is slowed or paused.
    if (MovingT && MoveCard) flight::Glide(MoveCard.get(), MovingPoint, speedMove, eng::Time::unscaledDeltaTime());
}

void InventoryCrad::TakeCard(int id, Card* car) {
    if (m || !car || !TakeTransform) return;
    const int n = SquadSize();
    Show(ItemCardMenu, true);
    Show(FirstAdd, true);
    Show(SecondAdd, n >= 2);
    Show(ThirdAdd, n >= 3);
    car->OffInfo();
    OpenMenus::OutputBlock();
    // Remembers the record index of the taken card; IESWAP exchanges this entry with the chosen
    // place.
    idf = id;
    // Lift has to come before the flight starts, because Glide compares the card's anchored
    // position with a point in the take layer's space.
    flight::Lift(car->transform(), TakeTransform.get());  // the card in flight takes no taps and no drags
    StartFlight(car->transform(), Middle.get(), speedMoveTake);
}

void InventoryCrad::SwapingCard(int id) {
    // Places are 0-based here, so with two open seats only 0 and 1 are accepted. Without a taken
    // card there is nothing to swap.
    if (m || id < 0 || id > 2 || id >= SquadSize() || !MoveCard) return;
    m = true;
    speedMove = speedMoveSwap;
    StartCoroutine(IESWAP(id));
}

eng::Routine InventoryCrad::IESWAP(int place) {
    if (DataPlayer* rec = DataPlayer::dataPlayer.get()) {
        auto& cards = rec->cards;
        const auto a = static_cast<std::size_t>(place), b = static_cast<std::size_t>(idf);
        // The record is swapped before the wait, so the new order does not depend on the flight
        // finishing. An index out of range leaves the order unchanged.
        if (a < cards.size() && b < cards.size()) std::swap(cards[a], cards[b]);
        SaveLib::MarkDirty();
    }
    const eng::Ref<eng::Transform> anchors[3] = {tSet1, tSet2, tSet3};
    // Redirects the card from wherever it is now to the chosen seat.
    if (MoveCard) StartFlight(MoveCard.get(), anchors[place].get(), speedMoveSwap);
    co_await eng::WaitForSecondsRealtime(kSwapSeconds);
    // Has to be cleared before OffTakeCard, which returns at once while m is set and would leave
    // the menu open.
    m = false;
    OffTakeCard();
}

void InventoryCrad::OffTakeCard() {
    if (m) return;
    Show(ItemCardMenu, false);
    // Makes a new widget for the taken card in its proper list. The lifted one sits under
    // TakeTransform, which UpdateCards does not clear, so the loop below destroys it.
    Rebuild();
    MovingT = false;
    MoveCard = nullptr;
    if (TakeTransform)
        for (eng::Transform* child : TakeTransform->children())
            if (child->gameObject()->GetComponent<Card>()) world().Destroy(child->gameObject());
}

// ---- the information popup and the upgrade ------------------------------------------------

void InventoryCrad::FillInfo() {
    if (!CartDataInfo) return;
    CardData& c = *CartDataInfo;
    Card::ComputeStats(c);
    const auto& dragon = LangManager::localizator.DRAGON;
    auto set = [](const eng::Ref<eng::Text>& t, const std::string& s) { if (t) t->text = s; };
    auto num = [](float v) {
        // One decimal, ties to even, then trailing zeros go: 3.25 gives 32.5, then 32, and reads
        // "3.2"; 100 becomes "100.000000", then "100.", then "100".
        const double r = eng::RoundHalfEven(static_cast<double>(v) * 10.0) / 10.0;
        std::string s = std::to_string(r);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    set(InfoTitle, dragon[c.NameDragons]);
    set(InfoSpecName, dragon[c.NameSpec]);
    set(InfoHealth, num(c.HP));
    set(InfoDamage, num(c.Damage));
    set(InfoSpeed, num(c.Speed) + " Секунд");   // the same word in both languages
    set(InfoSuper, num(c.SuperSpecial) + " " + dragon[c.AddText]);
    set(InfoReader, dragon[c.Reader]);
    // The dragon's colour, deep: the popup's light texts stay readable on it.
    if (InfoTint) InfoTint->color = {c.BakcroundColor.r * 0.4f, c.BakcroundColor.g * 0.4f, c.BakcroundColor.b * 0.4f, 1.0f};
    if (InfoIcon) InfoIcon->sprite = c.IconSuperSpec;
    const int level = c.Level;
    // Kept in the member because UpdradeDragon charges this value, so the price shown is the price
    // paid.
    IntUpdrade = Card::UpgradePrice(Needk, level);
    const int price = IntUpdrade;
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    const int dimonds = rec ? static_cast<int>(rec->Dimonds) : 0;
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    if (level >= Card::kMaxLevel) {
        set(InfoPrice, LangManager::localizator.UI[86]);  // "Max. level"
        if (InfoPrice) InfoPrice->color = eng::Color::white;
        if (InfoButton) InfoButton->color = grey;
        return;
    }
    set(InfoPrice, FormatString::NumberString(price));
    // Grey means too few duplicates, and the price then stays dark even if crystals are short.
    // With 5 needed, 5 held and 400 crystals against a price of 1000, the button is white and the
    // price red.
    if (InfoButton) InfoButton->color = c.count < Needk ? grey : eng::Color::white;
    // Dark on the white button, red when the crystals fall short.
    if (InfoPrice)
        InfoPrice->color = c.count >= Needk && dimonds < price ? eng::Color{0.9f, 0.15f, 0.15f, 1.0f}
                                                                : eng::Color{0.1f, 0.08f, 0.16f, 1.0f};
    // The popup's card.
    if (InfoCardSlot) {
        for (eng::Transform* child : InfoCardSlot->children()) world().Destroy(child->gameObject());
        // This widget is for display, so its images stop catching touches.
        if (Card* w = InstatiateCard(InfoCardSlot.get(), CartDataInfo, true, DataPlayer::FindCard(c)))
            for (eng::Image* img : w->gameObject()->GetComponentsInChildren<eng::Image>(true)) img->raycastTarget = false;
    }
}

void InventoryCrad::InfoCard(const std::shared_ptr<CardData>& car, int need) {
    if (!car) return;
    CartDataInfo = car;
    Needk = need;
    // Filled before the panel is shown, so it does not open with the previous card's texts.
    FillInfo();
    Show(InfoPanel, true);
}

void InventoryCrad::OffInfo() { Show(InfoPanel, false); }

void InventoryCrad::UpdradeDragon() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (m || !rec || !CartDataInfo) return;
    const int at = DataPlayer::FindCard(*CartDataInfo);
    if (at < 0 || at >= static_cast<int>(rec->cards.size())) return;
    auto& card = rec->cards[static_cast<std::size_t>(at)];
    // Confirms that the found entry is the same dragon before anything is spent.
    if (card.UNIVERSAL_ID != CartDataInfo->UNIVERSAL_ID) return;
    const int price = IntUpdrade;
    // All conditions are tested before the first change, so a refused upgrade leaves the record
    // untouched. With price 1000 and need 5, a level 3 card with 7 copies and 1200 crystals ends
    // at level 4, 2 copies and 200 crystals.
    if (rec->Dimonds < price || card.count < Needk || card.Level > Card::kMaxLevel - 1) return;
    // The crystals, the level and the duplicates change together, before
    // anything can interrupt: leaving the screen now loses nothing.
    rec->Dimonds -= price;
    m = true;
    card.Level = static_cast<std::int32_t>(card.Level) + 1;
    card.count = static_cast<std::int32_t>(card.count) - Needk;
    SaveLib::MarkDirty();
    // The upgrade popup shows the card at its new level.
    auto fresh = DataPlayer::FromStruct(card);
    if (UpdrageCardSlot) {
        for (eng::Transform* child : UpdrageCardSlot->children()) world().Destroy(child->gameObject());
        if (Card* w = InstatiateCard(UpdrageCardSlot.get(), fresh, true, at)) {
            crs = w;
            for (eng::Image* img : w->gameObject()->GetComponentsInChildren<eng::Image>(true)) img->raycastTarget = false;
        }
    }
    if (UpdrageBackground) UpdrageBackground->material = fresh->GradientMaterial;
    Show(Updrage, true);
    Rebuild();
    StartCoroutine(IEUPGRADE());
    // FillInfo reads the new copy and the new need to work out the next price, so a further
    // upgrade is charged at the new level.
    CartDataInfo = fresh;
    Needk = Card::NeedCart(card.Level);
    FillInfo();
    if (onUpgraded) onUpgraded();
}

// Only times the lock, as the upgrade is already in the record. Until m clears, taking, swapping,
// upgrading again and closing the upgrade popup are refused.
eng::Routine InventoryCrad::IEUPGRADE() {
    co_await eng::WaitForSecondsRealtime(kUpgradeLock);
    m = false;
}

void InventoryCrad::OffBeat() {
    if (m) return;
    Show(Updrage, false);
    if (onUpgradeClosed) onUpgradeClosed();
}

} // namespace dl
