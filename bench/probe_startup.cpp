// Linked with the program's own main.cpp into probe_startup: the program as it is, which prints
// the moment each step of its start-up ends (core/StartUpSteps) and, once the main window has
// been exposed and painted, ends. Run it as the program, beside its data file.
#include "FirstPaint.h"
#include "core/StartUpSteps.h"

#include <array>
#include <memory>

namespace
{

using crvn::startupsteps::Step;

constexpr std::array kStepNames = {"Application", "Style",       "Fonts",    "Translations",
                                   "Icon",        "RunningCopy", "DataFile", "Listening",
                                   "Upgrade",     "Window",      "Shown"};

crvn::bench::Moments moments;
std::unique_ptr<crvn::bench::FirstPaint> painted;

void onStep(Step step)
{
    moments.mark(kStepNames.at(std::size_t(step)));
    if (step == Step::Application) {
        painted = std::make_unique<crvn::bench::FirstPaint>([] {
            moments.print();
            QCoreApplication::exit(0);
        });
    }
}

// Runs while this program's libraries are loaded and relocated, just before main.
[[maybe_unused]] const bool hooked = [] {
    moments.mark("main");
    crvn::startupsteps::set(onStep);
    return true;
}();

} // namespace
