// The folder lock, the recovery writer and the program's ends, each in this process: the child
// processes of recovery_test prove the whole road, these the pieces' own promises.
#include "core/recovery_copy.h"
#include "form/order_program.h"
#include "platform/folder_lock.h"
#include "platform/program_ends.h"
#include "platform/recovery_writer.h"
#include "platform/text_file.h"
#include "window_fixture.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class SafeguardPiecesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void init() { QVERIFY(QDir(dir_.path()).removeRecursively() && QDir().mkpath(dir_.path())); }

    void lock_data()
    {
        QTest::addColumn<QByteArray>("before"); // what is at the lock's name
        QTest::addColumn<int>("ageSecs");
        QTest::addColumn<bool>("taken");
        const QByteArray dead = "999999999\norder\n" + QSysInfo::machineHostName().toUtf8() + '\n';
        QTest::newRow("free") << QByteArray() << 0 << true;
        QTest::newRow("held in this process") << QByteArray("held") << 0 << false;
        QTest::newRow("owner no longer runs") << dead << 0 << true;
        QTest::newRow("empty, a minute old") << QByteArray("") << 60 << true;
        QTest::newRow("empty, still being written") << QByteArray("") << 0 << false;
    }

    // Taken where no running window has it; given free again on release.
    void lock()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, ageSecs);
        QFETCH(bool, taken);
        QLockFile other(path("order.qzo.lock"));
        if (before == "held") {
            QVERIFY(other.tryLock(0));
        } else if (!before.isNull()) {
            QFile file(path("order.qzo.lock"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs),
                                     QFileDevice::FileModificationTime));
        }
        FolderLock lock;
        QCOMPARE(lock.take(dir_.path()) == FolderLock::Result::Taken, taken);
        QCOMPARE(lock.folder(), dir_.path());
        if (!taken)
            return;
        QVERIFY(QFile::exists(path("order.qzo.lock")));
        lock.release();
        QVERIFY(!QFile::exists(path("order.qzo.lock")));
    }

    void failedWrite_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("failure"); // -1: none
        QTest::newRow("written") << 0 << 3 << -1;
        QTest::newRow("disk full") << ENOSPC << 3 << int(RecoveryWriter::Failure::Folder);
        QTest::newRow("order over the file's limits")
            << 0 << velmaro::kMaxOrderLines + 1 << int(RecoveryWriter::Failure::Order);
    }

    // A write that fails for any reason keeps the copy before it and tells the owner; the writer
    // goes on, and the next change is written once the fault has gone.
    void failedWrite()
    {
        QFETCH(int, systemError);
        QFETCH(int, lines);
        QFETCH(int, failure);
        velmaro::RecoveryCopy form;
        RecoveryWriter writer(dir_.path());
        QList<int> failures;
        connect(&writer, &RecoveryWriter::writeFailed, this,
                [&](RecoveryWriter::Failure why, const QString&) { failures << int(why); });
        writer.watch([&] { return form; });
        // The copy as read back, apart from the run that wrote it.
        const auto written = [&] {
            const QByteArray bytes = fileBytes(writer.recoveryPath());
            velmaro::RecoveryCopy copy = velmaro::ParseRecoveryCopy(bytes.toStdString());
            copy.run.clear();
            return velmaro::FormatRecoveryCopy(copy);
        };
        form.order.orderLines = {"first"};
        writer.writeNow();
        const QByteArray previous = fileBytes(writer.recoveryPath());
        QCOMPARE(written(), velmaro::FormatRecoveryCopy(form));

        SetWriteErrorForTesting(systemError);
        form.order.orderLines.assign(std::size_t(lines), "line");
        writer.writeNow();
        SetWriteErrorForTesting(0);
        QCoreApplication::processEvents();
        QCOMPARE(failures, failure < 0 ? QList<int>{} : QList<int>{failure});
        QCOMPARE(fileBytes(writer.recoveryPath()) == previous, failure >= 0);

        form.order.orderLines = {"after"};
        form.paymentCode = {velmaro::PaymentCode::Status(99), "BCD\n002", "Scan to pay"};
        writer.writeNow();
        QCOMPARE(written(), velmaro::FormatRecoveryCopy(form));
    }

    void closeKeeps_data()
    {
        QTest::addColumn<QByteArray>("road");
        QTest::addColumn<bool>("kept");
        QTest::newRow("typed") << QByteArray("typed") << true;
        QTest::newRow("typed, Clipboard") << QByteArray("typed clipboard") << true;
        QTest::newRow("typed, Email") << QByteArray("typed email") << false;
        QTest::newRow("typed, Email, typed") << QByteArray("typed email typed") << true;
        QTest::newRow("typed, saved") << QByteArray("typed save") << false;
        QTest::newRow("selection row and payment only") << QByteArray("choices") << false;
    }

    // "Cancel" keeps only an order that differs from the one at the start or last saved and
    // has not been handed on since.
    void closeKeeps()
    {
        QFETCH(QByteArray, road);
        QFETCH(bool, kept);
        const QString started = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        RecordingDesktop desktop;
        RunOrderProgram(desktop, [&](TForm_order& w) {
            QTimer::singleShot(100, &w, [&] {
                for (const QByteArray& step : road.split(' ')) {
                    if (step == "typed")
                        QTest::keyClicks(w.Memo1, QStringLiteral("Please hurry"));
                    else if (step == "clipboard")
                        w.Button_clipboard->click();
                    else if (step == "email")
                        w.Button_email->click();
                    else if (step == "save")
                        w.Button_saveClick();
                    WindowFixture::choose(w.ComboBox_paket, step == "choices");
                    WindowFixture::choose(w.ComboBox_zahlung, step == "choices");
                }
                w.Button_cancel->click();
            });
        });
        QDir::setCurrent(started);
        QCOMPARE(QFile::exists(path("order.qzo.recovery")), kept);
    }

    // The session's request to save writes the copy at once and ends nothing: the logout may
    // still be cancelled, and the window, its copy and the folder's lock go on. Once it has
    // passed, the close box is the customer's again, and keeps the order not yet saved.
    void sessionSaving()
    {
        const QString started = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        RecordingDesktop desktop;
        bool endedNow = false;
        QByteArray copy;
        RunOrderProgram(desktop, [&](TForm_order& w) {
            QTimer::singleShot(100, &w, [&] {
                auto* ends = qApp->findChild<ProgramEnds*>();
                connect(ends, &ProgramEnds::endNow, this, [&] { endedNow = true; });
                connect(ends, &ProgramEnds::sessionSaving, this,
                        [&] { QVERIFY(ends->sessionEnding()); });
                QTest::keyClicks(w.Memo1, QStringLiteral("Please hurry"));
                ends->saveForSession();
                copy = fileBytes(path("order.qzo.recovery"));
                FolderLock second;
                QCOMPARE(second.take(dir_.path()), FolderLock::Result::HeldByOther);
                QVERIFY(w.isVisible() && !ends->sessionEnding());
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                qApp->notify(w.windowHandle(), &close);
                QVERIFY(w.endedByCustomer());
            });
        });
        QDir::setCurrent(started);
        QVERIFY(copy.contains("Please hurry"));
        QVERIFY(!endedNow);
        const velmaro::RecoveryCopy kept =
            velmaro::ParseRecoveryCopy(fileBytes(path("order.qzo.recovery")).toStdString());
        QVERIFY(kept.leftBy == velmaro::RecoveryCopy::LeftBy::Close);
    }
};

QTEST_MAIN(SafeguardPiecesTest)
#include "safeguard_pieces_test.moc"
