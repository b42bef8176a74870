/*
 * Drives the main window inside this process for tests. It opens the window on a test data file,
 * closes it as a user or the session would, and dismisses the modal message boxes it shows.
 * closeNextModal and MessageBoxAnswer both act from the event loop, so they are set up before the
 * call that shows the box.
 */
#include "TestSupport.h"

#include "app/MDIForm1.h"
#include "app/TerminationSignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace crvn::test
{

std::unique_ptr<MDIForm1> openMainWindow(const TestDataFile& data)
{
    auto file = std::make_unique<DataFile>();
    // The window is built only on a file whose open returned Ok, and it takes ownership of the
    // file.
    if (file->open(data.path()).status != DataFile::OpenStatus::Ok)
        return nullptr;
    return std::make_unique<MDIForm1>(std::move(file));
}

void closeNextModal(QString* text, QString* title)
{
    // The lambda re-queues itself on every event-loop pass until a modal widget exists, with no
    // limit.
    QTimer::singleShot(0, [text, title] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            closeNextModal(text, title);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (text)
                *text = box->text();
            if (title)
                *title = box->windowTitle();
        }
        QTest::keyClick(modal, Qt::Key_Return);
        // A dialog that Return did not close is closed directly.
        if (modal->isVisible())
            modal->close();
    });
}

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button) : m_button(button)
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start();
}

void MessageBoxAnswer::answer()
{
    // Polled every 5 ms. Each visible box's text and title are recorded, then its button is
    // clicked, or the box is rejected when it lacks that button.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts.append(box->text());
    m_titles.append(box->windowTitle());
    if (QAbstractButton* button = box->button(m_button))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        box->reject();
}

bool endProgram(MDIForm1& main, Ending how)
{
    if (how == Ending::CloseBox)
        return main.close() && !main.dataFile().isOpen();
    // The handler object must outlive the wait below, since the signal reaches the window through
    // it.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &main,
                     &MDIForm1::endWithoutQuestions);
    // SIGTERM goes to this very process; false when the handler was not installed or the signal
    // could not be sent.
    if (!termination.isInstalled() || ::kill(::getpid(), SIGTERM) != 0)
        return false;
    return QTest::qWaitFor([&main] { return !main.dataFile().isOpen(); });
}

} // namespace crvn::test
