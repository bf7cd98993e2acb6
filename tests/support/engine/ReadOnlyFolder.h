#pragma once
// A folder that one process sees read-only, as on a read-only file system: the process takes a
// mount namespace of its own (as the superuser, or inside a user namespace of its own) and binds
// the folder read-only over itself. Nothing outside that process sees a change, and the mount
// goes with the process. Writes there fail as the system fails them on such a disk (EROFS), also
// for the superuser, whom no file mode stops.

#include <functional>
#include <string>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);

    // Whether this system lets a process do so: tried in a short-lived child, so that the
    // caller stays as it is.
    bool available() const;
    // Makes the folder read-only for the calling process and the processes it starts from now
    // on. System calls alone, on what the constructor prepared: safe in a child between fork and
    // exec. Without the superuser's rights the process must have a single thread. False when the
    // system refuses.
    bool enter() const;
    // Takes the read-only mount away again in a process that entered, so that it can remove
    // what it made there.
    void leave() const;

private:
    std::string folder_;
    bool superuser_;
    std::string uidMap_; // "<uid> <uid> 1": the user stays who it is inside its namespace
    std::string gidMap_;
};

// For a test of what the game meets on a read-only disk: in a death test's child
// (ScopedDeathTestChild) that sees folder read-only, runs check and expects it to return true
// and the child's standard error to match pattern (a death test's regular expression). Before
// it ends the child removes tree, the temporary folder it made that holds folder. The test is
// skipped where the system lets no process see a folder so.
void ExpectInReadOnlyFolder(const std::string& folder, const std::string& tree,
                            const std::function<bool()>& check, const std::string& pattern = "");
