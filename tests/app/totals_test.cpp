// Delivery and payment controls and the closing blocks that "---->" appends, driven through the
// real window: the net sum comes from "+", the choices from the lists as a user picks them.
#include "controls/field_mark.h"
#include "core/seller.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using velmaro::Delivery;
using velmaro::IndexOf;
using velmaro::Location;
using velmaro::Payment;

const QString kReleaseLine =
    QStringLiteral("Software released by key code after receipt of payment");

// Seller constants are string views; the length is passed, so none of them needs a terminating
// null.
QString seller(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

QString payPalLink()
{
    return seller(velmaro::seller::kPayPalLink);
}

// The BIC line that the payment label and the closing block are expected to show, built from the
// seller's BIC and bank name.
QString bicLine()
{
    return QStringLiteral("BIC: ") + seller(velmaro::seller::kBic) + QStringLiteral(" (") +
           seller(velmaro::seller::kBankName) + QStringLiteral(")");
}

// Adds the first program (383.00) with "+".
void addFirstProgram(WindowFixture& f)
{
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->netSum(), velmaro::Money::fromEuros(383));
}

// The order text from line index `first` to the end.
QStringList linesFrom(WindowFixture& f, int first)
{
    return f->orderText().all().mid(first);
}

// Presses "---->" and returns what it appended.
QStringList close(WindowFixture& f)
{
    // The line count before the press lets the caller get only what this press appended.
    const int before = f->orderText().count();
    WindowFixture::click(f->Button_zahlung);
    return linesFrom(f, before);
}

// Built from the labels the window shows at the time of the call: an empty line, the payment kind,
// both labels and the release line.
QStringList bankTransferBlock(WindowFixture& f)
{
    return {QString(), QStringLiteral("Payment: bank transfer"), f->Label_zahlungstext2->text(),
            f->Label_zahlungstext3->text(), kReleaseLine};
}

// Seven empty lines, a blank line plus six address cells, which is what an empty address grid adds
// after the payment block.
const QStringList kEmptyAddress = {"", "", "", "", "", "", ""};

// True when the field shows its text from the first character on: the first character stands
// where it stands once the field has scrolled it into view.
bool showsFirstCharacter(QLineEdit* field)
{
    // The centre of the cursor rectangle stands for where the character at the cursor is drawn.
    const auto firstCharacterX = [field] {
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    field->grab(); // painted as the user sees it, the cursor at the end
    const int end = field->cursorPosition();
    // Moving the cursor does not repaint, so this reading still reflects the scroll of the painted
    // state.
    field->setCursorPosition(0);
    const int shown = firstCharacterX();
    field->grab(); // scrolled, if need be, to bring the first character into view
    const bool unscrolled = firstCharacterX() == shown;
    // The cursor goes back, leaving the field as it was found.
    field->setCursorPosition(end);
    return unscrolled;
}

} // namespace

class TotalsTest : public QObject {
    Q_OBJECT
private slots:
    void totalsBlockByLocationAndDelivery_data();
    void totalsBlockByLocationAndDelivery();
    void europeanUnionAsksForTheVatNumberFirst();
    void vatNumberIsCheckedAsTypedAndBeforeItIsWritten();
    void nothingToCloseWithoutNetSum();
    void bankTransferAndAddressBlocks();
    void payPalLinkCarriesTheTotalToTheCent();
    void closingTwiceAppendsTwoSequencesWithTheValuesOfTheMoment();
    void vatNumberStaysInItsFieldButIsWrittenOnlyInTheUnion();
    void postageAndVatFieldFollowEveryChange();
    void paymentLabelsFollowThePaymentKind();
    void amountsShowWhole();
};

// Each row gives the location and delivery indices, the VAT number to type, the expected totals
// lines and the total in cents.
void TotalsTest::totalsBlockByLocationAndDelivery_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("delivery");
    QTest::addColumn<QString>("vatNo");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<qint64>("totalCents");

    // 19 % of 383.00 is 72.77, so the total is 383.00 + 0.00 + 72.77 = 455.77.
    QTest::newRow("Deutschland, download")
        << IndexOf(Location::Deutschland) << IndexOf(Delivery::Download) << QString()
        << QStringList{"", "sum net: 383.00 EUR", "Postage cost: 0.00 EUR", "19% VAT :72.77",
                       "Sum total: 455.77 EUR"}
        << qint64(45577);
    // VAT is due on the postage as well: 19 % of 393.00, not of 383.00.
    QTest::newRow("Deutschland, CD-ROM")
        << IndexOf(Location::Deutschland) << IndexOf(Delivery::CdRom) << QString()
        << QStringList{"", "sum net: 383.00 EUR", "Postage cost: 10.00 EUR", "19% VAT :74.67",
                       "Sum total: 467.67 EUR"}
        << qint64(46767);
    // Outside the Union no VAT line is written: 383.00 plus 60.00 postage gives 443.00.
    QTest::newRow("World, CD-ROM")
        << IndexOf(Location::World) << IndexOf(Delivery::CdRom) << QString()
        << QStringList{"", "sum net: 383.00 EUR", "Postage cost: 60.00 EUR",
                       "Sum total: 443.00 EUR"}
        << qint64(44300);
    // In the Union a passing VAT number leaves out the VAT line and adds a blank line and the
    // number after the total: 383.00 + 25.00 = 408.00.
    QTest::newRow("European Union, CD-ROM")
        << IndexOf(Location::EuropeanUnion) << IndexOf(Delivery::CdRom)
        << QStringLiteral("ATU13585627") << QStringList{"",
                                                        "sum net: 383.00 EUR",
                                                        "Postage cost: 25.00 EUR",
                                                        "Sum total: 408.00 EUR",
                                                        "",
                                                        "European VAT No.: ATU13585627"}
        << qint64(40800);
}

void TotalsTest::totalsBlockByLocationAndDelivery()
{
    QFETCH(int, location);
    QFETCH(int, delivery);
    QFETCH(QString, vatNo);
    QFETCH(QStringList, totals);
    QFETCH(qint64, totalCents);

    WindowFixture f;
    addFirstProgram(f);
    // Location first, then delivery, then the VAT number, so the postage reflects both lists
    // before closing.
    WindowFixture::choose(f->ComboBox_location, location);
    WindowFixture::choose(f->ComboBox_versand, delivery);
    QTest::keyClicks(f->Edit_vatno, vatNo);

    const QStringList appended = close(f);
    // Totals, then the bank-transfer block, then the empty address, with nothing in between.
    QCOMPARE(appended, totals + bankTransferBlock(f) + kEmptyAddress);
    QCOMPARE(f->total(), velmaro::Money::fromCents(totalCents));
    QVERIFY(f.desktop.messages.isEmpty());
    QVERIFY(f.desktop.defaultNoQuestions.isEmpty()); // a number that passes goes through
}

void TotalsTest::europeanUnionAsksForTheVatNumberFirst()
{
    WindowFixture f;
    addFirstProgram(f);
    const QStringList items = f->orderText().all();
    QCOMPARE(f->ComboBox_location->currentIndex(), IndexOf(Location::EuropeanUnion));

    // Pressed directly instead of through close(), to show that nothing is appended at all.
    WindowFixture::click(f->Button_zahlung);
    QCOMPARE(f.desktop.messages,
             QStringList{QStringLiteral("European VAT number (Umsatzsteuer-Identnummer)")});
    QCOMPARE(f->focusWidget(), f->Edit_vatno);
    QCOMPARE(f->orderText().all(), items);
    // No total is kept either while the VAT number is missing.
    QVERIFY(f->total().isZero());

    // Any other text goes, once the customer says so for a number that does not pass.
    QTest::keyClicks(f->Edit_vatno, QStringLiteral("x"));
    // With an empty answer queue the recording desktop answers Yes; the question is not counted as
    // a message, so the message count stays at 1.
    const QStringList appended = close(f);
    QCOMPARE(f.desktop.messages.size(), 1);
    QCOMPARE(appended.mid(0, 6), (QStringList{"", "sum net: 383.00 EUR", "Postage cost: 0.00 EUR",
                                              "Sum total: 383.00 EUR", "", "European VAT No.: x"}));
    // The lines written before stay unchanged, and the block is only appended.
    QCOMPARE(f->orderText().all().mid(0, items.size()), items);
}

void TotalsTest::vatNumberIsCheckedAsTypedAndBeforeItIsWritten()
{
    using Answer = Desktop::Answer;
    const struct {
        const char* typed;
        std::optional<Answer> answer; // to the question; none for the German number's message
        const char* described;        // also the mark's tooltip; empty while there is no mark
    } rows[] = {
        {"DE 136 695 976", {}, "a German VAT number belongs to an order from Deutschland"},
        {"atu 1358 5626", Answer::No, "check digit does not match"},
        {"atu 1358 5626", Answer::Yes, "check digit does not match"},
        {"ATU1358", Answer::No, ""}, // too short yet for a verdict
    };
    // Each row gets a fresh window, so the question and message lists start empty. A German number
    // gives a message; a failing check digit asks a question whose No keeps the user at the field,
    // while Yes writes the number.
    for (const auto& row : rows) {
        const QString typed = QString::fromUtf8(row.typed);
        WindowFixture f;
        addFirstProgram(f);
        QTest::keyClicks(f->Edit_vatno, typed);
        // The mark's tooltip is compared only while it is visible, so a hidden mark counts as no
        // verdict.
        const auto* mark = f->findChild<FieldMark*>();
        // The field's accessible description carries the same verdict text that the mark shows.
        QCOMPARE(f->Edit_vatno->accessibleDescription(), QString::fromUtf8(row.described));
        QCOMPARE(mark->isVisible() ? mark->toolTip() : QString(), QString::fromUtf8(row.described));
        // Only rows that expect a question queue an answer.
        if (row.answer)
            f.desktop.answers << *row.answer;
        const QStringList appended = close(f);
        QCOMPARE(f.desktop.defaultNoQuestions.size(), row.answer ? 1 : 0);
        QCOMPARE(f.desktop.messages.size(), row.answer ? 0 : 1);
        if (row.answer == Answer::Yes) {
            // Index 5 holds the VAT line in a Union block: blank, net sum, postage, total, blank,
            // VAT number.
            QCOMPARE(appended[5], QStringLiteral("European VAT No.: ") + typed);
            continue;
        }
        QVERIFY(appended.isEmpty());
        // A German number moves the focus to the location list, while a No to the question leaves
        // it on the VAT field with the typed text selected.
        QCOMPARE(f->focusWidget(),
                 row.answer ? static_cast<QWidget*>(f->Edit_vatno) : f->ComboBox_location);
        QCOMPARE(f->Edit_vatno->selectedText(), row.answer ? typed : QString());
    }
}

void TotalsTest::nothingToCloseWithoutNetSum()
{
    // With a net sum of exactly 0 not even the missing VAT number is reported.
    WindowFixture f;
    // Text typed into the order memo by hand must come through a press of "---->" unchanged.
    QTest::keyClicks(f->Memo1, QStringLiteral("typed by hand"));
    WindowFixture::click(f->Button_zahlung);
    QCOMPARE(f->Memo1->toPlainText(), QStringLiteral("typed by hand"));
    QVERIFY(f.desktop.messages.isEmpty());

    addFirstProgram(f);
    // Clear empties the order, bringing the net sum back to zero after it had been 383.00.
    WindowFixture::click(f->Button_clear);
    QVERIFY(f->netSum().isZero());
    // World needs no VAT number, so nothing but the zero sum remains to keep the block from being
    // written.
    WindowFixture::choose(f->ComboBox_location, Location::World);
    const QString cleared = f->Memo1->toPlainText();
    WindowFixture::click(f->Button_zahlung);
    QCOMPARE(f->Memo1->toPlainText(), cleared);
    QVERIFY(f.desktop.messages.isEmpty());
}

void TotalsTest::bankTransferAndAddressBlocks()
{
    WindowFixture f;
    addFirstProgram(f);
    WindowFixture::choose(f->ComboBox_location, Location::World);
    // Six cells, with two of them empty and the e-mail address last.
    const QStringList address = {"Quillfield Instruments",    "R. Amsel", "Harbour Road 4", "", "",
                                 "r.amsel@quillfield.example"};
    // All but the last cell are set directly; the last is typed into an open editor below.
    for (int row = 0; row < address.size() - 1; ++row)
        f->StringGrid_adresse->setCell(1, row, address[row]);
    // The last cell is still being typed into when a screen reader presses "---->", which takes
    // no focus from the cell.
    const QModelIndex email = f->StringGrid_adresse->model()->index(5, 0);
    f->StringGrid_adresse->setCurrentIndex(email);
    // F2 opens the editor of the current cell, and the typing goes to the widget at that index.
    QTest::keyClick(f->StringGrid_adresse, Qt::Key_F2);
    QTest::keyClicks(f->StringGrid_adresse->indexWidget(email), address.last());
    const int before = f->orderText().count();
    // Pressed through the accessibility interface, which, unlike a click, takes no focus, so the
    // e-mail editor is still open when the order is written.
    QAccessible::queryAccessibleInterface(f->Button_zahlung)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // QTRY_VERIFY keeps the event loop running until lines arrive or its timeout passes, in case
    // the press is handled later.
    QTRY_VERIFY(f->orderText().count() > before);
    const QStringList appended = linesFrom(f, before);
    // The e-mail typed into the still open editor must already be part of the written address
    // block.
    QCOMPARE(appended, (QStringList{"", "sum net: 383.00 EUR", "Postage cost: 0.00 EUR",
                                    "Sum total: 383.00 EUR", "", "Payment: bank transfer",
                                    f->Label_zahlungstext2->text(), bicLine(), kReleaseLine, ""} +
                        address));
    // Index 6 is the IBAN line, after blank, net, postage, total, blank and payment kind.
    QVERIFY(appended[6].startsWith(QStringLiteral("IBAN: ")));
    QVERIFY(f->orderText().endsWithLineBreak());
}

void TotalsTest::payPalLinkCarriesTheTotalToTheCent()
{
    // Bundle row 8 costs 14,950.00; with German VAT the total is 17,790.50, which the link
    // must carry to the cent, not rounded to fewer digits.
    WindowFixture f;
    WindowFixture::choose(f->ComboBox_paket, 1);
    WindowFixture::choose(f->ComboBox_programm, 8);
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->netSum(), velmaro::Money::fromEuros(14950));
    WindowFixture::choose(f->ComboBox_location, Location::Deutschland);
    // The PayPal block carries the link with the total appended as /17790.50EUR, with a decimal
    // point, no thousands separator and both cents.
    WindowFixture::choose(f->ComboBox_zahlung, Payment::PayPal);
    // Only the e-mail cell is filled, so the address block stays blank up to its last cell.
    f->StringGrid_adresse->setCell(1, 5, QStringLiteral("buyer@example.org"));

    const QStringList appended = close(f);
    QCOMPARE(appended, (QStringList{"", "sum net: 14,950.00 EUR", "Postage cost: 0.00 EUR",
                                    "19% VAT :2,840.50", "Sum total: 17,790.50 EUR", "",
                                    "Payment: PayPal", payPalLink() + "/17790.50EUR", "", "", "",
                                    "", "", "", "", "buyer@example.org"}));
    // 2,840.50 is 19 % of 14,950.00, and 14,950.00 + 2,840.50 = 17,790.50, that is 1,779,050
    // cents.
    QCOMPARE(f->total(), velmaro::Money::fromCents(1779050));
}

void TotalsTest::closingTwiceAppendsTwoSequencesWithTheValuesOfTheMoment()
{
    WindowFixture f;
    addFirstProgram(f);
    WindowFixture::choose(f->ComboBox_location, Location::World);
    // World avoids the VAT question, and nothing changes between the two presses, so both
    // sequences must match line for line.
    const QStringList first = close(f);
    const QStringList second = close(f);
    QCOMPARE(second, first);

    // What is written stays written: a later change only shapes the next sequence.
    WindowFixture::choose(f->ComboBox_location, Location::Deutschland);
    WindowFixture::choose(f->ComboBox_versand, Delivery::CdRom);
    const int before = f->orderText().count();
    const QStringList third = close(f);
    // Takes the last 2 × first.size() + third.size() lines: the two earlier sequences must be
    // unchanged and the third must follow them.
    QCOMPARE(linesFrom(f, before - 2 * first.size()), first + first + third);
    // The third sequence follows the new choices, Deutschland with CD-ROM, giving the same figures
    // as that row of the data table.
    QCOMPARE(third.mid(2, 3),
             (QStringList{"Postage cost: 10.00 EUR", "19% VAT :74.67", "Sum total: 467.67 EUR"}));
}

void TotalsTest::vatNumberStaysInItsFieldButIsWrittenOnlyInTheUnion()
{
    WindowFixture f;
    addFirstProgram(f);
    // Typed in the Union, where the field shows; World then hides it.
    QTest::keyClicks(f->Edit_vatno, QStringLiteral("FR99123"));
    WindowFixture::choose(f->ComboBox_location, Location::World);
    QVERIFY(f->Edit_vatno->isHidden());

    const QStringList appended = close(f);
    QCOMPARE(appended.mid(0, 5), (QStringList{"", "sum net: 383.00 EUR", "Postage cost: 0.00 EUR",
                                              "Sum total: 383.00 EUR", ""}));
    QCOMPARE(appended[5], QStringLiteral("Payment: bank transfer"));
    // No appended line may contain the number, not only the line where the VAT number would go.
    for (const QString& line : appended)
        QVERIFY2(!line.contains(QStringLiteral("FR99123")), qPrintable(line));

    WindowFixture::choose(f->ComboBox_location, Location::EuropeanUnion);
    QVERIFY(!f->Edit_vatno->isHidden());
    // Hiding the field did not clear it.
    QCOMPARE(f->Edit_vatno->text(), QStringLiteral("FR99123"));
}

void TotalsTest::postageAndVatFieldFollowEveryChange()
{
    WindowFixture f;
    struct Step {
        QComboBox* list;
        int index;
        const char* postage;
        int postageEuros;
        bool vatShown;
    };
    // The steps run in order from the window's starting state, the Union with download. Postage
    // depends on both lists: CD-ROM costs 25.00 in the Union, 10.00 in Deutschland and 60.00 for
    // World, and download costs 0.00 anywhere; the VAT field shows only for the Union.
    const Step steps[] = {
        {f->ComboBox_versand, IndexOf(Delivery::CdRom), "25.00", 25, true},
        {f->ComboBox_location, IndexOf(Location::Deutschland), "10.00", 10, false},
        {f->ComboBox_location, IndexOf(Location::World), "60.00", 60, false},
        {f->ComboBox_versand, IndexOf(Delivery::Download), "0.00", 0, false},
        {f->ComboBox_location, IndexOf(Location::EuropeanUnion), "0.00", 0, true},
        {f->ComboBox_versand, IndexOf(Delivery::CdRom), "25.00", 25, true},
        {f->ComboBox_location, IndexOf(Location::World), "60.00", 60, false},
    };
    QCOMPARE(f->Edit_versandkosten->text(), QStringLiteral("0.00"));
    for (const Step& step : steps) {
        WindowFixture::choose(step.list, step.index);
        // Names the list and its choice in the failure message.
        const QString where = step.list->objectName() + QLatin1Char(' ') + step.list->currentText();
        QVERIFY2(f->Edit_versandkosten->text() == QLatin1String(step.postage), qPrintable(where));
        QVERIFY2(f->postage() == velmaro::Money::fromEuros(step.postageEuros), qPrintable(where));
        QVERIFY2(f->Edit_vatno->isHidden() == !step.vatShown, qPrintable(where));
        QVERIFY2(f->Label_vatno->isHidden() == !step.vatShown, qPrintable(where));
    }
}

void TotalsTest::paymentLabelsFollowThePaymentKind()
{
    WindowFixture f;
    const QList<QLineEdit*> cardFields = {f->Edit_visa1, f->Edit_visa2,   f->Edit_visa3,
                                          f->Edit_visa4, f->Edit_expdate, f->Edit_cardholder};

    // Bank transfer, as activation leaves it. The IBAN reads in groups of four.
    QCOMPARE(f->Label_zahlungstext->text(), QStringLiteral("bank transfer"));
    // Kept to compare with after the round trip through PayPal.
    const QString ibanLabel = f->Label_zahlungstext2->text();
    QVERIFY(ibanLabel.startsWith(QStringLiteral("IBAN: ")));
    // mid(6) drops the "IBAN: " prefix; the groups, joined, must give back the seller's IBAN.
    const QStringList groups = ibanLabel.mid(6).split(QLatin1Char(' '));
    QCOMPARE(groups.join(QString()), seller(velmaro::seller::kIban));
    // Every group has four characters except the last, which has one to four.
    for (int i = 0; i < groups.size(); ++i)
        QVERIFY2(i == groups.size() - 1 ? groups[i].size() <= 4 && !groups[i].isEmpty()
                                        : groups[i].size() == 4,
                 qPrintable(ibanLabel));
    QCOMPARE(f->Label_zahlungstext3->text(), bicLine());

    // Even a card field brought into view (as a loaded order might) goes again.
    f->Edit_visa2->show();
    WindowFixture::choose(f->ComboBox_zahlung, Payment::PayPal);
    QCOMPARE(f->Label_zahlungstext->text(), QStringLiteral("PayPal"));
    QCOMPARE(f->Label_zahlungstext2->text(), payPalLink());
    // The link has no trailing slash, so appending "/amount" yields a single slash.
    QVERIFY(!payPalLink().endsWith(QLatin1Char('/')));
    QCOMPARE(f->Label_zahlungstext3->text(), QString());
    for (QLineEdit* card : cardFields)
        QVERIFY2(card->isHidden(), qPrintable(card->objectName()));

    // Back to bank transfer, the IBAN and BIC labels return exactly as before.
    WindowFixture::choose(f->ComboBox_zahlung, Payment::BankTransfer);
    QCOMPARE(f->Label_zahlungstext->text(), QStringLiteral("bank transfer"));
    QCOMPARE(f->Label_zahlungstext2->text(), ibanLabel);
    QCOMPARE(f->Label_zahlungstext3->text(), bicLine());
    for (QLineEdit* card : cardFields)
        QVERIFY2(card->isHidden(), qPrintable(card->objectName()));
}

void TotalsTest::amountsShowWhole()
{
    WindowFixture f;
    // Two lines of 100 network licences of the dearest bundle.
    WindowFixture::choose(f->ComboBox_paket, 1);
    WindowFixture::choose(f->ComboBox_programm, 8);
    WindowFixture::choose(f->ComboBox_lizenztyp, 1);
    // selectAll, so the typed 100 replaces the preset number.
    f->SpinEdit_anzahl->selectAll();
    QTest::keyClicks(f->SpinEdit_anzahl, QStringLiteral("100"));
    WindowFixture::click(f->Button_add);
    WindowFixture::click(f->Button_add);
    QCOMPARE(f->Edit_sumnet->text(), QStringLiteral("1,943,500.00"));
    // The whole amount is also given as tooltip and as accessible description.
    QCOMPARE(f->Edit_sumnet->toolTip(), QStringLiteral("1,943,500.00"));
    QCOMPARE(f->Edit_sumnet->accessibleDescription(), QStringLiteral("1,943,500.00"));
    QVERIFY(showsFirstCharacter(f->Edit_sumnet));

    // The largest amount: whole, legible, the right edge kept, clear of the left neighbour.
    const QPair<QLineEdit*, QWidget*> fields[] = {{f->Edit_sumnet, f->Button_add},
                                                  {f->Edit_einzelpreis, f->Edit_lizno},
                                                  {f->Edit_versandkosten, f->Label_versandkosten}};
    for (const auto& [field, neighbour] : fields) {
        // A short amount first, to note the field's design geometry and font size.
        field->setText(QStringLiteral("1.00"));
        const QRect design = field->geometry();
        const int designSize = QFontInfo(field->font()).pixelSize();
        field->setText(QStringLiteral("999,999,999.99"));
        const QByteArray name = field->objectName().toLatin1();
        QVERIFY2(showsFirstCharacter(field), name);
        // The font may shrink to fit the amount, but not below 8 pixels.
        QVERIFY2(QFontInfo(field->font()).pixelSize() >= 8, name);
        // The field grows to the left: its right edge stays where the design put it, and its left
        // edge must stay right of the neighbour.
        QVERIFY2(field->geometry().right() == design.right(), name);
        QVERIFY2(field->x() > neighbour->geometry().right(), name);
        QCOMPARE(field->toolTip(), QStringLiteral("999,999,999.99"));
        // A small amount after it takes the design size and place again.
        field->setText(QStringLiteral("1.00"));
        QVERIFY2(QFontInfo(field->font()).pixelSize() == designSize, name);
        QVERIFY2(field->geometry() == design, name);
    }
}

QTEST_MAIN(TotalsTest)
#include "totals_test.moc"
