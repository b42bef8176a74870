#pragma once

#include "app/CommandLine.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The command line run in this process, for the tests that link its library.
namespace crvn::test
{

struct CommandLineAnswer {
    int code = -1;
    QString out;
    QString err;
};

// corvane with the arguments on the data file at dataPath, and what it wrote.
inline CommandLineAnswer runCommandLine(const QString& dataPath, const QStringList& arguments)
{
    QByteArrayList native{QByteArrayLiteral("corvane")};
    for (const QString& argument : arguments)
        native << argument.toUtf8();
    CommandLineAnswer answer;
    QTextStream out(&answer.out);
    QTextStream err(&answer.err);
    answer.code = cli::run(native, QFile::encodeName(dataPath), out, err);
    out.flush();
    err.flush();
    return answer;
}

} // namespace crvn::test
