#include "platform/application.h"

#include "platform/screen_scaling.h"
#include "platform/system.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFont>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void InitialiseApplication()
{
    // The application title captions the message boxes and names the taskbar entry. It is
    // deliberately not the display name, which some platforms append to every window caption.
    QApplication::setApplicationName(QStringLiteral("VELMARO Order Software"));

    // The layout was drawn for a narrow sans face and a serif heading; take the closest faces
    // the platform has.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Times"),
                                QStringLiteral("DejaVu Serif")});

    ReadScreenPixelsPerInch();
    ScalePercent = 100;
}

void KeepMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap rather than from fresh mappings, and up to 64 MiB
    // of free heap stay with the process.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void ServeClipboardUntilTakenOver(std::chrono::milliseconds limit)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() || ClipboardOutlivesProgram())
        return;
    QEventLoop serve;
    QObject::connect(clipboard, &QClipboard::changed, &serve, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            serve.quit();
    });
    QTimer::singleShot(limit, Qt::PreciseTimer, &serve, &QEventLoop::quit);
    serve.exec();
}
