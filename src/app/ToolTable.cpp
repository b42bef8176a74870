/*
 * Keeps the single table of tools the main window opens and answers lookups by tool, slot and
 * toolbar key by scanning it in order. Most rows open through create<>, which picks a window's
 * constructor at compile time, wires its tool requests to MDIForm1::openTool and lets a top-level
 * window close on Escape. The group renaming, the finder and the calculator have opening functions
 * of their own. The finder's list of names is built from the slot and key lookups, so it follows
 * the table.
 */
#include "ToolTable.h"

#include "CustomToolBar.h"
#include "ExternalActions.h"
#include "MDIForm1.h"
#include "calculators/Percentage1.h"
#include "calculators/frmLoan.h"
#include "calculators/frmNonlinearPower.h"
#include "calculators/frmSolution.h"
#include "calculators/frmTemperature.h"
#include "clocks/FunClock.h"
#include "clocks/frmWorldClock.h"
#include "converter/FindUnit.h"
#include "converter/frmNewUnit.h"
#include "core/Navigation.h"
#include "info/PhysicalConstants.h"
#include "info/frmInfo.h"
#include "info/frmReadme.h"
#include "store/ShippedAliases.h"
#include "ui/WindowSupport.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <array>
#include <type_traits>
#include <vector>

namespace crvn
{

namespace
{

// Creates a window with what its constructor takes and connects its requests for other tools.
template <typename Window> QWidget* create(MDIForm1& main)
{
    Window* window = nullptr;
    // A class that takes the data file gets the main window's data file; any other class gets only
    // the main window as its parent.
    if constexpr (std::is_constructible_v<Window, QWidget*, DataFile&>)
        window = new Window(&main, main.dataFile());
    else
        window = new Window(&main);
    // The requires test leaves classes without toolRequested unconnected instead of failing to
    // compile.
    if constexpr (requires { &Window::toolRequested; })
        QObject::connect(window, &Window::toolRequested, &main, &MDIForm1::openTool);
    // A tool window of its own closes on Escape, as a dialog does; a child window of the main
    // frame leaves Escape to the frame.
    if constexpr (!std::is_base_of_v<QMdiSubWindow, Window>)
        closeOnEscape(*window);
    return window;
}

QWidget* openGroupRenaming(MDIForm1& main)
{
    auto* window = new CustomToolBar(main.groupCaptions(), main.dataFile());
    QObject::connect(window, &CustomToolBar::captionEdited, &main,
                     &MDIForm1::CustomToolBar_CaptionEdited);
    installCancelButton(*window, *window->Command2); // Escape puts the old captions back
    return window;
}

// The tools the finder offers: each under its slot's name and its toolbar key's tooltip.
std::vector<FindUnit::ToolName> finderToolNames()
{
    std::vector<FindUnit::ToolName> names;
    const auto add = [&names](const QString& name, Tool tool) {
        for (const auto& known : names) {
            if (known.name == name && known.tool == tool)
                return;
        }
        names.push_back({name, tool});
    };
    // A tool opened by both a slot and a key is listed under both names; add drops only an exact
    // repeat of the same name and tool.
    for (int slot = navigation::kFirstToolSlot; slot <= navigation::kSlotCount; ++slot) {
        if (const ToolRow* row = toolRowOfSlot(slot))
            add(navigation::toolNameOfSlot(slot), row->tool);
    }
    for (const navigation::ToolbarKey& key : navigation::toolbarKeys()) {
        if (!key.key)
            continue;
        if (const ToolRow* row = toolRowOfToolbarKey(QString::fromLatin1(key.key)))
            add(QString::fromLatin1(key.tooltip), row->tool);
    }
    return names;
}

QWidget* openFinder(MDIForm1& main)
{
    auto* window = new FindUnit(&main, main.dataFile(), finderToolNames(), shippedAliases());
    QObject::connect(window, &FindUnit::converterRequested, &main,
                     &MDIForm1::FindUnit_ConverterRequested);
    QObject::connect(window, &FindUnit::toolRequested, &main, &MDIForm1::openTool);
    QObject::connect(window, &FindUnit::temperatureRequested, &main,
                     &MDIForm1::FindUnit_TemperatureRequested);
    return window;
}

QWidget* startCalculator(MDIForm1& main)
{
    // Null tells the caller that there is no window to show.
    tellCalculatorStart(&main, StartCalculator());
    return nullptr;
}

// Slots 13..21 belong to the first nine rows. A 0 slot or a null key means neither opens the tool,
// so no slot or key lookup finds the last four rows.
constexpr std::array<ToolRow, 14> kTools = {{
    {Tool::Temperature, 13, "Temperature", &create<frmTemperature>},
    {Tool::DbDbm, 14, "dB", &create<frmNonlinearPower>},
    {Tool::Percentage, 15, "Percentage", &create<Percentage1>},
    {Tool::Solution, 16, "Solution", &create<frmSolution>},
    {Tool::Loan, 17, "Loan", &create<frmLoan>},
    {Tool::Constants, 18, "Constants", &create<PhysicalConstants>},
    {Tool::Calculator, 19, "Calculator", &startCalculator},
    {Tool::FunClock, 20, "MyClock", &create<FunClock>},
    {Tool::About, 21, "About", &create<frmInfo>},
    {Tool::WorldClock, 0, "WorldClock", &create<frmWorldClock>},
    {Tool::Readme, 0, nullptr, &create<frmReadme>},
    {Tool::GroupRenaming, 0, nullptr, &openGroupRenaming},
    {Tool::NewUnitHelp, 0, nullptr, &create<frmNewUnit>},
    {Tool::Finder, 0, nullptr, &openFinder},
}};

} // namespace

std::span<const ToolRow> toolTable()
{
    return kTools;
}

const ToolRow& toolRow(Tool tool)
{
    for (const ToolRow& row : kTools) {
        if (row.tool == tool)
            return row;
    }
    // A Tool without a row ends here, so every Tool passed in must have a row in the table.
    Q_UNREACHABLE();
}

const ToolRow* toolRowOfSlot(int slot)
{
    for (const ToolRow& row : kTools) {
        // The slot != 0 test keeps a lookup of slot 0 from returning WorldClock.
        if (row.slot != 0 && row.slot == slot)
            return &row;
    }
    return nullptr;
}

const ToolRow* toolRowOfToolbarKey(const QString& key)
{
    for (const ToolRow& row : kTools) {
        // The match is case-sensitive: "dB" finds DbDbm, while "db" finds nothing.
        if (row.toolbarKey && key == QLatin1String(row.toolbarKey))
            return &row;
    }
    return nullptr;
}

} // namespace crvn
