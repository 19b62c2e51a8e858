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
    if (!lock_->isLocked()) {
        if (lock_->error() == QLockFile::LockFailedError)
            return Result::HeldByOther;
        // The folder takes no file (read-only, say, or its name is held by a link): the state
        // folder keeps the lock for it.
        folder_ = StateFolderFor(workingDir);
        QDir().mkpath(folder_);
        lock_ = lockIn(folder_);
        if (!lock_->isLocked() && lock_->error() == QLockFile::LockFailedError)
            return Result::HeldByOther;
        // A lock that cannot be made at all says nothing about another window: work without it.
    }
    return Result::Taken;
}

void FolderLock::release()
{
    if (lock_)
        lock_->unlock();
}
