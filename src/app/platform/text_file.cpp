#include "platform/text_file.h"

#include "core/text_encoding.h"
#include "platform/system.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include <atomic>
#include <cerrno>
#include <functional>

namespace {

using Kind = FileFailure::Kind;

// The permission bits of the file itself; WriteUser says what the current user may do, which
// for an administrator is everything.
constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// The failure for a system error number; `unknown` when the system gave none.
FileFailure failureOf(int error, bool whileWriting, Kind unknown)
{
    return FileFailure{error ? KindOfSystemError(error) : unknown, whileWriting, error};
}

// The failure as the system reports it right now.
FileFailure failure(bool whileWriting, Kind unknown)
{
    return failureOf(LastSystemError(), whileWriting, unknown);
}

// As root, or on a file system that ignores the mode, permission bits stop nothing; the
// program still honours a file or directory that was made read-only on purpose.
bool markedReadOnly(const QFileInfo& info)
{
    return !(info.permissions() & kWriteBits);
}

bool directoryMarkedReadOnly([[maybe_unused]] const QFileInfo& file)
{
#ifdef Q_OS_WIN
    // Windows folders carry a read-only attribute that does not stop writing (it marks
    // customised folders such as Documents), so there only the file's own attribute counts.
    return false;
#else
    return markedReadOnly(QFileInfo(file.absolutePath()));
#endif
}

// Pieces of about this many bytes go to the file at a time: large enough for few system calls,
// small enough that the memory is reused rather than freshly mapped for every save.
constexpr qsizetype kChunk = 64 * 1024;

// Set by tests, read by whichever thread writes (the recovery copy has a thread of its own).
std::atomic<int> writeErrorForTesting = 0;

// Takes one piece of the file's bytes; false when writing it failed.
using Sink = std::function<bool(const QByteArray&)>;
using Fill = std::function<bool(const Sink&)>;

// Hands what `fill` makes to the open file and flushes it. A lack of space can show at a write
// (a piece larger than Qt's buffer goes to the system at once) or only at the flush; either way
// it is a failure while writing, with the error number of the step that failed.
std::optional<FileFailure> writeAndFlush(QFileDevice& file, const Fill& fill)
{
    int error = 0;
    const Sink write = [&file, &error](const QByteArray& bytes) {
        if (const int testError = writeErrorForTesting) {
            error = testError;
            return false;
        }
        ClearSystemError();
        if (file.write(bytes) == bytes.size())
            return true;
        error = LastSystemError();
        return false;
    };
    if (!fill(write))
        return failureOf(error, true, Kind::DiskFull);
    ClearSystemError();
    if (!file.flush())
        return failure(true, Kind::DiskFull);
    return std::nullopt;
}

std::optional<FileFailure> writeInPlace(const QString& fileName, const Fill& fill)
{
    QFile file(fileName);
    ClearSystemError();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(false, Kind::AccessDenied);
    return writeAndFlush(file, fill);
}

// Replaces the file by what `fill` hands to its sink, piece by piece, or leaves the previous
// file as it was; `fill` returns false as soon as a piece could not be written. With
// `inPlaceFallback`, a directory that cannot take the temporary file has the existing file
// overwritten instead.
std::optional<FileFailure> writeFile(const QString& fileName, bool inPlaceFallback,
                                     const Fill& fill)
{
    const QFileInfo info(fileName);
    // Only a regular file is replaced. The temporary file would take the place of whatever a
    // link leads to, so a link to /dev/null would cost an administrator the device itself; a
    // pipe, socket or directory at the name is refused as the reader refuses it.
    if (info.exists() && (!info.isFile() || markedReadOnly(info)))
        return FileFailure{Kind::AccessDenied, false, 0};
    // Only a file that is there can be overwritten in place.
    const bool inPlace = inPlaceFallback && info.exists();
    if (directoryMarkedReadOnly(info)) {
        if (inPlace)
            return writeInPlace(fileName, fill);
        return FileFailure{Kind::AccessDenied, false, 0};
    }

    QSaveFile file(fileName);
    file.setDirectWriteFallback(inPlace);
    ClearSystemError();
    if (!file.open(QIODevice::WriteOnly))
        return failure(false, Kind::AccessDenied);

    // The final flush is checked here: commit() alone can report success after a flush that
    // failed on a full disk, and would then put a truncated file in place of the old one.
    if (std::optional<FileFailure> stopped = writeAndFlush(file, fill)) {
        file.cancelWriting();
        return stopped;
    }
    ClearSystemError();
    if (!file.commit()) {
        // A write error that Qt kept to itself comes out only here.
        const bool whileWriting =
            file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError;
        return failure(whileWriting, whileWriting ? Kind::DiskFull : Kind::AccessDenied);
    }
    return std::nullopt;
}

// Where the system code page is UTF-8: on Unix always, on Windows when the user chose it.
bool systemCodePageIsUtf8()
{
    static const bool utf8 =
        QStringEncoder(QStringConverter::System).encode(u"\u00e4") == QByteArrayLiteral("\xc3\xa4");
    return utf8;
}

// Opens the file for reading only when it is a regular file; a pipe, socket, device or directory
// is refused without ever being opened for reading.
std::optional<FileFailure> openRegularFile(const QString& fileName, QFile& file)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return FileFailure{Kind::NotFound, false, ENOENT};
    if (!info.isFile())
        return FileFailure{Kind::AccessDenied, false, 0};
    // Something else may take the name between the look and the open.
    if (!OpenRegularFile(fileName, file))
        return failure(false, Kind::AccessDenied);
    return std::nullopt;
}

// Hands the bytes on as they are, a piece at a time.
Fill piecesOf(QByteArrayView bytes)
{
    return [bytes](const Sink& write) {
        for (qsizetype pos = 0; pos < bytes.size(); pos += kChunk) {
            const QByteArrayView piece = bytes.sliced(pos, qMin(kChunk, bytes.size() - pos));
            if (!write(QByteArray::fromRawData(piece.data(), piece.size())))
                return false;
        }
        return true;
    };
}

} // namespace

std::optional<FileFailure> WriteTextFile(const QString& fileName, QStringView text)
{
    return writeFile(fileName, true, [text](const Sink& write) {
        QStringEncoder encoder(QStringConverter::System);
        QByteArray buffer;
        buffer.reserve(2 * kChunk);
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            const bool lineBreak = end >= 0;
            if (!lineBreak)
                end = text.size();
            // Long lines go in pieces too; a piece never ends inside a surrogate pair.
            qsizetype pos = start;
            while (pos < end) {
                qsizetype piece = qMin(end - pos, kChunk / 4);
                if (pos + piece < end && text[pos + piece - 1].isHighSurrogate())
                    --piece;
                const QStringView part = text.mid(pos, piece);
                const qsizetype used = buffer.size();
                buffer.resize(used + encoder.requiredSpace(part.size()));
                char* filled = encoder.appendToBuffer(buffer.data() + used, part);
                buffer.resize(filled - buffer.constData());
                pos += piece;
                if (buffer.size() >= kChunk) {
                    if (!write(buffer))
                        return false;
                    buffer.resize(0); // keeps the memory for the next piece
                }
            }
            if (lineBreak)
                buffer += "\r\n";
            start = end + 1;
        }
        return buffer.isEmpty() || write(buffer);
    });
}

std::optional<FileFailure> WriteUtf8TextFile(const QString& fileName, std::string_view utf8)
{
    return writeFile(fileName, false, [utf8](const Sink& write) {
        QStringDecoder decoder(QStringConverter::Utf8);
        QStringEncoder encoder(QStringConverter::System);
        for (std::size_t pos = 0; pos < utf8.size(); pos += kChunk) {
            const std::string_view piece = utf8.substr(pos, kChunk);
            // The decoder carries a character cut at a piece's end over to the next piece.
            const QByteArray bytes = encoder.encode(
                decoder.decode(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size()))));
            if (!write(bytes))
                return false;
        }
        return true;
    });
}

std::optional<FileFailure> ReadUtf8TextFile(const QString& fileName, std::string& text,
                                            qint64 maxBytes)
{
    QFile file;
    if (std::optional<FileFailure> refused = openRegularFile(fileName, file))
        return refused;
    const qint64 size = file.size();
    if (size > maxBytes)
        return FileFailure{Kind::TooLarge, false, 0};

    // Read straight into the string the parser takes, so the file is held once.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ClearSystemError();
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0 || file.error() != QFileDevice::NoError)
        return failure(false, Kind::AccessDenied);
    // A file cut short meanwhile is read as far as it goes; one that grew, as far as it was.
    bytes.resize(static_cast<std::size_t>(got));
    file.close();

    // A byte-order mark that an editor put there says UTF-8 whatever the system's code page.
    if (systemCodePageIsUtf8() || std::string_view(bytes).starts_with("\xEF\xBB\xBF")) {
        text = velmaro::Utf8OrWindows1252(std::move(bytes));
    } else {
        QStringDecoder decoder(QStringConverter::System);
        text = QString(decoder.decode(QByteArrayView(bytes.data(), got))).toStdString();
    }
    return std::nullopt;
}

std::optional<FileFailure> WriteBinaryFile(const QString& fileName, QByteArrayView bytes)
{
    return writeFile(fileName, false, piecesOf(bytes));
}

std::optional<FileFailure> WritePrivateFile(const QString& fileName, QByteArrayView bytes)
{
    // A folder made read-only on purpose is honoured here too, also for an administrator.
    if (directoryMarkedReadOnly(QFileInfo(fileName)))
        return FileFailure{Kind::AccessDenied, false, 0};
    QFile temp;
    const QString tempName = CreateOwnTemporary(fileName, temp);
    if (tempName.isEmpty())
        return failure(false, Kind::AccessDenied);
    if (std::optional<FileFailure> stopped = writeAndFlush(temp, piecesOf(bytes))) {
        temp.close();
        QFile::remove(tempName);
        return stopped;
    }
    if (!PutOwnFileInPlace(temp, tempName, fileName))
        return failure(false, Kind::AccessDenied);
    return std::nullopt;
}

void SetWriteErrorForTesting(int systemError)
{
    writeErrorForTesting = systemError;
}
