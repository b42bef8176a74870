#pragma once

#include "store/DataLocation.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <thread>

class MDIForm1;
class QWidget;

namespace crvn
{

class SingleInstance;

inline const QString kDataFileMissingMessage =
    QStringLiteral("The Data File Is Missing, Please Reinstall The Program!!!");

struct StartUp {
    std::unique_ptr<MDIForm1> window; // null when the program must end
    int exitCode = 0;
};

// Opens and checks the data file at path, brings the built-in converters that the user never
// changed up to this edition (upgradeBuiltInConverters), and builds the main window on it. When
// the file is missing or of the wrong kind, or cannot be opened, shows the message and returns
// no window with a non-zero exit code; no file is created or changed then.
//
// While another process holds the file, start-up tries again for a few seconds: two copies
// started together may still be on their way, and an import from the command line holds the file
// for a second or two. With an instance given, a running copy on the file is asked to come to the
// front meanwhile; when it answers, start-up ends with no window and exit code 0. A holder that
// neither answers nor lets go (another user's copy) gives the message that another copy holds the
// file, with the instance's problem when it has one. Once the file is open, the instance listens
// for later starts before the window is built.
StartUp startUp(const QByteArray& nativeDataPath, SingleInstance* instance);
StartUp startUp(const QString& dataPath);

// The message when another copy of the program holds the data file and cannot be reached; why it
// cannot, when that is known.
QString dataFileHeldMessage(const QString& dataPath, const QString& unreachable = {});
// The message when a process of another user holds the data file: holder is "user NAME".
QString dataFileHeldByOtherUserMessage(const QString& dataPath, const QString& holder);

// Shows the window normal if it is minimised, raises and activates it.
void bringToFront(QWidget& window);

// A later start on the same data file brings the window to the front; the instance stops
// answering when the window closes, before the file is released.
void connectInstance(SingleInstance& instance, MDIForm1& window);

// Maps the classic Windows font families to the metric-compatible free ones.
void substituteClassicFonts();

// Environment settings that must be in place before the application object exists: without a
// session bus address, no D-Bus session is launched on demand (libdbus would run "dbus-launch"
// found through PATH); every thread allocates from the one heap.
void prepareEnvironment();

// Reads the system's font configuration (fontconfig's files and font caches), which Qt's font
// database reads when a window first measures a text, on a thread of its own: made before the
// application object, it reads while that connects to the display. wait (or the destructor)
// waits for the reading to end. Where no thread can be started, Qt reads it when it needs it.
class FontConfigurationAhead
{
public:
    FontConfigurationAhead();
    ~FontConfigurationAhead();
    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;
    void wait();

private:
    std::thread m_reading;
};

// Loads Qt's own translations for the desktop's language (the texts of its standard buttons and
// dialogs) into the application, when the system holds them; false when it does not.
bool installQtTranslations();

// When the program was last told to end with unsaved edits, asks whether to put them back into
// the window ("Restore"), give them up ("Discard") or ask again at the next start ("Later").
void offerToRestore(MDIForm1& window);

// The whole program on the user's data file: the message when it could not be made from the
// shipped one, a running copy on the same data file brought to the front instead, or start-up,
// the main window shown, the offer to restore edits kept at the last end, the event loop until it
// closes; SIGTERM and SIGHUP end it without a question (MDIForm1::endWithoutQuestions).
int runProgram(const DataLocation& location, const UserCopy& copy);

} // namespace crvn
