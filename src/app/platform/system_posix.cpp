// What differs by system, for Linux and macOS (see system.h).
#include "platform/system.h"

#include "platform/desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(ORDER_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace {

// Openers still running when their wait ended. Destroying a QProcess kills its process, and a
// handler must not go with this program, so these are let go only once they have ended.
QList<QProcess*>& runningOpeners()
{
    static auto* running = new QList<QProcess*>;
    return *running;
}

// Hands one argument to the desktop's opener, with no shell in between, and tells whether a
// program took it. The opener exits non-zero when it finds no handler (3) or the handler fails
// (4); one that is still running after the wait has found its handler, as some stay until the
// handler ends. The window stays painted meanwhile, but takes no input.
bool openWithDesktopOpener(const QString& argument)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;

    auto process = std::make_unique<QProcess>();
    process->setProgram(opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    QEventLoop wait;
    bool ended = false;
    QObject::connect(process.get(), &QProcess::finished, &wait, [&] {
        ended = true;
        wait.quit();
    });
    QObject::connect(process.get(), &QProcess::errorOccurred, &wait,
                     [&](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             ended = true;
                             wait.quit();
                         }
                     });
    QTimer::singleShot(SystemDesktop::kHandOffWait, Qt::PreciseTimer, &wait, &QEventLoop::quit);

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    process->start();
    if (!ended)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::restoreOverrideCursor();

    if (process->state() != QProcess::NotRunning) {
        QProcess* running = process.release();
        runningOpeners().append(running);
        QObject::connect(running, &QProcess::finished, running, [running] {
            runningOpeners().removeOne(running);
            running->deleteLater();
        });
        return true;
    }
    return process->error() != QProcess::FailedToStart &&
           process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

// Written by the signal handler, read by the notifier on the GUI thread.
int signalSockets[2] = {-1, -1};
QObject* signalReceiver = nullptr;
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onEndSignal(int signal)
{
    // Nothing but write() is safe here; everything else happens on the GUI thread.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

bool OpenMailRequestOnSystem(const QByteArray& request)
{
#if defined(Q_OS_MACOS)
    return QDesktopServices::openUrl(QUrl::fromEncoded(request, QUrl::StrictMode));
#endif
    // The desktop services report success as soon as the opener starts, even when it then finds
    // no mail program; the opener's exit status tells. Its scheme lookup is case-sensitive, so
    // the scheme goes in lower case, as a URL parser would write it; the rest keeps its bytes.
    const qsizetype colon = request.indexOf(':');
    return openWithDesktopOpener(
        QString::fromLatin1(request.left(colon).toLower() + request.mid(colon)));
}

bool StartEditorOnSystem(const QString& fileName)
{
#if defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-e"), fileName});
#endif
    // The desktop's handler for plain text is the user's editor; fall back to a few common
    // editors where no desktop is running.
    if (openWithDesktopOpener(QFileInfo(fileName).absoluteFilePath()))
        return true;
    for (const char* editor : {"gedit", "mousepad", "kate", "xed", "leafpad"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!path.isEmpty() && QProcess::startDetached(path, {fileName}))
            return true;
    }
    return false;
}

void ClearSystemError()
{
    errno = 0;
}

int LastSystemError()
{
    return errno;
}

FileFailure::Kind KindOfSystemError(int error)
{
    using Kind = FileFailure::Kind;
    switch (error) {
    case ENOENT:
        return Kind::NotFound;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
        return Kind::BadName;
    case EMFILE:
    case ENFILE:
        return Kind::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return Kind::AccessDenied;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Kind::DiskFull;
    default:
        return Kind::SystemError;
    }
}

bool OpenRegularFile(const QString& fileName, QFile& file, bool ownOnly)
{
    // Opened without blocking, so a pipe cannot hold the program up before it is looked at.
    ClearSystemError();
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (ownOnly ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (ownOnly && status.st_uid != ::geteuid()) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = 0;
        return false;
    }
    return true;
}

bool NameTakenByOther(const QString& fileName)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(fileName).constData(), &status) != 0)
        return errno != ENOENT;
    return !S_ISREG(status.st_mode) || status.st_uid != ::geteuid();
}

QString CreateOwnTemporary(const QString& fileName, QFile& temp)
{
    ClearSystemError();
    if (NameTakenByOther(fileName))
        return {};
    // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600: nothing planted at its
    // name is opened instead.
    QByteArray name = QFile::encodeName(fileName) + ".new-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    if (!temp.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        return {};
    }
    return QFile::decodeName(name);
}

bool PutOwnFileInPlace(QFile& temp, const QString& tempName, const QString& fileName)
{
    const QByteArray name = QFile::encodeName(tempName);
    ClearSystemError();
    bool placed = temp.flush() && ::fsync(temp.handle()) == 0;
    temp.close();
    // rename() replaces a link at the name rather than what it leads to; the look before it
    // keeps another user's file in place.
    if (placed && NameTakenByOther(fileName)) {
        errno = 0;
        placed = false;
    }
    placed = placed && ::rename(name.constData(), QFile::encodeName(fileName).constData()) == 0;
    if (!placed) {
        const int error = errno;
        ::unlink(name.constData());
        errno = error;
    }
    return placed;
}

void CatchEndSignals(QObject* receiver, std::function<void()> end)
{
    // The pair outlives its receivers: a byte may still be on its way.
    if (signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0)
        return;
    signalReceiver = receiver;
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, receiver);
    QObject::connect(notifier, &QSocketNotifier::activated, receiver, std::move(end));
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals)
        sigaction(signal, &action, nullptr);
}

void ReleaseEndSignals(QObject* receiver)
{
    if (receiver != signalReceiver)
        return;
    for (int signal : kEndSignals)
        std::signal(signal, SIG_DFL);
    signalReceiver = nullptr;
}

bool ClipboardOutlivesProgram()
{
#if defined(Q_OS_MACOS)
    return true;
#endif
#if defined(ORDER_HAVE_XCB)
    // Qt hands the text over to a clipboard manager on its own when the program ends.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner = nullptr;
    if (atom->atom != XCB_ATOM_NONE)
        owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool runs = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return runs;
#else
    return false;
#endif
}
