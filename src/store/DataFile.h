#pragma once

#include "Journal.h"
#include "RecordChanges.h"
#include "Records.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>
#include <optional>
#include <span>
#include <vector>

#include <sys/types.h>

namespace crvn
{

// What became of a save.
struct SaveResult {
    enum class Status {
        Saved,      // every record is on disk
        Unstorable, // a field holds characters the file cannot store; nothing was written
        ReadOnly,   // the file may only be read; nothing was written
        Failed,     // nothing of the save is in the file (refused before a write, or undone)
        Partial,    // a write was refused and so was putting the old records back: the file may
                    // hold part of the save until its journal is put back at the next start
    };
    Status status = Status::Failed;
    QString reason;            // the system's own text, or what kept the save from the disk
    QString undoReason;        // Partial: why the old records could not be put back
    bool journalKept = false;  // Partial: the journal stays, and the next start finishes the undo
    bool fileReplaced = false; // another program had put a new file at the path; saved there
    // The first save of the session that went without a journal because the file's folder may
    // not be written: such saves are not protected against a crash in their middle.
    bool unprotected = false;
};

// The one data file of fixed 60-byte records, addressed by 1-based record number. It is opened
// once at start-up and stays open until shutdown; every window reads and writes through it.
//
// A record that lies beyond the end of a short file reads as all blanks, and a write beyond the
// end first extends the file with blanks.
//
// The process that may write the file holds an exclusive advisory lock (flock) on it from
// opening to closing; the system frees it when the holder ends, however it ends. A save of
// several records is all or nothing: first a rollback journal ("Crvn.cvd-journal", the program's
// own file, created anew for each save) takes the old and the new bytes of every record, then the
// records are written, then the journal is removed. A journal that cannot be removed once the
// records are on disk is marked spent (its magic overwritten and put on disk), so that no later
// opening rolls back a save that was reported done; when even that fails, the save is undone
// and reported as failed. Opening puts back the journal of a save that
// was cut off, but only one that belongs to this very file and whose records each hold their old
// or their new bytes; any other is set aside unused and named in the open's journalNotice.
//
// A save also holds an exclusive record lock (an open file description lock) over the whole file,
// and a process that reads the file without holding it takes a shared one for each read, so that
// it sees every save either whole or not at all.
class DataFile
{
public:
    static constexpr const char* kFileName = "Crvn.cvd";
    static constexpr const char* kJournalSuffix = "-journal";
    static constexpr const char* kSetAsideSuffix = ".rejected";
    static constexpr const char* kMagicOld = "CRVN9803";
    static constexpr const char* kMagicNew = "CRVN2000";

    // NotOwn: the file or its folder is not the user's own, or others may change it (errorText
    // says whose it is and what to do); nothing of it was read or written.
    enum class OpenStatus { Ok, Missing, WrongMagic, OpenFailed, Locked, NotOwn };
    struct OpenResult {
        OpenStatus status = OpenStatus::OpenFailed;
        QString errorText; // the system's own text when the file cannot be opened
        // What stood at the journal's path and what became of it, when the user should know:
        // a journal set aside unused, something else in the way, a journal that could not be
        // put back. Empty when there was nothing to tell.
        QString journalNotice;
        // Locked: who holds the file when it is not the user's own process ("user NAME", or
        // "another user" when the system does not tell whom); empty otherwise.
        QString holder;
    };

    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();

    static bool isValidMagic(const QString& magic);

    // Opens an existing regular file and checks its magic. A missing file is not created; a file
    // with a wrong magic is closed again untouched. A file that may be read but not written
    // opens read-only (isReadOnly); a file whose lock another process holds is not opened
    // (Locked). The file and its folder are checked first, each time: the folder must be no
    // link, the user's own (or the system's, root's) and not writable by others; the file the
    // user's own (or root's, which the user may only read) and not writable by others. Group
    // write is taken only for the user's private group (the group named as the user, whose
    // member the user is). Otherwise nothing is read or written (NotOwn).
    OpenResult open(const QString& path);
    OpenResult openNative(const QByteArray& path);
    // Opens an existing file only to read it, as a tool beside a running copy does: no lock is
    // held and nothing can be written (isReadOnly). The journal of a save cut off by a crash is
    // put back first when no other process holds the file.
    OpenResult openNativeForReading(const QByteArray& path);
    // Opens the file an install ships, only to read it, for a command that needs no data file of
    // the user's own: no lock, no journal, nothing written. It must be root's or the user's, and
    // not writable by others.
    OpenResult openShippedForReading(const QByteArray& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return QFile::decodeName(m_path); }
    QByteArray nativePath() const { return m_path; }
    QByteArray journalNativePath() const { return m_path + kJournalSuffix; }

    // Opened read-only: why writing is not possible (the system's text).
    bool isReadOnly() const { return m_readOnly; }
    QString readOnlyReason() const { return m_readOnlyReason; }

    std::optional<RawRecord> readRaw(int recordNumber);

    // Reads count consecutive records from record first on in one access, as readRaw reads
    // each of them (records beyond the end read as blanks).
    std::optional<std::vector<RawRecord>> readRawRange(int first, int count);
    // The same into the caller's records, as many as they are: a buffer read again and again.
    bool readRawRange(int first, std::span<RawRecord> into);

    std::optional<HeaderRecord> readHeader(int n);
    std::optional<WindowPlacementRecord> readPlacement(int n);
    std::optional<UnitRecord> readUnit(int n);
    std::optional<ClockRecord> readClock(int n);
    std::optional<TextRecord> readText(int n);

    // Several reads that must see one state of the file: while a scope lives, a save in another
    // process waits for it, and it waited for a save under way. Only a process that reads
    // beside a writer needs one; the writer itself reads without. Scopes may nest.
    class ReadScope
    {
    public:
        explicit ReadScope(DataFile& file);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        // False when the file was held by a save for longer than a reader waits.
        bool isHeld() const { return m_held; }

    private:
        DataFile& m_file;
        bool m_held = false;
    };

    // Writes one user action's records, all or nothing, and puts them on disk before it
    // returns. Refuses changes with unstorable characters unless replaceUnstorable is set (they
    // are then stored as '?'). When another program has replaced the file at the path since it
    // was opened, the save goes into the new file and says so. A save of several records is
    // never written without its journal, but in a folder that may not be written.
    SaveResult save(const RecordChanges& changes, bool replaceUnstorable = false);

    // Records read as given here instead of as the file holds them, for a reader that may not
    // write what it would change (built-in converters read as upgraded beside a running copy).
    // Nothing is written; a later readAs replaces these.
    void readAs(const RecordChanges& changes);

    // Counts the record writes since the file was opened (and a switch to a replaced file), so
    // that whoever keeps what it read can tell when to read again.
    quint64 revision() const { return m_revision; }

private:
    enum class Access { ReadWrite, Read, Shipped };
    OpenResult openAt(const QByteArray& path, Access access);
    enum class JournalWrite { Written, FolderReadOnly, Refused };
    QString takeCareOfJournal();
    JournalWrite writeJournal(const Journal& journal, QString* reason);
    bool endJournal();
    bool undo(const Journal& journal);
    bool finishPendingUndo();
    bool putBack(const Journal& journal, bool* applies);
    bool followReplacedFile(QString* reason);
    bool writeRaw(int recordNumber, const RawRecord& record);
    bool resize(qint64 size);
    bool sync();
    bool beginReading();
    void endReading();
    bool lockForSave();
    void unlockAfterSave();

    QFile m_file;
    QByteArray m_path;
    QByteArray m_journalName; // the journal's name in the file's folder
    int m_folder = -1;        // the file's folder, where its journal is made
    int m_journalFd = -1;     // the journal of the save under way, until it is removed
    dev_t m_device = 0;
    ino_t m_inode = 0;
    mode_t m_mode = 0600;
    bool m_readOnly = false;
    bool m_holdsFile = false; // holds the writer's lock: no other process writes the file
    QString m_readOnlyReason;
    bool m_dirty = false;
    bool m_toldUnprotected = false;
    int m_readScopes = 0;
    bool m_readLocked = false;
    int m_lastErrno = 0;
    quint64 m_revision = 0;
    // A journal whose undo failed: kept on disk, and put back before the next save.
    std::optional<Journal> m_pendingJournal;
    std::map<int, RawRecord> m_readAs;
};

} // namespace crvn
