// The quorvath executable: brings the foundation up in order, and takes it down again.
#include <ctime>

#include "core/log.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/static_init.h"
#include "core/text_table.h"
#include "core/user_folders.h"

namespace {

// Empties the settings caches on every way out of start-up.
struct SettingsScope {
    SettingsScope() { InitSettingsPath(); }
    ~SettingsScope() { ClearSettingsCache(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Texts and the log exist before anything else runs; the log reads its level from the
    // settings file of the working folder, as the store points there until start-up moves it.
    RunStaticInit();
    {
        SettingsScope settings;
        CreateLog();
        SetupUserFolders();
        XSrand(static_cast<uint32_t>(std::time(nullptr)));
        LogDebug("GetStringTime = %d", static_cast<int>(gStringTime));
    }
    RunStaticExit();
    return 0;
}
