#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Where the program's own files of a working directory go when that directory takes no file:
// the user's state folder, one subfolder per working directory.
QString StateFolderFor(const QString& workingDir);

// Keeps a second window away from the order of a folder: that window would overwrite the first
// one's saved order with its own. Released when it goes.
class FolderLock {
public:
    enum class Result {
        Taken,      // this process works on the folder's order (or no lock can be made at all)
        HeldByOther // another window that still runs has it
    };

    // Takes the lock on the folder's order before anything of it is read. A lock whose owner no
    // longer runs is taken over. The user's state folder holds a second one, which the folder's
    // rights cannot keep from the user's own windows.
    Result take(const QString& workingDir);
    // Where the lock was made: the working directory or its state folder.
    const QString& folder() const { return folder_; }
    // Gives the folder free for the next window.
    void release();

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> stateLock_;
};
