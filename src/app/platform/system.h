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
// not: LastSystemError() tells why, 0 for something other than a regular file.
bool OpenRegularFile(const QString& fileName, QFile& file);

// Calls `end` on the receiver's thread when the program is told to end from outside (SIGTERM,
// SIGHUP, SIGINT; on Windows the console's events), until ReleaseEndSignals. One receiver at a
// time.
void CatchEndSignals(QObject* receiver, std::function<void()> end);
void ReleaseEndSignals(QObject* receiver);

// Whether a text on the clipboard stays pasteable after the program has ended: always on
// Windows and macOS, on X11 only while a clipboard manager runs to take it over.
bool ClipboardOutlivesProgram();
