// The choice dialog on its own: what SetupChoice prepares, every way a user can answer it,
// its keys, focus and frame, and the program's desktop offering options in it.
#include "form/form_desktop.h"
#include "form/U64INRA.h"
#include "platform/application.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The three options every dialog here gets; expected indices and choices below count into this
// list, so its order matters.
const QStringList kOptions = {QStringLiteral("Ship by parcel"), QStringLiteral("Collect in person"),
                              QStringLiteral("Hold for later")};

// Made as its caller makes it: options handed over after creation, then prepared.
std::unique_ptr<Tin_radiodialog> makeDialog(int count, quint16 def, QWidget* owner = nullptr)
{
    // Choices is set before SetupChoice is called, the same order the dialog's caller uses, so
    // SetupChoice reads a filled list.
    auto dialog = std::make_unique<Tin_radiodialog>(owner);
    dialog->Choices = std::make_unique<QStringList>(kOptions);
    dialog->SetupChoice(QStringLiteral("Pick one"), count, def);
    return dialog;
}

// What a modal run leaves behind: choice and cancelled as GetChoice reports them after exec
// returns.
struct Outcome {
    qint16 choice = 0;
    bool cancelled = false;
    bool closedByAnswer = false; // shown, answered, and closed by that answer
};

// Runs `show`, which shows a choice dialog modally, and answers the dialog from inside its own
// event loop once it is the active modal window. False when no dialog was answered or one was
// still open after the answer (it is then closed by force).
bool answerWhileModal(const std::function<void()>& show,
                      const std::function<void(Tin_radiodialog&)>& answer)
{
    // exec() blocks, so the answer has to come from timers inside the dialog's own loop: poll
    // finds the dialog, answers it once, then arms a 3-second watchdog that rejects a dialog still
    // showing and marks the run stuck instead of letting the test hang.
    bool answered = false;
    bool stuck = false;
    QPointer<Tin_radiodialog> dialog;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (dialog && dialog->isVisible()) {
            stuck = true;
            dialog->done(QDialog::Rejected);
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A QPointer, so the watchdog sees null rather than a dangling pointer if the dialog is
        // gone by the time it fires.
        dialog = qobject_cast<Tin_radiodialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before answering, so a dialog still open after the answer is not answered a
        // second time.
        poll.stop();
        answered = true;
        answer(*dialog);
        watchdog.start(3000);
    });
    poll.start(5);
    // Returns only once the modal loop ends; both timers run inside it.
    show();
    return answered && !stuck;
}

Outcome runModal(Tin_radiodialog& dialog, const std::function<void(Tin_radiodialog&)>& answer)
{
    Outcome outcome;
    outcome.closedByAnswer = answerWhileModal([&] { dialog.exec(); }, answer);
    // Read after exec returns, so the outcome reflects what the answer left in the dialog.
    dialog.GetChoice(outcome.choice, outcome.cancelled);
    return outcome;
}

enum class Answer {
    OkButton,
    CancelButton,
    EnterOnOption,
    KeypadEnterOnOption,
    EscapeOnOption,
    EscapeOnOkButton,
    EnterOnCancelButton,
    CloseBox,
};

} // namespace

// Needed before QTest::addColumn<Answer> can hold the enum in a data row.
Q_DECLARE_METATYPE(Answer)

class ChoiceDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setupChoice_data();
    void setupChoice();
    void answers_data();
    void answers();
    void focusStartsOnTheSelectionAndArrowsMoveIt();
    void otherKeysDoNothing();
    void fixedFramePositionAndTabOrder();
    void programDesktopOffersOptionsInTheDialog();
};

void ChoiceDialogTest::initTestCase()
{
    // Prepares the application before any dialog is built in the tests.
    InitialiseApplication();
    // Closing a lone dialog must not end the test run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void ChoiceDialogTest::setupChoice_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("height");

    // The default counts from 1, the selection from 0: default 1 selects index 0, default 3
    // selects index 2.
    QTest::newRow("three options, first preselected") << 3 << 1 << 0 << 100;
    QTest::newRow("third preselected") << 3 << 3 << 2 << 100;
    // Default 0 leaves no option checked, so itemIndex is -1 and GetChoice reports 0.
    QTest::newRow("default 0 preselects nothing") << 3 << 0 << -1 << 100;
    // Default 9 with three options is clamped to the last one, index 2.
    QTest::newRow("default past the end preselects the last") << 3 << 9 << 2 << 100;
    // The group height grows by 25 per counted option plus 25: count 3 gives 100, count 5 gives
    // 150, count 0 gives 25, while the three options stay.
    QTest::newRow("count sizes the group, not the options") << 5 << 2 << 1 << 150;
    QTest::newRow("count 0") << 0 << 1 << 0 << 25;
}

void ChoiceDialogTest::setupChoice()
{
    QFETCH(int, count);
    QFETCH(int, def);
    QFETCH(int, selected);
    QFETCH(int, height);

    // SetupChoice takes its default as quint16, hence the cast from the int column.
    auto dialog = makeDialog(count, quint16(def));

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pick one"));
    // Screen readers get the caption as the dialog's accessible name.
    QCOMPARE(QAccessible::queryAccessibleInterface(&*dialog)->text(QAccessible::Name),
             QStringLiteral("Pick one"));
    QCOMPARE(dialog->RadioGroup1->items(), kOptions);
    QCOMPARE(dialog->findChildren<QRadioButton*>().size(), kOptions.size());
    QCOMPARE(dialog->RadioGroup1->itemIndex(), selected);
    for (int i = 0; i < kOptions.size(); ++i)
        QCOMPARE(dialog->RadioGroup1->button(i)->isChecked(), i == selected);
    QCOMPARE(dialog->RadioGroup1->geometry(), QRect(16, 24, 369, height));
    QVERIFY(dialog->RadioGroup1->title().isEmpty());
    // Nothing else moves or grows.
    QCOMPARE(dialog->size(), QSize(404, 254));
    QCOMPARE(dialog->Button_ok->geometry(), QRect(104, 220, 75, 25));
    QCOMPARE(dialog->button_cancel->geometry(), QRect(192, 220, 75, 25));

    // Seeded with -1 and true so the test fails unless GetChoice overwrites both.
    qint16 choice = -1;
    bool cancelled = true;
    dialog->GetChoice(choice, cancelled);
    // The choice is 1-based: selected index 2 reports 3, and no selection (-1) reports 0.
    QCOMPARE(choice, qint16(selected + 1));
    QCOMPARE(cancelled, false);
}

void ChoiceDialogTest::answers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("OK button") << Answer::OkButton << false;
    QTest::newRow("Cancel button") << Answer::CancelButton << true;
    QTest::newRow("Enter on an option") << Answer::EnterOnOption << false;
    QTest::newRow("keypad Enter on an option") << Answer::KeypadEnterOnOption << false;
    QTest::newRow("Escape on an option") << Answer::EscapeOnOption << true;
    QTest::newRow("Escape on the OK button") << Answer::EscapeOnOkButton << true;
    QTest::newRow("Enter on the focused Cancel button") << Answer::EnterOnCancelButton << true;
    // The close box is no cancel: the selection counts.
    QTest::newRow("close box") << Answer::CloseBox << false;
}

void ChoiceDialogTest::answers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, cancelled);

    auto dialog = makeDialog(3, 1);
    const Outcome outcome = runModal(*dialog, [answer](Tin_radiodialog& d) {
        // The user moves off the default first, so the choice must follow the selection.
        QRadioButton* option = d.RadioGroup1->button(1);
        // Clicked 8 pixels in from the left, at mid height, so the click lands on the button's
        // left end rather than somewhere along its text.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        switch (answer) {
        case Answer::OkButton:
            QTest::mouseClick(d.Button_ok, Qt::LeftButton);
            break;
        case Answer::CancelButton:
            QTest::mouseClick(d.button_cancel, Qt::LeftButton);
            break;
        case Answer::EnterOnOption:
            QTest::keyClick(option, Qt::Key_Return);
            break;
        case Answer::KeypadEnterOnOption:
            QTest::keyClick(option, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Answer::EscapeOnOption:
            QTest::keyClick(option, Qt::Key_Escape);
            break;
        case Answer::EscapeOnOkButton:
            d.Button_ok->setFocus();
            QTest::keyClick(d.Button_ok, Qt::Key_Escape);
            break;
        case Answer::EnterOnCancelButton:
            d.button_cancel->setFocus();
            QTest::keyClick(d.button_cancel, Qt::Key_Return);
            break;
        case Answer::CloseBox:
            // Closing through the window handle stands in for the close box, which the expected
            // row treats as accepting the selection.
            d.windowHandle()->close();
            break;
        }
    });

    QVERIFY(outcome.closedByAnswer);
    // Every answer expects choice 2, since the second option (index 1) was clicked first; only
    // cancelled differs.
    QCOMPARE(outcome.choice, qint16(2));
    QCOMPARE(outcome.cancelled, cancelled);
}

void ChoiceDialogTest::focusStartsOnTheSelectionAndArrowsMoveIt()
{
    auto dialog = makeDialog(3, 1);
    QWidget* focusAtStart = nullptr;
    QList<int> afterKeys;
    const Outcome outcome = runModal(*dialog, [&](Tin_radiodialog& d) {
        // Taken before any key, to show focus starts on the checked option, index 0 for default 1.
        focusAtStart = d.focusWidget();
        // Down from index 0 gives 1, Down again 2, Up back to 1; Return then closes with choice 2.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(d.focusWidget(), key);
            afterKeys << d.RadioGroup1->itemIndex();
        }
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    });

    QVERIFY(outcome.closedByAnswer);
    QCOMPARE(focusAtStart, dialog->RadioGroup1->button(0));
    QCOMPARE(afterKeys, (QList<int>{1, 2, 1}));
    QCOMPARE(outcome.choice, qint16(2));
    QCOMPARE(outcome.cancelled, false);
}

void ChoiceDialogTest::otherKeysDoNothing()
{
    // Default 3 checks index 2, so the keys go to the checked option.
    auto dialog = makeDialog(3, 3);
    bool stillOpen = false;
    int selection = -1;
    const Outcome outcome = runModal(*dialog, [&](Tin_radiodialog& d) {
        for (Qt::Key key : {Qt::Key_A, Qt::Key_F1, Qt::Key_Space, Qt::Key_Backspace})
            QTest::keyClick(d.RadioGroup1->button(2), key);
        // Read inside the loop, after the keys: none of them may close the dialog or move the
        // selection.
        stillOpen = d.isVisible();
        selection = d.RadioGroup1->itemIndex();
        QTest::mouseClick(d.Button_ok, Qt::LeftButton);
    });

    QVERIFY(outcome.closedByAnswer);
    QVERIFY(stillOpen);
    QCOMPARE(selection, 2);
    QCOMPARE(outcome.choice, qint16(3));
    QCOMPARE(outcome.cancelled, false);
}

void ChoiceDialogTest::fixedFramePositionAndTabOrder()
{
    // An owner far from the dialog's place: the dialog still shows at its own position.
    QWidget owner;
    // The owner is placed far from where the dialog opens, yet the dialog still shows at 200,108,
    // its own place.
    owner.setGeometry(600, 400, 800, 600);
    owner.show();
    auto dialog = makeDialog(3, 1, &owner);

    QCOMPARE(dialog->button_cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog->Button_ok->text(), QStringLiteral("OK"));
    QVERIFY(dialog->Button_ok->isDefault());
    QCOMPARE(dialog->minimumSize(), QSize(404, 254));
    QCOMPARE(dialog->maximumSize(), QSize(404, 254));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    QPoint shownAt;
    QList<QWidget*> tabbedTo;
    const Outcome outcome = runModal(*dialog, [&](Tin_radiodialog& d) {
        shownAt = d.pos();
        // Five Tab presses cover the three stops once and wrap round for two more, proving the
        // cycle.
        for (int i = 0; i < 5; ++i) {
            tabbedTo << d.focusWidget();
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        }
        // click() answers without a mouse event, so the tab trace is the only input under test.
        d.Button_ok->click();
    });
    QVERIFY(outcome.closedByAnswer);
    QCOMPARE(shownAt, QPoint(200, 108));
    // The selected option stands for the group, then Cancel, then OK, then round again.
    QRadioButton* selected = dialog->RadioGroup1->button(0);
    QCOMPARE(tabbedTo, (QList<QWidget*>{selected, dialog->button_cancel, dialog->Button_ok,
                                        selected, dialog->button_cancel}));
}

void ChoiceDialogTest::programDesktopOffersOptionsInTheDialog()
{
    QWidget owner;
    FormDesktop desktop;
    // Two passes: the close box after clicking the first option yields index 0, and Escape yields
    // an empty optional.
    for (const auto& [closeBox, chosen] : {std::pair{true, std::optional(0)}, {false, {}}}) {
        QStringList shown;
        QVERIFY(answerWhileModal(
            [&] {
                QCOMPARE(desktop.chooseOption(&owner, QStringLiteral("Pick one"), kOptions, 2),
                         chosen);
            },
            [&](Tin_radiodialog& d) {
                // Collected inside the loop, because the dialog is gone once chooseOption returns.
                shown << d.windowTitle() << d.RadioGroup1->items()
                      << QString::number(d.RadioGroup1->itemIndex());
                QVERIFY(d.parentWidget() == &owner);
                QRadioButton* first = d.RadioGroup1->button(0);
                QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
                // The close box carries out the selection; Escape cancels.
                if (closeBox)
                    d.windowHandle()->close();
                else
                    QTest::keyClick(first, Qt::Key_Escape);
            }));
        // Preselection 2 is expected to show as itemIndex 2; SetupChoice's default 2 would check
        // index 1.
        QCOMPARE(shown, QStringList{"Pick one"} + kOptions + QStringList{"2"});
        // No dialog may stay behind as a child of the owner after chooseOption returns, on either
        // pass.
        QVERIFY(owner.findChildren<Tin_radiodialog*>().isEmpty());
    }
}

// Builds the QApplication and runs every private slot in declaration order, starting with
// initTestCase.
QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
