#pragma once

#include "core/recovery_copy.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The recovery copy of a folder's order, which every change of the window reaches within
// kWriteDelay. It is written atomically with owner-only rights (it holds the card fields), from
// a snapshot that a worker thread formats and syncs to disk, so typing never waits for the disk.
// Only an end the customer chose removes it; whatever else ends the process leaves it for the
// next start to offer.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    // The form's state as it is now; called on the GUI thread.
    using Snapshot = std::function<velmaro::RecoveryCopy()>;

    // How long after a change the copy is written. Changes that follow within it are written
    // with it, so steady typing writes about once per interval and never waits for a pause.
    static constexpr std::chrono::milliseconds kWriteDelay{1000};

    // Why a copy was not written: the folder took no file (refused, full), or the order could
    // not be made into a copy (beyond the file's limits, or beyond the memory).
    enum class Failure { Folder, Order };

    // The copy lives in `folder`, unless a pipe, folder or device takes its name there: every
    // change would then go unkept without a word, so the copy goes to the state folder, where
    // every start of the folder looks for it as well.
    explicit RecoveryWriter(const QString& folder, QObject* parent = nullptr);
    // Waits for a write under way; the copy stays.
    ~RecoveryWriter() override;

    QString recoveryPath() const { return folder_ + QStringLiteral("/order.qzo.recovery"); }

    // When a copy left by an ended process was last written; nullopt when there is none.
    std::optional<QDateTime> leftOverChangedAt() const;
    // Reads the left-over copy. Throws InOutError for a copy that cannot be read or is damaged.
    velmaro::RecoveryCopy readLeftOver() const;
    // Puts a damaged copy aside under a name with a suffix, so nothing of it is lost and the
    // next start does not stumble over it again; returns that name (empty if it stayed).
    QString setAsideLeftOver(const QString& why = QStringLiteral("damaged")) const;
    void removeLeftOver() const;
    // The customer put the offer off: the copy stays for the next start. Should this run have
    // changes of its own to keep, it is put aside meanwhile; the customer's end puts it back.
    void keepLeftOver() { leftOverKept_ = true; }

    // From now on changes are watched; the state at this moment is the one that needs no copy.
    void watch(Snapshot snapshot);
    // Something in the form may have changed: the copy follows within kWriteDelay.
    void changed();
    // Writes the copy now and returns once it is written or has failed.
    void writeNow();
    // The customer chose to end: no copy is written any more and the one there is removed.
    void endByCustomer();

signals:
    // A copy could not be written. The one before stays, and the next change tries again.
    void writeFailed(RecoveryWriter::Failure failure, const QString& detail);

private:
    void writeWhatChanged();
    void runWriter();
    void write(const velmaro::RecoveryCopy& copy);
    void waitUntilWritten(std::unique_lock<std::mutex>& lock);

    QString folder_;
    Snapshot snapshot_;
    QTimer timer_;
    bool leftOverKept_ = false;
    QString putOffAside_; // where the put-off copy waits while this run's own copy is kept

    // The last state handed to the writer (or the watched start), so an unchanged form writes
    // nothing. GUI thread only.
    std::optional<velmaro::RecoveryCopy> lastQueued_;

    // Shared with the writer thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<velmaro::RecoveryCopy> pending_;
    bool writing_ = false;
    bool stopped_ = false;
    bool quit_ = false;
    std::thread writer_;
};
