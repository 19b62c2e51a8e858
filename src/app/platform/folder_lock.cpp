#include "platform/folder_lock.h"

#include "platform/system.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::unique_ptr<QLockFile> lockIn(const QString& dir)
{
    auto lock = std::make_unique<QLockFile>(dir + QStringLiteral("/order.qzo.lock"));
    // A link, or another user's file, at the name is neither read nor replaced: it is taken
    // like a folder that takes no file.
    if (NameTakenByOther(lock->fileName()))
        return lock;
    // Only an owner that no longer runs makes the lock stale: a window left open for days
    // still holds its folder.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        // A lock that names no owner was cut short (a power cut between making it and writing
        // it, say): no window will ever give it free, so it must not keep every start out. A
        // lock still being written is younger than a few seconds.
        qint64 pid = 0;
        QString host;
        QString program;
        const QDateTime made = QFileInfo(lock->fileName()).lastModified();
        if (!lock->getLockInfo(&pid, &host, &program) &&
            made.secsTo(QDateTime::currentDateTime()) > 5 && lock->removeStaleLockFile())
            lock->tryLock(0);
    }
    return lock;
}

} // namespace

QString StateFolderFor(const QString& workingDir)
{
    const QByteArray key =
        QCryptographicHash::hash(workingDir.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery/") + QString::fromLatin1(key);
}

FolderLock::Result FolderLock::take(const QString& workingDir)
{
    folder_ = workingDir;
    lock_ = lockIn(folder_);
    if (!lock_->isLocked() && lock_->error() == QLockFile::LockFailedError)
        return Result::HeldByOther;
    // The user's own windows always meet in the state folder as well: a window that had to lock
    // there, while its folder took no file or a planted name held the lock's, keeps the folder
    // once it takes files again.
    const QString state = StateFolderFor(workingDir);
    QDir().mkpath(state);
    stateLock_ = lockIn(state);
    if (!stateLock_->isLocked() && stateLock_->error() == QLockFile::LockFailedError)
        return Result::HeldByOther;
    // Where neither takes a file, nothing says anything about another window: work without it.
    if (!lock_->isLocked())
        folder_ = state;
    return Result::Taken;
}

void FolderLock::release()
{
    for (QLockFile* lock : {lock_.get(), stateLock_.get()})
        if (lock)
            lock->unlock();
}
