/*
 * Hands a web or mail address to xdg-open in a child process, once its prefix and characters have
 * been checked. GetLauncher gives callers the object set by SetLauncher, or else a built-in one
 * made on first use. A true result means the child was started, not that the address was opened.
 */
#include "platform/sys/launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace plat {
namespace {

// Only text is folded to lower case, so prefix must be passed in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

class XdgOpenLauncher : public Launcher {
public:
    bool openAddress(const std::string& address) override {
        if (!IsLaunchableAddress(address)) {
            return false;
        }
        std::string program = "xdg-open";
        std::string argument = address;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
        // The opener returns at once; its exit is collected so that it leaves no zombie.
        std::thread([pid] {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }).detach();
        return true;
    }
};

Launcher* gLauncher = nullptr;

}  // namespace

bool IsLaunchableAddress(const std::string& address) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(address, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(address, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(address, "mailto:"))
        schemeLength = 7;
    else
        return false;
    // A bare prefix is refused: "mailto:" has 7 characters, equal to schemeLength.
    if (address.size() <= schemeLength) return false;
    for (char c : address) {
        // Bytes above 0x7F fail either way: negative where char is signed, above '~' where it is
        // not.
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

Launcher& GetLauncher() {
    static XdgOpenLauncher system;
    return gLauncher ? *gLauncher : system;
}

void SetLauncher(Launcher* launcher) {
    gLauncher = launcher;
}

}  // namespace plat
