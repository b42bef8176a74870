#pragma once

// The tools and small windows that the main window opens; each exists once at a time. A window
// asks the main window for one by its toolRequested signal.
enum class Tool {
    Temperature,
    DbDbm,
    Percentage,
    Solution,
    Loan,
    Constants,
    Calculator,
    FunClock,
    About,
    WorldClock,
    Readme,
    GroupRenaming,
    NewUnitHelp,
    Finder,
};
