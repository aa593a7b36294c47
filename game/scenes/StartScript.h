#pragma once
// StartScript — the boot scene's controller: chooses the record (local save,
// cloud copy or a fresh one), brings its timers up to date for the time the
// app was closed, plays the intro, lets a new player choose a name, logs in
// to the backend, stops for an outdated app or a blocked account, and loads
// the game scene behind the loading bar.
//
//   auto* boot = obj->AddComponent<dl::StartScript>();   // the boot scene builder wires the panels
//   boot->appVersion = "1.4.0";                          // compared as text with the title data "Version"
//   // Start(): SingUpCloud() or NextStart(), and the season routine
//
// States, in `state` (the driver's dump shows it): "signing-in", "intro",
// "welcome", "login", "version", "loading", and the two that stop the boot,
// "outdated" and "blocked". Names a script can use: StartBlackBt (skip the
// intro), EULA with NameField, NameError and Next, Bans with IdText and
// CopyId, UpdatePanel, LoadingLine, BootNotice.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/director/LoadingLine.h"
#include "game/record/DataPlayer.h"

namespace dl {

class StartScript : public eng::Component {
public:
    // ---- editor data ------------------------------------------------------------------------
    bool UseCloud_Authtenfication = true;
    static inline bool UseCloudAuthtenfication = false;
    eng::Ref<eng::GameObject> intro;       // the title sequence standing in for the video
    float DurationIntro = 3.0f;
    eng::Ref<eng::Button> StartBlackBt;
    eng::Ref<eng::Image> StartBlackImg;
    eng::Ref<LoadingLine> loadingMenu;
    eng::Ref<eng::GameObject> loadingGroup; // the bar and its caption, shown from the login on
    eng::Ref<eng::GameObject> EULA;
    eng::Ref<eng::GameObject> Bans;
    eng::Ref<eng::Text> idText;
    eng::Ref<eng::Text> errorTx;
    eng::Ref<eng::GameObject> Next;
    eng::Ref<eng::InputField> nameField;
    eng::Ref<eng::GameObject> UpdatePanel;
    eng::Ref<eng::Text> noticeText;        // what happened to a damaged save
    bool Initz = false;
    bool LoadMenuBool = false;
    static inline eng::Ref<StartScript> startScript;

    std::string appVersion;                // the program's version text
    int freshLanguage = -1;                // a new player's language; -1: the device's
    std::map<std::string, std::string> links; // "support", "privacy", "terms", "store"
    std::string state;
    std::string autoName;                  // a bot's run: this name is entered by itself

    // The record was chosen (read, restored or made): the driver applies its
    // record patches here. Called again when a cloud copy replaces it.
    static inline std::function<void()> onRecordChosen;

    // ---- operations --------------------------------------------------------------------------
    void Start() override;
    void OnDestroy() override;
    void SingUpCloud();
    void NextStart();
    void TimeOffline();
    eng::Routine IEINTROINVOKE(float time);
    eng::Routine IESKIP(float skipTime);
    void Skip();
    void NameCheck(const std::string& namee);
    void EndEnterName();
    void LoadMenu();
    void EndLoading();
    void LoadSceneIfLogin();
    void LoadScene();
    void UpdateNeed();
    void Ban();
    void CopyId();
    void CopyText(const std::string& textToCopy);
    void OpenUrl(const std::string& url);

    // ---- the rules, without the scene --------------------------------------------------------
    // 0 valid; else the UI text row of the error (8 "Too short name", 7 "Too long name").
    static int NameError(const std::string& namee);
    // The offline catch-up on a record, `away` seconds since lastSession
    // (nothing when lastSession was missing). A clock turned back (away < 0)
    // credits nothing and keeps the record.
    static void ApplyOffline(DataPlayer& rec, std::optional<double> away);
    // The title data's "Version" against the app's: true when the app must be updated.
    static bool Outdated(const std::map<std::string, std::string>& titleData, const std::string& appVersion);

private:
    void RecordChosen();
    void ReadCloudInto(bool freshOnFailure);
    void SetNotice(int row);

    eng::RoutineHandle introRoutine_{};
    eng::RoutineHandle skipRoutine_{};
    bool released_ = false;
    bool restoredFromCloud_ = false;
};

} // namespace dl
