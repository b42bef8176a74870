#pragma once

#include "RecordChanges.h"
#include "Records.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace crvn
{

struct Journal;

// What became of a save.
struct SaveResult {
    enum class Status {
        Saved,      // every record is on disk
        Unstorable, // a field holds characters the file cannot store; nothing was written
        ReadOnly,   // the file may only be read; nothing was written
        Failed,     // the system refused a write; nothing of the save is left in the file
    };
    Status status = Status::Failed;
    QString reason;            // the system's own text for ReadOnly and Failed
    bool fileReplaced = false; // another program had put a new file at the path; saved there
};

// The one data file of fixed 60-byte records, addressed by 1-based record number. It is opened
// once at start-up and stays open until shutdown; every window reads and writes through it.
//
// A record that lies beyond the end of a short file reads as all blanks, and a write beyond the
// end first extends the file with blank records.
//
// The process that may write the file holds an exclusive advisory lock (flock) on it from
// opening to closing; the system frees it when the holder ends, however it ends. A save of
// several records is all or nothing: the old bytes go to a rollback journal beside the file
// first ("Crvn.cvd-journal"), and opening rolls back the journal of a save that was cut off.
class DataFile
{
public:
    static constexpr const char* kFileName = "Crvn.cvd";
    static constexpr const char* kJournalSuffix = "-journal";
    static constexpr const char* kMagicOld = "CRVN9803";
    static constexpr const char* kMagicNew = "CRVN2000";

    enum class OpenStatus { Ok, Missing, WrongMagic, OpenFailed, Locked };
    struct OpenResult {
        OpenStatus status = OpenStatus::OpenFailed;
        QString errorText; // the system's own text when the file cannot be opened
    };

    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();

    // The data file beside the running executable, from the executable's path as the system
    // gives it, byte for byte (a folder name need not be valid UTF-8).
    static QByteArray defaultNativePath();
    static QString defaultPath();
    static bool isValidMagic(const QString& magic);

    // Opens an existing file and checks its magic. A missing file is not created; a file with a
    // wrong magic is closed again untouched. A file that may be read but not written opens
    // read-only (isReadOnly); a file whose lock another process holds is not opened (Locked).
    OpenResult open(const QString& path);
    OpenResult openNative(const QByteArray& path);
    // Opens an existing file only to read it, as a tool beside a running copy does: no lock is
    // held and nothing can be written (isReadOnly). The journal of a save cut off by a crash is
    // rolled back first when no other process holds the file.
    OpenResult openNativeForReading(const QByteArray& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return QFile::decodeName(m_path); }
    QByteArray nativePath() const { return m_path; }

    // Opened read-only: why writing is not possible (the system's text).
    bool isReadOnly() const { return m_readOnly; }
    QString readOnlyReason() const { return m_readOnlyReason; }

    std::optional<RawRecord> readRaw(int recordNumber);

    // Reads count consecutive records from record first on in one access, as readRaw reads
    // each of them (records beyond the end read as blanks).
    std::optional<std::vector<RawRecord>> readRawRange(int first, int count);

    std::optional<HeaderRecord> readHeader(int n);
    std::optional<WindowPlacementRecord> readPlacement(int n);
    std::optional<UnitRecord> readUnit(int n);
    std::optional<ClockRecord> readClock(int n);
    std::optional<TextRecord> readText(int n);

    // Writes one user action's records, all or nothing, and puts them on disk before it
    // returns. Refuses changes with unstorable characters unless replaceUnstorable is set (they
    // are then stored as '?'). When another program has replaced the file at the path since it
    // was opened, the save goes into the new file and says so.
    SaveResult save(const RecordChanges& changes, bool replaceUnstorable = false);

    // One record written at once, without the checks and the journal of save.
    bool writeRaw(int recordNumber, const RawRecord& record);
    template <typename Record> bool write(int recordNumber, const Record& record)
    {
        return writeRaw(recordNumber, encode(record));
    }

    // Counts the record writes since the file was opened (and a switch to a replaced file), so
    // that whoever keeps what it read can tell when to read again.
    quint64 revision() const { return m_revision; }

    // Forces the records written so far to disk (fdatasync).
    bool sync();

    // Makes every later write fail, as a full or read-only disk would; for fault-injection tests.
    void setFailWritesForTesting(bool fail) { m_failWrites = fail; }
    // Kills the process with SIGKILL right after the given number of further record writes, as
    // a crash or a power cut in the middle of a save would stop it; for crash tests.
    void killAfterWritesForTesting(int writes) { m_killAfterWrites = writes; }

private:
    enum class Access { ReadWrite, Read };
    OpenResult openAt(const QByteArray& path, Access access);
    void rollBackJournal();
    // Writes a journal's old records back, gives the file its old length and syncs it.
    bool putBack(const Journal& journal);
    bool followReplacedFile(QString* reason);
    QString lastError() const;

    QFile m_file;
    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_readOnly = false;
    QString m_readOnlyReason;
    bool m_dirty = false;
    bool m_failWrites = false;
    int m_killAfterWrites = 0;
    int m_lastErrno = 0;
    quint64 m_revision = 0;
};

} // namespace crvn
