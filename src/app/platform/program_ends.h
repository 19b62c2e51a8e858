#pragma once

#include <QObject>

// The ends of the program that the customer did not choose, turned into two notices for the
// start-up: SIGTERM, SIGHUP and SIGINT (on Windows the console's Ctrl+C, close, logoff and
// shutdown events) end it now; the session's request to save only asks for the work to be kept.
class ProgramEnds : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // After the window, a signal ends the program the ordinary way again.
    ~ProgramEnds() override;

    // From now on the ends above are caught.
    void catchEnds();
    // Set once the session has asked to save: a window closed from now on was not closed by the
    // customer.
    bool sessionEnding() const { return sessionEnding_; }

    // What a caught signal does: endNow goes out, and the program then ends with status 0 at
    // once, even from inside a modal box, so nothing that would follow the box runs.
    [[noreturn]] void endBySignal();
    // What the session's request to save does: sessionSaving goes out and nothing else ends,
    // as the logout may still be cancelled.
    void saveForSession();

signals:
    void endNow();
    void sessionSaving();

private:
    bool sessionEnding_ = false;
};
