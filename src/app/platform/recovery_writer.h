#pragma once

#include "core/recovery_copy.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// The recovery copy of a folder's order, which every change of the window reaches within
// kWriteDelay. It is written atomically with owner-only rights (it holds the card fields), from
// a snapshot that a worker thread formats and syncs to disk, so typing never waits for the disk.
// A copy waits for the next start until the customer restores it or declines it there; whatever
// ends the process meanwhile leaves it.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    // The form's state as it is now; called on the GUI thread.
    using Snapshot = std::function<velmaro::RecoveryCopy()>;

    // How long after a change the copy is written. Changes that follow within it are written
    // with it, so steady typing writes about once per interval and never waits for a pause.
    static constexpr std::chrono::milliseconds kWriteDelay{1000};

    // Why no copy was written anywhere: neither folder took a file (refused, full), or the order
    // could not be made into a copy (beyond the file's limits, or beyond the memory).
    enum class Failure { Folder, Order };

    // A copy left by an earlier run, read.
    struct LeftOver {
        QString path;
        QDateTime changedAt;
        velmaro::RecoveryCopy copy;
    };

    // The copy lives beside order.qzo in `workingDir`. Where that folder takes no file (read-only,
    // full, or its name held by a link, a pipe, a folder or another user's file), the same write
    // goes to the state folder at once; every start looks in both.
    explicit RecoveryWriter(const QString& workingDir, QObject* parent = nullptr);
    // Waits for a write under way; the copy stays.
    ~RecoveryWriter() override;

    // Where this run's copy goes when the working directory takes it.
    QString recoveryPath() const { return workingDir_ + kName; }

    // The copies waiting for this start in both places, newest first. Of the copies one run left
    // only the newest counts, and the others go. A copy that cannot be read is put aside under a
    // "damaged-" name, which `damaged` gets, so no later start stumbles over it again. Only the
    // user's own regular files are read; anything else at a copy's name is left alone.
    std::vector<LeftOver> waitingCopies(QStringList& damaged);
    // The customer restored this copy: this run's own copy takes its place once written, which
    // is at once.
    void adopt(const LeftOver& restored);

    // From now on changes are watched; the state at this moment is the one that needs no copy.
    void watch(Snapshot snapshot);
    // Something in the form may have changed: the copy follows within kWriteDelay.
    void changed();
    // Writes the copy now and returns once it is written or has failed.
    void writeNow();
    // The customer ended the window: `kept` (an order not yet saved or handed on) is written as
    // the last copy, else this run's copy goes. Nothing is written after.
    void end(std::optional<velmaro::RecoveryCopy> kept);

signals:
    // No copy could be written. The one before stays, and the next change tries again.
    void writeFailed(RecoveryWriter::Failure failure, const QString& detail);

private:
    static inline const QString kName = QStringLiteral("/order.qzo.recovery");
    void writeWhatChanged();
    void queue(velmaro::RecoveryCopy copy);
    void runWriter();
    void write(velmaro::RecoveryCopy copy);
    // On the owner's thread: the last failure of the writer goes out as writeFailed.
    Q_INVOKABLE void reportFailure();
    void waitUntilWritten(std::unique_lock<std::mutex>& lock);

    QString workingDir_;
    QString stateFolder_;
    QString run_;
    Snapshot snapshot_;
    QTimer timer_;

    // The last state handed to the writer (or the watched start), so an unchanged form writes
    // nothing. GUI thread only.
    std::optional<velmaro::RecoveryCopy> lastQueued_;

    // Shared with the writer thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<velmaro::RecoveryCopy> pending_;
    // This run's copies, and the one it restored: each gives way to the next copy written.
    QStringList ownCopies_;
    // The last failure not yet reported.
    std::optional<std::pair<Failure, QString>> failed_;
    bool writing_ = false;
    bool stopped_ = false;
    bool quit_ = false;
    std::thread writer_;
};
