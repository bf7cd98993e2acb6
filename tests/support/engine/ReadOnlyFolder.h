#pragma once
// Folders that one process sees otherwise than every other: the process takes a mount namespace
// of its own (as the superuser, or inside a user namespace of its own) and mounts something over
// the folder there. Nothing outside that process sees a change, and the mount goes with the
// process.
//
// - ReadOnlyFolder: the folder bound read-only over itself, as on a read-only file system.
//   Writes there fail as the system fails them on such a disk (EROFS), also for the superuser,
//   whom no file mode stops.
// - SmallDisk: an empty disk of its own of a few pages (a tmpfs), nearly full: a file "filler"
//   takes all but the room asked for.

#include <cstdint>
#include <functional>
#include <string>

class FolderView {
public:
    explicit FolderView(std::string folder);
    virtual ~FolderView() = default;

    // Whether this system lets a process do so: tried in a short-lived child, so that the
    // caller stays as it is.
    bool available() const;
    // Mounts the view over the folder for the calling process and the processes it starts from
    // now on. System calls alone, on what the constructor prepared: safe in a child between fork
    // and exec. Without the superuser's rights the process must have a single thread. False when
    // the system refuses.
    bool enter() const;
    // Takes the mount away again in a process that entered, so that it can remove what it made
    // there.
    void leave() const;

protected:
    // The mount itself, in the namespace entered; system calls alone.
    virtual bool mountOver() const = 0;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool superuser_;
    std::string uidMap_; // "<uid> <uid> 1": the user stays who it is inside its namespace
    std::string gidMap_;
};

class ReadOnlyFolder : public FolderView {
public:
    using FolderView::FolderView;

protected:
    bool mountOver() const override;
};

class SmallDisk : public FolderView {
public:
    // A disk of size bytes over folder, with room bytes (rounded up to its pages) left free.
    SmallDisk(std::string folder, uint64_t size, uint64_t room);

protected:
    bool mountOver() const override;

private:
    std::string options_; // the tmpfs's mount options
    std::string filler_;
    uint64_t room_;
};

// For a test of what the game meets in a folder seen so: in a death test's child
// (ScopedDeathTestChild) that sees the view, runs check and expects it to return true and the
// child's standard error to match pattern (a death test's regular expression). Before it ends
// the child removes tree, the temporary folder it made that holds the view's folder. The test is
// skipped where the system lets no process see a folder so.
void ExpectInFolderView(const FolderView& view, const std::string& tree,
                        const std::function<bool()>& check, const std::string& pattern = "");
// The same, in folder seen read-only.
void ExpectInReadOnlyFolder(const std::string& folder, const std::string& tree,
                            const std::function<bool()>& check, const std::string& pattern = "");
