#include "OGame.h"

#include "KMiscTools.h"
#include "KResource.h"
#include "MiniGameInfo.h"
#include "OFHelper.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMainWindow.h"
#include "OMissionSaveFiles.h"
#include "OMissionSaveHead.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSaveFields.h"
#include "OSound.h"
#include "OWorld.h"
#include "ZADA.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The games' members in the order the game deletes them.
constexpr std::array<std::pair<eMiniGameType, OGismo * OGame::*>, 7> kMembers{{
    {MINIGAME_SAWMILL, &OGame::sawMillGame},
    {MINIGAME_FARM, &OGame::farmGame},
    {MINIGAME_WINDMILL, &OGame::windMillGame},
    {MINIGAME_WATERMILL, &OGame::waterMillGame},
    {MINIGAME_TAVERN, &OGame::tavernGame},
    {MINIGAME_STONEMINE, &OGame::stoneMineGame},
    {MINIGAME_GOLDMINE, &OGame::goldMineGame},
}};

std::array<OGame::MiniGameCreator, MINIGAME_TYPE_COUNT> creators{};

OGismo* OGame::*MemberOf(eMiniGameType type) {
    for (const auto& [memberType, member] : kMembers)
        if (memberType == type)
            return member;
    return nullptr;
}

// The row whose entry or exit message this is; null for any other message.
const sMiniGameInfo* InfoOfMessage(int message) {
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++) {
        const sMiniGameInfo& info = MiniGameInfo(type);
        if (message == info.enterMessage || message == info.exitMessage)
            return &info;
    }
    return nullptr;
}

// The main window's mouse-trail particle; null without a main window.
int* MouseTrail() {
    return gMainWindow ? &gMainWindow->MouseTrailParticle : nullptr;
}

// The one line for a "mission.save" that is there and does not read (stoppedAt: the byte its
// reading stopped at). A whole save of another mission is none: after a mission ends, the save
// of that mission stays until the next one saves.
void LogUnreadSave(const std::string& path, const std::vector<unsigned char>& bytes,
                   size_t stoppedAt) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::optional<int> mission = OMissionSaveHead::MissionOf(text);
    if (mission && *mission != gProfile.Mission)
        return;
    const long line = long(std::count(text.begin(), text.begin() + long(stoppedAt), '\n')) + 1;
    const bool atEnd = text.find_first_not_of(" \t\r\n\v\f", stoppedAt) == std::string::npos;
    ZADA::logFileProblem(path.c_str(), (atEnd ? Format("ends early (after line %ld)", line - 1)
                                              : Format("does not read as a save at line %ld", line))
                                           .append("; a fresh mission starts")
                                           .c_str());
}

// Whether a save of the running mission stands in folder, the profile's (a path ending in '/'):
// a "mission.save" of this mission, where this game may write (not in a folder that another
// start made again and holds).
bool SaveOfTheMissionIn(const std::string& folder) {
    const std::string path = folder + OMissionSaveFiles::MISSION_SAVE;
    return !folder.empty() && KMiscTools::mayWriteAt(path.c_str()) &&
           OMissionSaveHead::MissionOfFile(path) == gProfile.Mission;
}

// The log's words for a mission that no save could be written of: the save of it that stands in
// folder, or none.
const char* WhatStands(const std::string& folder) {
    return SaveOfTheMissionIn(folder) ? "the save there is the one before"
                                      : "no save of it is there: the mission is not saved";
}

// Commits the texts as the mission save in folder, the profile's (a path ending in '/'). A
// folder that went while the save was written (it or a folder above it removed after the
// profile files were written again) is made again with the profile files, and the save written
// there once more. A text that could not be made (empty), or a save that could not be written
// whole, is said in the log, with the save of the mission that stands there, or none. False
// when nothing was written.
bool CommitSave(const std::string& folder, const std::string& missionSave,
                const std::string& scriptSave) {
    // A save that could not be written whole never replaces the one there.
    if (!missionSave.empty()) {
        if (OMissionSaveFiles::Commit(folder, missionSave, scriptSave))
            return true;
        // Made again as every write into a profile's folder makes it, the preferences folder
        // held first when it was made again too.
        if (KMiscTools::pathKind(folder.c_str()) == KPathKind::Nothing &&
            gProfile.ActiveProfileFileToWrite("") == folder &&
            OMissionSaveFiles::Commit(folder, missionSave, scriptSave))
            return true;
    }
    ZADA::log("The mission could not be saved in \"%s\"; %s", folder.c_str(), WhatStands(folder));
    return false;
}

void RaiseScriptEvent(const std::string& name) {
    if (gLuaFrame)
        gLuaFrame->CallEventFunction(name.c_str());
}

} // namespace

OGame::~OGame() {
    if (int* trail = MouseTrail())
        gParticleFrame.KillParticle(*trail);
    for (const auto& entry : kMembers) {
        OGismo*& game = this->*entry.second;
        delete game;
        game = nullptr;
    }
    delete logic;
    logic = nullptr;
    delete view;
    view = nullptr;
    delete gLuaFrame; // clears gLuaFrame
    gParticleFrame.ClearRunningParticles();
}

void OGame::Create(OGismo* parent) {
    OGismo::Create(parent);
    logic = new OGameLogic;
    logic->Create();
    view = new OGameView(logic);
    view->Create(this);
    (new OLuaFrame(logic, view))->Create(); // becomes gLuaFrame
    logic->beforeScriptSecond = [this] { KeepPlay(); };
    if (int* trail = MouseTrail()) {
        const int prototype = gParticleFrame.LoadParticlePrototype("mouse_game");
        *trail = gParticleFrame.StartParticle(unsigned(prototype), pos2{400, 300},
                                              PARTICLE_GROUP_MOUSE_TRAIL);
    }
}

bool OGame::Update() {
    // The clock asks for the kept play before each game second it runs; this step's own
    // taking covers the first step and a clock that stands.
    if (kept.DueAtStep(logic->paused))
        KeepPlay();
    hasRun = true;
    logic->Update();
    // Cleared also while the view is hidden: an arrival during a mini-game shows nothing.
    if (gProfile.PirateArrived) {
        gProfile.PirateArrived = false;
        if (view->visible)
            view->CallGismo(MSG_PIRATE_ARRIVED, 0);
    }
    if (gProfile.MerchantArrived) {
        gProfile.MerchantArrived = false;
        if (view->visible)
            view->CallGismo(MSG_MERCHANT_ARRIVED, 0);
    }
    return OGismo::Update();
}

bool OGame::OnGismoCalling(OGismo*, int message, int) {
    const sMiniGameInfo* info = InfoOfMessage(message);
    if (!info)
        return false;
    if (message == info->enterMessage)
        EnterMiniGame(*info);
    else
        ExitMiniGame(*info);
    return true;
}

void OGame::EnterMiniGame(const sMiniGameInfo& info) {
    const MiniGameCreator creator = creators[info.type];
    if (!creator) {
        ZADA::log("Game: no mini-game is built for %s; the kingdom stays", info.name);
        return;
    }
    SaveMissionDuring();
    OGismo*& game = this->*MemberOf(info.type);
    if (!game) {
        if (int* trail = MouseTrail(); trail && info.stopsMouseTrail)
            gParticleFrame.StopParticle(*trail);
        gSound.StopStream(gSound.slots[SOUND_KINGDOM_MUSIC], true);
        gSound.Stop(gSound.slots[SOUND_AMBI_ISLAND], false);
        game = creator(logic ? logic->world : nullptr);
        game->Create(this);
    }
    logic->SetVisible(false);
    view->SetVisible(false);
    RaiseScriptEvent(std::string("OnMiniGameEnter_") + info.name);
}

void OGame::ExitMiniGame(const sMiniGameInfo& info) {
    OGismo*& game = this->*MemberOf(info.type);
    delete game;
    game = nullptr;
    logic->SetVisible(true);
    view->SetVisible(true);
    view->SetKeyFocus();
    RaiseScriptEvent(std::string("OnMiniGameExit_") + info.name);
    SaveMissionDuring();
    gSound.PlayStream(gSound.slots[SOUND_KINGDOM_MUSIC], true);
    gSound.Play(gSound.slots[SOUND_AMBI_ISLAND], false);
    if (int* trail = MouseTrail(); trail && info.stopsMouseTrail)
        gParticleFrame.RestartParticle(*trail);
}

template <typename Archive> bool OGame::Fields(Archive& ar) {
    int32_t mission = gProfile.Mission;
    return ar.Word(OMissionSaveHead::VERSION_TAG) && ar.Int(mission) &&
           ar.Check(mission == gProfile.Mission) && Section(ar, *view) && Section(ar, gProfile) &&
           Section(ar, *logic) && (!gLuaFrame || Section(ar, *gLuaFrame));
}

bool OGame::SaveMissionDuring() {
    const std::string folder = gProfile.ActiveProfileFileToWrite("");
    if (folder.empty())
        return false;
    std::string scriptSave;
    std::string text = MissionSaveText(scriptSave);
    const bool saved = CommitSave(folder, text, scriptSave);
    // A quit never falls back on play older than the game's own save, written or not. A text
    // that could not be made is no save: the one there stands, and so does the play kept.
    kept.Keep(std::move(text), std::move(scriptSave), logic ? logic->tick : 0, saved);
    return saved;
}

bool OGame::SaveOnQuit() {
    if (const eMiniGameType type = RunningMiniGame(); type != MINIGAME_NONE)
        return SaveInsideMiniGameOnQuit(MiniGameInfo(type).name);
    if (!hasRun) {
        ZADA::log("Quit as the mission started: %s",
                  SaveOfTheMissionIn(gProfile.ActiveProfileFile(""))
                      ? "the mission save stays as it was"
                      : "nothing has been played, and no save of the mission is there");
        return false;
    }
    if (const std::string open = view ? view->OpenOverTheSave() : std::string(); !open.empty())
        return SaveKeptPlayOnQuit("with " + open + " open");
    if (!SaveMissionDuring())
        return false;
    ZADA::log("Quit: the mission is saved in \"%s\"", gProfile.ActiveProfileFile("").c_str());
    return true;
}

bool OGame::SaveInsideMiniGameOnQuit(const char* name) {
    // The play kept is the save made on entering: the game keeps no play while a mini-game runs.
    const std::string folder = gProfile.ActiveProfileFile("");
    if (kept.Written() && !folder.empty() && KMiscTools::mayWriteAt(folder.c_str()) &&
        OMissionSaveFiles::Holds(folder, kept.MissionSave(), kept.ScriptSave())) {
        ZADA::log("Quit inside the %s: the mission save made on entering it stands", name);
        return false;
    }
    // Never written (a full disk: an older save may stand there), or gone or replaced since
    // (its folder removed): the play kept as the mini-game was entered is written in its place.
    return SaveKeptPlayOnQuit(
        Format(kept.Written() ? "inside the %s, whose save made on entering it is not there"
                              : "inside the %s, whose save made on entering it could "
                                "not be written",
               name));
}

bool OGame::SaveKeptPlayOnQuit(const std::string& how) {
    if (kept.Empty()) {
        ZADA::log("Quit %s: %s", how.c_str(),
                  SaveOfTheMissionIn(gProfile.ActiveProfileFile(""))
                      ? "the mission save stays the one before"
                      : "no play was kept before, and no save of the mission is there: the "
                        "mission is not saved");
        return false;
    }
    const std::string folder = gProfile.ActiveProfileFileToWrite("");
    if (folder.empty() || !CommitSave(folder, kept.MissionSave(), kept.ScriptSave()))
        return false;
    const double seconds = double(logic->tick - kept.Tick()) / double(OLuaFrame::TICKS_PER_SECOND);
    ZADA::log("Quit %s: the mission is saved as it stood before that, %.1f s of play earlier, in "
              "\"%s\"",
              how.c_str(), seconds, folder.c_str());
    return true;
}

void OGame::KeepPlay() {
    if (!view || RunningMiniGame() != MINIGAME_NONE || !view->OpenOverTheSave().empty())
        return;
    std::string scriptSave;
    std::string text = MissionSaveText(scriptSave);
    kept.Keep(std::move(text), std::move(scriptSave), logic->tick);
}

std::string OGame::MissionSaveText(std::string& scriptSave) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* file = open_memstream(&buffer, &length);
    if (!file)
        return {};
    bool written = false;
    {
        // The writer ends before its file is closed.
        OSaveWriter out(file);
        Fields(out);
        // Then the stamp of the script save it goes with.
        scriptSave = gLuaFrame ? gLuaFrame->ScriptSave() : std::string();
        out.Name(OMissionSaveFiles::StampOf(scriptSave));
        written = out.End();
    }
    const bool closed = fclose(file) == 0;
    std::string text = written && closed && buffer ? std::string(buffer, length) : std::string();
    free(buffer);
    return text;
}

bool OGame::LoadMissionDuring() {
    const std::string folder = gProfile.ActiveProfileFile("");
    if (folder.empty())
        return false;
    const std::string path = folder + OMissionSaveFiles::MISSION_SAVE;
    std::vector<unsigned char> bytes;
    // Resume without a save is a fresh mission, as is one that cannot be read (said in the log).
    if (const KReadProblem problem =
            KResource::readFile(path.c_str(), bytes, OMissionSaveFiles::MISSION_SAVE_MOST);
        problem != KReadProblem::None) {
        if (problem != KReadProblem::Missing)
            KResource::logProblem(path.c_str(), problem, OMissionSaveFiles::MISSION_SAVE_MOST,
                                  "a fresh mission starts");
        return false;
    }
    std::string stamp;
    size_t stoppedAt = 0;
    const bool read = ReadMissionSave(bytes, stamp, &stoppedAt);
    if (!read)
        LogUnreadSave(path, bytes, stoppedAt);
    if (read && gLuaFrame) {
        std::string from;
        if (std::optional<std::string> scriptSave =
                OMissionSaveFiles::ScriptSaveFor(folder, stamp, &from))
            gLuaFrame->RestoreScriptSave(*scriptSave, from);
    }
    return read;
}

bool OGame::ReadMissionSave(const std::vector<unsigned char>& bytes, std::string& stamp,
                            size_t* stoppedAt) {
    stamp.clear();
    // An empty text is no save (and fmemopen takes no empty buffer).
    FILE* file = bytes.empty()
                     ? nullptr
                     : fmemopen(const_cast<unsigned char*>(bytes.data()), bytes.size(), "rb");
    if (!file)
        return false;
    OSaveReader in(file);
    bool read = Fields(in);
    // Then the stamp of the script save it was written with; none in a save of the earlier form.
    if (read && !in.AtEnd())
        read = in.Name(stamp) && OMissionSaveFiles::IsStamp(stamp) && in.AtEnd();
    if (stoppedAt) {
        const long at = ftell(file);
        *stoppedAt = at < 0 ? bytes.size() : std::min(size_t(at), bytes.size());
    }
    fclose(file);
    gProfile.LoadError = false;
    return read;
}

void OGame::SetMiniGameCreator(eMiniGameType type, MiniGameCreator creator) {
    if (type > MINIGAME_NONE && type < MINIGAME_TYPE_COUNT)
        creators[type] = creator;
}

OGame::MiniGameCreator OGame::GetMiniGameCreator(eMiniGameType type) {
    return type > MINIGAME_NONE && type < MINIGAME_TYPE_COUNT ? creators[type] : nullptr;
}

OGismo* OGame::MiniGame(eMiniGameType type) const {
    OGismo* OGame::*member = MemberOf(type);
    return member ? this->*member : nullptr;
}

eMiniGameType OGame::RunningMiniGame() const {
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
        if (MiniGame(eMiniGameType(type)))
            return eMiniGameType(type);
    return MINIGAME_NONE;
}
