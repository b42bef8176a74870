// Opens the main window with a converter and each of the other windows on a copy of a data file
// and saves a picture of each into a folder. Run it on a display of its own (tools/screenshots.sh
// starts it under Xvfb); QT_SCALE_FACTOR chooses the device pixel ratio.
//
//   crvn_screenshots <data file> <output folder> [<name suffix>]

#include "app/Application.h"
#include "app/Icons.h"
#include "app/MDIForm1.h"
#include "converter/FindUnit.h"
#include "core/WallClock.h"
#include "ui/Placement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// The 256 most frequent colours of the picture, every other pixel mapped to the nearest of them:
// windows use few colours apart from the soft edges of text, so the picture looks the same and
// its file is a fraction of the size.
QImage withFewColours(const QImage& source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<int, QRgb>> byCount;
    byCount.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    std::sort(byCount.begin(), byCount.end(), std::greater<>());
    QList<QRgb> palette;
    for (std::size_t i = 0; i < byCount.size() && i < 256; ++i)
        palette << byCount[i].second;
    QImage reduced = rgb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
    reduced.setDevicePixelRatio(source.devicePixelRatio());
    return reduced;
}

bool save(QWidget* widget, const QString& folder, const QString& name, const QString& suffix)
{
    settle();
    const QImage picture = withFewColours(widget->grab().toImage());
    return picture.save(QDir(folder).filePath(name + suffix + QStringLiteral(".png")), "PNG", 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane 2002"));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    crvn::substituteClassicFonts();
    QApplication::setWindowIcon(crvn::applicationIcon());
    if (argc < 3)
        return 2;
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString suffix = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // A fixed moment, so that the clocks show the same time in every run.
    crvn::wallclock::setSource([] { return QDateTime(QDate(2002, 6, 14), QTime(10, 8, 30)); });

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Crvn.cvd"));
    if (!QFile::copy(source, data))
        return 3;
    crvn::StartUp started = crvn::startUp(data);
    if (!started.window)
        return started.exitCode;
    MDIForm1& main = *started.window;
    main.setTwipsGeometry({600, 600, crvn::kLeastWidth, crvn::kLeastHeight});
    main.show();
    settle();

    int failures = 0;
    main.Toolbar1_ButtonClick(QStringLiteral("Length"));
    failures += !save(&main, folder, QStringLiteral("main"), suffix);

    // Windows inside the main frame are shown in it, one at a time.
    const std::vector<std::pair<Tool, QString>> children = {
        {Tool::About, QStringLiteral("about")},
        {Tool::GroupRenaming, QStringLiteral("group-renaming")},
        {Tool::NewUnitHelp, QStringLiteral("new-unit-help")}};
    for (const auto& [tool, name] : children) {
        QWidget* window = main.openTool(tool);
        if (!window) {
            ++failures;
            continue;
        }
        failures += !save(window, folder, name, suffix);
        window->close();
    }

    const std::vector<std::pair<Tool, QString>> tools = {
        {Tool::Temperature, QStringLiteral("temperature")},
        {Tool::DbDbm, QStringLiteral("db-dbm")},
        {Tool::Percentage, QStringLiteral("percentage")},
        {Tool::Solution, QStringLiteral("solution")},
        {Tool::Loan, QStringLiteral("loan")},
        {Tool::Constants, QStringLiteral("constants")},
        {Tool::FunClock, QStringLiteral("fun-clock")},
        {Tool::WorldClock, QStringLiteral("world-clock")},
        {Tool::Readme, QStringLiteral("readme")}};
    for (const auto& [tool, name] : tools) {
        QWidget* window = main.openTool(tool);
        if (!window) {
            ++failures;
            continue;
        }
        failures += !save(window, folder, name, suffix);
        window->close();
    }

    // The finder with a few letters typed.
    if (auto* finder = qobject_cast<FindUnit*>(main.openTool(Tool::Finder))) {
        finder->FindText->setText(QStringLiteral("pound"));
        settle();
        failures += !save(finder, folder, QStringLiteral("finder"), suffix);
        finder->close();
    } else {
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
