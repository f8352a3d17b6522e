#pragma once
// Scripts are read through the resource manager by name (loose files under the data folder, the
// name as a path, then archive entries). The engine registers its manager at start-up.
#include <string>

class enResourceManager;

void SetScriptResourceManager(enResourceManager* manager);
enResourceManager* GetScriptResourceManager();

// The whole text of the script resource; false when there is no manager or no such file.
bool ReadScriptResource(const std::string& name, std::string& text);
