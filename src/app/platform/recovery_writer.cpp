#include "platform/recovery_writer.h"

#include "core/errors.h"
#include "platform/folder_lock.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RecoveryWriter::RecoveryWriter(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder)
{
    const QFileInfo atName(recoveryPath());
    if (atName.exists() && !atName.isFile()) {
        folder_ = StateFolderFor(folder);
        QDir().mkpath(folder_);
    }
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

std::optional<QDateTime> RecoveryWriter::leftOverChangedAt() const
{
    const QFileInfo info(recoveryPath());
    if (!info.isFile())
        return std::nullopt;
    return info.lastModified();
}

velmaro::RecoveryCopy RecoveryWriter::readLeftOver() const
{
    QFile file(recoveryPath());
    if (!file.open(QIODevice::ReadOnly))
        throw velmaro::InOutError(5);
    if (file.size() > 2 * velmaro::kMaxOrderFileBytes)
        throw velmaro::InOutError(106);
    const QByteArray bytes = file.readAll();
    return velmaro::ParseRecoveryCopy(std::string_view(bytes.constData(), bytes.size()));
}

QString RecoveryWriter::setAsideLeftOver(const QString& why) const
{
    const QString aside = recoveryPath() + QLatin1Char('.') + why + QLatin1Char('-') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QFile::rename(recoveryPath(), aside) ? aside : QString();
}

void RecoveryWriter::removeLeftOver() const
{
    QFile::remove(recoveryPath());
}

void RecoveryWriter::watch(Snapshot snapshot)
{
    snapshot_ = std::move(snapshot);
    lastQueued_ = snapshot_();
    if (!writer_.joinable())
        writer_ = std::thread([this] { runWriter(); });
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
    if (leftOverKept_) {
        leftOverKept_ = false;
        putOffAside_ = setAsideLeftOver(QStringLiteral("earlier"));
    }
    {
        std::lock_guard lock(mutex_);
        // A copy still waiting is simply replaced: only the latest state matters.
        pending_ = std::move(now);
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

void RecoveryWriter::endByCustomer()
{
    timer_.stop();
    {
        std::unique_lock lock(mutex_);
        stopped_ = true;
        pending_.reset();
        waitUntilWritten(lock);
    }
    if (!leftOverKept_)
        removeLeftOver();
    // This run's work went as the customer chose; the order put off at the start was promised
    // to the next start.
    if (!putOffAside_.isEmpty())
        QFile::rename(putOffAside_, recoveryPath());
}

void RecoveryWriter::runWriter()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            return;
        const velmaro::RecoveryCopy copy = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        write(copy);
        lock.lock();
        writing_ = false;
        wake_.notify_all();
    }
}

void RecoveryWriter::write(const velmaro::RecoveryCopy& copy)
{
    // Every failure of a write ends here, as nothing may leave this thread: the previous copy
    // stays, the owner hears of it, and the next change tries again.
    Failure failure = Failure::Order;
    QString detail;
    try {
        const std::string bytes = velmaro::FormatRecoveryCopy(copy);
        const std::optional<FileFailure> refused =
            WritePrivateFile(recoveryPath(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (!refused)
            return;
        failure = Failure::Folder;
        detail = refused->systemError ? qt_error_string(refused->systemError)
                                      : QStringLiteral("the file was refused");
    } catch (const std::exception& error) {
        detail = QString::fromStdString(velmaro::ErrorMessage(error));
    }
    QMetaObject::invokeMethod(
        this, [this, failure, detail] { emit writeFailed(failure, detail); }, Qt::QueuedConnection);
}
