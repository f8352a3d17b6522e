#pragma once
// Opening web addresses in the user's browser (the role of ShellExecute on a web or mail address):
// `xdg-open` started with posix_spawn, found on PATH, the address as its one argument, never
// through a shell. Only http, https and mailto addresses are handed over; anything else is
// refused here whatever the caller checked. Tests install a recording launcher.
#include <string>

namespace plat {

class Launcher {
public:
    virtual ~Launcher() = default;
    // False when the address is refused or the opener could not be started.
    virtual bool openAddress(const std::string& address) = 0;
};

// Whether the launcher hands the address over: it begins with "http://", "https://" or "mailto:"
// (any letter case) and holds only printable ASCII characters without blanks.
bool IsLaunchableAddress(const std::string& address);

// The launcher in use: the system's until SetLauncher installs another (null restores it).
Launcher& GetLauncher();
void SetLauncher(Launcher* launcher);

}  // namespace plat
