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
    sessionEnding_ = true;
    emit sessionSaving();
}
