// The recovery copy: what goes into it, the offer at start, and the ends the customer chose.
#include "form/order1.h"

#include "core/errors.h"
#include "core/recovery_copy.h"
#include "platform/desktop.h"
#include "platform/program_ends.h"
#include "platform/recovery_writer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <span>

velmaro::RecoveryCopy TForm_order::recoveryCopy()
{
    velmaro::RecoveryCopy copy;
    copy.order = savedOrder();
    copy.package = chosen<velmaro::Package>(ComboBox_paket);
    copy.item = ComboBox_programm->currentIndex();
    copy.kind = chosen<velmaro::ItemKind>(ComboBox_updateneu);
    copy.licenceType = chosen<velmaro::LicenceType>(ComboBox_lizenztyp);
    copy.language = ComboBox_language->currentIndex();
    copy.count = toUtf8(SpinEdit_anzahl->text());
    copy.licenceNo = toUtf8(Edit_lizno->text());
    copy.myLicences = CheckBox_lizenzen->isChecked();
    copy.mailed = mailed_;
    copy.orderTextEndsWithBreak = orderText_->endsWithLineBreak();
    copy.paymentCode = paymentCode_;
    return copy;
}

void TForm_order::applyRecoveryCopy(velmaro::RecoveryCopy& copy)
{
    applySavedOrder(copy.order);
    if (!copy.orderTextEndsWithBreak && !Memo1->document()->isEmpty()) {
        QTextCursor end(Memo1->document());
        end.movePosition(QTextCursor::End);
        end.deletePreviousChar();
    }

    // Each list is filled from the choice before it, as the change handlers do, and the
    // dependent controls follow without a handler running.
    selectIndex(ComboBox_paket, velmaro::IndexOf(copy.package));
    FillProgramList();
    selectIndex(ComboBox_programm, copy.item);
    ShowPackageLicenceNo();
    FillLanguageList();
    selectIndex(ComboBox_language, copy.language);
    selectIndex(ComboBox_updateneu, velmaro::IndexOf(copy.kind));
    selectIndex(ComboBox_lizenztyp, velmaro::IndexOf(copy.licenceType));
    UpdateLicenceControls();
    // The number as typed, even one out of range that leaving the field would correct.
    if (auto* numberText = SpinEdit_anzahl->findChild<QLineEdit*>())
        numberText->setText(fromUtf8(copy.count));
    Edit_lizno->setText(fromUtf8(copy.licenceNo));
    CheckBox_lizenzen->setChecked(copy.myLicences);
    mailed_ = copy.mailed;
    setPaymentCode(copy.paymentCode);

    UpdatePaymentControls();
    UpdateVatControls();
    UpdatePostage();
    UpdateItemPrice();
    UpdateLicenceTableVisibility();
}

namespace {

QString whenChanged(const QDateTime& at)
{
    return QStringLiteral("%1 on %2")
        .arg(at.toString(QStringLiteral("HH:mm")), at.toString(QStringLiteral("yyyy-MM-dd")));
}

// The question about the newest of the waiting orders, and the others listed beneath it.
QString offerText(std::span<const RecoveryWriter::LeftOver> waiting)
{
    const RecoveryWriter::LeftOver& newest = waiting.front();
    QString text =
        QStringLiteral("The order you were working on at %1 was not saved when %2. Restore it?")
            .arg(whenChanged(newest.changedAt),
                 newest.copy.leftBy == velmaro::RecoveryCopy::LeftBy::Close
                     ? QStringLiteral("its window was closed")
                     : QStringLiteral("the program ended"));
    if (waiting.size() > 1)
        text += QStringLiteral("\n\nAlso waiting:");
    for (const RecoveryWriter::LeftOver& other : waiting.subspan(1)) {
        const std::string item = velmaro::FirstItemLine(other.copy.order.orderLines);
        text += QStringLiteral("\n%1 \u2013 %2")
                    .arg(whenChanged(other.changedAt),
                         item.empty() ? QStringLiteral("no items") : fromUtf8(item));
    }
    return text;
}

} // namespace

bool TForm_order::offerRecoveryCopy()
{
    if (!safeguard_)
        return false;
    QStringList damaged;
    std::vector<RecoveryWriter::LeftOver> waiting = safeguard_->waitingCopies(damaged);
    if (waiting.empty() && damaged.isEmpty())
        return false;

    // The window behind the question, or behind the word about a damaged copy, shows the
    // defaults whole: the licence table or the guide (not both at once), a price, and the
    // payment fields of the payment shown.
    refreshAfterSelections();
    // Said once: the copy went aside, where the customer may still look into it.
    for (const QString& aside : damaged)
        desktop_.showError(
            this, QStringLiteral("The order kept from the last run could not be read. It was kept "
                                 "as %1.")
                      .arg(QDir::toNativeSeparators(aside)));

    for (std::size_t next = 0; next < waiting.size(); ++next) {
        switch (desktop_.ask(this, offerText(std::span(waiting).subspan(next)))) {
        case Desktop::Answer::Yes:
            applyRecoveryCopy(waiting[next].copy);
            safeguard_->adopt(waiting[next]);
            return true;
        case Desktop::Answer::No:
            QFile::remove(waiting[next].path);
            break;
        case Desktop::Answer::Cancel:
            // Not now: every copy not yet answered waits for the next start.
            return false;
        }
    }
    return false;
}

void TForm_order::watchForChanges(bool restored)
{
    if (!safeguard_)
        return;
    if (!restored)
        keptState_ = std::make_unique<velmaro::SavedOrder>(keptPart());
    safeguard_->watch([this] { return recoveryCopy(); });
    connect(safeguard_, &RecoveryWriter::writeFailed, this, [this](RecoveryWriter::Failure why) {
        sayCopiesStopped(why == RecoveryWriter::Failure::Order
                             ? QStringLiteral("the order is too large to keep")
                             : QStringLiteral("the folder takes no file"));
    });
    auto changed = [this] { safeguard_->changed(); };
    connect(Memo1->document(), &QTextDocument::contentsChanged, this, changed);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textChanged, this, changed);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    connect(CheckBox_lizenzen, &QCheckBox::toggled, this, changed);
    // A button pressed through the accessibility bus comes with no key or mouse event, and
    // "Email" changes only the mailed flag, which no control shows.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, changed);
    for (StringGrid* grid : {StringGrid_lizenzen, StringGrid_adresse}) {
        connect(grid->model(), &QAbstractItemModel::dataChanged, this, changed);
        connect(grid->model(), &QAbstractItemModel::modelReset, this, changed);
        connect(grid->model(), &QAbstractItemModel::rowsInserted, this, changed);
        connect(grid->model(), &QAbstractItemModel::rowsRemoved, this, changed);
    }
    // A cell editor opens and closes as the customer types; its text counts before it is
    // committed. Watching the keys is cheaper than following every editor: the copy itself
    // tells whether anything changed.
    qApp->installEventFilter(this);
}

velmaro::SavedOrder TForm_order::keptPart()
{
    velmaro::SavedOrder order = savedOrder();
    order.payment.reset();
    // The card fields belong to the payment; the VAT number stays.
    std::fill(order.texts.begin() + 1, order.texts.end(), std::string());
    return order;
}

bool TForm_order::unsaved()
{
    const velmaro::SavedOrder now = keptPart();
    return (!keptState_ || now != *keptState_) && (!handedOn_ || now != *handedOn_);
}

void TForm_order::sayCopiesStopped(const QString& why)
{
    if (copiesStoppedSaid_ || endedByCustomer_)
        return;
    // Never over another box: the message waits until the customer has answered it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(500, this, [this, why] { sayCopiesStopped(why); });
        return;
    }
    copiesStoppedSaid_ = true;
    desktop_.showMessage(this, QStringLiteral("Changes to this order are no longer kept safe for "
                                              "the next start: %1. \"Clipboard\" copies the "
                                              "order, so you can keep it elsewhere.")
                                   .arg(why));
}

void TForm_order::endByCustomer(bool handedOn)
{
    // Every road out that the customer takes ends here, and no other. Whatever the customer
    // copied from the order must outlive the window. An order neither saved nor handed on is
    // kept for the next start, a cell still being typed into included; any other goes.
    desktop_.keepClipboardAfterExit();
    endedByCustomer_ = true;
    if (!safeguard_)
        return;
    std::optional<velmaro::RecoveryCopy> kept;
    if (!handedOn && unsaved()) {
        kept = recoveryCopy();
        kept->leftBy = velmaro::RecoveryCopy::LeftBy::Close;
    }
    safeguard_->end(std::move(kept));
}

void TForm_order::closeEvent(QCloseEvent* event)
{
    // The close box is the customer's choice; a close that comes with the end of the session
    // is not, and keeps the copy.
    if (event->spontaneous() && !(ends_ && ends_->sessionEnding()))
        endByCustomer();
    QDialog::closeEvent(event);
}
