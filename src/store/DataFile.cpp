#include "DataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace crvn
{

DataFile::~DataFile()
{
    close();
}

QString DataFile::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFileName));
}

bool DataFile::isValidMagic(const QString& magic)
{
    return magic == QLatin1String(kMagicOld) || magic == QLatin1String(kMagicNew);
}

DataFile::OpenResult DataFile::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return {OpenStatus::Missing, {}};

    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return {OpenStatus::OpenFailed, m_file.errorString()};

    const auto header = readHeader(rec::kHeader);
    if (!header || !isValidMagic(header->magic)) {
        m_file.close();
        return {OpenStatus::WrongMagic, {}};
    }
    return {OpenStatus::Ok, {}};
}

void DataFile::close()
{
    if (!m_file.isOpen())
        return;
    sync();
    m_file.close();
}

std::optional<RawRecord> DataFile::readRaw(int recordNumber)
{
    if (!m_file.isOpen() || recordNumber < 1)
        return std::nullopt;
    RawRecord record = blankRecord();
    const qint64 offset = qint64(recordNumber - 1) * kRecordSize;
    const qint64 size = m_file.size();
    if (offset >= size)
        return record;
    if (!m_file.seek(offset))
        return std::nullopt;
    const qint64 got = m_file.read(record.data(), kRecordSize);
    if (got < 0)
        return std::nullopt;
    return record; // a short last record keeps blanks in its missing tail
}

bool DataFile::writeRaw(int recordNumber, const RawRecord& record)
{
    if (!m_file.isOpen() || recordNumber < 1 || m_failWrites)
        return false;
    const qint64 offset = qint64(recordNumber - 1) * kRecordSize;
    const qint64 size = m_file.size();
    // A write that fails part way at the end of the file (a full disk) is cut off again, so
    // that no torn record is left behind.
    const auto undoGrowth = [this, size] {
        if (m_file.size() > size)
            m_file.resize(size);
        return false;
    };
    if (size < offset) {
        // Extend with blanks, never with the zero bytes a plain seek past the end would leave.
        const QByteArray blanks(offset - size, ' ');
        m_dirty = true;
        if (!m_file.seek(size) || m_file.write(blanks) != blanks.size())
            return undoGrowth();
    }
    if (!m_file.seek(offset))
        return undoGrowth();
    m_dirty = true;
    if (m_file.write(record.data(), kRecordSize) != kRecordSize)
        return undoGrowth();
    return true;
}

std::optional<HeaderRecord> DataFile::readHeader(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeHeader(*raw)) : std::nullopt;
}

std::optional<WindowPlacementRecord> DataFile::readPlacement(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodePlacement(*raw)) : std::nullopt;
}

std::optional<std::vector<RawRecord>> DataFile::readRawRange(int first, int count)
{
    static_assert(sizeof(RawRecord) == kRecordSize);
    if (!m_file.isOpen() || first < 1 || count < 0)
        return std::nullopt;
    std::vector<RawRecord> records(count, blankRecord());
    const qint64 offset = qint64(first - 1) * kRecordSize;
    const qint64 size = m_file.size();
    if (offset >= size || count == 0)
        return records;
    if (!m_file.seek(offset))
        return std::nullopt;
    const qint64 wanted = std::min(qint64(count) * kRecordSize, size - offset);
    if (m_file.read(reinterpret_cast<char*>(records.data()), wanted) < 0)
        return std::nullopt;
    return records;
}

std::optional<UnitRecord> DataFile::readUnit(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeUnit(*raw)) : std::nullopt;
}

std::optional<ClockRecord> DataFile::readClock(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeClock(*raw)) : std::nullopt;
}

std::optional<TextRecord> DataFile::readText(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeText(*raw)) : std::nullopt;
}

bool DataFile::sync()
{
    if (!m_file.isOpen() || !m_dirty)
        return true;
    m_dirty = false;
    return ::fdatasync(m_file.handle()) == 0;
}

} // namespace crvn
