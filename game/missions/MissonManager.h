#pragma once
// MissonManager — the daily missions and achievements of the lobby: the
// templates, the daily draw, the rows of the missions page's two tabs and
// what a claim pays. The scene's one instance is published in
// GetMissonManager while it lives.
//
//   mm->missonElementsPrefabs = templates.missions;   // data/missions.json (LoadTemplates)
//   mm->UIPrefab = rowTemplate;                       // a row object with a MissonGUI on it
//   mm->MissonText = [](int row) { ... };             // a Missons text row in the current language
//   mm->PayReward = [](int kind, int n) { ... };      // the director's grants
//   mm->NewMissons();  mm->UpdateMisson();            // the ticker's daily draw
//
// The record's lists are the truth; rows are rebuilt from them on every
// UpdateMisson. A mission's texts are stored in the entry in the language
// of the day it was made, so a later switch does not re-translate them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/record/DataPlayer.h"

namespace dl {

class MissonGUI;

// One mission or achievement template (editor data; index = UNIVERSAL_ID).
struct MissonElementScript {
    int UNIVERSAL_ID = 0;
    int NameMisson = 0;             // Missons row: the title
    std::string ID_CLOUD_PLAY;      // achievements: the platform's achievement id
    int CollectText_1000 = 0;       // achievements: Missons row of the verb
    int _AfterCollectText = 0;      // achievements: Missons row of the unit
    int parametrID = 0;
    int parametrNeedCount = 0;
    int Multipler = 1;
    int MaxLevel = 0;
    int rewardItemId = 0;
    int rewardCount = 0;
    int MultiplerReward = 0;
};

struct MissonTemplates {
    int DefualtMissonCount = 0;
    std::vector<MissonElementScript> missions, achievements;
};

class MissonManager : public eng::Component {
public:
    static inline MissonManager* GetMissonManager = nullptr;
    static constexpr double kDay = 86400.0;  // seconds between two daily draws

    int DefualtMissonCount = 3;
    std::vector<MissonElementScript> missonElementsPrefabs, AchivmentPrefabs;
    eng::Ref<eng::GameObject> ParentObjects, ParentObjectsAchivment;  // the two tabs' row containers
    eng::Template UIPrefab;                                            // a row with a MissonGUI
    // The page's tabs: 0 daily missions, 1 achievements. The containers hold
    // the row lists; a marker and a label per tab; the guide dragon shows
    // with the missions.
    eng::Ref<eng::GameObject> MissonsContainer, AchivmentContainer, HelpDragon;
    eng::Ref<eng::GameObject> TabMarkers[2];
    eng::Ref<eng::Text> TabLabels[2];
    eng::Color Pink{1.0f, 0.42f, 0.7f, 1.0f};
    int SelectedTab = 0;

    // Set by the scene: a Missons row in the current language; pays a reward
    // of kind k and amount n; reports an achievement's progress in percent
    // to the platform (its answer is ignored); runs after every claim (the
    // lobby refresh and the save).
    std::function<std::string(int row)> MissonText;
    std::function<void(int kind, int count)> PayReward;
    std::function<void(const std::string& id, double percent)> ReportAchievement;
    // What the scene sets ReportAchievement to: the progress goes to the
    // platform game services of eng::Services (none installed: to nowhere),
    // and their answer, success or failure, is ignored.
    static void ReportToPlatform(const std::string& id, double percent);
    std::function<void()> AfterClaim;
    // Set by the scene: puts the template's pictures on a row just filled.
    std::function<void(MissonGUI& row, const MissonElementScript* t)> DecorateRow;

    // data/missions.json: a wrong or missing field, an id that is not its
    // place, or more daily missions a day than distinct templates stops with
    // a DataError.
    static constexpr std::string_view kFile = "missions.json";
    static MissonTemplates LoadTemplates();
    void Use(const MissonTemplates& t);

    void Awake() override { GetMissonManager = this; }
    void OnDestroy() override {
        if (GetMissonManager == this) GetMissonManager = nullptr;
    }

    void UpdateMisson();
    void NewMissons();
    void NewAchivments();
    MissonElement MissonGive(int id) const;
    MissonElement AchivmentGive(int id) const;
    MissonElement RandomMissonGive() const;
    static MissonElement* FindInArray(int universalId);
    static MissonElement* FindInArrayAchivment(int universalId);
    MissonGUI* InstGUIMisson(const MissonElement& mis);
    MissonGUI* InstGUIAchivment(const MissonElement& mis);

    // Shows tab 0 (the daily missions) or any other (the achievements).
    void SelectTab(int tab);

    // What a claim of the row's entry does to the record (MissonGUI::Claim).
    void ClaimMisson(int universalId);
    void ClaimAchivment(int universalId);

    // The template of an entry (nullptr when its id is outside the arrays).
    const MissonElementScript* TemplateOf(const MissonElement& m) const;

private:
    std::string Text(int row) const { return MissonText ? MissonText(row) : std::string(); }
    // The fields a mission and an achievement take alike; the title in the current language.
    MissonElement EntryOf(const MissonElementScript& t) const;
    MissonGUI* MakeRow(const MissonElement& mis, eng::GameObject* parent);
    void Pay(int kind, int count);
};

} // namespace dl
