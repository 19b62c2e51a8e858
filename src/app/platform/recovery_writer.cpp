#include "platform/recovery_writer.h"

#include "core/errors.h"
#include "platform/folder_lock.h"
#include "platform/system.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

// A copy waits under the run's own name, or, once a later run has started, under a name with
// the time it was written, so no later run writes over it.
const QRegularExpression
    kWaitingName(QStringLiteral("^order\\.qzo\\.recovery(\\.\\d{8}-\\d{9}(-\\d+)?)?$"));

velmaro::RecoveryCopy readCopy(const QString& path)
{
    QFile file;
    if (!OpenRegularFile(path, file, true))
        throw velmaro::InOutError(5);
    if (file.size() > 2 * velmaro::kMaxOrderFileBytes)
        throw velmaro::InOutError(106);
    const QByteArray bytes = file.readAll();
    return velmaro::ParseRecoveryCopy(std::string_view(bytes.constData(), bytes.size()));
}

// A free name beside `path` made from `stamp`: "<path>.<stamp>", then "-1", "-2" and so on.
QString freeName(const QString& path, const QString& stamp)
{
    QString name = path + QLatin1Char('.') + stamp;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

RecoveryWriter::RecoveryWriter(const QString& workingDir, QObject* parent)
    : QObject(parent), workingDir_(workingDir), stateFolder_(StateFolderFor(workingDir)),
      run_(QStringLiteral("%1-%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch()))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kWriteDelay);
    connect(&timer_, &QTimer::timeout, this, &RecoveryWriter::writeWhatChanged);
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

std::vector<RecoveryWriter::LeftOver> RecoveryWriter::waitingCopies(QStringList& damaged)
{
    std::vector<LeftOver> found;
    for (const QString& folder : {workingDir_, stateFolder_}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (!kWaitingName.match(name).hasMatch())
                continue;
            LeftOver left{dir.filePath(name), QFileInfo(dir.filePath(name)).lastModified(), {}};
            if (NameTakenByOther(left.path))
                continue;
            try {
                left.copy = readCopy(left.path);
            } catch (const std::exception&) {
                const QString aside =
                    freeName(folder + kName,
                             QStringLiteral("damaged-") + QDateTime::currentDateTime().toString(
                                                              QStringLiteral("yyyyMMdd-HHmmss")));
                damaged << (QFile::rename(left.path, aside) ? aside : left.path);
                continue;
            }
            // This run writes under the plain name: the copy waiting there moves aside.
            if (left.path.endsWith(kName)) {
                const QString aside = freeName(
                    left.path, left.changedAt.toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
                if (QFile::rename(left.path, aside))
                    left.path = aside;
            }
            found.push_back(std::move(left));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const LeftOver& a, const LeftOver& b) { return a.changedAt > b.changedAt; });
    // A run whose folder stopped taking files may have left an older copy there.
    std::set<std::string> runs;
    std::erase_if(found, [&](const LeftOver& left) {
        if (left.copy.run.empty() || runs.insert(left.copy.run).second)
            return false;
        QFile::remove(left.path);
        return true;
    });
    return found;
}

void RecoveryWriter::adopt(const LeftOver& restored)
{
    std::lock_guard lock(mutex_);
    ownCopies_ << restored.path;
}

void RecoveryWriter::watch(Snapshot snapshot)
{
    snapshot_ = std::move(snapshot);
    lastQueued_ = snapshot_();
    if (!writer_.joinable())
        writer_ = std::thread([this] { runWriter(); });
    // A restored order gets this run's copy at once, in place of the one it came from.
    bool adopted = false;
    {
        std::lock_guard lock(mutex_);
        adopted = !ownCopies_.isEmpty();
    }
    if (adopted)
        queue(*lastQueued_);
}

void RecoveryWriter::changed()
{
    // A running timer already takes this change along: restarting it would put the write off
    // for as long as typing goes on.
    if (snapshot_ && !timer_.isActive())
        timer_.start();
}

void RecoveryWriter::writeWhatChanged()
{
    // Only this thread sets stopped_, so it reads it without the lock.
    if (!snapshot_ || stopped_)
        return;
    velmaro::RecoveryCopy now = snapshot_();
    if (now == lastQueued_)
        return;
    lastQueued_ = now;
    queue(std::move(now));
}

void RecoveryWriter::queue(velmaro::RecoveryCopy copy)
{
    {
        std::lock_guard lock(mutex_);
        // A copy still waiting is simply replaced: only the latest state matters.
        pending_ = std::move(copy);
    }
    wake_.notify_all();
}

void RecoveryWriter::writeNow()
{
    timer_.stop();
    writeWhatChanged();
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
}

void RecoveryWriter::waitUntilWritten(std::unique_lock<std::mutex>& lock)
{
    wake_.wait(lock, [this] { return !writing_ && (!pending_ || !writer_.joinable()); });
}

void RecoveryWriter::end(std::optional<velmaro::RecoveryCopy> kept)
{
    timer_.stop();
    if (kept && writer_.joinable())
        queue(std::move(*kept));
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    stopped_ = true;
    pending_.reset();
    if (!kept)
        for (const QString& path : std::exchange(ownCopies_, {}))
            QFile::remove(path);
}

void RecoveryWriter::runWriter()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            return;
        velmaro::RecoveryCopy copy = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        write(std::move(copy));
        lock.lock();
        writing_ = false;
        wake_.notify_all();
    }
}

void RecoveryWriter::write(velmaro::RecoveryCopy copy)
{
    // Every failure of a write ends here, as nothing may leave this thread: the previous copy
    // stays, the owner hears of it, and the next change tries again.
    Failure failure = Failure::Order;
    QString detail;
    try {
        copy.run = run_.toStdString();
        const std::string bytes = velmaro::FormatRecoveryCopy(copy);
        for (const QString& folder : {workingDir_, stateFolder_}) {
            if (folder == stateFolder_)
                QDir().mkpath(folder);
            const QString path = folder + kName;
            const std::optional<FileFailure> refused =
                WritePrivateFile(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
            if (!refused) {
                // The run's copy elsewhere, and the one it restored, give way to this one.
                std::lock_guard lock(mutex_);
                for (const QString& older : std::exchange(ownCopies_, {path}))
                    if (older != path)
                        QFile::remove(older);
                return;
            }
            failure = Failure::Folder;
            detail = refused->systemError ? qt_error_string(refused->systemError)
                                          : QStringLiteral("something else has the copy's name");
        }
    } catch (const std::exception& error) {
        detail = QString::fromStdString(velmaro::ErrorMessage(error));
    }
    {
        std::lock_guard lock(mutex_);
        failed_ = {failure, detail};
    }
    // Called by name, so that nothing made on this thread but what the lock guards is read on the
    // owner's: a functor's captures would be, and no sanitizer sees the queue's own lock.
    QMetaObject::invokeMethod(this, "reportFailure", Qt::QueuedConnection);
}

void RecoveryWriter::reportFailure()
{
    std::optional<std::pair<Failure, QString>> failed;
    {
        std::lock_guard lock(mutex_);
        failed = std::exchange(failed_, std::nullopt);
    }
    if (failed)
        emit writeFailed(failed->first, failed->second);
}
