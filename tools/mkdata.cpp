// Builds the shipped data file from its readable source:
//   crvn_mkdata <converters.txt> <fixed-records.txt> <output file>
// Every error names the source line; the output is written only when there is none.

#include "datagen/Source.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace
{

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

int fail(const QStringList& messages)
{
    for (const QString& m : messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail({QStringLiteral("usage: crvn_mkdata converters.txt fixed-records.txt output")});
    const QString convertersPath = QString::fromLocal8Bit(argv[1]);
    const QString fixedPath = QString::fromLocal8Bit(argv[2]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);

    const auto convertersText = readText(convertersPath);
    const auto fixedText = readText(fixedPath);
    if (!convertersText || !fixedText)
        return fail(
            {QStringLiteral("cannot read %1").arg(convertersText ? fixedPath : convertersPath)});

    const auto converters = crvn::datagen::parseConverters(*convertersText, convertersPath);
    const auto fixed = crvn::datagen::parseFixedRecords(*fixedText, fixedPath);
    if (!converters.value || !fixed.value)
        return fail(converters.errors + fixed.errors);

    const QByteArray image = crvn::datagen::buildImage(*fixed.value, converters.value->converters);
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit())
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}
