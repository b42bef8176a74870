#pragma once

#include "store/DataFile.h"
#include "store/Journal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Data files for tests, on Qt Core only: the core's tests use them without building a window.
namespace crvn::test
{

// A data file in a temporary directory: magic "CRVN2000", all 8000 records, record 27 placing
// the window at its designed place and size, the eight default group captions in records 35..42,
// everything else blank. Tests change records through a DataFile or the helpers below.
class TestDataFile
{
public:
    TestDataFile();
    // A copy of an existing file (the shipped data file, say) instead of the blank one.
    explicit TestDataFile(const QString& copyOf);

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    QByteArray bytes() const;
    QByteArray record(int n) const; // 60 bytes, or fewer at the end of a short file
    void setRecord(int n, const RawRecord& record);
    template <typename Record> void set(int n, const Record& r) { setRecord(n, encode(r)); }
    void setConverterTitle(int converter, const QString& title, const QString& decimal = {});
    void setUnit(int converter, int unit, const QString& flag, const QString& name,
                 const QString& factor);
    // Edits of converters as a table row writes them, "CONVERTER|UNIT|FLAG|NAME|FACTOR", UNIT -1
    // for the converter's title (NAME); false when an edit is not written so.
    bool editUnits(const QStringList& edits);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A copy of a data file image that this process may read but not write: on a file system of
// its own mounted read-only when the process may mount one (root), else made read-only by its
// permissions. path() is empty when neither works here.
class ReadOnlyDataFile
{
public:
    explicit ReadOnlyDataFile(const QByteArray& image);
    ~ReadOnlyDataFile();
    ReadOnlyDataFile(const ReadOnlyDataFile&) = delete;
    ReadOnlyDataFile& operator=(const ReadOnlyDataFile&) = delete;

    QString path() const { return m_path; }
    QByteArray bytes() const;
    // The system's text for why the file may not be written.
    QString reason() const { return m_reason; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_reason;
    bool m_mounted = false;
};

// The data file that the build generates from data/, or empty when it was not built.
QString shippedDataFile();
// A copy of it for one test, or null when it was not built: the test fails then, it does not
// skip (a test that reads it depends on the target that builds it, tests/CMakeLists.txt).
std::unique_ptr<TestDataFile> shippedCopy();

// Makes every write of the store fail from now on as a disk would refuse it (EIO unless another
// errno is given), or lets writes go ahead again.
void failWrites(bool fail, int error = 5 /* EIO */);

// Every write of the store fails while it lives.
class FailingWrites
{
public:
    explicit FailingWrites(int error = 5 /* EIO */) { failWrites(true, error); }
    ~FailingWrites() { failWrites(false); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// An empty journal that names the data file at path as it stands: its device, inode and length
// (before and after).
Journal journalFor(const QString& dataPath);

// Lists the numbers of the records that differ between two file images.
QList<int> changedRecords(const QByteArray& before, const QByteArray& after);

} // namespace crvn::test
