#pragma once

#include "Records.h"

#include <QFile>
#include <QString>

#include <optional>
#include <vector>

namespace crvn
{

// The one data file of fixed 60-byte records, addressed by 1-based record number. It is opened
// once at start-up and stays open until shutdown; every window reads and writes through it.
//
// A record that lies beyond the end of a short file reads as all blanks, and a write beyond the
// end first extends the file with blank records. Writes are unbuffered; a WriteBatch puts a
// user action's records on disk before the action returns.
class DataFile
{
public:
    static constexpr const char* kFileName = "Crvn.cvd";
    static constexpr const char* kMagicOld = "CRVN9803";
    static constexpr const char* kMagicNew = "CRVN2000";

    enum class OpenStatus { Ok, Missing, WrongMagic, OpenFailed };
    struct OpenResult {
        OpenStatus status = OpenStatus::OpenFailed;
        QString errorText; // the system's own text when the file cannot be opened
    };

    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();

    // The data file beside the running executable.
    static QString defaultPath();
    static bool isValidMagic(const QString& magic);

    // Opens an existing file for reading and writing and checks its magic. A missing file is
    // not created; a file with a wrong magic is closed again untouched.
    OpenResult open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

    std::optional<RawRecord> readRaw(int recordNumber);
    bool writeRaw(int recordNumber, const RawRecord& record);

    // Reads count consecutive records from record first on in one access, as readRaw reads
    // each of them (records beyond the end read as blanks).
    std::optional<std::vector<RawRecord>> readRawRange(int first, int count);

    std::optional<HeaderRecord> readHeader(int n);
    std::optional<WindowPlacementRecord> readPlacement(int n);
    std::optional<UnitRecord> readUnit(int n);
    std::optional<ClockRecord> readClock(int n);
    std::optional<TextRecord> readText(int n);

    template <typename Record> bool write(int recordNumber, const Record& record)
    {
        return writeRaw(recordNumber, encode(record));
    }

    // Forces the records written so far to disk (fdatasync).
    bool sync();

    // Makes every later write fail, as a full or read-only disk would; for fault-injection tests.
    void setFailWritesForTesting(bool fail) { m_failWrites = fail; }

private:
    QFile m_file;
    bool m_dirty = false;
    bool m_failWrites = false;
};

// Syncs the file once when the scope ends, if anything was written in it: one user action, one
// trip to the disk.
class WriteBatch
{
public:
    explicit WriteBatch(DataFile& file) : m_file(file) {}
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    ~WriteBatch() { m_file.sync(); }

private:
    DataFile& m_file;
};

} // namespace crvn
