#pragma once

#include "controls/order_lines.h"
#include "core/errors.h"
#include "core/money.h"
#include "core/order_choices.h"
#include "core/payment_code.h"
#include "form/ui_order1.h"

#include <QComboBox>
#include <QDialog>

#include <exception>
#include <memory>
#include <optional>

class Desktop;
class FieldMark;
class ProgramEnds;
class RecoveryWriter;
class PaymentCodeWindow;
class QMenu;
struct PrintedPaymentCode;

namespace velmaro {
struct RecoveryCopy;
struct SavedOrder;
enum class NetSumReading;
} // namespace velmaro

// A select that leaves the list without selection for an index it does not have.
void selectIndex(QComboBox* list, int index);

// What a list of the order's fixed choices shows, nullopt for none.
template <typename Choice> std::optional<Choice> chosen(const QComboBox* list)
{
    return velmaro::ChoiceAt<Choice>(list->currentIndex());
}

// The order window. It owns every control, the order text, both tables, the four amounts and
// the two flags; the rules of the order text live in the core, which the handlers call with the
// controls' plain values.
class TForm_order : public QDialog, public Ui_TForm_order {
    Q_OBJECT
public:
    explicit TForm_order(Desktop& desktop, QWidget* parent = nullptr);
    ~TForm_order() override;

    // The window's state, as the handlers leave it.
    velmaro::Money netSum() const { return netSum_; }
    velmaro::Money postage() const { return postage_; }
    velmaro::Money total() const { return total_; }
    velmaro::Money itemPrice() const { return itemPrice_; }
    bool savedFlag() const { return saved_; }
    bool mailedFlag() const { return mailed_; }
    bool activated() const { return activated_; }
    OrderLines& orderText() { return *orderText_; }
    const velmaro::MoneyFormat& moneyFormat() const { return moneyFormat_; }
    // The payment code of the last "---->" of this run, or why there is none.
    const velmaro::PaymentCode& paymentCode() const { return paymentCode_; }

    // Creation and the first activation.
    void FormCreate();
    void FormActivate();

    // Selection row and item price.
    bool IsBundle() const;
    void FillProgramList();
    void ShowPackageLicenceNo();
    void UpdateLicenceControls();
    void FillLanguageList();
    void UpdateItemPrice();
    void ComboBox_paketChange();
    void ComboBox_programmChange();
    void ComboBox_updateneuChange();
    void ComboBox_lizenztypChange();
    void SpinEdit_anzahlChange();

    // Order header and item lines.
    void AddOrderHeader();
    void Button_addClick();
    void Button_clearClick();

    // Delivery, payment and totals.
    void UpdateVatControls();
    void UpdatePostage();
    void UpdatePaymentControls();
    void ComboBox_locationChange();
    void ComboBox_versandChange();
    void ComboBox_zahlungChange();
    void Button_zahlungClick();

    // Licence table, update orders and upgrade inquiry.
    void UpdateLicenceTableVisibility();
    void CheckBox_lizenzenClick();
    void SpinButton_lizenzenDownClick();
    void SpinButton_lizenzenUpClick();
    void Button_orderupdatesClick();
    void Button_upgradeClick();

    // Hand-offs of the order text.
    // False when no mail program took the request (the user has been told).
    bool SendOrderByMail();
    void CopyOrderToClipboard();
    void OpenOrderInNotepad();
    void Button_emailClick();
    void Button_clipboardClick();
    void Button_notepadClick();

    // Closing flow.
    void Button_okClick();
    void Button_cancelClick();
    void Button_helpClick();

    // Saved order file.
    void SaveOrderFile();
    // How the file's net sum was read; unless it was, the caller tells the customer with
    // NetSumUnreadMessage once the window shows the loaded order.
    velmaro::NetSumReading LoadOrderFile();
    void NetSumUnreadMessage(velmaro::NetSumReading reading);
    void Button_saveClick();
    void Button_loadClick();

    // The recovery copy. With a writer, the first activation offers the copies earlier runs left
    // in place of loading order.qzo, every change reaches a new copy, and an end the customer
    // chooses keeps it only for an order not yet saved or handed on; a close while the session
    // ends is not the customer's. Without one (the window tests), none of this happens.
    void setSafeguard(RecoveryWriter* recovery, const ProgramEnds* ends = nullptr)
    {
        safeguard_ = recovery;
        ends_ = ends;
    }
    velmaro::RecoveryCopy recoveryCopy();
    void applyRecoveryCopy(velmaro::RecoveryCopy& copy);
    // Whether the window was ended by the customer: "OK" through to its end, "Cancel",
    // Escape or the close box.
    bool endedByCustomer() const { return endedByCustomer_; }

    // Printing and PDF of the order text.
    void PrintOrder();
    void SaveOrderAsPdf();
    // The order text's context menu: the standard entries, "Payment code…", then "Print…" and
    // "Save as PDF…".
    QMenu* createOrderTextMenu();

    // The payment code's window, opened or brought to the front.
    void ShowPaymentCode();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runFirstActivation();
    // The refresh routines of the first activation, in their order, after the lists' defaults
    // or a loaded order have been set.
    void refreshAfterSelections();
    // The order as shown, an open cell editor's text included; it commits nothing, so taking a
    // recovery copy never changes the form.
    velmaro::SavedOrder savedOrder();
    void applySavedOrder(velmaro::SavedOrder& order);
    // Asks whether to take back the copies earlier runs left, newest first; true when one was
    // restored.
    bool offerRecoveryCopy();
    // A restored order counts as unsaved until it is saved or handed on.
    void watchForChanges(bool restored = false);
    // What a save keeps and a close must not lose: the order without the selection row and the
    // payment.
    velmaro::SavedOrder keptPart();
    // Whether the order differs from the state after the start or the last save, and has not
    // been handed on since.
    bool unsaved();
    // Said once per run, over no other box: changes are no longer kept.
    void sayCopiesStopped(const QString& why);
    // With `handedOn`, the closing flow has just handed the order on.
    void endByCustomer(bool handedOn = false);
    void connectHandlers();
    void connectPrinting();
    void fitLabels();
    void describeForAssistiveTools();
    // Runs one event's work; an error that ends the event is shown in the error box and goes
    // no further, so no exception ever reaches the event loop.
    template <typename Work> void guarded(Work&& work);
    void showError(const QString& message);
    void showMessageAndFocus(const QString& message, QWidget* field);
    // The mark beside the VAT number field follows what is typed into it.
    void watchVatNumber();
    // Whether "---->" may write the VAT number of an order from the European Union; when not,
    // the customer has been told and the focus is where the mending starts.
    bool vatNumberAccepted();
    static velmaro::Date today();
    // Replaces the payment code, and what its window shows.
    void setPaymentCode(velmaro::PaymentCode code);
    // The net sum after "+" or "Order Updates", shown; a change withdraws the payment code.
    void netSumGrewTo(velmaro::Money netSum);
    // The net sum and the payment code, shown, as Clear and its undo set them.
    void setNetSumAndCode(velmaro::Money netSum, velmaro::PaymentCode code);
    PrintedPaymentCode printedPaymentCode() const;

    Desktop& desktop_;
    std::unique_ptr<OrderLines> orderText_;
    velmaro::MoneyFormat moneyFormat_;

    velmaro::Money netSum_;
    velmaro::Money postage_;
    velmaro::Money total_;
    velmaro::Money itemPrice_;
    velmaro::PaymentCode paymentCode_;
    PaymentCodeWindow* paymentCodeWindow_ = nullptr;
    FieldMark* vatMark_ = nullptr;
    bool saved_ = false;
    bool mailed_ = false;
    bool activated_ = false;
    RecoveryWriter* safeguard_ = nullptr;
    const ProgramEnds* ends_ = nullptr;
    bool endedByCustomer_ = false;
    // The order as after the start or the last save (none for a restored order), and as last
    // handed on.
    std::unique_ptr<velmaro::SavedOrder> keptState_;
    std::unique_ptr<velmaro::SavedOrder> handedOn_;
    bool copiesStoppedSaid_ = false;
};

template <typename Work> void TForm_order::guarded(Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        showError(QString::fromStdString(velmaro::ErrorMessage(error)));
    }
}
