#pragma once
#include <string>

namespace plat {

// The folder under which per-user data lives (the role of USERPROFILE): $XDG_DATA_HOME, else
// $HOME/.local/share; empty when neither is set.
std::string UserProfileFolder();

}  // namespace plat
