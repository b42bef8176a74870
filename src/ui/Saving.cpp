/*
 * Carries one user action's save through the data file and reports the outcome. If the changes
 * hold unstorable characters, the user is asked first, and refusing ends the save before anything
 * is written. The answer becomes the replace flag passed to DataFile::save. The returned status,
 * together with fileReplaced, picks one message and the SaveOutcome.
 */
#include "Saving.h"

#include "core/Product.h"

#include <QMessageBox>
#include <QPushButton>

namespace crvn
{

namespace
{

// Builds one line per fault: the field, its text in curly quotes, then its offending characters
// separated by spaces.
QString faultList(const std::vector<FieldFault>& faults)
{
    QStringList lines;
    for (const FieldFault& fault : faults) {
        QStringList characters;
        // The loop walks code points rather than QChars, so a character outside the Basic
        // Multilingual Plane is not split into two halves.
        for (const char32_t c : fault.characters.toUcs4())
            characters << QString::fromUcs4(&c, 1);
        lines << QStringLiteral("%1 \u201C%2\u201D: %3")
                     .arg(fault.field, fault.text, characters.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether the user wants the unstorable characters stored as "?" rather than change them.
bool acceptReplacement(QWidget* parent, const std::vector<FieldFault>& faults)
{
    QMessageBox box(QMessageBox::Warning, kApplicationTitle,
                    QStringLiteral("These characters cannot be stored in the data file:\n\n%1\n\n"
                                   "Change them, or save with each of them stored as \"?\".")
                        .arg(faultList(faults)),
                    QMessageBox::NoButton, parent);
    QPushButton* replace =
        box.addButton(QStringLiteral("Save with \"?\""), QMessageBox::AcceptRole);
    QPushButton* change = box.addButton(QStringLiteral("Change Them"), QMessageBox::RejectRole);
    // With "Change Them" as both the default and the escape button, Enter and Esc both refuse. Any
    // button other than replace counts as a refusal.
    box.setDefaultButton(change);
    box.setEscapeButton(change);
    box.exec();
    return box.clickedButton() == replace;
}

} // namespace

SaveOutcome saveRecords(QWidget* parent, DataFile& file, const RecordChanges& changes)
{
    // The replace flag is true only when faults exist. The save is reached with it set only after
    // the user agreed.
    const bool replace = !changes.faults().empty();
    if (replace && !acceptReplacement(parent, changes.faults()))
        return SaveOutcome::Withdrawn;
    const SaveResult result = file.save(changes, replace);
    // When the file has no native path, the messages show an empty path.
    const QString path = file.nativePath().isEmpty() ? QString() : file.path();
    using Status = SaveResult::Status;
    // A successful save into a replacing file returns here, so the unprotected note below is not
    // shown in that case.
    if (result.fileReplaced && result.status == Status::Saved) {
        QMessageBox::information(
            parent, kApplicationTitle,
            QStringLiteral("Another program replaced the data file while this one was running:\n"
                           "%1\n\nThe program now uses the new file; this change was saved there.")
                .arg(path));
        return SaveOutcome::Saved;
    }
    switch (result.status) {
    case Status::Saved:
        // A plain success with unprotected unset shows no message.
        if (result.unprotected)
            QMessageBox::information(
                parent, kApplicationTitle,
                QStringLiteral("The change was saved. The data file's folder may not be written, "
                               "so saves in it cannot keep a rollback journal: in this session, "
                               "a crash or a power cut in the middle of a save may leave part of "
                               "it in the file.\n%1")
                    .arg(path));
        return SaveOutcome::Saved;
    case Status::Partial:
        // Shows the system's reason for the failed save and the reason putting the old records
        // back failed. The last paragraph depends on whether the rollback journal was kept.
        QMessageBox::critical(
            parent, kApplicationTitle,
            QStringLiteral("This change could not be saved, and putting the old records back "
                           "failed too. Until they are put back, the data file may hold part of "
                           "this change.\n%1\n\n%2\n%3\n\n%4")
                .arg(path, result.reason, result.undoReason,
                     result.journalKept
                         ? QStringLiteral("The rollback journal is kept: the program puts the "
                                          "old records back before the next save and at the "
                                          "next start.")
                         : QStringLiteral("Save again once the cause is mended.")));
        return SaveOutcome::NotSaved;
    case Status::ReadOnly:
        QMessageBox::warning(parent, kApplicationTitle,
                             QStringLiteral("This change cannot be saved: the data file may only "
                                            "be read.\n%1\n\n%2")
                                 .arg(path, result.reason));
        return SaveOutcome::NotSaved;
    // Both Unstorable and Failed fall through to the general warning after the switch.
    case Status::Unstorable: // refused above already
    case Status::Failed:
        break;
    }
    // The opening sentence differs only in whether the data file had been replaced by another
    // program.
    const QString what = result.fileReplaced
                             ? QStringLiteral("Another program replaced the data file while this "
                                              "one was running, and this change could not be "
                                              "saved there")
                             : QStringLiteral("This change could not be saved");
    QMessageBox::warning(
        parent, kApplicationTitle,
        QStringLiteral("%1; nothing of it was written.\n%2\n\n%3").arg(what, path, result.reason));
    return SaveOutcome::NotSaved;
}

void tellReadOnly(QWidget* parent, const DataFile& file)
{
    // Unlike saveRecords, this always shows file.path(), whatever the native path holds.
    QMessageBox::information(parent, kApplicationTitle,
                             QStringLiteral("The data file may only be read, so changes cannot be "
                                            "saved in this session.\n%1\n\n%2")
                                 .arg(file.path(), file.readOnlyReason()));
}

} // namespace crvn
