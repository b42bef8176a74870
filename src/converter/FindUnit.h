#pragma once

#include "calculators/TemperatureMath.h"
#include "converter/UnitLookup.h"
#include "converter/UnitSearch.h"
#include "ui/Tool.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace crvn
{
class DataFile;
}
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The finder: a small window in which every key typed into one box lists at once the converter
// titles, units and tools whose names match, best first. Enter or a double click on a row asks
// the main window for that converter (the focus in the unit's value box) or tool and closes
// the finder, whose work is then done; Escape closes it.
class FindUnit : public QWidget
{
    Q_OBJECT

public:
    // A tool the finder offers, under one of its names; a tool may come under several names
    // (its slot's and its toolbar key's tooltip), and it is listed once, under the name that
    // matches best.
    struct ToolName {
        QString name;
        Tool tool;
    };

    // The most rows the list shows; more matches ask for more letters.
    static constexpr int kMostRows = 200;

    // The aliases are the words people type for units beside their names ("kph", "sqft").
    FindUnit(QWidget* parent, crvn::DataFile& file, std::vector<ToolName> tools,
             crvn::converter::UnitAliases aliases);

    // Handlers.
    void FindText_Change();
    void FindResults_Activated(QListWidgetItem* item);

    QLineEdit* FindText = nullptr;
    QListWidget* FindResults = nullptr;

signals:
    // A converter's row was chosen: unit 0..48, or -1 for the converter's title.
    void converterRequested(int converter, int unit);
    void toolRequested(Tool tool);
    // A temperature scale's row was chosen ("fahrenheit", "°F"): the Temperature tool with that
    // scale's box ready.
    void temperatureRequested(crvn::temperature::Scale scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void connectControls();
    // The index as the file stands now, read again after any write since it was built.
    const crvn::converter::UnitIndex& currentIndex();
    void openRow(const QListWidgetItem* item);

    crvn::DataFile& m_file;
    std::vector<ToolName> m_tools;
    crvn::converter::UnitAliases m_aliases;
    crvn::converter::UnitIndex m_index;
};
