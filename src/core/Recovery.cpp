/*
 * Saves and restores a Recovery, meaning unsaved converter sheet edits, percentage table rows or
 * both, as a JSON file beside the data file. toBytes and fromBytes turn a Recovery into a JSON
 * object that carries a format name and a version, and back again. write, read and remove each
 * start by opening the data file's folder through Folder, which refuses a folder that is not the
 * effective user's or that group or others may write. They then act on the file only by name
 * relative to that open descriptor, using openat, renameat, fstatat and unlinkat. write goes
 * through a temporary file that gets a new random name and is then renamed into place; read checks
 * the opened file's type, owner, mode and size before reading it.
 */
#include "Recovery.h"

#include "converter/ConverterMath.h"
#include "core/Navigation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvn::recovery
{

namespace
{

// fromBytes needs both the format name and the version to match, so a file with any other version
// reads as no recovery.
constexpr const char* kFormat = "Corvane recovery";
constexpr int kVersion = 1;
// A recovery holds one converter and one table: a few kilobytes.
constexpr qint64 kSizeLimit = 1 << 20;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder and the last name of a native path.
struct Place {
    QByteArray folder;
    QByteArray name;
};

// Examples: "/a/b" gives {"/a", "b"}, "/b" gives {"/", "b"}, and "b" with no slash gives {".",
// "b"}.
Place placeOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {".", path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// The folder's descriptor, when it is a folder of the user's own that nobody else may write.
class Folder
{
public:
    explicit Folder(const QByteArray& path)
    {
        // O_DIRECTORY makes the open fail on anything but a folder; the descriptor stays open so
        // that every later *at call acts on this same folder.
        m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = systemError(errno);
            return;
        }
        struct stat status {
        };
        if (::fstat(m_fd, &status) != 0) {
            m_error = systemError(errno);
        } else if (status.st_uid != ::geteuid()) {
            m_error = QStringLiteral("the folder is not yours");
        } else if (status.st_mode & (S_IWGRP | S_IWOTH)) {
            m_error = QStringLiteral("others may write the folder");
        }
        // On any refusal the descriptor is closed and set to -1, so callers test fd() < 0 and
        // report error().
        if (!m_error.isEmpty()) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is deleted so that exactly one object owns the descriptor and the destructor closes
    // it once.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int fd() const { return m_fd; }
    const QString& error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

// Loops over partial writes and retries a write interrupted by a signal; a write that returns 0
// counts as a failure, so the loop always ends.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The sheet as typed, every unit's fields as they stand: a factor half typed is kept as it is.
QJsonObject sheetObject(const SheetEdits& sheet)
{
    QJsonArray units;
    for (const converter::ConverterText::Unit& unit : sheet.text.units)
        units.append(QJsonArray{unit.shown, unit.name, unit.factor});
    return {{QStringLiteral("converter"), sheet.converter},
            {QStringLiteral("title"), sheet.text.title},
            {QStringLiteral("decimal"), sheet.text.decimalChoice},
            {QStringLiteral("units"), units}};
}

QJsonObject percentageObject(const PercentageTable& table)
{
    QJsonArray rows;
    for (const percentage::Row& row : table.rows)
        rows.append(QJsonArray{row.name, row.weight});
    return {{QStringLiteral("title"), table.heading.title},
            {QStringLiteral("decimal"), table.heading.decimalChoice},
            {QStringLiteral("rows"), rows}};
}

std::optional<SheetEdits> sheetOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const int converter = object.value(QStringLiteral("converter")).toInt();
    const QJsonArray units = object.value(QStringLiteral("units")).toArray();
    // A missing or non-number "converter" reads as 0 and is refused, and so is a number above
    // kConverterCount; more units than kRowCount refuse the whole sheet, while fewer are accepted.
    if (converter < 1 || converter > navigation::kConverterCount ||
        units.size() > converter::kRowCount)
        return std::nullopt;
    SheetEdits sheet{converter,
                     {object.value(QStringLiteral("title")).toString(),
                      object.value(QStringLiteral("decimal")).toString(),
                      {}}};
    for (const QJsonValue& unit : units) {
        // A unit that is not an array reads as an empty one; QJsonArray::at past the end gives an
        // undefined value, so the missing fields become false or empty strings.
        const QJsonArray fields = unit.toArray();
        sheet.text.units.push_back(
            {fields.at(0).toBool(), fields.at(1).toString(), fields.at(2).toString()});
    }
    return sheet;
}

std::optional<PercentageTable> percentageOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonArray rows = object.value(QStringLiteral("rows")).toArray();
    // The table fills a fixed std::array, so exactly kRowCount rows are needed.
    if (rows.size() != percentage::kRowCount)
        return std::nullopt;
    PercentageTable table;
    table.heading = {object.value(QStringLiteral("title")).toString(),
                     object.value(QStringLiteral("decimal")).toString()};
    for (int i = 0; i < percentage::kRowCount; ++i) {
        const QJsonArray row = rows[i].toArray();
        table.rows[i] = {row.at(0).toString(), row.at(1).toString()};
    }
    return table;
}

} // namespace

QByteArray toBytes(const Recovery& recovery)
{
    QJsonObject object{{QStringLiteral("format"), QLatin1String(kFormat)},
                       {QStringLiteral("version"), kVersion}};
    if (recovery.sheet)
        object.insert(QStringLiteral("sheet"), sheetObject(*recovery.sheet));
    if (recovery.percentage)
        object.insert(QStringLiteral("percentage"), percentageObject(*recovery.percentage));
    return QJsonDocument(object).toJson();
}

std::optional<Recovery> fromBytes(const QByteArray& bytes)
{
    // Bytes that are not valid JSON give an empty object, which then fails the format check.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        object.value(QStringLiteral("version")).toInt() != kVersion)
        return std::nullopt;
    // Each part is read on its own: a malformed sheet is dropped while a good table is kept, and
    // the other way round.
    Recovery recovery{sheetOf(object.value(QStringLiteral("sheet"))),
                      percentageOf(object.value(QStringLiteral("percentage")))};
    if (recovery.isEmpty())
        return std::nullopt;
    return recovery;
}

QByteArray recoveryFileName(const QByteArray& nativeDataPath)
{
    return placeOf(nativeDataPath).name + ".recovery";
}

FileOutcome write(const QByteArray& nativeDataPath, const Recovery& recovery)
{
    const Place place = placeOf(nativeDataPath);
    const Folder folder(place.folder);
    if (folder.fd() < 0)
        return {false, folder.error()};
    const QByteArray name = recoveryFileName(nativeDataPath);
    // For a data file named "data", this gives ".data.recovery." followed by a random 64-bit
    // number written in base 36.
    const QByteArray temporary =
        '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    // O_EXCL together with O_NOFOLLOW makes the open fail when anything, a link included, already
    // has this name, rather than writing into it; the file is created with mode 0600.
    const int fd = ::openat(folder.fd(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {false, systemError(errno)};
    // The data is synced before the rename, so the name never points at a file whose contents have
    // not reached the disk.
    const bool written = writeAll(fd, toBytes(recovery)) && ::fsync(fd) == 0;
    // errno is saved before close, which may change it.
    const int writeError = errno;
    ::close(fd);
    if (!written ||
        ::renameat(folder.fd(), temporary.constData(), folder.fd(), name.constData()) != 0) {
        // Reports the error of the step that failed: the rename's when the write succeeded,
        // otherwise the saved write or sync error; the temporary file is then removed.
        const int error = written ? errno : writeError;
        ::unlinkat(folder.fd(), temporary.constData(), 0);
        return {false, systemError(error)};
    }
    ::fsync(folder.fd());
    return {true, {}};
}

ReadResult read(const QByteArray& nativeDataPath)
{
    const Place place = placeOf(nativeDataPath);
    const Folder folder(place.folder);
    if (folder.fd() < 0)
        return {std::nullopt, {false, folder.error()}};
    const QByteArray name = recoveryFileName(nativeDataPath);
    const int fd =
        ::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No recovery file counts as success with nothing to restore.
        if (errno == ENOENT)
            return {std::nullopt, {true, {}}};
        return {std::nullopt, {false, systemError(errno)}};
    }
    struct stat status {
    };
    QString refused;
    // The checks run on the open descriptor, so the file checked is the file that gets read.
    if (::fstat(fd, &status) != 0)
        refused = systemError(errno);
    else if (!S_ISREG(status.st_mode))
        refused = QStringLiteral("it is no regular file");
    else if (status.st_uid != ::geteuid())
        refused = QStringLiteral("it is not yours");
    else if (status.st_mode & (S_IRWXG | S_IRWXO))
        refused = QStringLiteral("others may open it");
    else if (status.st_size > kSizeLimit)
        refused = QStringLiteral("it is too large");
    QByteArray bytes;
    if (refused.isEmpty()) {
        QFile file;
        // DontCloseHandle leaves the descriptor to the ::close below, so it is closed exactly
        // once; if QFile fails to open, the bytes stay empty and fromBytes gives nothing.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            bytes = file.read(kSizeLimit + 1);
    }
    ::close(fd);
    if (!refused.isEmpty())
        return {std::nullopt, {false, refused}};
    // A file that is ours but does not parse still counts as ok, with no recovery.
    return {fromBytes(bytes), {true, {}}};
}

FileOutcome remove(const QByteArray& nativeDataPath)
{
    const Place place = placeOf(nativeDataPath);
    const Folder folder(place.folder);
    if (folder.fd() < 0)
        return {false, folder.error()};
    const QByteArray name = recoveryFileName(nativeDataPath);
    struct stat status {
    };
    if (::fstatat(folder.fd(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {errno == ENOENT, errno == ENOENT ? QString() : systemError(errno)};
    // In a folder that nobody else may write, the file checked is the file removed.
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return {false, QStringLiteral("it is not yours")};
    if (::unlinkat(folder.fd(), name.constData(), 0) != 0)
        return {false, systemError(errno)};
    return {true, {}};
}

QString restoreQuestion(const Recovery& recovery)
{
    QStringList kept;
    if (recovery.sheet) {
        kept << QStringLiteral("the unsaved edits of the converter \"%1\"")
                    .arg(recovery.sheet->text.title);
    }
    if (recovery.percentage)
        kept << QStringLiteral("the unsaved rows of the percentage table");
    // With both parts present this reads: The program was ended before it could ask about the
    // unsaved edits of the converter "Title" and the unsaved rows of the percentage table. Restore
    // them?
    return QStringLiteral("The program was ended before it could ask about %1. Restore them?")
        .arg(kept.join(QStringLiteral(" and ")));
}

} // namespace crvn::recovery
