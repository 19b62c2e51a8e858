/*
 * Records every message, question, error, mail request, editor start, save-file offer, option
 * offer and printer choice in public lists that tests read afterwards, and answers from queued
 * answers or fixed flags instead of asking anyone. Questions take the front of `answers` and fall
 * back to Yes; option offers take the front of `optionAnswers` and fall back to no choice. With
 * `openerAction` set, mail and editor requests go on to a real SystemDesktop whose PATH finds only
 * a shell script named xdg-open.
 */
#include "recording_desktop.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The script writes each argument on its own line to opener-arguments, runs the given action, then
// creates opener-ended, both in its working directory, so a test can see what the opener received
// and whether it ran to the end.
template <typename HandOff> bool throughStandInOpener(const QByteArray& action, HandOff handOff)
{
    QTemporaryDir bin;
    const QString script = bin.filePath(QStringLiteral("xdg-open"));
    // Its output goes nowhere, so a run still going does not hold the test's output open.
    writeFile(script,
              "#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s\\n' \"$@\" > opener-arguments\n" +
                  action + "\n: > opener-ended\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary directory, so SystemDesktop finds this xdg-open; the old value
    // is put back once the hand-off returns.
    qputenv("PATH", bin.path().toUtf8());
    SystemDesktop desktop;
    const bool opened = handOff(desktop);
    qputenv("PATH", path);
    return opened;
}

} // namespace

void RecordingDesktop::showMessage(QWidget*, const QString& text)
{
    messages << text;
    // A test can set whileMessageShows to act at the moment the message is up.
    if (whileMessageShows)
        whileMessageShows();
}

Desktop::Answer RecordingDesktop::confirm(QWidget*, const QString& text)
{
    confirmations << text;
    // Answers are used in the order they were queued, one per question.
    return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
}

Desktop::Answer RecordingDesktop::askDefaultNo(QWidget* parent, const QString& text)
{
    defaultNoQuestions << text;
    // Also recorded as a confirmation, and takes its answer from the same queue as confirm.
    return confirm(parent, text);
}

void RecordingDesktop::showError(QWidget*, const QString& text)
{
    errors << text;
}

bool RecordingDesktop::openMailRequest(const QByteArray& request)
{
    // The request's bytes are lent for the call only: keep a copy.
    mailRequests << QByteArray(request.constData(), request.size());
    // Without an opener action nothing runs, and mailHandlerWorks alone decides the result.
    if (openerAction.isEmpty())
        return mailHandlerWorks;
    return throughStandInOpener(openerAction,
                                [&](Desktop& d) { return d.openMailRequest(request); });
}

bool RecordingDesktop::startEditor(const QString& fileName)
{
    editorStarts << fileName;
    if (openerAction.isEmpty())
        return editorWorks;
    return throughStandInOpener(openerAction, [&](Desktop& d) { return d.startEditor(fileName); });
}

void RecordingDesktop::copyToClipboard(const QString& text)
{
    SystemDesktop().copyToClipboard(text);
}

QString RecordingDesktop::chooseSaveFile(QWidget*, const QString&, const QString& proposedPath,
                                         const QString&)
{
    saveFileOffers << proposedPath;
    return saveFileChoice;
}

std::optional<int> RecordingDesktop::chooseOption(QWidget* parent, const QString& caption,
                                                  const QStringList& options, int preselected)
{
    offers << Offer{parent, caption, options, preselected};
    // An empty queue answers as if no option was chosen.
    return optionAnswers.isEmpty() ? std::nullopt : optionAnswers.takeFirst();
}

bool RecordingDesktop::choosePrinter(QWidget*, QPrinter& printer)
{
    ++printerChoices;
    // PDF output into printed.pdf in the current directory, so printing writes a file that the
    // test can read.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::current().absoluteFilePath(QStringLiteral("printed.pdf")));
    return printerChosen;
}
