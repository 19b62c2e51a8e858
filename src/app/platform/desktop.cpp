#include "platform/desktop.h"

#include "platform/screen_scaling.h"
#include "platform/system.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Every box of the program appears in the same place: the middle of the screen that shows the
// order window, not over the window, wherever that was moved.
class CentredBox : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
               QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        // What a box says, a file name or an address, can be copied into a mail or a search.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its final size here, so only now can it be centred.
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                            screen->availableGeometry()));
    }
};

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                   const QString& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   QMessageBox::StandardButton escapeButton)
{
    CentredBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

Desktop::Answer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Desktop::Answer::Yes;
    case QMessageBox::No:
        return Desktop::Answer::No;
    default:
        return Desktop::Answer::Cancel;
    }
}

} // namespace

void SystemDesktop::showMessage(QWidget* parent, const QString& text)
{
    runBox(parent, QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
           QMessageBox::Ok, QMessageBox::Ok);
}

Desktop::Answer SystemDesktop::confirm(QWidget* parent, const QString& text)
{
    return answerOf(runBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Yes, QMessageBox::Cancel));
}

Desktop::Answer SystemDesktop::ask(QWidget* parent, const QString& text)
{
    CentredBox box(QMessageBox::Question, QApplication::applicationName(), text,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close box answer "not now", which neither button says; without a button
    // of its own the box would give them to "No".
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->hide();
    return answerOf(static_cast<QMessageBox::StandardButton>(box.exec()));
}

Desktop::Answer SystemDesktop::askDefaultNo(QWidget* parent, const QString& text)
{
    return answerOf(runBox(parent, QMessageBox::Question, QApplication::applicationName(), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No));
}

void SystemDesktop::showError(QWidget* parent, const QString& text)
{
    runBox(parent, QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
           QMessageBox::Ok, QMessageBox::Ok);
}

bool SystemDesktop::openMailRequest(const QByteArray& request)
{
    return OpenMailRequestOnSystem(request);
}

bool SystemDesktop::startEditor(const QString& fileName)
{
    return StartEditorOnSystem(fileName);
}

QString Desktop::chooseSaveFile(QWidget*, const QString&, const QString&, const QString&)
{
    return {};
}

QString SystemDesktop::chooseSaveFile(QWidget* parent, const QString& caption,
                                      const QString& proposedPath, const QString& filter)
{
    QFileDialog dialog(parent, caption, QFileInfo(proposedPath).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QFileInfo(proposedPath).suffix());
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    // The dialog's own size can exceed a small or strongly scaled screen and put its buttons
    // out of reach; it lays itself out in whatever room it gets.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
        dialog.resize(dialog.sizeHint().boundedTo(room));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<int> Desktop::chooseOption(QWidget*, const QString&, const QStringList&, int)
{
    return std::nullopt;
}

bool SystemDesktop::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SystemDesktop::copyToClipboard(const QString& text)
{
    // Plain text alone: a rich form would bring the memo's font into a mail composer, and the
    // text keeps every character, a no-break space included.
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
