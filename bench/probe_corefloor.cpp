// The floor of the command line: a program on Qt Core that does nothing but print the answer of
// bench_commandline's conversion, so that it costs what loading Qt Core (and the libraries Qt
// Core loads: ICU, GLib, PCRE2, zstd, ...) costs.
#include <QString>
#include <QTextStream>

int main()
{
    QTextStream(stdout) << QStringLiteral("2.06842718795051") << '\n';
    return 0;
}
