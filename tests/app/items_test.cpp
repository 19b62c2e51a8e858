// "+" and "Clear": the order header, both item line formats, the entry checks and the net sum.
#include "window_fixture.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

QStringList header()
{
    return {"Purchase Order to VELMARO Software",
            "",
            "P.O.:",
            "Date: " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            "",
            "We hereby order:",
            ""};
}

// Selecting the whole text first makes the typed digits replace the spin box's value instead of
// being added to it.
void typeNumber(WindowFixture& f, const QString& text)
{
    f->SpinEdit_anzahl->setFocus();
    f->SpinEdit_anzahl->selectAll();
    QTest::keyClicks(f->SpinEdit_anzahl, text);
}

void typeLicenceNo(WindowFixture& f, const QString& text)
{
    f->Edit_lizno->clear();
    QTest::keyClicks(f->Edit_lizno, text);
}

const QString kFirstProgramLine = QStringLiteral("1 Qorvex Individual  English : 383.00 EUR");

} // namespace

class ItemsTest : public QObject {
    Q_OBJECT
private slots:
    void headerOnlyWhileTheTextHoldsAtMostOneLine_data();
    void headerOnlyWhileTheTextHoldsAtMostOneLine();
    void itemLineFormats();
    void licenceNumberMustBeANonZeroWholeNumber();
    void licenceNumberIsCheckedBeforeTheLanguage();
    void noProgramOrBundleSelected();
    void netSumAcrossAddsAndClear();
    void undoBringsBackWhatClearTook();
};

// A trailing break still counts as one line, so "Ref 12\n" gets the header. "\n\n" counts as two
// empty lines, so no header is added and those lines are kept.
void ItemsTest::headerOnlyWhileTheTextHoldsAtMostOneLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << header() + QStringList{kFirstProgramLine};
    QTest::newRow("one line") << QStringLiteral("Ref 12")
                              << QStringList{"Ref 12"} + header() + QStringList{kFirstProgramLine};
    QTest::newRow("one line with break")
        << QStringLiteral("Ref 12\n")
        << QStringList{"Ref 12"} + header() + QStringList{kFirstProgramLine};
    QTest::newRow("two lines") << QStringLiteral("a\nb")
                               << QStringList{"a", "b", kFirstProgramLine};
    QTest::newRow("two empty lines")
        << QStringLiteral("\n\n") << QStringList{"", "", kFirstProgramLine};
}

// After "+", the text always ends in a line break, so the next item starts on a line of its own.
void ItemsTest::headerOnlyWhileTheTextHoldsAtMostOneLine()
{
    QFETCH(QString, before);
    QFETCH(QStringList, expected);
    WindowFixture f;
    f->Memo1->setPlainText(before);
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->orderText().all(), expected);
    QVERIFY(f->orderText().endsWithLineBreak());
    QVERIFY(f.desktop.messages.isEmpty());
}

// Each add keeps the previous add's choices except those changed before it. Because "a\nb\n" is
// two lines, no header is written.
void ItemsTest::itemLineFormats()
{
    WindowFixture f;
    f->Memo1->setPlainText(QStringLiteral("a\nb\n"));

    WindowFixture::choose(f->ComboBox_lizenztyp, 1);
    typeNumber(f, QStringLiteral("2"));
    WindowFixture::click(f->Button_add);

    // A name that ends in a blank keeps it.
    WindowFixture::choose(f->ComboBox_programm, 1);
    WindowFixture::choose(f->ComboBox_language, 0);
    WindowFixture::choose(f->ComboBox_lizenztyp, 0);
    typeNumber(f, QStringLiteral("1"));
    WindowFixture::click(f->Button_add);

    // An update line takes the kind and the licence number, but neither the licence type nor
    // the hidden number field: it counts the one update it charges.
    WindowFixture::choose(f->ComboBox_programm, 0);
    WindowFixture::choose(f->ComboBox_language, 1);
    typeNumber(f, QStringLiteral("3"));
    WindowFixture::choose(f->ComboBox_updateneu, 2);
    typeLicenceNo(f, QStringLiteral("4711"));
    WindowFixture::click(f->Button_add);

    WindowFixture::choose(f->ComboBox_paket, 1);
    WindowFixture::choose(f->ComboBox_programm, 1);
    WindowFixture::choose(f->ComboBox_updateneu, 1);
    WindowFixture::click(f->Button_add);

    // Back to "New": the number field still holds 3; the licence number is neither tested nor
    // written.
    WindowFixture::choose(f->ComboBox_updateneu, 0);
    WindowFixture::click(f->Button_add);

    QCOMPARE(f->orderText().all(),
             QStringList({"a", "b", "2 Qorvex Network Floating  English : 919.20 EUR",
                          "1 Lumo  Individual  Deutsch : 107.00 EUR",
                          "1 Qorvex Update Win64 English #4711 : 50.00 EUR",
                          "1 Studio Office Pack Update (Win32/64) English #4711 : 120.00 EUR",
                          "3 Studio Office Pack Individual  English : 2,805.75 EUR"}));
    QVERIFY(f.desktop.messages.isEmpty());
}

void ItemsTest::licenceNumberMustBeANonZeroWholeNumber()
{
    WindowFixture f;
    WindowFixture::choose(f->ComboBox_updateneu, 1);
    for (const QString& rejected : {QString(), QStringLiteral("0"), QStringLiteral("abc"),
                                    QStringLiteral("12x"), QStringLiteral("4711 ")}) {
        f.desktop.messages.clear();
        typeLicenceNo(f, rejected);
        f->Button_add->setFocus();
        WindowFixture::click(f->Button_add);
        // "4711 " is rejected because of its trailing blank, so the entry is not trimmed before
        // the check.
        QVERIFY2(f.desktop.messages == QStringList{"Liz. No."}, qPrintable(rejected));
        QVERIFY2(f->Edit_lizno->hasFocus(), qPrintable(rejected));
        QCOMPARE(f->orderText().count(), 0);
        QVERIFY(f->netSum().isZero());
    }
    f.desktop.messages.clear();
    typeLicenceNo(f, QStringLiteral("4711"));
    WindowFixture::click(f->Button_add);
    QVERIFY(f.desktop.messages.isEmpty());
    // The text was empty, so the header comes first and the update line lands at index 7.
    QCOMPARE(f->orderText().line(7),
             QStringLiteral("1 Qorvex Update (Win32/64) English #4711 : 40.00 EUR"));
}

// Each failed click adds exactly one message and no line. The licence message comes before the
// language one.
void ItemsTest::licenceNumberIsCheckedBeforeTheLanguage()
{
    WindowFixture f;
    // Francais chosen, then another program: no language is selected.
    WindowFixture::choose(f->ComboBox_programm, 2);
    WindowFixture::choose(f->ComboBox_language, 2);
    WindowFixture::choose(f->ComboBox_programm, 3);
    WindowFixture::choose(f->ComboBox_updateneu, 1);

    WindowFixture::click(f->Button_add);
    QCOMPARE(f.desktop.messages, QStringList{"Liz. No."});
    QVERIFY(f->Edit_lizno->hasFocus());

    typeLicenceNo(f, QStringLiteral("4711"));
    WindowFixture::click(f->Button_add);
    QCOMPARE(f.desktop.messages, QStringList({"Liz. No.", "Language"}));
    QVERIFY(f->ComboBox_language->hasFocus());
    QCOMPARE(f->orderText().count(), 0);
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("0"));

    WindowFixture::choose(f->ComboBox_language, 2);
    WindowFixture::click(f->Button_add);
    // The successful add shows no further message, so the count stays at two.
    QCOMPARE(f.desktop.messages.size(), 2);
    QCOMPARE(f->orderText().line(7),
             QStringLiteral("1 Brandle Update (Win32/64) Francais #4711 : 40.00 EUR"));
}

// After each choice in ComboBox_paket, no program is selected. The click moves focus to the
// program list and shows that list's heading: "Bundle" for 1, "Software" for 0.
void ItemsTest::noProgramOrBundleSelected()
{
    WindowFixture f;
    for (int paket : {1, 0}) {
        WindowFixture::choose(f->ComboBox_paket, paket);
        f->Button_add->setFocus();
        WindowFixture::click(f->Button_add);
        QVERIFY(f->ComboBox_programm->hasFocus());
    }
    // The message is the list's heading, so it names what is missing.
    QCOMPARE(f.desktop.messages, QStringList({"Bundle", "Software"}));
    QCOMPARE(f->orderText().count(), 0);
    QVERIFY(f->netSum().isZero());
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("0"));

    // Once a program is chosen, the add succeeds with the default line after the header.
    WindowFixture::choose(f->ComboBox_programm, 0);
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->orderText().line(7), kFirstProgramLine);
}

void ItemsTest::netSumAcrossAddsAndClear()
{
    WindowFixture f;
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("383.00"));

    // 5 x 741.00 less 32.5 % is 2500.875, priced 2,500.88: the sum adds the lines as written.
    WindowFixture::choose(f->ComboBox_paket, 1);
    WindowFixture::choose(f->ComboBox_programm, 0);
    typeNumber(f, QStringLiteral("5"));
    WindowFixture::click(f->Button_add);
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->orderText().count(), 10);
    // Clicking "+" twice with unchanged choices writes the same line twice.
    QCOMPARE(f->orderText().line(8), f->orderText().line(9));
    QCOMPARE(f->orderText().line(9),
             QStringLiteral("5 Studio Starter Pack Individual  English : 2,500.88 EUR"));
    // 383.00 + 2,500.88 + 2,500.88 = 5,384.76, or 538476 cents. Adding the unrounded 2,500.875
    // twice would give 5,384.75.
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("5,384.76"));
    QCOMPARE(f->netSum(), velmaro::Money::fromCents(538476));

    const velmaro::Money itemPrice = f->itemPrice();
    WindowFixture::click(f->Button_clear);
    QCOMPARE(f->Memo1->toPlainText(), QString());
    QVERIFY(f->netSum().isZero());
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("0.00"));
    QCOMPARE(f->itemPrice(), itemPrice);

    // A new order starts with a new header and a sum of its own lines only.
    WindowFixture::choose(f->ComboBox_paket, 0);
    WindowFixture::choose(f->ComboBox_programm, 0);
    typeNumber(f, QStringLiteral("2"));
    WindowFixture::click(f->Button_add);
    // Eight lines: the seven header lines plus one item, because Clear left the text empty.
    QCOMPARE(f->orderText().count(), 8);
    // Only this line's price is summed; nothing is carried over from the 5,384.76 before Clear.
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("574.50"));
}

void ItemsTest::undoBringsBackWhatClearTook()
{
    WindowFixture f;
    WindowFixture::click(f->Button_add);
    // Location 2 is "World", which hides the VAT number field. Payment then completes without one.
    WindowFixture::choose(f->ComboBox_location, 2);
    WindowFixture::click(f->Button_zahlung);
    const QString text = f->Memo1->toPlainText();
    const velmaro::PaymentCode code = f->paymentCode();
    QVERIFY(code.ready());
    WindowFixture::click(f->Button_clear);
    // Undo in Memo1 brings back the text, the 383.00 sum and the payment code as they were before
    // Clear.
    QTest::keyClick(f->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->Memo1->toPlainText(), text);
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("383.00"));
    QCOMPARE(f->paymentCode().payload, code.payload);
    QCOMPARE(f->paymentCode().text, code.text);
    QTest::keySequence(f->Memo1, QKeySequence::Redo);
    QVERIFY(f->Memo1->toPlainText().isEmpty() && f->netSum().isZero());
    // Redo repeats Clear and resets the payment code to its not-yet state.
    QCOMPARE(f->paymentCode().text, std::string(velmaro::kNoPaymentCodeYet));
    // The undo of "---->" stays text only.
    QTest::keyClick(f->Memo1, Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back Clear again. The second takes back what "Button_zahlung" wrote,
    // leaving the eight lines of the first add. The payment code stays ready and the sum stays
    // 383.00, because only the text is undone.
    QTest::keyClick(f->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f->orderText().count(), 8);
    QVERIFY(f->paymentCode().ready() && f->netSum() == velmaro::Money::fromCents(38300));
}

QTEST_MAIN(ItemsTest)
#include "items_test.moc"
