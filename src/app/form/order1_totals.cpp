// Delivery, payment and the closing blocks of "---->".
#include "form/order1.h"

#include "controls/field_mark.h"
#include "core/order_text.h"
#include "core/vat_number.h"
#include "platform/desktop.h"

#include <QLineEdit>

namespace {

std::string labelText(const QLabel* label)
{
    return toUtf8(label->text());
}

} // namespace

void TForm_order::UpdateVatControls()
{
    // Only customers in the European Union (outside Germany) give a VAT number.
    const bool shown =
        chosen<velmaro::Location>(ComboBox_location) == velmaro::Location::EuropeanUnion;
    Edit_vatno->setVisible(shown);
    Label_vatno->setVisible(shown);
}

void TForm_order::watchVatNumber()
{
    // Any text the field gets is judged, typed or loaded from a saved order alike.
    vatMark_ = new FieldMark(Edit_vatno);
    connect(Edit_vatno, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const velmaro::VatCheck check = velmaro::CheckVatNumber(toUtf8(typed));
        if (!velmaro::VerdictDue(check)) {
            vatMark_->setVerdict(FieldMark::Verdict::None, {});
            return;
        }
        vatMark_->setVerdict(velmaro::VatAtClosingFor(check) == velmaro::VatAtClosing::Accept
                                 ? FieldMark::Verdict::Passes
                                 : FieldMark::Verdict::Fails,
                             fromUtf8(velmaro::VerdictText(check)));
    });
}

bool TForm_order::vatNumberAccepted()
{
    // The number is judged where it is written: in the European Union, where the field shows.
    if (Edit_vatno->isHidden())
        return true;
    const velmaro::VatCheck check = velmaro::CheckVatNumber(toUtf8(Edit_vatno->text()));
    switch (velmaro::VatAtClosingFor(check)) {
    case velmaro::VatAtClosing::Accept:
        return true;
    case velmaro::VatAtClosing::GermanNumber:
        showMessageAndFocus(fromUtf8(std::string(velmaro::kGermanVatNoMessage)), ComboBox_location);
        return false;
    case velmaro::VatAtClosing::Ask:
        break;
    }
    if (desktop_.askDefaultNo(this, fromUtf8(velmaro::VatQuestion(check))) == Desktop::Answer::Yes)
        return true;
    Edit_vatno->setFocus();
    Edit_vatno->selectAll();
    return false;
}

void TForm_order::UpdatePostage()
{
    postage_ = velmaro::Postage(chosen<velmaro::Delivery>(ComboBox_versand),
                                chosen<velmaro::Location>(ComboBox_location), postage_);
    Edit_versandkosten->setText(fromUtf8(velmaro::MoneyText(postage_, moneyFormat_)));
}

void TForm_order::UpdatePaymentControls()
{
    // The card fields only carry their texts to and from the saved order; no payment kind
    // takes card details.
    for (QLineEdit* card :
         {Edit_visa1, Edit_visa2, Edit_visa3, Edit_visa4, Edit_expdate, Edit_cardholder})
        card->hide();

    const velmaro::PaymentInstructions labels =
        velmaro::PaymentInstructionsFor(chosen<velmaro::Payment>(ComboBox_zahlung));
    Label_zahlungstext->setText(fromUtf8(labels.line1));
    Label_zahlungstext2->setText(fromUtf8(labels.line2));
    Label_zahlungstext3->setText(fromUtf8(labels.line3));
}

void TForm_order::ComboBox_locationChange()
{
    UpdateVatControls();
    UpdatePostage();
}

void TForm_order::ComboBox_versandChange()
{
    UpdatePostage();
}

void TForm_order::ComboBox_zahlungChange()
{
    UpdatePaymentControls();
}

void TForm_order::Button_zahlungClick()
{
    // The field's own state, not whether the window happens to be on screen.
    const bool vatNoShown = !Edit_vatno->isHidden();
    const std::string vatNo = toUtf8(Edit_vatno->text());

    switch (velmaro::ClosingCheckFor(netSum_, vatNoShown, vatNo)) {
    case velmaro::ClosingCheck::NothingToClose:
        return;
    case velmaro::ClosingCheck::VatNoMissing:
        showMessageAndFocus(fromUtf8(std::string(velmaro::kVatNoMessage)), Edit_vatno);
        return;
    case velmaro::ClosingCheck::Ok:
        break;
    }
    if (!vatNumberAccepted())
        return;

    velmaro::ClosingInput input;
    input.netSum = netSum_;
    input.postage = postage_;
    input.location = chosen<velmaro::Location>(ComboBox_location);
    input.payment = chosen<velmaro::Payment>(ComboBox_zahlung);
    input.vatNoShown = vatNoShown;
    input.vatNo = vatNo;
    input.sumNetCaption = labelText(Label_sumnet);
    input.postageCaption = labelText(Label_versandkosten);
    input.vatNoCaption = labelText(Label_vatno);
    input.paymentCaption = labelText(Label_zahlung);
    input.paymentLabels = {labelText(Label_zahlungstext), labelText(Label_zahlungstext2),
                           labelText(Label_zahlungstext3)};
    StringGrid_adresse->commitOpenEdit();
    for (int row = 0; row < static_cast<int>(input.address.size()); ++row)
        input.address[static_cast<std::size_t>(row)] = toUtf8(StringGrid_adresse->cell(1, row));

    // Totals that would leave Money's range are refused with a message, and nothing is added.
    guarded([&] {
        velmaro::ClosingBlock block = velmaro::ClosingLines(input, moneyFormat_);
        total_ = block.total;
        orderText_->append(block.lines);
        setPaymentCode(velmaro::PaymentCodeFor(
            {input.payment, total_, today(), input.address[0], input.address[1]}, moneyFormat_));
    });
}
