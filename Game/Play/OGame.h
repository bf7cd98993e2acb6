#pragma once
// The gismo of a running mission: it owns the kingdom clock (and through it the world), the
// kingdom view, the mission's script host (gLuaFrame) and, while the player is inside one, a
// mini-game.
//
// The messages MSG_ENTER_SAWMILL to MSG_EXIT_WINDMILL (14 to 27) switch between the kingdom and
// the mini-games. Entering saves the mission before anything changes, then makes the game's
// object (when it does not exist yet), hides the kingdom and raises "OnMiniGameEnter_<game>".
// Leaving deletes the object, shows the kingdom, raises "OnMiniGameExit_<game>" and then
// saves, so what the script did meanwhile is in the save. The kingdom keeps ticking behind a
// mini-game. The mini-game classes live above this library: each is made by the creator
// registered for its type, and an entry message for a type without one is refused unseen.

#include "OGismo.h"
#include "OKeptPlay.h"
#include "eMiniGameType.h"

#include <string>
#include <vector>

class IWorld;
class OGameLogic;
class OGameView;
struct sMiniGameInfo;

class OGame : public OGismo {
public:
    // A new top gismo of a mini-game, not yet created, made with the kingdom's world (the
    // tavern feeds the people waiting there): the game calls its Create with itself as parent,
    // and deletes it when the game is left.
    using MiniGameCreator = OGismo* (*)(IWorld* kingdomWorld);

    OGame() = default;
    // Kills the mouse trail, deletes a running mini-game, the clock and its world, the view and
    // the script host, then every running particle. Saves nothing.
    ~OGame() override;

    // The clock with the world and the mission loaded, then the view, then the script host,
    // which runs the mission script once; then the mouse trail "mouse_game" is started at the
    // middle of the screen as the main window's mouse particle.
    void Create(OGismo* parent) override;
    // The clock's ticks and drawing; the arrival flags, cleared, become MSG_PIRATE_ARRIVED and
    // MSG_MERCHANT_ARRIVED on the view only while it is shown; then the children.
    bool Update() override;
    // Messages 14 to 27; false for every other one.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // Writes the profile's "mission.save" and "save.lua" as one save (OMissionSaveFiles): the
    // version tag, the mission number, the view's section, the profile's, the clock's (with the
    // world's), the script host's and the stamp of the script's QZ, which goes to "save.lua".
    // Nothing without an active profile. Into the profile's folder as it stands on disk
    // (OProfile::ActiveProfileFileToWrite: made again when it is gone, and so when it went while
    // the save was written). False when nothing was written; a save that could not be written
    // whole is said in the log, with the save of the mission that stands there, or none: the one
    // there stays. What it saves is the kept play from then on, written or not; a text that could
    // not be made leaves the play kept before.
    bool SaveMissionDuring();
    // The save a quit makes (the close box, the desktop's quit request, a signal): the one
    // above, as the main-menu button makes it, when it resumes into the play the player left.
    // While the view holds something open that the save does not (OGameView::OpenOverTheSave:
    // a dialog, the win's included, the merchant, a cutscene, an item in hand), the mission as
    // it last stood with nothing such open (KeepPlay) is written instead: a second of play or
    // so before that opened, never older than the save there. Inside a mini-game the save made
    // on entering it stands; where it is not there as it was written (its folder removed or the
    // save replaced since), or it could not be written (a full disk, an older save left there),
    // the play kept on entering is written in its place. A game that has run no step yet
    // (the quit came as it started) has nothing new, nor has one that has had something open
    // since it started. One log line says what the quit saved, and, where it saved nothing,
    // whether a save of the mission stands. True when the mission was saved.
    bool SaveOnQuit();
    // Reads "mission.save" into this freshly made game, then QZ from the "save.lua" it was saved
    // with (without one, the mission goes on with QZ as its script made it). False, with the
    // profile's LoadError cleared, when the file is missing or refused, of another version or
    // mission, or any section fails; what was read before the failure stays, so the caller
    // throws the game away. A save that is there and does not read is said in the log, with the
    // line it stops at; a whole save of another mission (the one before, once a mission ended)
    // is not.
    bool LoadMissionDuring();
    // The two halves of those, on texts: the "mission.save" text of the present state (its
    // stamp line included), with the script's "save.lua" text in scriptSave; and the reading of
    // a "mission.save" text into this fresh game, true when it read whole, with the stamp it
    // ends with in stamp (empty for the earlier form) and the byte its reading stopped at in
    // stoppedAt. The profile's LoadError is cleared.
    std::string MissionSaveText(std::string& scriptSave);
    bool ReadMissionSave(const std::vector<unsigned char>& bytes, std::string& stamp,
                         size_t* stoppedAt = nullptr);

    // The creator of a type's game (1 to 7); null unregisters. Other types are ignored.
    static void SetMiniGameCreator(eMiniGameType type, MiniGameCreator creator);
    static MiniGameCreator GetMiniGameCreator(eMiniGameType type);
    // The running mini-game of a type, or null.
    OGismo* MiniGame(eMiniGameType type) const;

    OGameLogic* logic = nullptr;
    OGameView* view = nullptr;
    OGismo* sawMillGame = nullptr;
    OGismo* farmGame = nullptr;
    OGismo* windMillGame = nullptr;
    OGismo* waterMillGame = nullptr;
    OGismo* tavernGame = nullptr;
    OGismo* stoneMineGame = nullptr;
    OGismo* goldMineGame = nullptr;

private:
    bool hasRun = false; // a step has run since the game was made
    // What a quit with something open over the save writes.
    OKeptPlay kept;

    // The save of a quit that comes while something is open over the kingdom that the save does
    // not hold, or inside a mini-game whose save is not there (how: the words for it, "with
    // <what OGameView::OpenOverTheSave gives> open"): the kept play, into the profile's folder as
    // it stands on disk (made again when gone), with one log line saying how much play earlier
    // it stood, or that nothing was saved. True when the mission was saved.
    bool SaveKeptPlayOnQuit(const std::string& how);
    // The save of a quit inside the mini-game name: nothing where the save written on entering
    // it stands (what is there is, byte for byte, what was written then), else the play kept on
    // entering, with one log line saying which.
    bool SaveInsideMiniGameOnQuit(const char* name);

    // Keeps the play anew, unless a mini-game runs or something is open over the save. Done at
    // the first step, before each of the script host's game seconds (the clock asks: most
    // dialogs open there), every OKeptPlay::KEEP_STEPS steps while the clock stands, and with
    // every save the game writes.
    void KeepPlay();
    eMiniGameType RunningMiniGame() const;
    void EnterMiniGame(const sMiniGameInfo& info);
    void ExitMiniGame(const sMiniGameInfo& info);
    // "mission.save" up to its stamp, over a save archive (OSaveFields.h): the version tag, the
    // mission number (read, it must be the profile's) and the sections in order, each only after
    // the one before read whole.
    template <typename Archive> bool Fields(Archive& ar);
};
