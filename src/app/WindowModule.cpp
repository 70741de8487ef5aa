#include "app/WindowModule.h"

#include "app/ProgramOutput.h"
#include "app/gui/WindowRun.h"

#include <QStringList>

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

// The file name the build gives the module, and its folder when installed, from the executable's.
constexpr const char *ModuleFile = "morvelintaxis-window.so";
constexpr const char *InstalledDir = "../lib/korvane";

} // namespace

int runWindowModule(const CommandLine &options, int &argc, char **argv) {
    std::error_code error;
    const std::filesystem::path exeDir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    QStringList tried;
    for (const std::filesystem::path &path : {exeDir / ModuleFile, exeDir / InstalledDir / ModuleFile}) {
        if (!std::filesystem::exists(path, error))
            continue;
        // Bound at once, so that a module from another build fails here and not in the middle of a run.
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto entry =
            module ? reinterpret_cast<WindowRunEntry>(dlsym(module, KORVANE_WINDOW_ENTRY)) : nullptr;
        if (entry)
            return entry(options, argc, argv);
        tried << QString::fromLocal8Bit(dlerror());
    }
    if (tried.isEmpty())
        tried << QStringLiteral("%1 is neither in %2 nor in %2/%3")
                     .arg(QLatin1String(ModuleFile), QString::fromStdString(exeDir.string()),
                          QLatin1String(InstalledDir));
    writeText(stderr, QStringLiteral("morvelintaxis: Cannot open the window: %1\n"
                                     "The service runs without it with --headless.\n")
                          .arg(tried.join(QStringLiteral("; "))));
    return 1;
}
