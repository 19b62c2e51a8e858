// Measures what a customer waits for: the start of the program, and every order operation on
// a long order. Figures are medians of repeated runs, with ratios against a baseline measured
// in the same run, so they compare across machines.
#include "core/recovery_copy.h"
#include "form/order1.h"
#include "form/ui_order1.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/folder_lock.h"
#include "platform/recovery_writer.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Answers every box silently and hands nothing on.
class SilentDesktop : public Desktop {
public:
    void showMessage(QWidget*, const QString&) override { ++messages; }
    Answer confirm(QWidget*, const QString&) override { return Answer::No; }
    Answer ask(QWidget*, const QString&) override { return Answer::No; }
    Answer askDefaultNo(QWidget*, const QString&) override { return Answer::No; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void showError(QWidget*, const QString& text) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
    bool openMailRequest(const QByteArray& request) override
    {
        lastRequestSize = request.size();
        return true;
    }
    bool startEditor(const QString&) override { return true; }
    void copyToClipboard(const QString&) override {}
    void keepClipboardAfterExit() override {}
    qsizetype lastRequestSize = 0;
    int messages = 0;
};

long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two start-up children: each ends right after its window's first activation and reports
// its peak memory.
int runStartupChild(bool baseline)
{
    int argc = 1;
    char name[] = "order_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SilentDesktop desktop;
    Ui_TForm_order baselineUi;
    std::unique_ptr<QDialog> window;
    if (baseline) {
        // The same widgets of the same kinds, and nothing else.
        window = std::make_unique<QDialog>(nullptr, Qt::Window);
        baselineUi.setupUi(window.get());
    } else {
        InitialiseApplication();
        window = std::make_unique<TForm_order>(desktop);
    }
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &app, [&] {
        if (window->isActiveWindow())
            QTimer::singleShot(0, &app, [&] {
                std::printf("%ld\n", peakMemoryKb());
                app.quit();
            });
    });
    window->show();
    window->activateWindow();
    return app.exec();
}

struct StartupFigures {
    double medianMs;
    double peakKb;
};

StartupFigures measureStartup(const QString& self, const QString& mode, int runs)
{
    std::vector<double> times;
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(self, {mode});
        child.waitForFinished(30000);
        times.push_back(clock.nsecsElapsed() / 1e6);
        peaks.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    return {median(times), median(peaks)};
}

// Runs an operation a few times on the window as it stands and gives the median in ms. Its effect
// is checked after the first run: an operation that did nothing would time as fast as can be, so
// the benchmark stops with the operation's name instead of reporting that.
double timeOperation(const char* name, const std::function<void()>& prepare,
                     const std::function<void()>& work, const std::function<bool()>& didIt,
                     int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (i == 0 && !didIt()) {
            std::fprintf(stderr, "order_bench: \"%s\" did nothing; its time would mean nothing\n",
                         name);
            std::exit(1);
        }
    }
    return median(times);
}

std::vector<std::string> orderOfLines(int count)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back("1 Qorvex Update (Win32/64) English #" + std::to_string(100000 + i) +
                        " : 40.00 EUR");
    return lines;
}

struct ScaleFigures {
    QString name;
    double at10k;
    double at100k;
};

// One window per order size; each operation starts from the same text.
std::vector<ScaleFigures> measureAtScale()
{
    std::vector<ScaleFigures> figures;
    const QStringList names = {"+",
                               "---->",
                               "Order Updates",
                               "mail request",
                               "write outwin.txt",
                               "save order.qzo",
                               "load order.qzo"};
    for (const QString& name : names)
        figures.push_back({name, 0, 0});

    for (int lines : {10000, 100000}) {
        SilentDesktop desktop;
        TForm_order window(desktop);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        if (!window.activated())
            window.FormActivate();

        const std::vector<std::string> text = orderOfLines(lines);
        // A licence table of 1,000 filled rows, all shown (the row count includes the titles
        // and the one held back), and ticked, as "Order Updates" orders only from a shown table.
        window.StringGrid_lizenzen->setRowCount(1002);
        for (int row = 1; row <= 1000; ++row) {
            window.StringGrid_lizenzen->setCell(1, row, QStringLiteral("Qorvex"));
            window.StringGrid_lizenzen->setCell(2, row, QString::number(4000 + row));
        }
        window.CheckBox_lizenzen->click();
        window.Edit_vatno->setText(QStringLiteral("ATU13585627"));
        // Each operation starts from the same order text and then runs on the text as it
        // leaves it, as when a customer clicks again; only "Order Updates" grows the text
        // noticeably (by a line per listed licence), so it starts afresh every time.
        auto reset = [&] { window.orderText().setLines(text); };
        auto once = [&](const std::function<void()>& prepare) {
            return [prepare, done = std::make_shared<bool>(false)] {
                if (!*done)
                    prepare();
                *done = true;
            };
        };
        const auto lineCount = [&] { return window.orderText().count(); };
        const auto grew = [&](int by) { return [&, by] { return lineCount() >= lines + by; }; };
        const auto fileWritten = [](const char* name) {
            return [name] {
                const QFileInfo file{QString::fromLatin1(name)};
                const bool written = file.size() > 0;
                QFile::remove(file.filePath()); // so the next size check sees the next write
                return written;
            };
        };
        const double results[] = {
            timeOperation(
                "+", once(reset), [&] { window.Button_add->click(); }, grew(1)),
            timeOperation(
                "---->", once([&] {
                    reset();
                    window.Button_add->click();
                }),
                [&] { window.Button_zahlung->click(); }, grew(5)),
            timeOperation(
                "Order Updates", reset, [&] { window.Button_orderupdates->click(); }, grew(1000)),
            // An order of this size is too long for a mail link: the request is built, measured
            // and refused with a word to the customer, which is what this times.
            timeOperation(
                "mail request", once(reset), [&] { window.SendOrderByMail(); },
                [&] { return std::exchange(desktop.messages, 0) == 1; }),
            timeOperation(
                "write outwin.txt", once(reset), [&] { window.OpenOrderInNotepad(); },
                fileWritten("outwin.txt")),
            timeOperation(
                "save order.qzo", once(reset), [&] { window.SaveOrderFile(); },
                fileWritten("order.qzo")),
            timeOperation(
                "load order.qzo", once([&] {
                    reset();
                    window.SaveOrderFile();
                    window.orderText().setLines({});
                }),
                [&] { window.LoadOrderFile(); }, [&] { return lineCount() == lines; }),
        };
        for (std::size_t i = 0; i < figures.size(); ++i)
            (lines == 10000 ? figures[i].at10k : figures[i].at100k) = results[i];
    }
    return figures;
}

struct RecoveryFigures {
    int lines;
    double snapshotMs; // on the GUI thread: reading the form and comparing it with the last copy
    double writeMs;    // on the writer thread: formatting, writing and syncing the file
    double longestKeyWaitMs;
    int writes; // copies written while typing
};

// The recovery copy of an order of `lines` lines: the cost of one copy, and how long a key
// press waits at most while the customer types for a few seconds and copies are written.
RecoveryFigures measureRecovery(int lines)
{
    RecoveryFigures figures{lines, 0, 0, 0, 0};
    SilentDesktop desktop;
    FolderLock lock;
    lock.take(QDir::currentPath());
    RecoveryWriter safeguard(lock.folder());
    TForm_order window(desktop);
    window.setSafeguard(&safeguard);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    if (!window.activated())
        window.FormActivate();
    window.orderText().setLines(orderOfLines(lines));

    velmaro::RecoveryCopy copy;
    figures.snapshotMs = timeOperation(
        "recovery snapshot", {}, [&] { copy = window.recoveryCopy(); },
        [&] { return copy.order.orderLines.size() == std::size_t(lines); });
    figures.writeMs = timeOperation(
        "recovery write", {},
        [&] { WritePrivateFile(safeguard.recoveryPath(), velmaro::FormatRecoveryCopy(copy)); },
        [&] { return QFileInfo(safeguard.recoveryPath()).size() > 0; });

    // A key every 20 ms for 5 s: its wait is how late its turn came plus its own handling.
    window.Memo1->setFocus();
    QElapsedTimer clock;
    const qint64 period = 20'000'000;
    qint64 due = period;
    QFile::remove(safeguard.recoveryPath());
    QDateTime lastWritten;
    QEventLoop typing;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &typing, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // Through the application, as the window system's events come, so its filters see it.
        QApplication::sendEvent(window.Memo1, &press);
        QApplication::sendEvent(window.Memo1, &release);
        const double waited = (clock.nsecsElapsed() - due) / 1e6;
        figures.longestKeyWaitMs = std::max(figures.longestKeyWaitMs, std::max(0.0, waited));
        // The copies written meanwhile, as the file's time tells.
        const QDateTime written = QFileInfo(safeguard.recoveryPath()).lastModified();
        if (written.isValid() && written != lastWritten) {
            lastWritten = written;
            ++figures.writes;
        }
        due += period;
        if (due > 5'000'000'000)
            typing.quit();
    });
    // The window's own painting of the new text is not the recovery copy's wait.
    QApplication::processEvents();
    clock.start();
    tick.start(20);
    typing.exec();
    safeguard.end(std::nullopt);
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program itself does before anything else.
    KeepMemoryForReuse();
    if (argc == 2 && QByteArray(argv[1]) == "--startup-order")
        return runStartupChild(false);
    if (argc == 2 && QByteArray(argv[1]) == "--startup-baseline")
        return runStartupChild(true);

    QApplication app(argc, argv);
    InitialiseApplication();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    const QString self = QApplication::applicationFilePath();
    const int runs = 15;
    // Warm the file cache before the first measured start.
    measureStartup(self, QStringLiteral("--startup-baseline"), 2);
    measureStartup(self, QStringLiteral("--startup-order"), 2);
    const StartupFigures base = measureStartup(self, QStringLiteral("--startup-baseline"), runs);
    const StartupFigures order = measureStartup(self, QStringLiteral("--startup-order"), runs);
    std::printf("Start-up to the end of the first activation (median of %d runs)\n", runs);
    std::printf("  baseline window   %8.1f ms  %8.0f KiB peak\n", base.medianMs, base.peakKb);
    std::printf("  order window      %8.1f ms  %8.0f KiB peak\n", order.medianMs, order.peakKb);
    std::printf("  ratio             %8.2f     %8.2f        (target: at most 1.15 each)\n",
                order.medianMs / base.medianMs, base.peakKb > 0 ? order.peakKb / base.peakKb : 0.0);

    std::printf("\nOperations on a long order (median of 7 runs; licence table of 1,000 rows)\n");
    std::printf("  %-18s %12s %12s %8s\n", "operation", "10,000 lines", "100,000 lines", "ratio");
    bool met = true;
    for (const ScaleFigures& f : measureAtScale()) {
        const double ratio = f.at10k > 0 ? f.at100k / f.at10k : 0;
        const bool ok = f.at10k <= 5.0 && ratio <= 12.0;
        met = met && ok;
        std::printf("  %-18s %9.2f ms %10.2f ms %8.1f %s\n", qPrintable(f.name), f.at10k, f.at100k,
                    ratio, ok ? "" : "  <- misses the target");
    }
    std::printf("\nTargets: each operation at most 5 ms at 10,000 lines and at most 12 x that at "
                "100,000 lines: %s\n",
                met ? "met" : "NOT met");

    std::printf("\nRecovery copy (median of 7 runs; the write includes the sync to disk)\n");
    std::printf("  %12s %14s %14s %18s %8s\n", "order lines", "snapshot (GUI)", "write (worker)",
                "longest key wait", "copies");
    bool keysMet = true;
    for (int lines : {10, 10000}) {
        const RecoveryFigures f = measureRecovery(lines);
        keysMet = keysMet && f.longestKeyWaitMs <= 50.0;
        std::printf("  %12d %11.2f ms %11.2f ms %15.2f ms %8d\n", f.lines, f.snapshotMs, f.writeMs,
                    f.longestKeyWaitMs, f.writes);
    }
    std::printf("Target: no key press waits more than 50 ms for a recovery write: %s\n",
                keysMet ? "met" : "NOT met");
    return 0;
}
