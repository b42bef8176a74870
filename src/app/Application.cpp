#include "Application.h"

#include "Icons.h"
#include "MDIForm1.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "core/Product.h"
#include "core/Recovery.h"
#include "core/StartUpSteps.h"
#include "store/ShippedEditions.h"
#include "ui/ProgramStyle.h"
#include "ui/Saving.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <system_error>

namespace crvn
{

using startupsteps::reached;
using startupsteps::Step;

namespace
{

// How long a start waits for the data file while another process holds it and no running copy
// answers: two copies started at the same moment (the one that took the file is about to listen),
// or an import from the command line, which holds the file for a second or two.
constexpr int kLockWaitMs = 5000;
constexpr int kRetryPauseMs = 100;

} // namespace

QString dataFileHeldMessage(const QString& dataPath, const QString& unreachable)
{
    QString message = QStringLiteral("%1\n\nAnother copy of the program holds this data file, so "
                                     "this copy cannot use it.")
                          .arg(dataPath);
    if (!unreachable.isEmpty())
        message += QStringLiteral("\n\nIt cannot be brought to the front: %1.").arg(unreachable);
    return message;
}

QString dataFileHeldByOtherUserMessage(const QString& dataPath, const QString& holder)
{
    return QStringLiteral("%1\n\nThis data file is held by %2, who may read it, so this copy "
                          "cannot use it. Make the file readable by you alone (chmod 600), then "
                          "start again once that program has let go of it.")
        .arg(dataPath, holder);
}

StartUp startUp(const QByteArray& nativeDataPath, SingleInstance* instance)
{
    const QString shownPath = QFile::decodeName(nativeDataPath);
    auto file = std::make_unique<DataFile>();
    DataFile::OpenResult opened = file->openNative(nativeDataPath);
    reached(Step::DataFile);
    // A running copy comes to the front instead; any other holder is waited for a while.
    const QDeadlineTimer deadline(kLockWaitMs);
    // Another user's process is not a copy to wait for or to bring to the front.
    while (opened.status == DataFile::OpenStatus::Locked && opened.holder.isEmpty()) {
        if (instance && instance->askRunningCopyToRaise())
            return {nullptr, 0};
        if (deadline.hasExpired())
            break;
        QThread::msleep(kRetryPauseMs);
        file = std::make_unique<DataFile>();
        opened = file->openNative(nativeDataPath);
        reached(Step::DataFile);
    }
    switch (opened.status) {
    case DataFile::OpenStatus::Ok: {
        if (instance)
            instance->listen();
        reached(Step::Listening);
        // Built-in converters the user never changed are brought up to this edition before
        // anything reads them.
        upgradeBuiltInConverters(*file);
        reached(Step::Upgrade);
        if (!opened.journalNotice.isEmpty())
            QMessageBox::warning(nullptr, kApplicationTitle, opened.journalNotice);
        if (file->isReadOnly())
            tellReadOnly(nullptr, *file);
        auto window = std::make_unique<MDIForm1>(std::move(file));
        reached(Step::Window);
        return {std::move(window), 0};
    }
    case DataFile::OpenStatus::Missing:
    case DataFile::OpenStatus::WrongMagic:
        QMessageBox::information(nullptr, kApplicationTitle, kDataFileMissingMessage);
        return {nullptr, 1};
    case DataFile::OpenStatus::Locked:
        QMessageBox::critical(
            nullptr, kApplicationTitle,
            opened.holder.isEmpty()
                ? dataFileHeldMessage(shownPath, instance ? instance->problem() : QString())
                : dataFileHeldByOtherUserMessage(shownPath, opened.holder));
        return {nullptr, 2};
    case DataFile::OpenStatus::NotOwn:
        QMessageBox::critical(nullptr, kApplicationTitle, opened.errorText);
        return {nullptr, 2};
    case DataFile::OpenStatus::OpenFailed:
        QMessageBox::critical(nullptr, kApplicationTitle,
                              QStringLiteral("%1\n\n%2").arg(shownPath, opened.errorText));
        return {nullptr, 2};
    }
    return {nullptr, 1};
}

StartUp startUp(const QString& dataPath)
{
    return startUp(QFile::encodeName(dataPath), nullptr);
}

void bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

void connectInstance(SingleInstance& instance, MDIForm1& window)
{
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { bringToFront(window); });
    // The instance answers while the close asks its questions, and stops only when the window
    // closes for good, before the close writes and releases the data file: from then on the
    // socket's name may belong to the next copy.
    QObject::connect(&window, &MDIForm1::closing, &instance, &SingleInstance::stopListening);
}

void substituteClassicFonts()
{
    // The window designs name the classic Windows faces; Liberation Sans has the same metrics, so
    // every caption keeps the width it was laid out for.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void prepareEnvironment()
{
    // "disabled:" is an address that libdbus knows and never connects to, so nothing is
    // autolaunched; a session that has a bus keeps its address.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#ifdef M_ARENA_MAX
    // One heap for all threads: the font configuration, read on a thread of its own, would
    // otherwise leave a heap of that thread's, about 0.4 MB of it resident, for the whole run.
    mallopt(M_ARENA_MAX, 1);
#endif
}

FontConfigurationAhead::FontConfigurationAhead()
{
    try {
        m_reading = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationAhead::~FontConfigurationAhead()
{
    wait();
}

void FontConfigurationAhead::wait()
{
    if (m_reading.joinable())
        m_reading.join();
}

bool installQtTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void offerToRestore(MDIForm1& window)
{
    const QByteArray dataPath = window.dataFile().nativePath();
    const recovery::ReadResult kept = recovery::read(dataPath);
    if (!kept.outcome.ok)
        qWarning("The kept edits beside %s are not read: %s", dataPath.constData(),
                 qPrintable(kept.outcome.error));
    if (!kept.recovery)
        return;
    QMessageBox box(QMessageBox::Question, kApplicationTitle,
                    recovery::restoreQuestion(*kept.recovery), QMessageBox::NoButton, &window);
    QPushButton* restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    // "Later", or a question cancelled because the program is ending, keeps the file.
    if (box.clickedButton() != restore && box.clickedButton() != discard)
        return;
    if (box.clickedButton() == restore)
        window.restoreEdits(*kept.recovery);
    if (const recovery::FileOutcome removed = recovery::remove(dataPath); !removed.ok)
        qWarning("The kept edits beside %s are not removed: %s", dataPath.constData(),
                 qPrintable(removed.error));
}

int runProgram(const DataLocation& location, const UserCopy& copy)
{
    installProgramStyle();
    reached(Step::Style);
    substituteClassicFonts();
    reached(Step::Fonts);
    installQtTranslations();
    reached(Step::Translations);
    QApplication::setWindowIcon(applicationIcon());
    reached(Step::Icon);
    if (copy.status == UserCopy::Status::Failed) {
        QMessageBox::critical(nullptr, kApplicationTitle, userCopyFailedMessage(location, copy));
        return 2;
    }
    const QByteArray& nativeDataPath = location.path;

    // A copy already running on this data file comes to the front instead; this one ends
    // without opening the file.
    SingleInstance instance(nativeDataPath);
    if (instance.askRunningCopyToRaise())
        return 0;
    reached(Step::RunningCopy);

    StartUp started = startUp(nativeDataPath, &instance);
    if (!started.window)
        return started.exitCode;
    MDIForm1* window = started.window.get();

    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(window, &MDIForm1::closed, qApp, &QApplication::quit, Qt::QueuedConnection);
    connectInstance(instance, *window);
    // A logout or a plain kill ends the program without a question; what a question would have
    // offered to save is kept for the next start.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, window,
                     &MDIForm1::endWithoutQuestions);

    window->show();
    reached(Step::Shown);
    // Inside the event loop, so that a signal while the question is up ends the program too.
    QTimer::singleShot(0, window, [window] { offerToRestore(*window); });
    return QApplication::exec();
}

} // namespace crvn
