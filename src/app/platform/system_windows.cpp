// What differs by system, for Windows (see system.h).
#include "platform/system.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <qt_windows.h>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace {

QObject* endReceiver = nullptr;
std::function<void()> endCall;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // This runs on a thread of its own, and the system ends the process as soon as it
        // returns: hand the end to the receiver's thread and wait there, which never comes back.
        if (QObject* receiver = endReceiver)
            QMetaObject::invokeMethod(
                receiver, [] { endCall(); }, Qt::BlockingQueuedConnection);
        return TRUE;
    default:
        return FALSE;
    }
}

// Not every SDK's error header names it (the MinGW one does not); the value is the system's.
constexpr int kErrorDiskQuotaExceeded = 1295;

} // namespace

bool OpenMailRequestOnSystem(const QByteArray& request)
{
    // Strict mode keeps the request's percent-encoding exactly as built.
    return QDesktopServices::openUrl(QUrl::fromEncoded(request, QUrl::StrictMode));
}

bool StartEditorOnSystem(const QString& fileName)
{
    return QProcess::startDetached(QStringLiteral("notepad"), {fileName});
}

void ClearSystemError()
{
    SetLastError(0);
    errno = 0;
}

// Qt's file engine calls the Windows API, which does not set errno.
int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

FileFailure::Kind KindOfSystemError(int error)
{
    using Kind = FileFailure::Kind;
    switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
        return Kind::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return Kind::BadName;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Kind::TooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return Kind::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case kErrorDiskQuotaExceeded:
        return Kind::DiskFull;
    default:
        return Kind::SystemError;
    }
}

bool OpenRegularFile(const QString& fileName, QFile& file, bool ownOnly)
{
    // Owners are not compared here: a reparse point at the name is what counts as taken.
    if (ownOnly && NameTakenByOther(fileName))
        return false;
    file.setFileName(fileName);
    ClearSystemError();
    return file.open(QIODevice::ReadOnly);
}

bool NameTakenByOther(const QString& fileName)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(fileName.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() != ERROR_FILE_NOT_FOUND;
    return attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
}

QString CreateOwnTemporary(const QString& fileName, QFile& temp)
{
    ClearSystemError();
    if (NameTakenByOther(fileName))
        return {};
    // A new name each time, created only if nothing has it yet, through the C run-time so that
    // the handle can be synced to disk before the file takes its place.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            fileName +
            QStringLiteral(".new-%1-%2").arg(GetCurrentProcessId()).arg(GetTickCount64() + attempt);
        int fd = -1;
        if (_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(name.utf16()),
                      _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYRW,
                      _S_IREAD | _S_IWRITE) == 0) {
            if (temp.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                return name;
            _close(fd);
            DeleteFileW(reinterpret_cast<LPCWSTR>(name.utf16()));
            return {};
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool PutOwnFileInPlace(QFile& temp, const QString& tempName, const QString& fileName)
{
    ClearSystemError();
    bool placed =
        temp.flush() && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(temp.handle())));
    temp.close();
    if (placed && NameTakenByOther(fileName)) {
        SetLastError(0);
        placed = false;
    }
    placed = placed && MoveFileExW(reinterpret_cast<LPCWSTR>(tempName.utf16()),
                                   reinterpret_cast<LPCWSTR>(fileName.utf16()),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!placed) {
        const DWORD error = GetLastError();
        DeleteFileW(reinterpret_cast<LPCWSTR>(tempName.utf16()));
        SetLastError(error);
    }
    return placed;
}

void CatchEndSignals(QObject* receiver, std::function<void()> end)
{
    endCall = std::move(end);
    endReceiver = receiver;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void ReleaseEndSignals(QObject* receiver)
{
    if (receiver != endReceiver)
        return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    endReceiver = nullptr;
}

bool ClipboardOutlivesProgram()
{
    return true;
}
