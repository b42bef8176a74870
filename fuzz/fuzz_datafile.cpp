// Fuzzes the program on arbitrary data files: each input is written as a data file, opened and
// checked; when its magic passes, the main window is built on it, converters are loaded into the
// converter sheet, and the percentage window, the personal clock and the world clock read their
// fixed records. Then everything is destroyed again without closing (nothing is written).
//
// Loading all 159 converters and every tool for every input would make a run crawl, so each
// input opens what a checksum of its bytes picks: one converter whose block lies inside the
// file, one anywhere in 1..159, and one of the three tools. Over a run every converter and tool
// comes up. Set CRVN_FUZZ_ALL_CONVERTERS=1 to open all of them for every input (for replaying a
// single file).

#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "clocks/FunClock.h"
#include "clocks/ZoneText.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "store/DataFile.h"
#include "store/ShippedEditions.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int kConverterCount = 159;
constexpr int kRecordLength = 60;
constexpr int kFixedRecords = 50;
constexpr int kBlockRecords = 50;

QTemporaryDir* tempDir = nullptr;
bool openAll = false;

void openConverter(MDIForm1& main, int converter)
{
    // Group 1 shows converters 1..12 on slots 1..12; group g (2..8) shows 21g - 29 .. 21g - 9.
    const int group = converter <= 12 ? 1 : (converter + 29) / 21;
    const int slot = converter <= 12 ? converter : converter - 21 * group + 30;
    main.SelectGroup(group);
    main.SlotButton_Click(slot);
}

std::uint32_t checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    return sum;
}

std::vector<int> convertersFor(std::uint32_t sum, std::size_t size)
{
    std::vector<int> picked;
    if (openAll) {
        for (int n = 1; n <= kConverterCount; ++n)
            picked.push_back(n);
        return picked;
    }
    // Converters whose block starts inside the file.
    const long records = long(size) / kRecordLength;
    const long inside =
        std::clamp<long>((records - kFixedRecords) / kBlockRecords + 1, 1, kConverterCount);
    picked.push_back(int(1 + sum % std::uint32_t(inside)));
    picked.push_back(int(1 + (sum >> 8) % kConverterCount));
    return picked;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's warnings (it cannot raise windows) would flood the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QApplication app(*argc, *argv);
    tempDir = new QTemporaryDir();
    openAll = qEnvironmentVariableIntValue("CRVN_FUZZ_ALL_CONVERTERS") != 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = tempDir->filePath(QString::fromLatin1(crvn::DataFile::kFileName));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    auto file = std::make_unique<crvn::DataFile>();
    if (file->open(path).status != crvn::DataFile::OpenStatus::Ok)
        return 0;
    // As start-up does: built-in converters that are an earlier edition's are brought up to date.
    crvn::upgradeBuiltInConverters(*file);

    auto main = std::make_unique<MDIForm1>(std::move(file));
    const std::uint32_t sum = checksum(data, size);
    for (const int converter : convertersFor(sum, size)) {
        openConverter(*main, converter);
        // Convert a value typed into one of the units, with the factors the file gave.
        if (GeneralConverter* sheet = main->converterSheet()) {
            static const char* const values[] = {"1", "-2.5", "0", "1e300", "1e-300", "123456789"};
            const std::size_t row = (sum >> 4) % sheet->Conversn.size();
            sheet->Conversn[row]->setText(QString::fromLatin1(values[(sum >> 12) % 6]));
            sheet->Conversn_KeyUp(int(row));
        }
    }
    QCoreApplication::processEvents();

    const int tool = int((sum >> 16) % 3);
    if (openAll || tool == 0)
        main->openTool(Tool::Percentage);
    if (openAll || tool == 1) {
        if (auto* clock = qobject_cast<FunClock*>(main->openTool(Tool::FunClock)))
            clock->Timer1_Timer();
    }
    if (openAll || tool == 2) {
        if (auto* world = qobject_cast<frmWorldClock*>(main->openTool(Tool::WorldClock))) {
            world->Timer1_Timer();
            for (int zone = 0; zone < crvn::clocks::kZoneCount; ++zone)
                world->TimeZone_LostFocus(zone);
            world->CurrentTimeZone_LostFocus();
        }
    }
    QCoreApplication::processEvents();
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
