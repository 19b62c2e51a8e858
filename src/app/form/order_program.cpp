#include "form/order_program.h"

#include "form/order1.h"
#include "platform/desktop.h"
#include "platform/folder_lock.h"
#include "platform/program_ends.h"
#include "platform/recovery_writer.h"

#include <QApplication>
#include <QDir>

int RunOrderProgram(Desktop& desktop, const std::function<void(TForm_order&)>& started)
{
    // Before anything of the folder is read: a second window would overwrite the first one's
    // saved order with its own.
    FolderLock lock;
    if (lock.take(QDir::currentPath()) == FolderLock::Result::HeldByOther) {
        desktop.showMessage(
            nullptr,
            QStringLiteral(
                "The order in this folder is already open in another VELMARO Order window."));
        return 1;
    }
    RecoveryWriter recovery(QDir::currentPath());
    QObject::connect(&recovery, &RecoveryWriter::writeFailed,
                     [](RecoveryWriter::Failure, const QString& detail) {
                         qWarning("The recovery copy was not written: %s", qUtf8Printable(detail));
                     });
    // The ends the customer did not choose keep the work without a word: a signal ends the
    // program at once, the session's request to save may still be followed by a cancelled logout.
    // They belong to the application, where an in-process test finds them.
    ProgramEnds ends(qApp);
    QObject::connect(&ends, &ProgramEnds::endNow, [&] {
        recovery.writeNow();
        lock.release();
    });
    QObject::connect(&ends, &ProgramEnds::sessionSaving, &recovery, &RecoveryWriter::writeNow);
    ends.catchEnds();

    int status = 0;
    {
        TForm_order window(desktop);
        window.setSafeguard(&recovery, &ends);
        window.show();
        // Ask for the focus as well: the window's first activation sets up its defaults, and a
        // desktop without a window manager would not give it on its own.
        window.activateWindow();
        if (started)
            started(window);
        status = QApplication::exec();
        // Ended by anything but the customer (the session's end, say): the copy is brought up
        // to date for the next start.
        if (!window.endedByCustomer())
            recovery.writeNow();
    }
    lock.release();
    return status;
}
