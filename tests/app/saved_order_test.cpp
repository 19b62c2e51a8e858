// order.qzo through the real window: what a save writes, what the next start restores, and
// what a damaged or missing file does to the window.
#include "core/money.h"
#include "core/order_file.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A relative name, so it resolves against the current directory; the fixture's setup lambdas,
// writeFile and fileBytes all use the same name.
const QString kOrderFile = QStringLiteral("order.qzo");

// Every line gets its own "\r\n", the last one included, so {"a", "b"} gives "a\r\nb\r\n" and an
// empty list gives an empty array.
QByteArray crLfLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// What a fresh window saves: R = 9, A = 6, "European Union", "Email / Download",
// "Bank transfer", empty texts, no order lines, net sum 0.
QList<QByteArray> freshFileLines()
{
    // The layout by index: 0 holds R, then R × 5 licence cells (45 for R = 9), then A at 46, seven
    // address cells at 47 to 53, and location, delivery and payment at 54, 55 and 56. After those
    // come seven texts at 57 to 63, the order line count at 64 and the net sum last. That makes 1
    // + 45 + 1 + 7 + 3 + 7 + 1 + 1 = 66 lines.
    QList<QByteArray> lines{"9"};
    for (int i = 0; i < 45; ++i)
        lines << "";
    lines << "6";
    for (int i = 0; i < 7; ++i)
        lines << "";
    lines << "1"
          << "0"
          << "0";
    for (int i = 0; i < 7; ++i)
        lines << "";
    lines << "0"
          << " 0.00000000000000E+0000";
    return lines;
}

// The order matches the order of the file's texts, so field i corresponds to SavedOrder::texts[i].
// The VAT number is first and the six card fields follow.
QList<QLineEdit*> storedFields(TForm_order& w)
{
    return {w.Edit_vatno, w.Edit_visa1,   w.Edit_visa2,     w.Edit_visa3,
            w.Edit_visa4, w.Edit_expdate, w.Edit_cardholder};
}

// Everything a load may change, as one comparable list.
QStringList snapshot(TForm_order& w)
{
    // The list holds 2 row counts, 90 licence cells, 18 address cells, 3 combo indices, 7 texts,
    // and then memo, sum text and net sum units. The test that restores the form counts back from
    // the end of this list, so the last eleven entries must keep their order.
    QStringList state;
    state << QString::number(w.StringGrid_lizenzen->rowCount())
          << QString::number(w.StringGrid_adresse->rowCount());
    // The span is fixed at rows 0 to 14 whatever the row count, so two snapshots always have the
    // same length and compare item by item.
    for (int row = 0; row <= 14; ++row)
        for (int col = 0; col < 6; ++col)
            state << w.StringGrid_lizenzen->cell(col, row);
    for (int row = 0; row <= 8; ++row)
        state << w.StringGrid_adresse->cell(0, row) << w.StringGrid_adresse->cell(1, row);
    state << QString::number(w.ComboBox_location->currentIndex())
          << QString::number(w.ComboBox_versand->currentIndex())
          << QString::number(w.ComboBox_zahlung->currentIndex());
    for (QLineEdit* field : storedFields(w))
        state << field->text();
    state << w.Memo1->toPlainText() << w.Edit_sumnet->text() << QString::number(w.netSum().units());
    return state;
}

// A customer's order with a cell in every stored place.
velmaro::SavedOrder sampleOrder()
{
    // The order has nine stored licence rows. licenceRows[0] lands in grid row 1 and
    // licenceRows[8] in grid row 9, the held row past the shown ones.
    velmaro::SavedOrder order;
    order.licenceRowCount = 9;
    order.licenceRows.assign(9, {});
    // The trailing space in "Lumo " shows whether cells come back untrimmed.
    order.licenceRows[0] = {"Lumo ", "4711", "5.2", "3", "office"};
    order.licenceRows[8] = {"Tessaline", "815", "", "", "held past the shown rows"};
    order.addressRowCount = 6;
    order.addressCells = {"Example Ltd",     "Ann Example",     "Harbour Road 5", "",
                          "12345 Portville", "ann@example.org", "seventh"};
    order.location = velmaro::Location::World;
    order.delivery = velmaro::Delivery::CdRom;
    order.payment = velmaro::Payment::PayPal;
    // The card group "411122223333" and similar texts exceed the typing limits on purpose.
    order.texts = {"ATU12345678", "411122223333", "4444", "5555", "6666", "12/2031", "Ann Example"};
    order.orderLines = {"Purchase Order to VELMARO Software", "", "1 x Lumo : 383.00 EUR"};
    // 1,530 euros is 153,000 cents. It is written as " 1.53000000000000E+0003", which is the
    // 25-byte last line that tests chop off.
    order.netSum = velmaro::Money::fromEuros(1530);
    return order;
}

QByteArray formatted(const velmaro::SavedOrder& order)
{
    return QByteArray::fromStdString(velmaro::FormatOrderFile(order));
}

} // namespace

class SavedOrderTest : public QObject {
    Q_OBJECT
private slots:
    void freshWindowSavesSixtySixLines();
    void nextStartRestoresTheForm();
    void rowsPastTheShownOnesTravel();
    void preparedFileRestoresTextsAndNetSum_data();
    void preparedFileRestoresTextsAndNetSum();
    void damagedFileLeavesTheWindowUnchanged_data();
    void damagedFileLeavesTheWindowUnchanged();
    void damagedFileAtStartIsReported();
    void loadWithoutFileReportsFileNotFound();
    void fileEndingEarlyLoadsWhatItHolds();
    void savingTwiceWritesTwice();
    void hostileFileAtStart_data();
    void hostileFileAtStart();
};

// The whole file is compared byte for byte, so any change in line order, line ends or number
// format fails here.
void SavedOrderTest::freshWindowSavesSixtySixLines()
{
    WindowFixture f;
    f->Button_saveClick();
    QVERIFY(f.desktop.errors.isEmpty());
    QVERIFY(f->savedFlag());
    const QByteArray bytes = fileBytes(kOrderFile);
    QCOMPARE(bytes.count("\r\n"), 66);
    QCOMPARE(bytes, crLfLines(freshFileLines()));
}

void SavedOrderTest::nextStartRestoresTheForm()
{
    WindowFixture f;
    QTest::keyClicks(f->Edit_vatno, QStringLiteral("ATU99999999"));
    // Rows 1 to 9, columns 1 to 5, fill every licence cell a file with R = 9 stores.
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= 5; ++col)
            f->StringGrid_lizenzen->setCell(col, row, QStringLiteral("r%1c%2").arg(row).arg(col));
    // Rows 0 to 6 of column 1 are the seven stored address cells.
    for (int row = 0; row <= 6; ++row)
        f->StringGrid_adresse->setCell(1, row, QStringLiteral("address %1").arg(row));
    WindowFixture::choose(f->ComboBox_location, 2);
    WindowFixture::choose(f->ComboBox_versand, 1);
    WindowFixture::choose(f->ComboBox_zahlung, 1);
    const QStringList card = {"4111", "2222", "3333", "4444", "12/29", "Ann Example"};
    // The loop starts at i + 1, which skips Edit_vatno; that field was typed earlier through key
    // clicks.
    for (int i = 0; i < card.size(); ++i)
        storedFields(f.window())[i + 1]->setText(card[i]);
    // The umlauts, the ampersand and the surrounding spaces test encoding and the absence of
    // trimming on the round trip.
    f->orderText().setLines({"Purchase Order to VELMARO Software", "", "1 x Lumo : 383.00 EUR",
                             "M\u00fcller #7 & S\u00f6hne", "  indented  "});
    const QStringList before = snapshot(f.window());

    // Index 56 of the split file is the payment line, still ending in '\r' because the split is on
    // '\n' alone.
    f->Button_saveClick();
    QVERIFY(f.desktop.errors.isEmpty());
    // The payment choice is written even though it is not restored.
    QCOMPARE(fileBytes(kOrderFile).split('\n').value(56), QByteArray("1\r"));

    f.restart();

    QVERIFY(f.desktop.errors.isEmpty());
    QStringList after = snapshot(f.window());
    QCOMPARE(f->ComboBox_zahlung->currentText(), QStringLiteral("Bank transfer"));
    QCOMPARE(f->ComboBox_location->currentText(), QStringLiteral("World"));
    QCOMPARE(f->ComboBox_versand->currentText(), QStringLiteral("CD-ROM"));
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("0.00"));
    // A window restored from the file counts as not saved.
    QVERIFY(!f->savedFlag());
    // Apart from the payment (always bank transfer) and the sum's display, all came back.
    QStringList expected = before;
    // The zahlung index sits eleven from the end: three entries for memo, sum text and units,
    // seven texts, then the index. For 123 entries that is index 112.
    const int paymentAt = static_cast<int>(expected.size()) - 7 - 3 - 1;
    QCOMPARE(expected[paymentAt], QStringLiteral("1"));
    expected[paymentAt] = QStringLiteral("0");
    // Index size - 2 is Edit_sumnet's text, shown as "0.00" after a restart.
    expected[expected.size() - 2] = QStringLiteral("0.00");
    QCOMPARE(after, expected);
}

void SavedOrderTest::rowsPastTheShownOnesTravel()
{
    WindowFixture f;
    // Each down click adds a row, taking the grid from 9 to 12 rows.
    for (int i = 0; i < 3; ++i)
        f->SpinButton_lizenzenDownClick();
    QCOMPARE(f->StringGrid_lizenzen->rowCount(), 12);
    // Row 12 is the held row past the 12 shown ones (0 to 11) and is still stored. Row 13 lies
    // beyond R and is not.
    for (int row = 10; row <= 13; ++row)
        f->StringGrid_lizenzen->setCell(1, row, QStringLiteral("row %1").arg(row));
    f->Button_saveClick();
    QList<QByteArray> lines = fileBytes(kOrderFile).split('\n');
    QCOMPARE(lines[0], QByteArray("12\r"));
    QCOMPARE(lines[1 + 60], QByteArray("6\r"));
    // Row r, column 1 sits at 1 + (r - 1) × 5, and 1 + 11 × 5 = 56 for row 12.
    QCOMPARE(lines[1 + 55], QByteArray("row 12\r"));

    f.restart();
    QCOMPARE(f->StringGrid_lizenzen->rowCount(), 12);
    for (int row = 10; row <= 12; ++row)
        QCOMPARE(f->StringGrid_lizenzen->cell(1, row), QStringLiteral("row %1").arg(row));
    // Row 13 lies past R and is not stored; the rows up to the held one are numbered.
    QCOMPARE(f->StringGrid_lizenzen->cell(1, 13), QString());
    QCOMPARE(f->StringGrid_lizenzen->cell(0, 12), QStringLiteral("12"));

    // A removed row becomes the held row past the end and keeps its cells in the file.
    f->SpinButton_lizenzenUpClick();
    f->Button_saveClick();
    f.restart();
    QCOMPARE(f->StringGrid_lizenzen->rowCount(), 11);
    QCOMPARE(f->StringGrid_lizenzen->cell(1, 11), QStringLiteral("row 11"));
    QCOMPARE(f->StringGrid_lizenzen->cell(1, 12), QString());
}

void SavedOrderTest::preparedFileRestoresTextsAndNetSum_data()
{
    QTest::addColumn<QByteArray>("netSumLine");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");

    const QStringList unread{QString::fromUtf8(velmaro::kNetSumUnreadMessage)};
    // 1.53E+3 euros reads as 153,000 cents and is shown with a thousands separator.
    QTest::newRow("net sum") << QByteArray(" 1.53000000000000E+0003\r\n") << qint64(153000)
                             << "1,530.00" << QStringList();
    // An empty line means the file ends right after the order lines, which gives the "unread"
    // message rather than the "unusable" one.
    QTest::newRow("net sum line missing") << QByteArray() << qint64(0) << "0.00" << unread;
    // A complete file whose net sum cannot be used is not said to end early.
    const QStringList unusable{QString::fromStdString(
        velmaro::NetSumReadingMessage(velmaro::NetSumReading::Unusable, {}))};
    // A decimal comma, NaN, an exponent out of range, a negative sum and 1E+10 euros each leave
    // the net sum at zero.
    for (const char* line : {"15,30", "nan", "1.0E+9999", "-1.00000000000000E+0000", "1E+0010"})
        QTest::newRow(line) << QByteArray(line) + "\r\n" << qint64(0) << "0.00" << unusable;
    // 2,500.875 euros becomes 250,088 cents, with the half cent rounded up.
    QTest::newRow("to the cent") << QByteArray(" 2.50087500000000E+0003\r\n") << qint64(250088)
                                 << "2,500.88" << QStringList();
}

void SavedOrderTest::preparedFileRestoresTextsAndNetSum()
{
    QFETCH(QByteArray, netSumLine);
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    const velmaro::SavedOrder order = sampleOrder();
    QByteArray bytes = formatted(order);
    // 25 bytes is the length of " 1.53000000000000E+0003\r\n", the net-sum line of the sample
    // order.
    bytes.chop(25); // the net-sum line
    bytes += netSumLine;
    // The lambda writes the file before the window starts, so the order is read by the start-up
    // load rather than by the load button.
    WindowFixture f([&] { writeFile(kOrderFile, bytes); });

    QVERIFY(f.desktop.errors.isEmpty());
    // The input limits (4 for a card group, 5 for the expiry) are for typing only.
    const QList<QLineEdit*> fields = storedFields(f.window());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields[i]->text(), QString::fromStdString(order.texts[static_cast<size_t>(i)]));
    QCOMPARE(f->orderText().allUtf8(), order.orderLines);
    QCOMPARE(f->StringGrid_lizenzen->cell(1, 1), QStringLiteral("Lumo "));
    QCOMPARE(f->StringGrid_lizenzen->cell(5, 9), QStringLiteral("held past the shown rows"));
    QCOMPARE(f->StringGrid_adresse->cell(1, 6), QStringLiteral("seventh"));
    // Column 0 of the address grid holds labels that the file never touches, so "Company" stays.
    QCOMPARE(f->StringGrid_adresse->cell(0, 0), QStringLiteral("Company"));
    QCOMPARE(f->netSum(), velmaro::Money::fromCents(cents));
    QCOMPARE(f->Edit_sumnet->text(), shown);
    QCOMPARE(f.desktop.messages, messages);

    // Saved again, the file says what the window holds, long texts and net sum included.
    f->Button_saveClick();
    velmaro::SavedOrder again = order;
    // The expected file takes the net sum as read (zero for unusable lines) and bank transfer,
    // because the payment choice is not restored.
    again.netSum = velmaro::Money::fromCents(cents);
    again.payment = velmaro::Payment::BankTransfer;
    QCOMPARE(fileBytes(kOrderFile), formatted(again));
}

void SavedOrderTest::damagedFileLeavesTheWindowUnchanged_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");

    // Index 0 is R, 46 is A, 54 location, 55 delivery and 64 the order line count. The last two
    // rows sit one past the row and line limits.
    QTest::newRow("abc as row count") << 0 << QByteArray("abc");
    QTest::newRow("abc as location") << 54 << QByteArray("abc");
    QTest::newRow("abc as line count") << 64 << QByteArray("abc");
    QTest::newRow("count with a letter") << 46 << QByteArray("6x");
    QTest::newRow("index beyond 32 bits") << 55 << QByteArray("99999999999");
    QTest::newRow("row count above the limit") << 0 << QByteArray("10001");
    QTest::newRow("line count above the limit") << 64 << QByteArray("1000001");
}

void SavedOrderTest::damagedFileLeavesTheWindowUnchanged()
{
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    WindowFixture f;
    f->StringGrid_lizenzen->setCell(1, 1, QStringLiteral("Lumo "));
    f->StringGrid_adresse->setCell(1, 0, QStringLiteral("Example Ltd"));
    WindowFixture::choose(f->ComboBox_location, 2);
    f->Edit_visa1->setText(QStringLiteral("4111"));
    f->orderText().setLines({"kept line"});
    const QStringList before = snapshot(f.window());

    // A file that would change everything, but for its damaged line.
    QList<QByteArray> lines = formatted(sampleOrder()).split('\n');
    // The split on '\n' leaves each line with its '\r' and a last, empty piece after the final
    // "\r\n". Both are removed so that crLfLines can rebuild the file.
    for (QByteArray& l : lines)
        l.chop(1);
    lines.removeLast();
    lines[line] = text;
    writeFile(kOrderFile, crLfLines(lines));

    f->Button_loadClick();

    // The load rejects the whole file with one error, and the snapshot shows that no field was
    // changed on the way.
    QCOMPARE(f.desktop.errors, QStringList{QStringLiteral("Invalid numeric input.")});
    QCOMPARE(snapshot(f.window()), before);
}

void SavedOrderTest::damagedFileAtStartIsReported()
{
    // A file that fails at its first line leaves the start-up defaults: an empty memo, 9 rows and
    // location index 1.
    WindowFixture f([] { writeFile(kOrderFile, "abc\r\n"); });
    QCOMPARE(f.desktop.errors, QStringList{QStringLiteral("Invalid numeric input.")});
    QCOMPARE(f->Memo1->toPlainText(), QString());
    QCOMPARE(f->StringGrid_lizenzen->rowCount(), 9);
    QCOMPARE(f->ComboBox_location->currentIndex(), 1);
    QVERIFY(f->netSum().isZero());
}

void SavedOrderTest::loadWithoutFileReportsFileNotFound()
{
    WindowFixture f;
    f->orderText().setLines({"kept line"});
    const QStringList before = snapshot(f.window());
    f->Button_loadClick();
    // A missing file reports an error and, as the snapshot shows, changes nothing.
    QCOMPARE(f.desktop.errors, QStringList{QStringLiteral("File not found.")});
    QCOMPARE(snapshot(f.window()), before);
}

void SavedOrderTest::fileEndingEarlyLoadsWhatItHolds()
{
    // The file stops inside the location line: the tables come back, "7" is no location, the
    // rest reads as zeros and empty texts.
    QList<QByteArray> lines = formatted(sampleOrder()).split('\n');
    QByteArray bytes;
    for (int i = 0; i < 54; ++i)
        bytes += lines[i] + '\n';
    // A "7" without a line end stands in the location line. It is out of the list's range, which
    // leaves index -1.
    bytes += "7";
    WindowFixture f;
    f->Edit_vatno->setText(QStringLiteral("old"));
    f->orderText().setLines({"old line"});
    writeFile(kOrderFile, bytes);

    f->Button_loadClick();

    QVERIFY(f.desktop.errors.isEmpty());
    QCOMPARE(f->StringGrid_lizenzen->cell(2, 1), QStringLiteral("4711"));
    QCOMPARE(f->StringGrid_adresse->cell(1, 5), QStringLiteral("ann@example.org"));
    QCOMPARE(f->ComboBox_location->currentIndex(), -1);
    QCOMPARE(f->ComboBox_versand->currentIndex(), 0);
    QCOMPARE(f->ComboBox_zahlung->currentIndex(), 0);
    QCOMPARE(f->Edit_vatno->text(), QString());
    QCOMPARE(f->Memo1->toPlainText(), QString());
    QVERIFY(f->netSum().isZero());
    QCOMPARE(f.desktop.messages, QStringList{QString::fromUtf8(velmaro::kNetSumUnreadMessage)});
    // Loading never rewrites the file it read.
    QCOMPARE(fileBytes(kOrderFile), bytes);

    // Nothing at all: one-row tables, no selections past the lists' starts.
    writeFile(kOrderFile, "");
    // An empty file reads as zero rows, leaving each table with one row and every combo at index
    // 0.
    f->Button_loadClick();
    QVERIFY(f.desktop.errors.isEmpty());
    QCOMPARE(f->StringGrid_lizenzen->rowCount(), 1);
    QCOMPARE(f->StringGrid_adresse->rowCount(), 1);
    QCOMPARE(f->StringGrid_lizenzen->cell(2, 1), QString());
    QCOMPARE(f->ComboBox_location->currentIndex(), 0);

    // At the start, the box comes over the window as it shows the loaded order: a price, and
    // the guide or the licence table, not both.
    f.desktop.messages.clear();
    QStringList behindTheBox;
    // The hook runs while the message box is up, recording the price and how many of the guide and
    // licence table are visible.
    f.desktop.whileMessageShows = [&] {
        behindTheBox << f->Edit_einzelpreis->text()
                     << QString::number(f->Label_help->isVisible() +
                                        f->StringGrid_lizenzen->isVisible());
    };
    f.restart();
    QCOMPARE(f.desktop.messages.size(), 1);
    // The price matches the final one, and the sum of 1 means exactly one of guide and table
    // shows.
    QCOMPARE(behindTheBox, (QStringList{f->Edit_einzelpreis->text(), "1"}));
}

void SavedOrderTest::savingTwiceWritesTwice()
{
    WindowFixture f;
    f->orderText().setLines({"first"});
    f->Button_saveClick();
    f->orderText().setLines({"second", "third"});
    f->Button_saveClick();
    QVERIFY(f.desktop.errors.isEmpty());
    QVERIFY(f->savedFlag());
    const QList<QByteArray> lines = fileBytes(kOrderFile).split('\n');
    // With R = 9, the order line count sits at 64, so the second save's two lines replace the
    // first save's one.
    QCOMPARE(lines.mid(64, 3), (QList<QByteArray>{"2\r", "second\r", "third\r"}));
}

void SavedOrderTest::hostileFileAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("netSumLine"); // of the sample order
    // A cents value of -1 means the file was refused and the defaults stayed.
    QTest::addColumn<qint64>("cents");          // the net sum read; -1: the defaults stayed
    QTest::addColumn<QString>("error");

    const QString denied = QStringLiteral("File access denied.");
    const QByteArray sum = " 1.53000000000000E+0003";
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << "pipe" << sum << qint64(-1) << denied;
    QTest::newRow("link to a pipe") << "pipe link" << sum << qint64(-1) << denied;
    QTest::newRow("link to a device") << "device" << sum << qint64(-1) << denied;
#endif
    QTest::newRow("directory") << "directory" << sum << qint64(-1) << denied;
    // A file one byte over kMaxOrderFileBytes is refused as numeric input. One of exactly that
    // size loads in full.
    QTest::newRow("sparse file past the bound")
        << "sparse" << sum << qint64(-1) << "Invalid numeric input.";
    QTest::newRow("sparse file at the bound")
        << "sparse, at the bound" << sum << qint64(153000) << QString();
    QTest::newRow("LF line ends") << "LF" << sum << qint64(153000) << QString();
    QTest::newRow("written on Windows") << "Windows-1252" << sum << qint64(153000) << QString();
    QTest::newRow("UTF-8 with a character cut off at the end")
        << "cut UTF-8" << sum << qint64(153000) << QString();
    QTest::newRow("UTF-8 with a byte-order mark") << "BOM" << sum << qint64(153000) << QString();
    // 1E+9 euros is the limit, 100,000,000,000 cents. 8E+10 lies past it, reads as zero and
    // reports no error.
    QTest::newRow("net sum at the limit")
        << "CR LF" << QByteArray(" 1.00000000000000E+0009") << qint64(100'000'000'000) << QString();
    QTest::newRow("net sum past the limit")
        << "CR LF" << QByteArray(" 8.00000000000000E+0010") << qint64(0) << QString();
}

void SavedOrderTest::hostileFileAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, netSumLine);
    QFETCH(qint64, cents);
    QFETCH(QString, error);
    velmaro::SavedOrder order = sampleOrder();
    // Forty rows take the row numbering well past the default nine.
    order.licenceRowCount = 40;
    order.licenceRows.resize(40);
    if (kind == QLatin1String("Windows-1252"))
        order.texts[0] = "M\xfcller \x80";
    else if (kind == QLatin1String("cut UTF-8") || kind == QLatin1String("BOM"))
        order.texts[0] = "M\u00fcller \u20ac";
    QByteArray bytes = formatted(order);
    bytes.chop(25);
    bytes += netSumLine + "\r\n";
    // Two bytes of an unfinished UTF-8 sequence follow the last line. For "BOM" the three-byte
    // UTF-8 mark goes in front.
    if (kind == QLatin1String("cut UTF-8"))
        bytes += "\xe2\x82";
    else if (kind == QLatin1String("BOM"))
        bytes.prepend("\xef\xbb\xbf");

    // The setup runs before the window starts, in the current directory where the window looks for
    // the file.
    WindowFixture f([&] {
#ifdef Q_OS_UNIX
        if (kind == QLatin1String("pipe"))
            QVERIFY(mkfifo("order.qzo", 0600) == 0);
        if (kind == QLatin1String("pipe link"))
            QVERIFY(mkfifo("pipe", 0600) == 0 && QFile::link(QStringLiteral("pipe"), kOrderFile));
#endif
        if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), kOrderFile));
        else if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkdir(kOrderFile));
        else if (!kind.startsWith(QLatin1String("pipe")))
            writeFile(kOrderFile,
                      kind == QLatin1String("LF") ? bytes.replace("\r\n", "\n") : bytes);
        if (kind.startsWith(QLatin1String("sparse")))
            QVERIFY(QFile::resize(kOrderFile,
                                  velmaro::kMaxOrderFileBytes + (kind == QLatin1String("sparse"))));
    });

    QCOMPARE(f.desktop.errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (cents < 0) {
        QCOMPARE(f->Memo1->toPlainText(), QString());
        QCOMPARE(f->ComboBox_location->currentIndex(), 1);
        // Nor is anything but a regular file replaced (not tried on /dev/zero, which is at stake).
        if (error == QLatin1String("File access denied.") && kind != QLatin1String("device")) {
            f->Button_saveClick();
            QCOMPARE(f.desktop.errors, QStringList(2, error));
            QVERIFY(!QFileInfo(kOrderFile).isFile() && !f->savedFlag());
        }
        return;
    }
    // Column 0 numbers every one of the 40 restored rows.
    for (int row = 1; row <= 40; ++row)
        QCOMPARE(f->StringGrid_lizenzen->cell(0, row), QString::number(row));
    // Saved again, the file holds everything as it was written, in the system code page.
    if (kind == QLatin1String("Windows-1252"))
        order.texts[0] = "M\u00fcller \u20ac";
    // Payment is not restored, so it saves as bank transfer, and the net sum saves as read.
    order.payment = velmaro::Payment::BankTransfer;
    order.netSum = velmaro::Money::fromCents(cents);
    f->Button_saveClick();
    QCOMPARE(fileBytes(kOrderFile), formatted(order));

    // At the net sum's limit "+" adds nothing.
    WindowFixture::click(f->Button_add);
    // Only the "net sum at the limit" row reaches kMaxNetSum. There the click adds no line and
    // reports an error; in every other row it adds one line.
    const bool atLimit = order.netSum == velmaro::kMaxNetSum;
    QCOMPARE(f->orderText().count(), static_cast<int>(order.orderLines.size()) + !atLimit);
    QCOMPARE(f.desktop.errors, atLimit
                                   ? QStringList{"The net sum would exceed 1,000,000,000.00 EUR."}
                                   : QStringList());
}

QTEST_MAIN(SavedOrderTest)
#include "saved_order_test.moc"
