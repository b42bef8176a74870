#include "WholeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace crvn
{

FileResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return {false, file.errorString(), {}};
        return {true, {}, {}};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {false, file.errorString(), {}};
    return {true, {}, {}};
}

FileResult readWholeFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, file.errorString(), {}};
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        return {false, file.errorString(), {}};
    return {true, {}, std::move(bytes)};
}

} // namespace crvn
