#pragma once

#include "platform/text_file.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;
class QObject;

// What differs by operating system, one implementation per system: system_posix.cpp (Linux
// and macOS) and system_windows.cpp, chosen by the build.

// Hands a percent-encoded mailto request to the desktop's mail program; false when no program
// took it.
bool OpenMailRequestOnSystem(const QByteArray& request);
// Opens a file in the system's plain-text editor without waiting for it; false when no program
// took it.
bool StartEditorOnSystem(const QString& fileName);

// The system's own error number of the last failed call (errno, or the Windows error code),
// cleared before a call whose failure Qt reports as text only.
void ClearSystemError();
int LastSystemError();
FileFailure::Kind KindOfSystemError(int error);
// Opens a file for reading only when it is a regular file, and looks again through the handle
// where the system allows it, so a pipe put there in between is refused too. False when it could
// not: LastSystemError() tells why, 0 for something other than a regular file. With `ownOnly`, a
// link at the name is not followed and a file of another user is refused as well.
bool OpenRegularFile(const QString& fileName, QFile& file, bool ownOnly = false);

// The program's own files in a folder others may share (the recovery copy, the lock) are never
// written through a link at their name, nor put in place of another user's file. True when the
// name holds anything but the user's own regular file: a link (on Windows any reparse point), a
// pipe, a folder, or a file of another user where the system reports owners.
bool NameTakenByOther(const QString& fileName);
// Creates a new temporary file beside `fileName`, exclusively and readable by its owner only,
// opens it for writing and returns its name; empty when it could not (LastSystemError() tells
// why, 0 when the name is taken by another).
QString CreateOwnTemporary(const QString& fileName, QFile& temp);
// Syncs and closes the written temporary file and renames it over `fileName`, unless the name is
// taken by another (error 0 then); the temporary file is removed whenever it is not put in place.
bool PutOwnFileInPlace(QFile& temp, const QString& tempName, const QString& fileName);

// Calls `end` on the receiver's thread when the program is told to end from outside (SIGTERM,
// SIGHUP, SIGINT; on Windows the console's events), until ReleaseEndSignals. One receiver at a
// time.
void CatchEndSignals(QObject* receiver, std::function<void()> end);
void ReleaseEndSignals(QObject* receiver);

// Whether a text on the clipboard stays pasteable after the program has ended: always on
// Windows and macOS, on X11 only while a clipboard manager runs to take it over.
bool ClipboardOutlivesProgram();
