#pragma once
// XFileItem: one row of the file browser. It looks and draws like a scenario row (a name too
// wide for the row is cut and the full name becomes the tooltip), with the folder or go-up icon
// before the name; the tooltip also tells when the file was last written.
#include <cstdint>
#include <string>

#include "frontend/scenarios/scenario_item.h"

class enComplexSprite;

class XFileItem : public XScenarioItem {
public:
    static constexpr const char* kGoUpIconName = "840F.dds";
    static constexpr const char* kFolderIconName = "840D.dds";
    // The shown name of the go-up row.
    static constexpr const char* kGoUpName = "..";

    // modified: last write in nanoseconds since 1970; 0 adds no time to the tooltip.
    XFileItem(const std::string& name, bool isFolder, bool isGoUp, int64_t modified);
    ~XFileItem() override;

    void Draw() override;

    const std::string& GetFileName() const { return name_; }
    bool IsFolder() const { return isFolder_ != 0; }
    bool IsGoUp() const { return isGoUp_ != 0; }
    enComplexSprite* GetFileIcon() const { return fileIcon_; }

private:
    std::string name_;
    uint8_t isFolder_ = 0;
    uint8_t isGoUp_ = 0;
    enComplexSprite* fileIcon_ = nullptr;
};

// "file_modified", the local date in the locale's short form and the local time as hours and
// minutes, each after a blank; a part that cannot be formatted is left out.
std::wstring FileModifiedText(int64_t modified);
