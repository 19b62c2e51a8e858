// The order text leaving the window: the mail request, the clipboard and outwin.txt.
#include "core/mail_request.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// The body of the only recorded mail request, percent-decoded as a mail program reads it.
QString decodedBody(const RecordingDesktop& desktop)
{
    // A single request whose start matches MailRequestPrefix is required: with none, more than
    // one, or another prefix, the marker text is returned, so the comparing test fails with a
    // readable value instead of an index error. value(0) yields an empty array when the list is
    // empty.
    const QByteArray prefix = QByteArray::fromStdString(velmaro::MailRequestPrefix());
    const QByteArray request = desktop.mailRequests.value(0);
    if (desktop.mailRequests.size() != 1 || !request.startsWith(prefix))
        return QStringLiteral("<no request with the prefix>");
    return QUrl::fromPercentEncoding(request.mid(prefix.size()));
}

} // namespace

// Each slot ending in _data supplies the rows that the slot of the same name without the suffix
// then runs once per row.
class HandoffTest : public QObject {
    Q_OBJECT
private slots:
    void mailRequestCarriesTheOrderText_data();
    void mailRequestCarriesTheOrderText();
    void threeLineExampleGivesExactBytes();
    void emailTwiceHandsOnTwoRequests();
    void mailWithoutMailProgramTellsTheUserAndLeavesTheFlag();
    void handOffOperationsLeaveTheMailedFlag();
    void handOffThroughTheOpener_data();
    void handOffThroughTheOpener();
    void mailRequestTooLongForTheOpenerStartsNothing();
    void clipboardHoldsTheWholeText_data();
    void clipboardHoldsTheWholeText();
    void notepadWritesOutwinByteForByte_data();
    void notepadWritesOutwinByteForByte();
    void notepadOverwritesOutwinEachTime();
    void everyLineBreakIsOneLineEverywhere();
};

// Rows pair the memo text with the body expected after decoding. Each line of the body ends in
// "\n", and an empty text gives an empty body.
void HandoffTest::mailRequestCarriesTheOrderText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");

    QTest::newRow("empty") << QString() << QString();
    // The last line gets its break added, because each line is sent followed by "\n".
    QTest::newRow("no final line break") << "first\nsecond"
                                         << "first\nsecond\n";
    // The empty remainder after the final break is no line of its own.
    QTest::newRow("final line break") << "first\nsecond\n"
                                      << "first\nsecond\n";
    QTest::newRow("empty lines kept") << "a\n\n\nb\n"
                                      << "a\n\n\nb\n";
    // '#', '&', '?', '%', '+', ';' and '/' would all change the meaning of a URL if sent raw, yet
    // they must come back unchanged after decoding.
    QTest::newRow("characters a URL would eat")
        << "1 Update Lumo #4711 : 40.00 EUR\nA & B ? 50% + 5 = x;y/z\n"
        << "1 Update Lumo #4711 : 40.00 EUR\nA & B ? 50% + 5 = x;y/z\n";
    QTest::newRow("letters outside ASCII") << "Stra\u00dfe 1, M\u00fcller \u00e4\u00f6\u00fc\n"
                                           << "Stra\u00dfe 1, M\u00fcller \u00e4\u00f6\u00fc\n";
}

// The decoded body is compared first. The raw part is then checked to show that every delimiter,
// space, line break and non-ASCII letter was percent-encoded, and that the memo itself was not
// rewritten.
void HandoffTest::mailRequestCarriesTheOrderText()
{
    QFETCH(QString, text);
    QFETCH(QString, body);
    WindowFixture f;
    f->Memo1->setPlainText(text);

    WindowFixture::click(f->Button_email);

    QCOMPARE(decodedBody(f.desktop), body);
    const QByteArray request = f.desktop.mailRequests.value(0);
    // Raw, each of these would end the body or start another field in a mail program.
    const QByteArray rawBody = request.mid(request.indexOf("&body=") + 6);
    for (char c : {'#', '&', '?', '+', ' ', '\n', '\r'})
        QVERIFY2(!rawBody.contains(c), rawBody.constData());
    // Every byte must be below 0x80, so letters such as "ü" can only reach the body as
    // percent-encoded UTF-8.
    for (char c : rawBody)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, rawBody.constData());
    QVERIFY(f->mailedFlag());
    QCOMPARE(f->Memo1->toPlainText(), text);
    QVERIFY(f.desktop.messages.isEmpty());
}

// Exact bytes for three lines: "Purchase Order to VELMARO Software\n" + "\n" + "P.O.:\n" becomes
// %20 for each space, %0A for each break (so the empty line yields %0A%0A) and %3A for the colon.
void HandoffTest::threeLineExampleGivesExactBytes()
{
    WindowFixture f;
    f->orderText().setLines({"Purchase Order to VELMARO Software", "", "P.O.:"});
    WindowFixture::click(f->Button_email);
    QCOMPARE(f.desktop.mailRequests,
             QList<QByteArray>{"MAILTO:orders@velmaro-software.example?subject=Purchase%20Order"
                               "&body=Purchase%20Order%20to%20VELMARO%20Software%0A%0AP.O.%3A%0A"});

    // With the memo cleared, a click still sends a request, and its body after "&body=" is empty.
    f.desktop.mailRequests.clear();
    f->Memo1->clear();
    WindowFixture::click(f->Button_email);
    QCOMPARE(f.desktop.mailRequests,
             QList<QByteArray>{"MAILTO:orders@velmaro-software.example?subject=Purchase%20Order"
                               "&body="});
}

// Nothing is debounced: each click records its own request, and both are identical. Mailing does
// not set the saved flag or touch the net sum.
void HandoffTest::emailTwiceHandsOnTwoRequests()
{
    WindowFixture f;
    f->Memo1->setPlainText(QStringLiteral("one line\n"));
    WindowFixture::click(f->Button_email);
    WindowFixture::click(f->Button_email);
    QCOMPARE(f.desktop.mailRequests.size(), 2);
    QCOMPARE(f.desktop.mailRequests[0], f.desktop.mailRequests[1]);
    QVERIFY(f->mailedFlag());
    QVERIFY(!f->savedFlag());
    QVERIFY(f->netSum().isZero());
}

// The request is still attempted, so one is recorded. Because the desktop reports failure, the
// flag stays off and the user gets one message naming the clipboard route and the address, as a
// message and not as an error.
void HandoffTest::mailWithoutMailProgramTellsTheUserAndLeavesTheFlag()
{
    WindowFixture f;
    f->Memo1->setPlainText(QStringLiteral("one line\n"));
    f.desktop.mailHandlerWorks = false;

    WindowFixture::click(f->Button_email);

    QCOMPARE(f.desktop.mailRequests.size(), 1);
    QVERIFY(!f->mailedFlag());
    QCOMPARE(f.desktop.messages.size(), 1);
    QVERIFY(f.desktop.messages[0].endsWith(
        QStringLiteral("Clipboard button and paste it into your e-mail program. Send it to "
                       "orders@velmaro-software.example.")));
    QVERIFY(f.desktop.errors.isEmpty());

    // Once a mail program takes it, the order counts as mailed.
    f.desktop.mailHandlerWorks = true;
    // The second click succeeds, so the flag is set and the message count stays at 1.
    WindowFixture::click(f->Button_email);
    QVERIFY(f->mailedFlag());
    QCOMPARE(f.desktop.messages.size(), 1);
}

// All three operations still do their hand-off: one mail request and one editor start for
// outwin.txt.
void HandoffTest::handOffOperationsLeaveTheMailedFlag()
{
    // The closing flow calls the operations themselves; only the Email button marks the order
    // as mailed.
    WindowFixture f;
    f->Memo1->setPlainText(QStringLiteral("one line\n"));
    f->SendOrderByMail();
    f->CopyOrderToClipboard();
    f->OpenOrderInNotepad();
    QCOMPARE(f.desktop.mailRequests.size(), 1);
    QCOMPARE(f.desktop.editorStarts, QStringList{QStringLiteral("outwin.txt")});
    QVERIFY(!f->mailedFlag());

    // A failing mail handler gives the message on this path as well, and the flag still stays off.
    f.desktop.mailHandlerWorks = false;
    f->SendOrderByMail();
    QCOMPARE(f.desktop.messages.size(), 1);
    QVERIFY(!f->mailedFlag());
}

// Each row gives the action the opener performs and whether the hand-off must count as opened. The
// sleep row counts as opened even though the opener has not yet ended.
void HandoffTest::handOffThroughTheOpener_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<bool>("opened");
    QTest::newRow("mail, no handler") << true << QByteArray("exit 3") << false;
    QTest::newRow("mail, handled") << true << QByteArray("true") << true;
    // Some handlers keep the opener running as long as the mail program runs.
    QTest::newRow("mail, still running") << true << QByteArray("/bin/sleep 9") << true;
    QTest::newRow("editor, no handler") << false << QByteArray("exit 3") << false;
    QTest::newRow("editor, handled") << false << QByteArray("true") << true;
}

// Here the real opener path runs instead of the recorded one, and the opener leaves files in the
// fixture directory as evidence.
void HandoffTest::handOffThroughTheOpener()
{
    QFETCH(bool, mail);
    QFETCH(QByteArray, action);
    QFETCH(bool, opened);
    WindowFixture f;
    f->Memo1->setPlainText(QStringLiteral("one line\n"));
    f.desktop.openerAction = action;

    WindowFixture::click(mail ? f->Button_email : f->Button_notepad);

    QCOMPARE(f->mailedFlag(), mail && opened);
    // "opener-ended" appears only once the opener has finished successfully, so it is absent both
    // for failures and for the still-running sleep.
    QCOMPARE(QFile::exists(f.path("opener-ended")), opened && !action.contains("sleep"));
    // One argument, no shell in between: the request with its scheme in lower case, or the file.
    const QString outwin = QDir::toNativeSeparators(f.path(QStringLiteral("outwin.txt")));
    // The recorded request above starts with "MAILTO:", but the opener receives "mailto:". For the
    // editor it receives the native path of outwin.txt, and each argument ends in "\n".
    QCOMPARE(
        fileBytes(f.path("opener-arguments")),
        mail
            ? "mailto:orders@velmaro-software.example?subject=Purchase%20Order&body=one%20line%0A\n"
            : outwin.toUtf8() + '\n');
    QCOMPARE(f.desktop.messages.size(), opened ? 0 : 1);
    // A failed hand-off names what is missing: the e-mail program for mail, or the full outwin.txt
    // path for the editor.
    if (!opened)
        QVERIFY(f.desktop.messages[0].contains(mail ? QStringLiteral("e-mail program") : outwin));
}

// Limit case traced: a request is the prefix plus the encoded body. "a" repeated
// (kMaxMailRequestLength - prefix - 3) times encodes one byte per letter, and the "\n" encodes as
// %0A, three bytes, so the total is exactly kMaxMailRequestLength and is allowed. One more "a"
// exceeds it by one and is refused.
void HandoffTest::mailRequestTooLongForTheOpenerStartsNothing()
{
    const qsizetype prefix = qsizetype(velmaro::MailRequestPrefix().size());
    const QString itemLine = QStringLiteral("1 Qorvex Network Floating  English : 919.20 EUR\n");
    // Unreserved letters take one byte each in the request, and the line break three.
    const QString atLimit(Desktop::kMaxMailRequestLength - prefix - 3, QLatin1Char('a'));
    for (const auto& [text, goesOut] : {std::pair{itemLine.repeated(100), true},
                                        {atLimit + '\n', true},
                                        {atLimit + QStringLiteral("a\n"), false},
                                        {itemLine.repeated(2500), false}}) {
        // Each case needs a fresh fixture, so that requests, messages and opener files from the
        // previous case cannot be counted.
        WindowFixture f;
        f->Memo1->setPlainText(text);
        f.desktop.openerAction = "true";
        WindowFixture::click(f->Button_email);

        // A refused request starts no opener, records no request and leaves the flag off. The
        // single message explains the length and points to the Notepad button.
        QVERIFY2(QFile::exists(f.path("opener-ended")) == goesOut, qPrintable(text.left(40)));
        QCOMPARE(f.desktop.mailRequests.size(), goesOut ? 1 : 0);
        QCOMPARE(f->mailedFlag(), goesOut);
        QCOMPARE(f.desktop.messages.size(), goesOut ? 0 : 1);
        QCOMPARE(f.desktop.messages.value(0).startsWith("The order is too long"), !goesOut);
        QCOMPARE(f.desktop.messages.value(0).endsWith(
                     "Notepad button. Send it to orders@velmaro-software.example."),
                 !goesOut);
    }
}

// The no-break spaces must reach the clipboard as they are, not turned into ordinary spaces.
void HandoffTest::clipboardHoldsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("final line break") << "Purchase Order\n\n1 x Lumo : 383.00 EUR\n";
    QTest::newRow("no final line break") << "first\nsecond";
    QTest::newRow("letters outside ASCII") << "M\u00fcller & S\u00f6hne #1\n";
    QTest::newRow("no-break space") << "1\u00a0x Lumo\u00a0: 383.00\u00a0EUR\n";
}

// The clipboard is filled first so that an unchanged, older value cannot pass. The cursor is then
// placed at position 3 to show that the copy covers the whole text, not just the part after the
// cursor.
void HandoffTest::clipboardHoldsTheWholeText()
{
    QFETCH(QString, text);
    WindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("something older"));
    f->Memo1->setPlainText(text);
    // A cursor in the middle of the text must not shorten what is copied.
    QTextCursor cursor = f->Memo1->textCursor();
    cursor.setPosition(3);
    f->Memo1->setTextCursor(cursor);

    WindowFixture::click(f->Button_clipboard);

    // Qt hands the text on with "\n" line ends; the platform clipboard makes them CR LF where
    // that is its custom.
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});
    // After the click the whole text is left selected, from 0 to its length. None of these rows
    // has characters outside the basic plane, so the UTF-16 size equals the document position.
    const QTextCursor selection = f->Memo1->textCursor();
    QCOMPARE(selection.selectionStart(), 0);
    QCOMPARE(selection.selectionEnd(), static_cast<int>(text.size()));
    QCOMPARE(f->orderText().plainText(), text);
    QVERIFY(!f->mailedFlag());
    QVERIFY(f.desktop.errors.isEmpty());

    // Copying the whole text by keys gives the same.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f->Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});
}

// Unlike the mail body, outwin.txt gets no break added: an empty text gives an empty file, and a
// missing final break stays missing. Each "\n" becomes CR LF.
void HandoffTest::notepadWritesOutwinByteForByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty text, empty file") << QString() << QByteArray("");
    QTest::newRow("final line break") << "Purchase Order\n\nP.O.:\n"
                                      << QByteArray("Purchase Order\r\n\r\nP.O.:\r\n");
    QTest::newRow("no final line break") << "first\nsecond" << QByteArray("first\r\nsecond");
    QTest::newRow("only a line break") << "\n" << QByteArray("\r\n");
    // The tests run in a UTF-8 locale, whose code page that is.
    QTest::newRow("letters outside ASCII") << "M\u00fcller\n" << QByteArray("M\xc3\xbcller\r\n");
    // Longer than the pieces the writer encodes and writes, with a character of two UTF-16
    // units across the end of the fourth piece (64 Ki units).
    QTest::newRow("long line, emoji across a piece boundary")
        << QString(65535, 'a') + "\U0001F600" + QString(70000, 'b') + '\n'
        << QByteArray(65535, 'a') + "\xf0\x9f\x98\x80" + QByteArray(70000, 'b') + "\r\n";
}

// The editor is started with the relative name outwin.txt, and writing the file leaves the memo
// text untouched.
void HandoffTest::notepadWritesOutwinByteForByte()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    WindowFixture f;
    f->Memo1->setPlainText(text);

    WindowFixture::click(f->Button_notepad);

    QCOMPARE(fileBytes(QStringLiteral("outwin.txt")), bytes);
    QCOMPARE(f.desktop.editorStarts, QStringList{QStringLiteral("outwin.txt")});
    QVERIFY(f.desktop.errors.isEmpty());
    QCOMPARE(f->Memo1->toPlainText(), text);
}

void HandoffTest::notepadOverwritesOutwinEachTime()
{
    // Before the window exists, the setup function leaves a 5000-byte outwin.txt. Exact file
    // comparisons then prove the file is truncated, not overwritten only up to the new length.
    WindowFixture f([] {
        QFile old(QStringLiteral("outwin.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    });
    f->Memo1->setPlainText(QStringLiteral("long line of an order\nsecond\n"));
    WindowFixture::click(f->Button_notepad);
    QCOMPARE(fileBytes(QStringLiteral("outwin.txt")),
             QByteArray("long line of an order\r\nsecond\r\n"));

    // The second, shorter text must also replace the longer first one completely.
    f->Memo1->setPlainText(QStringLiteral("short"));
    WindowFixture::click(f->Button_notepad);
    QCOMPARE(fileBytes(QStringLiteral("outwin.txt")), QByteArray("short"));
    QCOMPARE(f.desktop.editorStarts.size(), 2);
}

// Every way of breaking a line must produce exactly one line, and the lines must go out the same
// way through every hand-off: typing with Shift+Enter, typing a line separator, Return, pasting CR
// LF, LF, CR, LS and PS, and dropping text.
void HandoffTest::everyLineBreakIsOneLineEverywhere()
{
    WindowFixture f;
    QPlainTextEdit* memo = f->Memo1;
    QTest::keyClicks(memo, QStringLiteral("typed"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(memo, QStringLiteral("after Shift+Enter"));
    // No key press produces U+2028, so an event carrying that text is sent directly.
    QKeyEvent separator(QEvent::KeyPress, Qt::Key_unknown, {}, QString(QChar::LineSeparator));
    QCoreApplication::sendEvent(memo, &separator); // a key whose text is a line separator
    QTest::keyClicks(memo, QStringLiteral("keyed"));
    QTest::keyClick(memo, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("CR LF\r\nLF\nCR\rLS\u2028PS\u2029"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    // The text is dropped at the cursor, which sits at the end after the paste. Its trailing
    // separator, like the PS at the end of the pasted text, adds no empty line.
    dropText(memo->viewport(), memo->cursorRect().center(),
             QStringLiteral("dropped\r\nlast\u2028"));

    const QStringList lines = {"typed", "after Shift+Enter", "keyed", "CR LF", "LF", "CR", "LS",
                               "PS",    "dropped",           "last"};
    QCOMPARE(f->orderText().count(), lines.size());
    QCOMPARE(f->orderText().all(), lines);
    WindowFixture::click(f->Button_notepad);
    QCOMPARE(fileBytes(QStringLiteral("outwin.txt")), lines.join("\r\n").toUtf8() + "\r\n");
    WindowFixture::click(f->Button_email);
    QCOMPARE(decodedBody(f.desktop), lines.join('\n') + '\n');
    WindowFixture::click(f->Button_clipboard);
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n') + '\n');
    // In order.qzo the line count, 10, sits on its own line just before the lines, each of them
    // ending in CR LF.
    f->SaveOrderFile();
    QVERIFY(fileBytes(QStringLiteral("order.qzo"))
                .contains("\r\n10\r\n" + lines.join("\r\n").toUtf8() + "\r\n"));
}

QTEST_MAIN(HandoffTest)
#include "handoff_test.moc"
