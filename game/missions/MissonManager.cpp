// MissonManager: templates, the daily draw, the rows and the claims.
#include "game/missions/MissonManager.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/GameServices.h"
#include "engine/services/Services.h"
#include "game/missions/MissonGUI.h"
#include "game/record/RecordText.h"
#include "game/tuning/DataFile.h"

namespace dl {

namespace {

MissonElementScript ReadTemplate(const DataNode& n, bool achievement) {
    MissonElementScript t;
    t.UNIVERSAL_ID = n.Int("UNIVERSAL_ID");
    t.NameMisson = n.Int("NameMisson");
    t.parametrID = n.Int("parametrID");
    t.parametrNeedCount = n.Int("parametrNeedCount");
    t.rewardItemId = n.Int("rewardItemId");
    t.rewardCount = n.Int("rewardCount");
    // A daily mission does not read these keys and keeps the defaults, among them Multipler 1 and
    // MaxLevel 0.
    if (achievement) {
        t.ID_CLOUD_PLAY = n.String("ID_CLOUD_PLAY");
        t.CollectText_1000 = n.Int("CollectText_1000");
        t._AfterCollectText = n.Int("_AfterCollectText");
        t.Multipler = n.Int("Multipler");
        t.MaxLevel = n.Int("MaxLevel");
        t.MultiplerReward = n.Int("MultiplerReward");
    }
    return t;
}

// Reads the templates in file order and throws at the first id that is not its index, so a partly
// read list is not returned. MissonGive, AchivmentGive and TemplateOf rely on this match when they
// index the arrays by id.
std::vector<MissonElementScript> ReadList(const DataNode& root, const char* key, bool achievement) {
    std::vector<MissonElementScript> out;
    const std::vector<DataNode> nodes = root.Array(key, achievement ? 0 : 1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        out.push_back(ReadTemplate(nodes[i], achievement));
        // The row finds its icons by the id, so the id is the template's place.
        if (out.back().UNIVERSAL_ID != static_cast<int>(i))
            throw DataError(root.file(), nodes[i].path() + ".UNIVERSAL_ID", "must equal its place in the list");
    }
    return out;
}

void DestroyRows(const eng::Ref<eng::GameObject>& parent) {
    if (!parent) return;
    eng::Transform* t = parent->transform();
    // Goes from the last child to the first, because each destroyed row leaves the parent at once
    // and would shift the indexes of those after it.
    for (std::size_t i = t->childCount(); i-- > 0;) {
        eng::GameObject* row = t->GetChild(i)->gameObject();
        row->SetActive(false);
        row->world().DestroyImmediate(row);
    }
}

} // namespace

MissonTemplates MissonManager::LoadTemplates() {
    const DataFile f = DataFile::Open(kFile);
    const DataNode root = f.root();
    MissonTemplates t;
    t.DefualtMissonCount = root.Int("DefualtMissonCount");
    t.missions = ReadList(root, "missions", false);
    t.achievements = ReadList(root, "achievements", true);
    // The draw takes distinct templates until it has a day's count: more than
    // there are would never end.
    if (t.DefualtMissonCount < 1 || t.DefualtMissonCount > static_cast<int>(t.missions.size()))
        throw DataError(root.file(), "DefualtMissonCount", "must be 1 to the number of mission templates");
    return t;
}

// Replaces the templates only. Entries already in the record keep the goals, rewards and texts
// they were made with.
void MissonManager::Use(const MissonTemplates& t) {
    DefualtMissonCount = t.DefualtMissonCount;
    missonElementsPrefabs = t.missions;
    AchivmentPrefabs = t.achievements;
}

// Copies the template's values into a new entry, so the record no longer depends on the template
// for them. The title is empty while MissonText is unset, so that hook must be in place before
// entries are made.
MissonElement MissonManager::EntryOf(const MissonElementScript& t) const {
    MissonElement m;
    m.UNIVERSAL_ID = t.UNIVERSAL_ID;
    m.parametrID = t.parametrID;
    m.parametrNeedCount = t.parametrNeedCount;
    m.rewardItemId = t.rewardItemId;
    m.rewardCount = t.rewardCount;
    m.NameMisson = RecordText::StringToByteArray(Text(t.NameMisson));
    m.Icon = t.UNIVERSAL_ID;
    return m;
}

MissonElement MissonManager::MissonGive(int id) const {
    // at() throws for an id outside the list; a negative id turns into a huge index and throws
    // too.
    return EntryOf(missonElementsPrefabs.at(static_cast<std::size_t>(id)));
}

MissonElement MissonManager::AchivmentGive(int id) const {
    const MissonElementScript& t = AchivmentPrefabs.at(static_cast<std::size_t>(id));
    MissonElement m = EntryOf(t);
    m.CollectText_1000 = RecordText::StringToByteArray(Text(t.CollectText_1000));
    m._AfterCollectText = RecordText::StringToByteArray(Text(t._AfterCollectText));
    m.ID_CLOUD_PLAY = RecordText::StringToByteArray(t.ID_CLOUD_PLAY);
    // This flag decides much of what follows: which list a row reads and claims from, which
    // template array it uses, and whether its goal is multiplied.
    m.Achivment = true;
    m.MaxLevel = t.MaxLevel;
    m.Multipler = t.Multipler;
    m.MultiplerReward = t.MultiplerReward;
    return m;
}

MissonElement MissonManager::RandomMissonGive() const {
    // Needs at least one template, which NewMissons checks before it draws.
    return MissonGive(world().random().Range(0, static_cast<int>(missonElementsPrefabs.size())));
}

void MissonManager::NewMissons() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    // While timeGiveMisson is above 0 the current missions stay. They also stay when there are no
    // templates, because this test comes before the list is cleared.
    if (!rec || rec->timeGiveMisson > 0.0 || missonElementsPrefabs.empty()) return;
    // Yesterday's unclaimed missions go, done or not.
    rec->missonElements.clear();
    std::set<int> ids;
    // DefualtMissonCount can be set without LoadTemplates' check, so it is limited again here: 12
    // wanted from 10 templates gives 10. The loop below could not end otherwise.
    const std::size_t want = static_cast<std::size_t>(
        std::clamp(DefualtMissonCount, 1, static_cast<int>(missonElementsPrefabs.size())));
    while (rec->missonElements.size() < want) {
        MissonElement m = RandomMissonGive();
        // A template drawn twice fails the insert and is dropped, and the loop draws again. The
        // day's missions are therefore distinct.
        if (ids.insert(m.UNIVERSAL_ID).second) rec->missonElements.push_back(std::move(m));
    }
    rec->timeGiveMisson = kDay;
}

void MissonManager::NewAchivments() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    // Appends without clearing, so a second call would double every achievement. UpdateMisson
    // calls this only when the list is empty.
    for (std::size_t i = 0; i < AchivmentPrefabs.size(); ++i) rec->Achivments.push_back(AchivmentGive(static_cast<int>(i)));
}

// The pointer leads into the record's vector and holds only until that list changes. Missions and
// achievements both count their ids from 0, so each list needs its own search.
MissonElement* MissonManager::FindInArray(int universalId) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return nullptr;
    for (MissonElement& m : rec->missonElements)
        if (m.UNIVERSAL_ID == universalId) return &m;
    return nullptr;
}

MissonElement* MissonManager::FindInArrayAchivment(int universalId) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return nullptr;
    for (MissonElement& m : rec->Achivments)
        if (m.UNIVERSAL_ID == universalId) return &m;
    return nullptr;
}

// Fills in the achievements if there are none, clears both tabs and builds a row per entry. The
// loops run over the record's own lists, so a DecorateRow hook must not add or remove entries.
void MissonManager::UpdateMisson() {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (!rec) return;
    if (rec->Achivments.empty()) NewAchivments();
    DestroyRows(ParentObjects);
    DestroyRows(ParentObjectsAchivment);
    for (const MissonElement& m : rec->missonElements) InstGUIMisson(m);
    for (const MissonElement& m : rec->Achivments) InstGUIAchivment(m);
}

MissonGUI* MissonManager::MakeRow(const MissonElement& mis, eng::GameObject* parent) {
    if (!parent || !UIPrefab) return nullptr;
    eng::GameObject* row = world().Instantiate(UIPrefab, parent->transform());
    MissonGUI* gui = row ? row->GetComponent<MissonGUI>() : nullptr;
    if (!gui) return nullptr;
    // The row gets its own copy of the entry. It must be set before UpdateMissGUI, which reads the
    // texts and goal from it; DecorateRow comes last and finds a filled row.
    gui->mis = mis;
    gui->missonManager = this;
    gui->UpdateMissGUI();
    if (DecorateRow) DecorateRow(*gui, TemplateOf(mis));
    return gui;
}

MissonGUI* MissonManager::InstGUIMisson(const MissonElement& mis) { return MakeRow(mis, ParentObjects.get()); }
MissonGUI* MissonManager::InstGUIAchivment(const MissonElement& mis) {
    return MakeRow(mis, ParentObjectsAchivment.get());
}

// An entry's id may lie outside the current arrays, so it is checked here and gives nullptr
// instead of throwing. DecorateRow must accept that nullptr. The pointer is valid until the
// template lists are replaced.
const MissonElementScript* MissonManager::TemplateOf(const MissonElement& m) const {
    const auto& list = m.Achivment ? AchivmentPrefabs : missonElementsPrefabs;
    if (m.UNIVERSAL_ID < 0 || m.UNIVERSAL_ID >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(m.UNIVERSAL_ID)];
}

void MissonManager::SelectTab(int tab) {
    const bool missions = tab == 0;
    SelectedTab = missions ? 0 : 1;
    if (MissonsContainer) MissonsContainer->SetActive(missions);
    if (AchivmentContainer) AchivmentContainer->SetActive(!missions);
    for (int i = 0; i < 2; ++i) {
        // True for the marker and label of the chosen tab: with tab 1, missions is false, so i = 0
        // gives false and i = 1 gives true.
        const bool on = (i == 0) == missions;
        if (TabMarkers[i]) TabMarkers[i]->SetActive(on);
        if (TabLabels[i]) TabLabels[i]->color = on ? Pink : eng::Color::white;
    }
    if (HelpDragon) HelpDragon->SetActive(missions);
}

void MissonManager::ReportToPlatform(const std::string& id, double percent) {
    if (eng::GameServices* services = eng::Services::gameServices())
        services->ReportAchievementProgress(id, percent, nullptr, nullptr);
}

void MissonManager::Pay(int kind, int count) {
    if (PayReward) PayReward(kind, count);
}

void MissonManager::ClaimAchivment(int universalId) {
    MissonElement* a = FindInArrayAchivment(universalId);
    // The entry is checked again here, so a row that is out of date cannot claim a reward the
    // record does not grant.
    if (a && a->Level < a->MaxLevel && a->parametrCurrentCount >= MissonGUI::Goal(*a)) {
        Pay(a->rewardItemId, a->rewardCount);
        a->Level += 1;
        const std::string cloudId = RecordText::ByteArrayToString(a->ID_CLOUD_PLAY);
        // Counted with the level just reached: level 1 reports 25 percent and level 4 reports 100.
        const double percent = static_cast<double>(a->Level) * 25.0;
        // Progress starts again from zero and any surplus is dropped: 130 on a goal of 100 does
        // not carry 30 over.
        a->parametrCurrentCount = 0;
        a->rewardCount += a->MultiplerReward;
        // From 1 the multiplier goes to 4, 10 and 22, so a plain need of 100 gives goals of 100,
        // 400, 1000 and 2200.
        a->Multipler = 2 * a->Multipler + 2;
        if (ReportAchievement && !cloudId.empty()) ReportAchievement(cloudId, percent);
        UpdateMisson();
    }
    // Runs even when the claim was refused or the entry was not found.
    if (AfterClaim) AfterClaim();
}

void MissonManager::ClaimMisson(int universalId) {
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    MissonElement* m = FindInArray(universalId);
    if (rec && m && m->parametrCurrentCount >= m->parametrNeedCount) {
        // Reward and kind are copied first, because after the erase m no longer points at the
        // claimed entry.
        const int reward = m->rewardCount;
        const int kind = m->rewardItemId;
        // m points into this vector, so its distance from data() is its index. The entry is gone
        // before Pay runs, so a repeated claim of the same id from inside that hook finds nothing
        // to pay.
        rec->missonElements.erase(rec->missonElements.begin() + (m - rec->missonElements.data()));
        Pay(kind, reward);
        UpdateMisson();
    }
    if (AfterClaim) AfterClaim();
}

} // namespace dl
