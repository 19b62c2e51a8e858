// OK, Cancel and Help.
#include "form/order1.h"

#include "platform/desktop.h"

#include <QStringList>

#include <optional>

void TForm_order::Button_okClick()
{
    guarded([this] {
        if (!saved_) {
            switch (desktop_.confirm(this, QStringLiteral("Save order.qzo ?"))) {
            case Desktop::Answer::Yes:
                // A failed save ends the flow here, with the window still open.
                SaveOrderFile();
                break;
            case Desktop::Answer::No:
                break;
            case Desktop::Answer::Cancel:
                // Cancel means "not yet": the order stays on screen, nothing is lost.
                return;
            }
        }
        bool handedOn = false;
        if (!mailed_) {
            const std::optional<int> choice =
                desktop_.chooseOption(this, QStringLiteral("Generate order"),
                                      {QStringLiteral("generate order Email"),
                                       QStringLiteral("copy order text into clipboard"),
                                       QStringLiteral("open Notepad with order text")},
                                      0);
            switch (choice.value_or(-1)) {
            case 0:
                // When no mail program took the order, the window stays open so the customer
                // can still copy or save it; the box has said how.
                if (!SendOrderByMail())
                    return;
                handedOn = true;
                break;
            case 1:
                CopyOrderToClipboard();
                handedOn = true;
                break;
            case 2:
                OpenOrderInNotepad();
                handedOn = true;
                break;
            default: // cancelled: the order is handed on nowhere
                break;
            }
        }
        endByCustomer(handedOn);
        close();
    });
}

void TForm_order::Button_cancelClick()
{
    // Cancel, Escape and the close box end the program at once, without asking.
    endByCustomer();
    close();
}

void TForm_order::Button_helpClick()
{
    const QStringList lines = {
        QStringLiteral("1. select program(s), license, language, then click \"+\" button"),
        QStringLiteral("2. input delivery, payment and address data, then click ----> button"),
        QStringLiteral("3. click Email button to generate email"),
        QStringLiteral("4. Send Email"),
    };
    desktop_.showMessage(this, lines.join(QLatin1Char('\n')));
}
