// Leaving the order window: the save prompt, the choice of a hand-off, their failures, and the
// Help and Cancel buttons.
#include "platform/application.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

using Answer = Desktop::Answer;

const QString kTypedLine = QStringLiteral("2 x Lantern desk lamp, walnut & brass #7");
const QStringList kChoiceTexts = {QStringLiteral("generate order Email"),
                                  QStringLiteral("copy order text into clipboard"),
                                  QStringLiteral("open Notepad with order text")};

enum class HandOff { None, Mail, Clipboard, Editor };

const char kChild[] = "--leave-order-on-clipboard";
const QString kClipboardOrder = QStringLiteral("Purchase Order\n\n1\u00a0x Lumo : 383.00 EUR\n");

// A road out of the program in a process of its own, ending as the program does: the window
// goes first, then the clipboard is served where the road asked for it.
int leaveOrderOnClipboard(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray road = argc > 2 ? argv[2] : "";
    bool keep = false;
    {
        WindowFixture f;
        f->Memo1->setPlainText(kClipboardOrder);
        f.desktop.answers = {Answer::No};
        f.desktop.optionAnswers = {1};
        if (road == "closing flow") {
            WindowFixture::click(f->Button_ok);
        } else {
            if (road == "Clipboard, Escape")
                WindowFixture::click(f->Button_clipboard);
            QTest::keyClick(f->Edit_vatno, Qt::Key_Escape);
        }
        std::puts(f->isVisible() ? "window open" : "window closed");
        std::fflush(stdout);
        keep = f.desktop.clipboardKeeps == 1;
    }
    if (keep)
        ServeClipboardUntilTakenOver(std::chrono::minutes(1));
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Desktop::Answer)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(HandOff)

class ClosingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void savePrompt_data();
    void savePrompt();
    void noPromptOnceSaved();
    void handOffs_data();
    void handOffs();
    void mailedOrderSkipsTheChoice();
    void failingSaveKeepsTheWindowOpen();
    void failingEditorHandOffKeepsTheWindowOpen();
    void mailWithoutMailProgramKeepsTheWindowOpen();
    void helpChangesNothing();
    void cancelClosesWithoutPrompt();
    void orderOutlivesTheWindowOnTheClipboard();
};

void ClosingTest::initTestCase()
{
    // The order window closes in most tests here; that must not end the test run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void ClosingTest::savePrompt_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Yes saves and goes on") << Answer::Yes << true << true;
    QTest::newRow("No goes on without saving") << Answer::No << false << true;
    // Cancel, Escape and the box's close button: the order stays on screen as it was.
    QTest::newRow("Cancel stops") << Answer::Cancel << false << false;
}

void ClosingTest::savePrompt()
{
    QFETCH(Answer, answer);
    QFETCH(bool, saved);
    QFETCH(bool, closes);

    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    f.desktop.answers = {answer};
    WindowFixture::click(f->Button_ok);

    QCOMPARE(f.desktop.confirmations, QStringList{QStringLiteral("Save order.qzo ?")});
    QCOMPARE(QFile::exists(f.path("order.qzo")), saved);
    QCOMPARE(f->savedFlag(), saved);
    if (saved)
        QVERIFY(fileBytes(f.path("order.qzo")).contains(kTypedLine.toUtf8()));
    QCOMPARE(f.desktop.offers.size(), closes ? 1 : 0);
    QCOMPARE(f->isVisible(), !closes);
    QVERIFY(f.desktop.errors.isEmpty());

    if (!closes) {
        QCOMPARE(f->Memo1->toPlainText(), kTypedLine);
        // Still unsaved: the next OK asks again.
        f.desktop.answers = {Answer::Cancel};
        WindowFixture::click(f->Button_ok);
        QCOMPARE(f.desktop.confirmations.size(), 2);
        QVERIFY(f->isVisible());
    }
}

void ClosingTest::noPromptOnceSaved()
{
    WindowFixture f;
    f->Button_saveClick();
    QVERIFY(f->savedFlag());

    WindowFixture::click(f->Button_ok);

    QVERIFY(f.desktop.confirmations.isEmpty());
    QCOMPARE(f.desktop.offers.size(), 1);
    QVERIFY(!f->isVisible());
}

void ClosingTest::handOffs_data()
{
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<HandOff>("handOff");

    QTest::newRow("first option mails") << std::optional(0) << HandOff::Mail;
    QTest::newRow("second option copies") << std::optional(1) << HandOff::Clipboard;
    QTest::newRow("third option opens the editor") << std::optional(2) << HandOff::Editor;
    QTest::newRow("Cancel hands off nothing") << std::optional<int>() << HandOff::None;
}

void ClosingTest::handOffs()
{
    QFETCH(std::optional<int>, answer);
    QFETCH(HandOff, handOff);

    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    f.desktop.answers = {Answer::No};
    f.desktop.optionAnswers = {answer};
    WindowFixture::click(f->Button_ok);

    QCOMPARE(f.desktop.offers.size(), 1);
    const RecordingDesktop::Offer& offer = f.desktop.offers.first();
    QCOMPARE(offer.caption, QStringLiteral("Generate order"));
    QCOMPARE(offer.options, kChoiceTexts);
    QCOMPARE(offer.preselected, 0);
    QCOMPARE(offer.parent, &f.window());

    QCOMPARE(f.desktop.mailRequests.size(), handOff == HandOff::Mail ? 1 : 0);
    if (handOff == HandOff::Mail)
        QVERIFY(f.desktop.mailRequests.first().contains("Lantern"));
    QCOMPARE(QApplication::clipboard()->text(),
             handOff == HandOff::Clipboard ? kTypedLine : QStringLiteral("left over"));
    QCOMPARE(f.desktop.editorStarts, handOff == HandOff::Editor
                                         ? QStringList{QStringLiteral("outwin.txt")}
                                         : QStringList{});
    QCOMPARE(QFile::exists(f.path("outwin.txt")), handOff == HandOff::Editor);
    if (handOff == HandOff::Editor)
        QCOMPARE(fileBytes(f.path("outwin.txt")), kTypedLine.toUtf8());

    // Whatever the customer copied outlives the window, on every road out.
    QCOMPARE(f.desktop.clipboardKeeps, 1);
    // The closing flow's own mail hand-off does not count as the Email button.
    QVERIFY(!f->mailedFlag());
    QVERIFY(f.desktop.errors.isEmpty());
    QVERIFY(!f->isVisible());
}

void ClosingTest::mailedOrderSkipsTheChoice()
{
    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    WindowFixture::click(f->Button_email);
    QVERIFY(f->mailedFlag());

    f.desktop.answers = {Answer::No};
    WindowFixture::click(f->Button_ok);

    QCOMPARE(f.desktop.confirmations.size(), 1);
    QVERIFY(f.desktop.offers.isEmpty());
    QCOMPARE(f.desktop.mailRequests.size(), 1);
    QVERIFY(!f->isVisible());
}

void ClosingTest::failingSaveKeepsTheWindowOpen()
{
    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    {
        QFile old(f.path("order.qzo"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept as it was\r\n");
    }
    QVERIFY(QFile::setPermissions(f.path("order.qzo"), QFileDevice::ReadOwner |
                                                           QFileDevice::ReadGroup |
                                                           QFileDevice::ReadOther));

    f.desktop.answers = {Answer::Yes};
    WindowFixture::click(f->Button_ok);
    QVERIFY(f.desktop.offers.isEmpty());
    QCOMPARE(f.desktop.errors.size(), 1);
    QVERIFY(f->isVisible());
    QVERIFY(!f->savedFlag());
    QCOMPARE(fileBytes(f.path("order.qzo")), QByteArray("kept as it was\r\n"));
    QCOMPARE(f->Memo1->toPlainText(), kTypedLine);

    // Not saved, so the next OK asks again; without saving, the flow goes all the way.
    f.desktop.answers = {Answer::No};
    WindowFixture::click(f->Button_ok);

    QCOMPARE(f.desktop.confirmations.size(), 2);
    QCOMPARE(f.desktop.offers.size(), 1);
    QVERIFY(!f->isVisible());
}

void ClosingTest::failingEditorHandOffKeepsTheWindowOpen()
{
    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    // A folder of that name: no file can be made there, whoever runs the test.
    QVERIFY(QDir(f.path(".")).mkdir(QStringLiteral("outwin.txt")));

    f.desktop.answers = {Answer::No};
    f.desktop.optionAnswers = {2};
    WindowFixture::click(f->Button_ok);

    QCOMPARE(f.desktop.errors, QStringList{QStringLiteral("Cannot create file outwin.txt.")});
    QVERIFY(f.desktop.editorStarts.isEmpty());
    QVERIFY(f->isVisible());
    QCOMPARE(f->Memo1->toPlainText(), kTypedLine);
}

void ClosingTest::mailWithoutMailProgramKeepsTheWindowOpen()
{
    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    // The desktop's opener runs, but finds no program for mail.
    f.desktop.openerAction = "exit 3";
    WindowFixture::click(f->Button_email);
    QCOMPARE(f.desktop.messages.size(), 1);
    QVERIFY(!f->mailedFlag());

    f.desktop.answers = {Answer::No};
    f.desktop.optionAnswers = {0};
    WindowFixture::click(f->Button_ok);

    // The order did not leave: the window stays with it, and the box said how to send it.
    QCOMPARE(f.desktop.mailRequests.size(), 2);
    QCOMPARE(f.desktop.messages.size(), 2);
    QVERIFY(f->isVisible());
    QVERIFY(!f->mailedFlag());
    QCOMPARE(f->Memo1->toPlainText(), kTypedLine);
}

void ClosingTest::helpChangesNothing()
{
    WindowFixture f;
    QTest::keyClicks(f->Memo1, kTypedLine);
    WindowFixture::choose(f->ComboBox_versand, 1);
    const auto snapshot = [&f] {
        QStringList state{f->Memo1->toPlainText(), f->Edit_sumnet->text(),
                          f->Edit_einzelpreis->text(), f->Edit_versandkosten->text()};
        for (const QComboBox* list : f->findChildren<QComboBox*>())
            state << list->objectName() + QLatin1Char('=') + QString::number(list->currentIndex());
        return state;
    };
    const QStringList before = snapshot();

    WindowFixture::click(f->Button_help);

    QCOMPARE(f.desktop.messages,
             QStringList{QStringLiteral(
                 "1. select program(s), license, language, then click \"+\" button\n"
                 "2. input delivery, payment and address data, then click ----> button\n"
                 "3. click Email button to generate email\n"
                 "4. Send Email")});
    QCOMPARE(snapshot(), before);
    QVERIFY(f.desktop.confirmations.isEmpty());
    QVERIFY(f->isVisible());
}

void ClosingTest::cancelClosesWithoutPrompt()
{
    // Cancel, Escape and the close box end at once and keep the clipboard served, as every
    // closing-flow road does; a close the customer did not choose (the program's own) does not.
    const struct {
        const char* road;
        std::function<void(TForm_order&)> take;
        int keeps;
    } roads[] = {
        {"Cancel", [](TForm_order& w) { WindowFixture::click(w.Button_cancel); }, 1},
        {"Escape", [](TForm_order& w) { QTest::keyClick(w.Edit_vatno, Qt::Key_Escape); }, 1},
        {"close box",
         [](TForm_order& w) {
             // As the window system reports it; QWindow::close() would be the program's own.
             QCloseEvent close;
             QSpontaneKeyEvent::setSpontaneous(&close);
             qApp->notify(w.windowHandle(), &close);
         },
         1},
        {"not the customer's", [](TForm_order& w) { w.close(); }, 0},
    };
    for (const auto& road : roads) {
        WindowFixture f;
        QTest::keyClicks(f->Memo1, kTypedLine);
        WindowFixture::click(f->Button_clipboard);
        road.take(f.window());

        QVERIFY2(f.desktop.clipboardKeeps == road.keeps, road.road);
        QVERIFY(f.desktop.confirmations.isEmpty());
        QVERIFY(f.desktop.offers.isEmpty());
        QVERIFY(!QFile::exists(f.path("order.qzo")));
        QVERIFY(!f->isVisible());
    }
}

void ClosingTest::orderOutlivesTheWindowOnTheClipboard()
{
    // Only a real X server shows whether the text outlives the process that put it there.
    const QString xclip = QStandardPaths::findExecutable("xclip");
    if (xclip.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        QSKIP("needs Xvfb and xclip, which scripts/install-deps.sh installs");
    const VirtualXServer server;
    const QProcessEnvironment env = server.environment();
    const auto clip = [&](const QStringList& arguments, const QByteArray& input = {}) {
        QProcess client;
        client.setProcessEnvironment(env);
        // xclip -i stays to serve what it copied; it must not hold our pipe open.
        client.setStandardOutputFile(input.isEmpty() ? QString() : QProcess::nullDevice());
        client.start(xclip, QStringList{"-selection", "clipboard"} + arguments);
        client.write(input);
        client.closeWriteChannel();
        client.waitForFinished(10000);
        return input.isEmpty() ? client.readAllStandardOutput() : QByteArray();
    };

    // Without the clipboard (Escape with nothing copied, the text served by another program
    // by now) the program ends at once and waits for no one.
    for (const char* road : {"closing flow", "Clipboard, Escape", "Escape"}) {
        const bool owns = qstrcmp(road, "Escape") != 0;
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), {kChild, road});
        QVERIFY(program.waitForReadyRead(30000));
        QCOMPARE(program.readLine(), "window closed\n");
        if (owns) {
            QCOMPARE(QString::fromUtf8(clip({"-o", "-target", "UTF8_STRING"})), kClipboardOrder);
            QVERIFY(!clip({"-o", "-target", "TARGETS"}).contains("html"));
            QVERIFY2(program.state() == QProcess::Running, road);
            clip({"-i"}, "something else");
        }
        QVERIFY2(program.waitForFinished(owns ? 30000 : 10000), road);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(clip({"-o"}), QByteArray("something else"));
    }
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kChild) == 0)
        return leaveOrderOnClipboard(argc, argv);
    QApplication app(argc, argv);
    ClosingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "closing_test.moc"
