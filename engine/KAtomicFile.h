#pragma once
// Every file the game writes goes through here: the contents land in a temporary file in
// the same folder ("<name>.tmp", the same for every write of the file), are flushed to disk and
// renamed over the target. A crash or a full disk leaves the previous file intact, and at most
// one temporary, which the file's next write replaces. Whatever stands at the temporary name
// when a write starts (a temporary left by a crash, a symbolic link, a pipe) is removed, never
// opened or followed, and the temporary is created anew: a write never waits and never writes
// anywhere but in the target's folder. A folder there fails the write, and so does a folder
// that another game holds now (KMiscTools::holdBeforeWriting: the one the game held was
// removed, and another game holds the one made in its place): nothing of it is changed.
//
// Files that must change together (a mission save and its script state) use the steps of a
// write one by one: stage each file, then commit them in the order their reader needs, with
// rename, remove and syncFolder for what the caller keeps aside meanwhile.
//
// Tests reach every step through a fault hook: a step the hook fails is not done and reports
// failure, as when the system refuses it. Failing one step and every later one leaves the disk as
// a kill of the game at that step would.

#include <functional>
#include <string>

class KAtomicFile {
public:
    // True when the whole contents reached the disk and replaced path. A write that fails
    // leaves the file as it was and says so in the log, once for each file, with what stands
    // at path: the file before, nothing (its folder gone), or what else.
    static bool write(const std::string& path, const std::string& contents);

    // Writes contents to "<path>.tmp" and flushes it to disk. False when it cannot; no temporary
    // is left then.
    static bool stage(const std::string& path, const std::string& contents);
    // Renames the staged "<path>.tmp" over path. False when it cannot; the temporary stays.
    static bool commit(const std::string& path);
    // Removes the staged "<path>.tmp", if there is one.
    static void discard(const std::string& path);
    // Renames from over to (replacing what stood there).
    static bool rename(const std::string& from, const std::string& to);
    // Removes the file at path; true when none is left.
    static bool remove(const std::string& path);
    // Flushes the folder that holds path, so that the renames made in it so far survive a
    // power cut in their order.
    static bool syncFolder(const std::string& path);

    // The steps the fault hook is asked about, with the path each acts on.
    enum class Step {
        Open,       // the temporary is created (path: the temporary)
        Write,      // one write of contents into it
        Sync,       // its contents flushed to disk
        Close,      // its closing
        Rename,     // path: the target of the rename
        Remove,     // a file removed
        SyncFolder, // path: the folder flushed
    };
    // Returns true to fail the step. Null (the default) fails none.
    using FaultHook = std::function<bool(Step step, const std::string& path)>;
    static void setFaultHook(FaultHook hook);
};
