// The selection row as the customer uses it: list refills, the controls that follow the item
// kind, the language choice across items, and the price shown for each composition.
#include "controls/eliding_combo_box.h"
#include "core/catalogue.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

// Converts each catalogue bundle name to a QString, in catalogue order; the tests compare whole
// lists against it, so the order must match the list's. Passing the size means that the name needs
// no terminating null byte.
QStringList bundleNames()
{
    QStringList names;
    for (const velmaro::Bundle& bundle : velmaro::Bundles())
        names << QString::fromUtf8(bundle.name.data(), qsizetype(bundle.name.size()));
    return names;
}

// Same conversion for the programs, in catalogue order.
QStringList programNames()
{
    QStringList names;
    for (const velmaro::Program& program : velmaro::Programs())
        names << QString::fromUtf8(program.name.data(), qsizetype(program.name.size()));
    return names;
}

// Replaces the number field's text by typing, one keystroke at a time.
void typeNumber(WindowFixture& f, const QString& text)
{
    // The field gets the focus first so that the key events reach it; select and delete then leave
    // it empty, so the typed text replaces the old number and each keystroke goes through the same
    // handling as a user's.
    f->SpinEdit_anzahl->setFocus();
    f->SpinEdit_anzahl->selectAll();
    QTest::keyClick(f->SpinEdit_anzahl, Qt::Key_Delete);
    // An empty text leaves the field empty, which one test uses to see how an emptied field is
    // priced.
    QTest::keyClicks(f->SpinEdit_anzahl, text);
}

// Clicks the centre of the rectangle that the current style gives to the arrow, so the click lands
// on the arrow whatever style draws the box.
void clickArrow(QSpinBox* box, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    // initFrom copies the box's state, rectangle and direction into the option, which
    // subControlRect needs to place the arrow.
    option.initFrom(box);
    const QRect r = box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
}

using velmaro::IndexOf;
using velmaro::ItemKind;
using velmaro::LicenceType;
using velmaro::Package;

} // namespace

// Each slot builds its own WindowFixture, so a choice made in one test does not reach another;
// within a slot, the steps share one window and build on each other.
class SelectionTest : public QObject {
    Q_OBJECT
private slots:
    void newLicencePricesFollowNumberAndType();
    void updatePricesIgnoreNumberAndType();
    void licenceControlsFollowTheKindAndKeepTheirContent();
    void switchBetweenProgramsAndBundles();
    void onlyDeutschOrEnglishSurviveAChangeOfItem();
    void typingRepricesAtEveryKeystroke();
    void longNamesShowCutWithTheWholeNameAsTooltip();
    void everyWayOfChangingTheNumberReprices();
};

void SelectionTest::newLicencePricesFollowNumberAndType()
{
    WindowFixture f;
    const struct {
        Package paket;
        int row;
        LicenceType type;
        const char* number;
        const char* price;
    } cases[] = {
        {Package::Program, 0, LicenceType::Individual, "1", "383.00"},
        {Package::Program, 0, LicenceType::Individual, "2", "574.50"},
        {Package::Program, 0, LicenceType::Individual, "10", "2,106.50"},
        {Package::Program, 0, LicenceType::Individual, "11", "2,317.15"},
        {Package::Program, 0, LicenceType::NetworkFloating, "1", "574.50"},
        {Package::Program, 0, LicenceType::NetworkFloating, "2", "919.20"},
        {Package::Program, 0, LicenceType::NetworkFloating, "3", "1,149.00"},
        {Package::Bundle, 8, LicenceType::Individual, "1", "14,950.00"},
        {Package::Bundle, 0, LicenceType::NetworkFloating, "3", "2,223.00"},
        {Package::Bundle, 0, LicenceType::Individual, "5", "2,500.88"},
    };
    // The cases share one window, and each sets the package, then the row, then the type, then the
    // number: a new package refills the row list and drops its selection, so the row must come
    // after it. The expected texts are multiples of 383.00, for example ×1.5 for two single
    // licences (574.50) and ×5.5 for ten (2,106.50); the last case leaves 2,500.875, which is
    // shown as 2,500.88.
    for (const auto& c : cases) {
        WindowFixture::choose(f->ComboBox_paket, c.paket);
        WindowFixture::choose(f->ComboBox_programm, c.row);
        WindowFixture::choose(f->ComboBox_lizenztyp, c.type);
        typeNumber(f, QString::fromLatin1(c.number));
        // The message names the package, row, type and number and shows the text, so that a
        // failing row of the table can be told apart from the others.
        QVERIFY2(f->Edit_einzelpreis->text() == QLatin1String(c.price),
                 qPrintable(QStringLiteral("%1 %2 %3 x%4: %5")
                                .arg(IndexOf(c.paket))
                                .arg(c.row)
                                .arg(IndexOf(c.type))
                                .arg(c.number, f->Edit_einzelpreis->text())));
    }
    // The amount itself keeps the half cent; only its text is rounded.
    QCOMPARE(f->itemPrice(), velmaro::Money::fromUnits(250'087'500'000));
}

// Update kinds are priced for the item alone: program row 0 costs 40.00 as Update for one single
// licence and for seven floating ones alike.
void SelectionTest::updatePricesIgnoreNumberAndType()
{
    WindowFixture f;
    const struct {
        Package paket;
        int row;
        LicenceType type;
        const char* number;
        ItemKind kind;
        const char* price;
    } cases[] = {
        {Package::Program, 0, LicenceType::Individual, "1", ItemKind::Update, "40.00"},
        {Package::Program, 0, LicenceType::NetworkFloating, "7", ItemKind::Update, "40.00"},
        {Package::Program, 3, LicenceType::Individual, "12", ItemKind::UpdateWin64, "50.00"},
        {Package::Program, 1, LicenceType::NetworkFloating, "3", ItemKind::UpdateWin64, "50.00"},
        {Package::Bundle, 1, LicenceType::NetworkFloating, "4", ItemKind::UpdateWin64, "130.00"},
        {Package::Bundle, 1, LicenceType::Individual, "1", ItemKind::Update, "120.00"},
    };
    for (const auto& c : cases) {
        // Back to New first, so that the number field and the type list are shown and take this
        // case's values before the kind turns to an update.
        WindowFixture::choose(f->ComboBox_updateneu, ItemKind::New);
        WindowFixture::choose(f->ComboBox_paket, c.paket);
        WindowFixture::choose(f->ComboBox_programm, c.row);
        WindowFixture::choose(f->ComboBox_lizenztyp, c.type);
        typeNumber(f, QString::fromLatin1(c.number));
        // The kind is chosen last, after number and type, which the expected price must not
        // reflect.
        WindowFixture::choose(f->ComboBox_updateneu, c.kind);
        QVERIFY2(f->Edit_einzelpreis->text() == QLatin1String(c.price),
                 qPrintable(QStringLiteral("%1 %2 kind %3: %4")
                                .arg(IndexOf(c.paket))
                                .arg(c.row)
                                .arg(IndexOf(c.kind))
                                .arg(f->Edit_einzelpreis->text())));
    }
}

void SelectionTest::licenceControlsFollowTheKindAndKeepTheirContent()
{
    WindowFixture f;
    // Floating licences and a count of 4 are set while New shows them; they must still be there,
    // priced at 1,378.80 (3.6 × 383.00), once New comes back.
    WindowFixture::choose(f->ComboBox_lizenztyp, LicenceType::NetworkFloating);
    typeNumber(f, QStringLiteral("4"));

    // Both update kinds swap the number and type controls for the licence number field.
    for (ItemKind kind : {ItemKind::Update, ItemKind::UpdateWin64}) {
        WindowFixture::choose(f->ComboBox_updateneu, kind);
        QVERIFY(f->Edit_lizno->isVisible());
        QVERIFY(f->SpinEdit_anzahl->isHidden());
        QVERIFY(f->ComboBox_lizenztyp->isHidden());
    }
    // Typed while the licence number field shows, so that its content can be checked after a round
    // trip through New.
    QTest::keyClicks(f->Edit_lizno, QStringLiteral("4711"));

    WindowFixture::choose(f->ComboBox_updateneu, ItemKind::New);
    QVERIFY(f->Edit_lizno->isHidden());
    QVERIFY(f->SpinEdit_anzahl->isVisible());
    QVERIFY(f->ComboBox_lizenztyp->isVisible());
    QCOMPARE(f->SpinEdit_anzahl->text(), QStringLiteral("4"));
    QCOMPARE(f->ComboBox_lizenztyp->currentIndex(), IndexOf(LicenceType::NetworkFloating));
    QCOMPARE(f->Edit_einzelpreis->text(), QStringLiteral("1,378.80"));
    QCOMPARE(f->Edit_lizno->text(), QStringLiteral("4711"));
    // The headings stay, whatever their control does.
    for (QLabel* label : {f->Label_lizno, f->Label_anzahl, f->Label_lizenztyp})
        QVERIFY2(label->isVisible(), qPrintable(label->objectName()));

    // Back to an update kind: the licence number typed before has survived New.
    WindowFixture::choose(f->ComboBox_updateneu, ItemKind::Update);
    QCOMPARE(f->Edit_lizno->text(), QStringLiteral("4711"));
}

void SelectionTest::switchBetweenProgramsAndBundles()
{
    WindowFixture f;
    QCOMPARE(entries(f->ComboBox_programm), programNames());
    WindowFixture::choose(f->ComboBox_programm, 3);
    const QStringList programLanguages = entries(f->ComboBox_language);
    QCOMPARE(programLanguages.size(), 4);
    // Kept to show that the switch to bundles leaves the item price as it was, although the price
    // field is emptied.
    const velmaro::Money programPrice = f->itemPrice();

    // The package switch refills the row list and clears its selection, yet the language list and
    // the package licence number stay as they were until a row is picked.
    WindowFixture::choose(f->ComboBox_paket, Package::Bundle);
    QCOMPARE(f->Label_programm->text(), QStringLiteral("Bundle"));
    QCOMPARE(entries(f->ComboBox_programm), bundleNames());
    QCOMPARE(f->ComboBox_programm->currentIndex(), -1);
    QCOMPARE(f->Edit_einzelpreis->text(), QString());
    QCOMPARE(f->itemPrice(), programPrice);
    // The language list and the package number wait for a pick.
    QCOMPARE(entries(f->ComboBox_language), programLanguages);
    QCOMPARE(f->ComboBox_language->currentText(), QStringLiteral("English"));
    QCOMPARE(f->Label_paketlizno->text(), QString());

    // Picking a bundle row is what sets the package licence number, the bundle's own language list
    // and its price.
    WindowFixture::choose(f->ComboBox_programm, 2);
    QCOMPARE(f->Label_paketlizno->text(), QStringLiteral("BX2260"));
    QCOMPARE(entries(f->ComboBox_language), QStringList({"Deutsch", "English"}));
    QCOMPARE(f->Edit_einzelpreis->text(), QStringLiteral("1,980.00"));

    // Back to programs: the bundle's 1,980.00 stays as the item price, and its package licence
    // number stays shown until a program row is picked.
    WindowFixture::choose(f->ComboBox_paket, Package::Program);
    QCOMPARE(f->Label_programm->text(), QStringLiteral("Software"));
    QCOMPARE(entries(f->ComboBox_programm), programNames());
    QCOMPARE(f->ComboBox_programm->currentIndex(), -1);
    QCOMPARE(f->Edit_einzelpreis->text(), QString());
    QCOMPARE(f->itemPrice(), velmaro::Money::fromEuros(1980));
    QCOMPARE(f->Label_paketlizno->text(), QStringLiteral("BX2260"));

    // Picking program row 0 clears the package licence number and prices that row again.
    WindowFixture::choose(f->ComboBox_programm, 0);
    QCOMPARE(f->Label_paketlizno->text(), QString());
    QCOMPARE(f->Edit_einzelpreis->text(), QStringLiteral("383.00"));
}

void SelectionTest::onlyDeutschOrEnglishSurviveAChangeOfItem()
{
    WindowFixture f;
    // In a fresh window, before any row is picked, the language list holds two entries and English
    // is chosen.
    QCOMPARE(entries(f->ComboBox_language), QStringList({"Deutsch", "English"}));
    QCOMPARE(f->ComboBox_language->currentText(), QStringLiteral("English"));

    // Program row 3 offers four languages; English, chosen before, stays chosen.
    WindowFixture::choose(f->ComboBox_programm, 3);
    QCOMPARE(entries(f->ComboBox_language),
             QStringList({"Deutsch", "English", "Francais", "Italiano"}));
    QCOMPARE(f->ComboBox_language->currentText(), QStringLiteral("English"));

    // Deutsch survives the move to row 2 as well.
    WindowFixture::choose(f->ComboBox_language, 0);
    WindowFixture::choose(f->ComboBox_programm, 2);
    QCOMPARE(f->ComboBox_language->currentText(), QStringLiteral("Deutsch"));

    // Francais has to be chosen again, even where the next program offers it as well.
    WindowFixture::choose(f->ComboBox_language, 2);
    // Row 3 offers Francais, yet the choice is dropped: a count of 4 shows that the list was
    // refilled, and index -1 that nothing is chosen.
    WindowFixture::choose(f->ComboBox_programm, 3);
    QCOMPARE(f->ComboBox_language->count(), 4);
    QCOMPARE(f->ComboBox_language->currentIndex(), -1);
    QCOMPARE(f->ComboBox_language->currentText(), QString());

    // And a list without selection stays so.
    WindowFixture::choose(f->ComboBox_programm, 0);
    // Row 0 offers Deutsch and English again, but no choice is made for the user.
    QCOMPARE(f->ComboBox_language->currentIndex(), -1);
}

// Starts from program row 0 with a single licence at 383.00. Each step presses one key and checks
// the text and the price together, so a price that lags one keystroke behind fails.
void SelectionTest::typingRepricesAtEveryKeystroke()
{
    WindowFixture f;
    const struct {
        Qt::Key key;
        const char* text;
        const char* price;
    } steps[] = {
        {Qt::Key_2, "2", "574.50"},         {Qt::Key_Backspace, "", "383.00"},
        {Qt::Key_1, "1", "383.00"},         {Qt::Key_0, "10", "2,106.50"},
        {Qt::Key_0, "100", "21,065.00"},    {Qt::Key_Backspace, "10", "2,106.50"},
        {Qt::Key_Backspace, "1", "383.00"},
    };
    // selectAll makes the first key replace the preset number instead of adding to it.
    f->SpinEdit_anzahl->setFocus();
    f->SpinEdit_anzahl->selectAll();
    // An emptied field is priced as 1 (383.00); 100 gives 21,065.00, which is 55 × 383.00.
    for (const auto& step : steps) {
        QTest::keyClick(f->SpinEdit_anzahl, step.key);
        QCOMPARE(f->SpinEdit_anzahl->text(), QLatin1String(step.text));
        QCOMPARE(f->Edit_einzelpreis->text(), QLatin1String(step.price));
    }
    // The largest count the field takes, for the dearest bundle as floating licences (14,950.00
    // less 35 %, 999,999 times); a seventh digit is refused.
    WindowFixture::choose(f->ComboBox_paket, Package::Bundle);
    WindowFixture::choose(f->ComboBox_programm, 8);
    WindowFixture::choose(f->ComboBox_lizenztyp, LicenceType::NetworkFloating);
    // Seven nines are typed and the field keeps six; the price must follow: 9,717.50 × 999,999 =
    // 9,717,490,282.50.
    typeNumber(f, QStringLiteral("9999999"));
    QCOMPARE(f->SpinEdit_anzahl->text(), QStringLiteral("999999"));
    QCOMPARE(f->Edit_einzelpreis->text(), QStringLiteral("9,717,490,282.50"));
}

void SelectionTest::longNamesShowCutWithTheWholeNameAsTooltip()
{
    WindowFixture f;
    // The cast gives null, and QVERIFY stops the test, unless the program list is the eliding box
    // that offers shownText.
    auto* list = qobject_cast<ElidingComboBox*>(f->ComboBox_programm);
    QVERIFY(list);
    WindowFixture::choose(f->ComboBox_paket, Package::Bundle);
    // Bundle rows 8 and 5 are expected to be cut in the list's width, and row 1 to fit.
    for (const int row : {8, 5, 1}) {
        WindowFixture::choose(list, row);
        const QString name = bundleNames()[row], shown = list->shownText();
        const bool cut = row != 1;
        // A cut text ends in the ellipsis U+2026 and, without it, is a prefix of the full name; an
        // uncut text equals the name.
        QVERIFY2(cut ? shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))
                     : shown == name,
                 qPrintable(shown));
        // The tooltip carries the full name only when the name was cut; a name shown whole gets an
        // empty tooltip.
        QCOMPARE(list->toolTip(), cut ? name : QString());
    }
    // A cell of the licence table, one column wide.
    StringGrid* grid = f->StringGrid_lizenzen;
    // The long bundle name and the short program name go into two cells; only the first should get
    // a tooltip, holding the whole name.
    grid->setCell(1, 1, bundleNames()[8]);
    grid->setCell(1, 2, programNames()[0]);
    QCOMPARE(grid->cellToolTip(grid->model()->index(0, 0)), bundleNames()[8]);
    QCOMPARE(grid->cellToolTip(grid->model()->index(1, 0)), QString());
}

void SelectionTest::everyWayOfChangingTheNumberReprices()
{
    // Under Arabic settings too the number keeps Western digits, as the amounts do.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // The guard puts the system locale back however the function is left, including the early
    // return of a failing QCOMPARE, so later tests do not run under Arabic settings.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    // Built after the default locale is set, so the window is made under it.
    WindowFixture f;
    QSpinBox* box = f->SpinEdit_anzahl;
    const auto up = [box] { clickArrow(box, QStyle::SC_SpinBoxUp); };
    // key and type return actions instead of running them, so each table row stores a callable
    // that runs only when the loop reaches that row.
    const auto key = [box](Qt::Key k) { return [box, k] { QTest::keyClick(box, k); }; };
    const auto type = [&f](const char* t) { return [&f, t] { typeNumber(f, t); }; };
    // An angle delta of -120 on the y axis is one wheel notch that steps the box down by one, from
    // 12 to 11.
    QWheelEvent wheel({4, 4}, {4, 4}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    const struct {
        const char* channel;
        std::function<void()> act;
        const char* numberAndPrice;
    } steps[] = {
        {"up arrow", up, "2 574.50"},
        {"down arrow", [box] { clickArrow(box, QStyle::SC_SpinBoxDown); }, "1 383.00"},
        {"Up key", key(Qt::Key_Up), "2 574.50"},
        {"PageUp key", key(Qt::Key_PageUp), "12 2,527.80"},
        {"wheel, with the focus",
         [box, &wheel] {
             box->setFocus();
             QApplication::sendEvent(box, &wheel);
         },
         "11 2,317.15"},
        {"typed out of range", type("150"), "150 31,597.50"},
        {"Tab", key(Qt::Key_Tab), "100 21,065.00"},
        {"typed over the top", type("1000"), "1000 210,650.00"},
        {"Tab, same value", key(Qt::Key_Tab), "100 21,065.00"},
        {"typed 0", type("0"), "0 0.00"},
        {"Tab", key(Qt::Key_Tab), "1 383.00"},
        {"typed out of range", type("150"), "150 31,597.50"},
        {"up arrow corrects first", up, "100 21,065.00"},
    };
    // The price follows the text as typed, even out of range (150 gives 31,597.50, which is 82.5 ×
    // 383.00). Tab brings the number back into range, with 150 and 1000 becoming 100 and 0
    // becoming 1. PageUp steps by ten, from 2 to 12, and an arrow on an out-of-range text corrects
    // it first instead of stepping.
    for (const auto& step : steps) {
        step.act();
        // The channel's name is on both sides, so a failure message says which way of changing the
        // number went wrong.
        QCOMPARE(step.channel + (' ' + box->text()) + ' ' + f->Edit_einzelpreis->text(),
                 step.channel + (' ' + QString::fromLatin1(step.numberAndPrice)));
    }
    // "+" takes the focus, so the correction comes first and the line's number and price agree.
    typeNumber(f, QString()); // an emptied field is priced for 1
    WindowFixture::click(f->Button_add);
    // The written order line must state 1 licence at 383.00, not the empty or zero count that the
    // field held.
    QCOMPARE(f->orderText().line(7), QStringLiteral("1 Qorvex Individual  English : 383.00 EUR"));
}

QTEST_MAIN(SelectionTest)
#include "selection_test.moc"
