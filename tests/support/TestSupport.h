#pragma once

#include "support/TestDataFile.h"

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class MDIForm1;

namespace crvn::test
{

// Builds the main window on a test data file, as start-up does.
std::unique_ptr<MDIForm1> openMainWindow(const TestDataFile& data);

// How a test ends the program while its windows are open.
enum class Ending {
    CloseBox, // the main window's close box
    Sigterm,  // SIGTERM sent to this process, wired to the main window as the program wires it
};

// Ends the program as a user or the session does. True once the main window has closed and
// given up the data file.
bool endProgram(MDIForm1& main, Ending how);

// Closes the modal dialog that shows up next (a message box), clicking its default button, and
// returns its text through the pointer given, if any.
void closeNextModal(QString* text = nullptr, QString* title = nullptr);

// While it lives, answers every message box the program shows with one of its buttons (the box
// is rejected when it has no such button) and keeps the texts of the boxes it answered.
class MessageBoxAnswer
{
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button);

    const QStringList& texts() const { return m_texts; }
    const QStringList& titles() const { return m_titles; }

private:
    void answer();

    QMessageBox::StandardButton m_button;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_titles;
};

} // namespace crvn::test
Q_DECLARE_METATYPE(crvn::test::Ending)
