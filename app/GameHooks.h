#pragma once
// GameHooks — what the automation driver asks of the game, and nothing more.
//
//   class MyHooks : public app::GameHooks { ... };   // one per scene set
//   app::Driver driver(target, std::cout);           // target.Hooks() returns it
//
// The driver reads the record and run state for `dump`, merges `record`
// patches, restarts the game scene and collects the notes shown on screen.
// Everything is called on the main thread between frames. The demo scene's
// hooks (DemoHooks.h) are the reference implementation; the game's adapter
// lives in app/ as well, since game/ must not see the program's headers.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // The live player record as JSON, tamper-resistant counters as plain
    // numbers; an empty object while there is no record yet.
    virtual nlohmann::json RecordJson() = 0;

    // Merges `patch` (an object; rules in RecordPatch.h) into the live
    // record. Called before the first frame, the patch must be kept and
    // applied as soon as the record has been read or made, before anything
    // uses it. False with a reason when the merged record is not a valid one;
    // the record then stays as it was.
    virtual bool MergeRecord(const nlohmann::json& patch, std::string& error) = 0;

    // Members the dump adds for the lobby: "missions" (MissionsJson.h) and
    // "settings"; an empty object when the game has no lobby.
    virtual nlohmann::json LobbyJson() { return nlohmann::json::object(); }

    // The run state (distance, health, speed, ...); an empty object in the lobby.
    virtual nlohmann::json RunJson() = 0;
    // The card widgets shown ({"id", "level", "count", "place"}; place 0 is
    // the other-dragons list) and the incubator's seats ({"kind",
    // "secondsLeft", "ready"}; kind -1 is an empty seat).
    virtual nlohmann::json CardsJson() { return nlohmann::json::array(); }
    virtual nlohmann::json IncubatorJson() { return nlohmann::json::array(); }

    // Loads the game scene again with the live record, as the boot would.
    virtual void Restart() = 0;

    // The notes shown since the last call, oldest first.
    virtual std::vector<std::string> TakeNotes() = 0;

    // Object name or slash path of the in-run touch area that `swipe` drags
    // over; empty: the middle of the canvas.
    virtual std::string SwipeAreaName() { return {}; }
    // What `drag` without a widget drags: the lobby's pages; empty: none.
    virtual std::string DragAreaName() { return {}; }

    // Runs ended since the program started, for `--autoplay --runs N`.
    virtual int RunsFinished() { return 0; }

    // Starts over from the boot scene as a fresh process would, with what is
    // stored. False with a reason when the scene set has no boot.
    virtual bool Reboot(std::string& error) {
        error = "this scene set has no boot scene";
        return false;
    }
    // Writes the live record to the local save now.
    virtual bool Save(std::string& error) {
        error = "this scene set keeps no save";
        return false;
    }
    // Moves the clock the game sees by `seconds`, or sets it to a local
    // "YYYY-MM-DDTHH:MM:SS" when `when` is not empty.
    virtual bool Clock(double /*seconds*/, const std::string& /*when*/, std::string& error) {
        error = "this scene set has no clock to move";
        return false;
    }
    // Extra members of `dump` ("online", "boot"); an empty object for none.
    virtual nlohmann::json ExtraDump() { return nlohmann::json::object(); }
};

}  // namespace app
