// Builds the shipped data file from its readable source:
//   crvn_mkdata <converters.txt> <fixed-records.txt> <output file>
// or the C++ source that holds the built-in converter blocks of every shipped edition, the first
// edition first and the current one last:
//   crvn_mkdata --editions <output.cpp> <converters-edition1.txt> ... <converters.txt>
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

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

int writeEditions(const QString& outputPath, const QStringList& sourcePaths)
{
    std::vector<std::vector<crvn::datagen::ConverterSource>> editions;
    QStringList errors;
    for (const QString& path : sourcePaths) {
        const auto text = readText(path);
        if (!text)
            return fail({QStringLiteral("cannot read %1").arg(path)});
        auto parsed = crvn::datagen::parseConverters(*text, path);
        errors += parsed.errors;
        if (parsed.value)
            editions.push_back(std::move(parsed.value->converters));
    }
    if (!errors.isEmpty())
        return fail(errors);
    if (!writeFile(outputPath, crvn::datagen::editionsSource(editions)))
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--editions") {
        QStringList sources;
        for (int i = 3; i < argc; ++i)
            sources << QString::fromLocal8Bit(argv[i]);
        return writeEditions(QString::fromLocal8Bit(argv[2]), sources);
    }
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
    if (!writeFile(outputPath, image))
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}
