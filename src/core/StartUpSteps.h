#pragma once

#include <functional>

// The steps of the main window's start-up, announced as each one ends, in this order. A
// benchmark sets a hook to time them; the program itself sets none, and then announcing costs
// one test.
namespace crvn::startupsteps
{

enum class Step {
    Application,  // the application object exists
    Style,        // the application's style is made
    Fonts,        // the classic font families are mapped
    Translations, // Qt's own translations are loaded
    Icon,         // the program's icon is set
    RunningCopy,  // a running copy on the same data file was looked for
    DataFile,     // the data file is open: locked, its journal checked
    Listening,    // later starts are answered
    Upgrade,      // the built-in converters are checked for an earlier edition
    Window,       // the main window is built: controls, placement, captions, group 1
    Shown,        // the main window is asked to show
};

using Hook = std::function<void(Step)>;

// Replaces the hook; an empty function announces to no one.
void set(Hook hook);

void reached(Step step);

} // namespace crvn::startupsteps
