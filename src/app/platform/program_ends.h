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
    // Whether a window closed now is closed by the session rather than by the customer: while the
    // session saves, or in the quit that follows its request to save. A logout that was cancelled
    // leaves the customer's own close the customer's.
    bool sessionEnding() const;

    // What a caught signal does: endNow goes out, and the program then ends with status 0 at
    // once, even from inside a modal box, so nothing that would follow the box runs.
    [[noreturn]] void endBySignal();
    // What the session's request to save does: sessionSaving goes out and nothing else ends,
    // as the logout may still be cancelled.
    void saveForSession();

signals:
    void endNow();
    void sessionSaving();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saving_ = false;
    bool askedToSave_ = false;
    bool quitting_ = false;
};
