#pragma once
// The screen's own save and load of a game file, as the save dialogs call them.
#include <string>

class XSavesFiles {
public:
    virtual ~XSavesFiles() = default;

    virtual bool WriteSaveGameFile(const std::string& path) = 0;
    virtual bool LoadSavedGame(const std::string& path) = 0;
};
