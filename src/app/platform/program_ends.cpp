#include "platform/program_ends.h"

#include "platform/system.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

ProgramEnds::~ProgramEnds()
{
    ReleaseEndSignals(this);
}

void ProgramEnds::catchEnds()
{
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &ProgramEnds::saveForSession);
#endif
    qApp->installEventFilter(this);
    CatchEndSignals(this, [this] { endBySignal(); });
}

void ProgramEnds::endBySignal()
{
    emit endNow();
    // Ending the event loop would return from any open box into the code that opened it, which
    // might still save or hand the order on: the program ends here instead, its work kept.
    std::fflush(nullptr);
    std::_Exit(0);
}

void ProgramEnds::saveForSession()
{
    // The copy is written and the logout goes on: no question holds it up.
    saving_ = true;
    askedToSave_ = true;
    emit sessionSaving();
    saving_ = false;
}

bool ProgramEnds::sessionEnding() const
{
#if QT_CONFIG(sessionmanager)
    if (qGuiApp->isSavingSession())
        return true;
#endif
    return saving_ || (askedToSave_ && quitting_);
}

bool ProgramEnds::eventFilter(QObject* watched, QEvent* event)
{
    // The session ends the program with a quit, which closes the windows while it is handled.
    if (watched == qApp && event->type() == QEvent::Quit && askedToSave_ && !quitting_) {
        quitting_ = true;
        QCoreApplication::sendEvent(qApp, event);
        quitting_ = false;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
