/*
 * Picks the per-user data folder from the environment, treating a variable set to nothing like an
 * unset one.
 */
#include "platform/sys/env.h"

#include <cstdlib>

namespace plat {

std::string UserProfileFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share";
    return std::string();
}

}  // namespace plat
