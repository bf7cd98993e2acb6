/*
 * Records each particle call of the mini-games as an sParticleCall instead of running it, and
 * turns the record back into text for the tests. A load first looks the name up among the
 * prototypes already loaded, ignoring case. Otherwise it accepts the name only when its ".pfx"
 * file exists under "effects/". Starts take their particle handles from nextHandle, so the handles
 * a test checks follow the order of its successful starts.
 */
#include "RecordingParticles.h"

#include "KMiscTools.h"
#include "OFHelper.h"

#include <strings.h>

#include <filesystem>

std::string sParticleCall::Text() const {
    // A load's text carries its name and the prototype index it got, e.g. "Load fire 0", or "Load
    // nothere -1" when the file is missing; it never shows a group.
    std::string text = op;
    if (op == "Load")
        return text + " " + name + " " + std::to_string(handle);
    // Group-wide calls record no particle, so only their group is shown, e.g. "Render g3".
    if (op != "Render" && op != "Pause" && op != "UnPause" && op != "KillGroup" &&
        op != "KillFinished")
        text += " " + std::to_string(handle);
    if (op == "Start" || op == "SetPosition")
        text += Format(" @%g,%g", double(position.x), double(position.y));
    // Per-particle calls record group -1, so "Kill 4" stays without a "g" part.
    if (group != -1)
        text += " g" + std::to_string(group);
    return text;
}

void RecordingParticles::Record(const char* op, int handle, int group, pos2 position) {
    calls.push_back({op, handle, group, position});
}

int RecordingParticles::LoadParticlePrototype(const char* name) {
    const std::string file = name ? name : "";
    int handle = -1;
    // Names compare without case, so "Fire" finds "fire"; a name once found is never pushed again,
    // so at most one index matches.
    for (size_t i = 0; i < prototypes.size(); i++)
        if (strcasecmp(prototypes[i].c_str(), file.c_str()) == 0)
            handle = int(i);
    // An empty name, which a null name also becomes, never loads and gives -1.
    if (handle == -1 && !file.empty()) {
        const std::string path =
            KMiscTools::resolvePathCase(gFH.MakeFullPath(("effects/" + file + ".pfx").c_str()));
        if (std::filesystem::is_regular_file(path)) {
            prototypes.push_back(file);
            handle = int(prototypes.size()) - 1;
        }
    }
    // Failed loads are recorded too, with handle -1.
    calls.push_back({"Load", handle, -1, {}, file});
    return handle;
}

int RecordingParticles::StartParticle(int prototype, pos2 position, eParticleGroup group) {
    Record("Start", prototype, group, position);
    // A start of prototype -1 is still recorded but gets no particle; nextHandle moves only on
    // success, so particles keep the numbers 0, 1, 2 across failed starts.
    return prototype < 0 ? -1 : nextHandle++;
}

void RecordingParticles::SetPosition(int particle, pos2 position) {
    Record("SetPosition", particle, -1, position);
}

void RecordingParticles::StopParticle(int particle) {
    Record("Stop", particle);
}

void RecordingParticles::RestartParticle(int particle) {
    Record("Restart", particle);
}

void RecordingParticles::KillParticle(int particle) {
    Record("Kill", particle);
}

void RecordingParticles::Render(eParticleGroup group) {
    Record("Render", -1, group);
}

void RecordingParticles::Pause(eParticleGroup group) {
    Record("Pause", -1, group);
}

void RecordingParticles::UnPause(eParticleGroup group) {
    Record("UnPause", -1, group);
}

void RecordingParticles::KillParticleGroup(eParticleGroup group) {
    Record("KillGroup", -1, group);
}

void RecordingParticles::KillFinishedParticlesFromParticleGroup(eParticleGroup group) {
    Record("KillFinished", -1, group);
}

// An empty op selects every call.
std::vector<std::string> RecordingParticles::Calls(const std::string& op) const {
    std::vector<std::string> texts;
    for (const sParticleCall& call : calls)
        if (op.empty() || call.op == op)
            texts.push_back(call.Text());
    return texts;
}
