/*
 * Runs the boot as a chain of steps that call each other: optional cloud sign-in, NextStart for
 * the record and its offline time, the intro coroutines, the name panel for a new player, then
 * login, version check and LoadScene. Two continuations come from outside the chain: the cloud
 * answers, and OnlineManeger::onEndLoading, which leads to EndLoading. The steps share
 * DataPlayer::dataPlayer, which a late cloud answer can replace, so those after NextStart fetch it
 * again through Record().
 */
#include "game/scenes/StartScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/services/Backend.h"
#include "engine/services/Services.h"
#include "game/director/GameMeneger.h"
#include "game/director/Scene.h"
#include "game/localization/LangManager.h"
#include "game/online/OnlineManeger.h"
#include "game/online/TimeSystem.h"
#include "game/persistence/CloudSaveManeger.h"
#include "game/persistence/SaveLib.h"
#include "game/record/RecordText.h"
#include "game/screens/UiKit.h"

#include <algorithm>

namespace dl {
namespace {

// One key for both sides: it is looked up in the local prefs and names the copy read from the
// cloud.
constexpr const char* kManifest = "manifest";
// Seconds for one point of energy, so ten minutes.
constexpr double kEnergyInterval = 600.0;
// UI text rows.
enum : int { kTooLong = 7, kTooShort = 8, kAccountId = 93, kRestoredLastGood = 126, kRestoredCloud = 127,
             kSaveLost = 128 };

// May be null, and the pointer dies as soon as dataPlayer is replaced: don't keep it across a wait
// or a callback.
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). An "é" is the bytes C3 A9: C3
// is counted, A9 is not, so the result is 1.
std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string UiText(int row) { return LangManager::localizator.UI[row]; }

} // namespace

// ---- the rules --------------------------------------------------------------------------------

int StartScript::NameError(const std::string& namee) {
    // Both limits are inclusive and count characters, not bytes: a four-letter Cyrillic name takes
    // eight bytes and still has length 4.
    const std::size_t length = CodePoints(namee);
    if (namee.find('@') == std::string::npos && length >= 4 && length <= 19) return 0;
    return length < 4 ? kTooShort : kTooLong;
}

// Takes the time away off every countdown, then turns an overdrawn energy timer into energy. With
// ftime 100 and 1500 s away the timer falls to -1400; three rounds of 600 bring it to 400, so the
// player gains 3 energy and waits 400 s for the next.
void StartScript::ApplyOffline(DataPlayer& rec, std::optional<double> away) {
    // A clock turned back (lastSession ahead of now: a time-zone trip, the
    // end of daylight saving, or a player winding the clock) credits no
    // offline time; the record itself is kept whole.
    const double e = away && *away > 0.0 ? *away : 0.0;
    // Zero stands for a countdown that is not running: it starts at the full interval and the time
    // away is not taken off it.
    if (rec.ftime != 0.0) rec.ftime -= e;
    else rec.ftime = kEnergyInterval;
    // Seats, mission and daily timers run only for a player with FirstStudy set. They may go below
    // zero here; no limit is applied.
    if (rec.FirstStudy) {
        for (DataPlayer::Egg& seat : rec.EggsSiting) seat.time -= e;
        rec.timeGiveMisson -= e;
        rec.timeDayReward -= e;
    }
    if (rec.Energy < rec.EnergyMax) {
        while (rec.ftime < 0.0) {
            // Tested again in each round because the cap can be reached midway: one point below
            // the maximum with ftime -1400, the first round adds the point and the other two only
            // bring the timer back to 400.
            if (rec.Energy < rec.EnergyMax) rec.Energy += 1;
            rec.ftime += kEnergyInterval;
        }
    }
}

// Any difference in the text counts, not just a lower number: "1.4" against "1.4.0" is outdated.
// Title data without a "Version" entry lets the app pass.
bool StartScript::Outdated(const std::map<std::string, std::string>& titleData, const std::string& appVersion) {
    auto it = titleData.find("Version");
    return it != titleData.end() && it->second != appVersion;
}

// ---- creation ---------------------------------------------------------------------------------

void StartScript::Start() {
    startScript = this;
    UseCloudAuthtenfication = UseCloud_Authtenfication;
    // Set before any step that can reach Login. It goes through the static startScript instead of
    // capturing this, so a call after the component is gone finds null and does nothing.
    OnlineManeger::onEndLoading = [] {
        if (StartScript* s = startScript.get()) s->EndLoading();
    };
    if (UseCloudAuthtenfication) SingUpCloud();
    else NextStart();
    OnlineManeger::StartSeasonRoutine(*this);
}

void StartScript::OnDestroy() {
    // Clears the hooks only while they belong to this object; if another StartScript has started
    // since, its registration must survive.
    if (startScript.get() == this) {
        startScript = nullptr;
        OnlineManeger::onEndLoading = nullptr;
    }
}

void StartScript::RecordChosen() {
    if (onRecordChosen) onRecordChosen();
}

void StartScript::SetNotice(int row) {
    if (!noticeText) return;
    noticeText->text = UiText(row);
    noticeText->gameObject()->SetActive(true);
}

// ---- sign-in and the record -------------------------------------------------------------------

void StartScript::SingUpCloud() {
    if (!UseCloudAuthtenfication) {
        NextStart();
        return;
    }
    state = "signing-in";
    // Keeps a repeated sign-in from initializing the cloud service twice.
    if (!Initz) {
        CloudSaveManeger::Initialize(false);
        Initz = true;
    }
    CloudSaveManeger::Auth([self = eng::Ref<StartScript>(this)](bool success) {
        if (!self) return;
        eng::Prefs* prefs = eng::Services::prefs();
        // The cloud is asked here only when there is no local manifest, so an existing local save
        // is not overwritten by the cloud copy.
        if (success && prefs && !prefs->HasKey(kManifest)) self->ReadCloudInto(/*freshOnFailure=*/false);
        // Reached on success and failure alike: a refused sign-in must not hold up the boot.
        self->NextStart();
    });
}

// Three outcomes: a readable copy replaces the local save and the record, an unreadable one
// changes nothing, and a missing or failed one makes a fresh record if freshOnFailure asks for it.
void StartScript::ReadCloudInto(bool freshOnFailure) {
    CloudSaveManeger::ReadSaveData(kManifest, [self = eng::Ref<StartScript>(this), freshOnFailure](
                                                  int status, const std::vector<std::uint8_t>& bytes) {
        if (status == CloudSaveManeger::kSuccess && !bytes.empty()) {
            // Has to come before CloudLoadSave, which puts these bytes in the place of the local
            // save.
            if (!SaveLib::CloudCopyReadable(bytes)) {
                // Never trade a save for bytes that don't read: keep what there is.
                eng::Log::Warning("cloud: the cloud copy can't be read; the local save is kept");
                return;
            }
            SaveLib::CloudLoadSave(bytes);
            // The record is taken from the save just loaded, by the same reader as a local start.
            // If that gives nothing, the current record stays.
            if (auto rec = SaveLib::ReadSave()) {
                DataPlayer::dataPlayer = std::move(rec);
                // The record is replaced even if the boot object is gone by now; only the flag,
                // the notice and the callback need it.
                if (self) {
                    self->restoredFromCloud_ = true;
                    eng::Prefs* prefs = eng::Services::prefs();
                    if (prefs && !prefs->SetAsidePath().empty() && !prefs->RestoredLastGood())
                        self->SetNotice(kRestoredCloud);
                }
                eng::Log::Info("cloud: the save was restored from the cloud copy");
                if (self) self->RecordChosen();
            }
            return;
        }
        // FirstStudy is tested when the answer arrives, not when the request was sent, so a player
        // who has progressed in between keeps the record.
        if (freshOnFailure && !(Record() && Record()->FirstStudy)) {
            auto fresh = std::make_unique<DataPlayer>();
            if (const DataPlayer* old = Record()) {
                // A name typed while the answer was on its way stays.
                fresh->PlayerName = old->PlayerName;
                fresh->Language = old->Language;
            }
            // Destroys the record that old points to, so the fields to keep must be copied before
            // this line.
            DataPlayer::dataPlayer = std::move(fresh);
            if (self) self->RecordChosen();
        }
    });
}

void StartScript::NextStart() {
    state = "intro";
    DataPlayer::dataPlayer = SaveLib::ReadSave();
    if (!DataPlayer::dataPlayer) {
        DataPlayer::dataPlayer = std::make_unique<DataPlayer>();
        if (freshLanguage >= 0) DataPlayer::dataPlayer->Language = freshLanguage;
    }
    // Runs ahead of the language choice and TimeOffline, so whatever the callback changes in the
    // record is seen by both and is part of the save written there.
    RecordChosen();

    DataPlayer& rec = *DataPlayer::dataPlayer;
    // Only a player without FirstStudy asks the cloud again.
    if (UseCloudAuthtenfication && !rec.FirstStudy) ReadCloudInto(/*freshOnFailure=*/true);

    eng::Graphics& graphics = eng::Services::graphics();
    graphics.quality.vSyncCount = 0;
    LangManager* lang = LangManager::langManager.get();
    if (rec.FirstStudy) {
        if (lang) lang->ChangeLang(rec.Language);
    } else {
        // Render scale and quality level are reset for a new player alone; a returning player's
        // are left untouched.
        graphics.pipeline.renderScale = 1.0f;
        graphics.quality.SetQualityLevel(0);
        // A freshLanguage of 0 or more wins over the device's language, here as well as for the
        // newly made record above.
        const int language = freshLanguage >= 0 ? freshLanguage : LangManager::DefualLanguage();
        rec.Language = language;
        if (lang) lang->ChangeLang(language);
    }
    // The texts are in the chosen language now: say what happened to a damaged save.
    if (eng::Prefs* prefs = eng::Services::prefs(); prefs && !prefs->SetAsidePath().empty() && !restoredFromCloud_)
        SetNotice(prefs->RestoredLastGood() ? kRestoredLastGood : kSaveLost);
    // After the language is set, because this call ends by saving the record.
    TimeOffline();
    introRoutine_ = StartCoroutine(IEINTROINVOKE(1.0f));
}

// Measures the time since lastSession, applies it and stamps the record with the present. If
// lastSession can't be parsed, away stays empty and no time is credited.
void StartScript::TimeOffline() {
    DataPlayer* rec = Record();
    if (!rec) return;
    std::optional<double> away;
    if (auto last = ParseSessionTime(rec->lastSession)) away = TimeSystem::CheckOffline(*last);
    if (away && *away < 0.0)
        eng::Log::Warning("boot: the last session lies " + std::to_string(static_cast<long long>(-*away)) +
                          " s ahead of the clock; no offline time is counted");
    ApplyOffline(*rec, away);
    // Must follow the measurement, or the time away would always come out near zero. Saving right
    // after keeps the same absence from being credited again if the app closes early.
    rec->lastSession = FormatSessionTime(LocalNow());
    SaveLib::SaveNow();
}

// ---- the intro --------------------------------------------------------------------------------

eng::Routine StartScript::IEINTROINVOKE(float time) {
    co_await eng::WaitForSecondsRealtime(time);
    if (intro) intro->SetActive(true);
    if (StartBlackBt) StartBlackBt->gameObject()->SetActive(true);
    // The handle is kept so that Skip can stop the wait for the intro's end.
    skipRoutine_ = StartCoroutine(IESKIP(DurationIntro));
}

// Ends the intro after skipTime seconds and fades out the black image, then goes to the login or
// to the name panel. It serves both the normal end, with DurationIntro, and Skip, with 0.
eng::Routine StartScript::IESKIP(float skipTime) {
    co_await eng::WaitForSecondsRealtime(skipTime);
    if (intro) intro->SetActive(false);
    if (StartBlackBt) StartBlackBt->gameObject()->SetActive(false);
    float i = 1.0f;
    while (i > 0.0f) {
        if (StartBlackImg) StartBlackImg->color = {0, 0, 0, i};
        co_await eng::NextFrame();
        // The fade lasts about a second, but each frame takes off at least 1/120, so it ends
        // within about 120 frames even if the frame time reads 0. At 240 frames per second it is
        // over in half a second.
        i -= std::max(eng::Time::unscaledDeltaTime(), 1.0f / 120.0f);
    }
    if (StartBlackImg) {
        // The last alpha drawn in the loop is still above zero.
        StartBlackImg->color = {0, 0, 0, 0};
        StartBlackImg->raycastTarget = false;
        StartBlackImg->gameObject()->SetActive(false); // touches pass to the panels
    }
    const DataPlayer* rec = Record();
    if (rec && rec->FirstStudy) {
        LoadMenu();
    } else {
        state = "welcome";
        if (EULA) EULA->SetActive(true);
        // An empty field is a prompt, not a mistake: the error waits for the first edit.
        if (nameField && !nameField->text().empty()) {
            NameCheck(nameField->text());
        } else {
            ui::Show(Next.get(), false);
            if (errorTx) errorTx->gameObject()->SetActive(false);
        }
        if (!autoName.empty() && nameField) {
            nameField->SetText(autoName);
            // An autoName that breaks the rules leaves the panel open with the name in the field.
            if (NameError(autoName) == 0) EndEnterName();
        }
    }
}

void StartScript::Skip() {
    if (StartBlackBt) StartBlackBt->gameObject()->SetActive(false);
    if (introRoutine_) StopCoroutine(introRoutine_);
    // The tap may come before or during the running IESKIP. Left alive, that one would finish too
    // and go on to the login or the name panel a second time.
    if (skipRoutine_) StopCoroutine(skipRoutine_);
    introRoutine_ = {};
    skipRoutine_ = StartCoroutine(IESKIP(0.0f));
}

// ---- the name ---------------------------------------------------------------------------------

void StartScript::NameCheck(const std::string& namee) {
    // Stores the name each time the text is valid. An invalid text hides Next and leaves the last
    // valid name in the record: typing a twentieth character keeps the nineteen already stored.
    const int error = NameError(namee);
    if (error != 0) {
        ui::Show(Next.get(), false);
        if (errorTx) {
            errorTx->text = UiText(error);
            errorTx->gameObject()->SetActive(true);
        }
        return;
    }
    if (DataPlayer* rec = Record()) rec->PlayerName = RecordText::StringToByteArray(namee);
    ui::Show(Next.get(), true);
    if (errorTx) errorTx->gameObject()->SetActive(false);
}

// Does not check the name again: callers get here once NameError has returned 0, or through Next,
// which is hidden for an invalid name.
void StartScript::EndEnterName() {
    if (EULA) EULA->SetActive(false);
    LoadMenu();
}

// ---- login, version, loading ------------------------------------------------------------------

void StartScript::LoadMenu() {
    state = "login";
    if (loadingGroup) loadingGroup->SetActive(true);
    // A false result means no login will report back, so the scene is loaded at once and without a
    // version check. Otherwise EndLoading carries on.
    if (!OnlineManeger::Login()) LoadScene();
}

void StartScript::EndLoading() {
    if (released_) return; // the boot is released once, by the login's end or its first error
    released_ = true;
    state = "version";
    eng::Backend* backend = eng::Services::backend();
    if (!backend) {
        LoadScene();
        return;
    }
    backend->GetTitleData({"Version"},
                          [self = eng::Ref<StartScript>(this)](const std::map<std::string, std::string>& data) {
                              if (!self) return;
                              if (Outdated(data, self->appVersion)) self->UpdateNeed();
                              else self->LoadSceneIfLogin();
                          },
                          [self = eng::Ref<StartScript>(this)](const eng::ServiceError&) {
                              // A failed request counts as up to date, so a server error does not
                              // keep the player out.
                              if (self) self->LoadSceneIfLogin();
                          });
}

// The appearance is sent only for a player with FirstStudy set; the scene is loaded either way.
void StartScript::LoadSceneIfLogin() {
    const DataPlayer* rec = Record();
    if (rec && rec->FirstStudy) {
        if (loadingMenu) loadingMenu->ProgressFill(0.5f);
        OnlineManeger::SaveApperiance();
    }
    LoadScene();
}

void StartScript::LoadScene() {
    if (LoadMenuBool) return;
    const DataPlayer* rec = Record();
    // Every path to the game ends in this method, so the block holds with or without a login.
    // LoadMenuBool is still false here, so a later call tests Ban again.
    if (rec && rec->Ban) {
        Ban();
        return;
    }
    LoadMenuBool = true;
    state = "loading";
    if (loadingGroup) loadingGroup->SetActive(true);
    Scene::LoadLevel(1, 0.0f, loadingMenu.get());
}

// Stops the boot simply by calling no further step.
void StartScript::UpdateNeed() {
    state = "outdated";
    if (loadingGroup) loadingGroup->SetActive(false);
    if (UpdatePanel) UpdatePanel->SetActive(true);
}

void StartScript::Ban() {
    state = "blocked";
    if (loadingGroup) loadingGroup->SetActive(false);
    if (Bans) Bans->SetActive(true);
    const DataPlayer* rec = Record();
    if (idText && rec) idText->text = UiText(kAccountId) + RecordText::ByteArrayToString(rec->ID);
}

void StartScript::CopyId() {
    if (const DataPlayer* rec = Record()) CopyText(RecordText::ByteArrayToString(rec->ID));
}

void StartScript::CopyText(const std::string& textToCopy) { eng::Services::platform().SetClipboardText(textToCopy); }

void StartScript::OpenUrl(const std::string& url) {
    // The same checked path as the lobby's links: an https address only.
    auto it = links.find(url);
    GameMeneger::OpenURL(it != links.end() ? it->second : url);
}

} // namespace dl
