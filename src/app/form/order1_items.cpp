// The order header and the item lines of "+", and "Clear".
#include "form/order1.h"

#include "core/order_text.h"

#include <QAbstractUndoItem>
#include <QDate>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

// An entry of the order text's undo history for what the window keeps beside the text.
class FormStateUndoItem : public QAbstractUndoItem {
public:
    FormStateUndoItem(std::function<void()> undo, std::function<void()> redo)
        : undo_(std::move(undo)), redo_(std::move(redo))
    {}
    void undo() override { undo_(); }
    void redo() override { redo_(); }

private:
    std::function<void()> undo_;
    std::function<void()> redo_;
};

} // namespace

void TForm_order::AddOrderHeader()
{
    if (!velmaro::OrderHeaderDue(orderText_->count()))
        return;
    orderText_->append(velmaro::OrderHeaderLines(today()));
}

void TForm_order::Button_addClick()
{
    const velmaro::AddCheck check =
        velmaro::AddCheckFor(!Edit_lizno->isHidden(), toUtf8(Edit_lizno->text()),
                             ComboBox_language->currentIndex(), ComboBox_programm->currentIndex());
    switch (check) {
    case velmaro::AddCheck::Ok:
        break;
    case velmaro::AddCheck::LicenceNoInvalid:
        showMessageAndFocus(fromUtf8(std::string(velmaro::kLicenceNoMessage)), Edit_lizno);
        return;
    case velmaro::AddCheck::LanguageMissing:
        showMessageAndFocus(fromUtf8(std::string(velmaro::kLanguageMessage)), ComboBox_language);
        return;
    case velmaro::AddCheck::ItemMissing:
        // The list's own heading names what is missing: "Software" or "Bundle".
        showMessageAndFocus(Label_programm->text(), ComboBox_programm);
        return;
    }

    // An item that would take the net sum past its limit is refused before anything is added.
    std::optional<velmaro::Money> newNetSum;
    guarded([&] { newNetSum = velmaro::NetSumPlus(netSum_, itemPrice_, moneyFormat_); });
    if (!newNetSum)
        return;

    if (orderText_->count() < 2)
        AddOrderHeader();

    velmaro::ItemLineFields item;
    item.number = toUtf8(SpinEdit_anzahl->text());
    item.program = toUtf8(ComboBox_programm->currentText());
    item.itemKind = chosen<velmaro::ItemKind>(ComboBox_updateneu);
    item.kind = toUtf8(ComboBox_updateneu->currentText());
    item.licenceType = toUtf8(ComboBox_lizenztyp->currentText());
    item.language = toUtf8(ComboBox_language->currentText());
    item.licenceNo = toUtf8(Edit_lizno->text());
    orderText_->append(fromUtf8(velmaro::ItemLine(item, itemPrice_, moneyFormat_)));

    netSumGrewTo(*newNetSum);
}

void TForm_order::Button_clearClick()
{
    // The order text's undo brings back what Clear took: the text, and with it the net sum and
    // the code that belong to it. Redo clears them again.
    auto restore = [this, netSum = netSum_, code = paymentCode_] {
        setNetSumAndCode(netSum, code);
    };
    // The code was the cleared closing's: it must not be paid again for a new order.
    auto clear = [this] { setNetSumAndCode({}, {}); };
    orderText_->clearUndoably(new FormStateUndoItem(std::move(restore), clear));
    clear();
}

void TForm_order::netSumGrewTo(velmaro::Money netSum)
{
    if (netSum != netSum_)
        setPaymentCode(velmaro::PaymentCodeAfterNetSumChange(paymentCode_));
    netSum_ = netSum;
    Edit_sumnet->setText(fromUtf8(velmaro::MoneyText(netSum_, moneyFormat_)));
}

void TForm_order::setNetSumAndCode(velmaro::Money netSum, velmaro::PaymentCode code)
{
    netSum_ = netSum;
    // Shown at once, so the field never shows a sum of lines that are gone.
    Edit_sumnet->setText(fromUtf8(velmaro::MoneyText(netSum_, moneyFormat_)));
    setPaymentCode(std::move(code));
}

velmaro::Date TForm_order::today()
{
    const QDate date = QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}
