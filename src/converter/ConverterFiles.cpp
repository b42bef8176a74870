/*
 * Moves a converter between the sheet and a text file that the user picks in the desktop's file
 * dialogs. Export first turns the converter into text and stops with a warning if that reports
 * faults; only then does it ask for a path and write the whole text. Import asks for a path, reads
 * at most one byte past the size limit, and parses what it read. Both share one remembered folder,
 * updated after every chosen path, so the next dialog opens where the last file was. Each failure
 * ends in a warning box, and a cancelled dialog does nothing.
 */
#include "ConverterFiles.h"

#include "core/Product.h"
#include "store/WholeFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace crvn::converter
{

namespace
{

// Converter files: the folder the last one was chosen in, for the next dialog.
QString& converterFolder()
{
    // A function-local static: it starts at the home folder on first use and lives for the whole
    // run, shared by export and import.
    static QString folder = QDir::homePath();
    return folder;
}

const QString kConverterFilter = QStringLiteral("Converter text (*.txt)");

// A file name made of the title: characters that a file name cannot hold on common systems
// become "_".
QString fileNameOfTitle(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name) {
        // Control characters below a space and the listed characters are replaced in place; for
        // example the title "A/B: mass" gives "A_B_ mass.txt".
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // A title that is blank after trimming still yields a name, "Converter.txt".
    return (name.isEmpty() ? QStringLiteral("Converter") : name) + QStringLiteral(".txt");
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, kApplicationTitle, text);
}

} // namespace

void exportToFile(QWidget* parent, const ConverterText& converter, const QByteArray& dataFilePath)
{
    const ExportedText exported = exportConverterText(converter);
    if (!exported.faults.empty()) {
        warn(parent, QStringLiteral("The converter \"%1\" cannot be exported as it stands; "
                                    "correct this first:\n\n%2")
                         .arg(converter.title, faultReport(exported.faults)));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Export Converter"),
        QDir(converterFolder()).filePath(fileNameOfTitle(converter.title)), kConverterFilter);
    if (path.isEmpty())
        return;
    // The folder is remembered before writing, so a failed write still opens the next dialog in
    // that folder.
    converterFolder() = QFileInfo(path).absolutePath();
    if (const FileResult written =
            writeWholeFile(QFile::encodeName(path), exported.text, dataFilePath);
        !written.ok) {
        warn(parent, QStringLiteral("The converter could not be written to\n%1\n\n%2")
                         .arg(QDir::toNativeSeparators(path), written.error));
    }
}

std::optional<ConverterText> importFromFile(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Import Converter"),
                                                      converterFolder(), kConverterFilter);
    if (path.isEmpty())
        return std::nullopt;
    converterFolder() = QFileInfo(path).absolutePath();
    // One byte over the limit is enough to refuse a file that is far too large.
    const FileResult read = readWholeFile(QFile::encodeName(path), kTextSizeLimit + 1);
    if (!read.ok) {
        warn(parent, QStringLiteral("The file\n%1\ncannot be read:\n\n%2")
                         .arg(QDir::toNativeSeparators(path), read.error));
        return std::nullopt;
    }
    ParsedConverter parsed = parseConverterText(read.bytes);
    if (!parsed.converter) {
        warn(parent, QStringLiteral("Nothing was imported from\n%1\n\n%2")
                         .arg(QDir::toNativeSeparators(path), faultReport(parsed.faults)));
    }
    // After a parse failure parsed.converter is empty, so the caller gets nothing once the warning
    // has been shown.
    return std::move(parsed.converter);
}

} // namespace crvn::converter
