#pragma once
// Support of the file browser's tests: a folder listing the test writes (names, times and order),
// a host that answers the questions as the test says and notes them, and the texts and button
// records the dialog shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/files/file_browser_host.h"
#include "frontend/files/folder_listing.h"

namespace fetest {

// Folders by full path, each with its entries in the order the test gives.
class FakeFolderLister : public XFolderLister {
public:
    FakeFolderLister() { SetFolderLister(this); }
    ~FakeFolderLister() override { SetFolderLister(nullptr); }
    FakeFolderLister(const FakeFolderLister&) = delete;
    FakeFolderLister& operator=(const FakeFolderLister&) = delete;

    std::vector<XFolderEntry> List(const std::string& folder) override {
        listed.push_back(folder);
        auto it = folders.find(folder);
        return it == folders.end() ? std::vector<XFolderEntry>{} : it->second;
    }
    void File(const std::string& folder, const std::string& name, int64_t modified) {
        folders[folder].push_back({name, false, modified});
    }
    void Folder(const std::string& folder, const std::string& name, int64_t modified) {
        folders[folder].push_back({name, true, modified});
    }

    std::map<std::string, std::vector<XFolderEntry>> folders;
    std::vector<std::string> listed;
};

// Answers every question with the next of `answers` (OK when they run out) and notes its key.
class RecordingFileBrowserHost : public XFileBrowserHost {
public:
    RecordingFileBrowserHost() { SetFileBrowserHost(this); }
    ~RecordingFileBrowserHost() override { SetFileBrowserHost(nullptr); }
    RecordingFileBrowserHost(const RecordingFileBrowserHost&) = delete;
    RecordingFileBrowserHost& operator=(const RecordingFileBrowserHost&) = delete;

    int32_t Ask(const char* key, uint32_t flags) override {
        asked.push_back(std::string(key) + (flags == kAskOkCancel ? " ok/cancel" : " ok"));
        if (answers.empty()) return kAnswerOk;
        const int32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    int32_t ScenarioStatus(const std::string& name) override {
        statusAsked.push_back(name);
        auto it = status.find(name);
        return it == status.end() ? 1 : it->second;
    }
    bool IsMapDataAvailable(const std::string& name) override { return mapData.count(name) != 0; }
    bool ShowAI() override { return showAI; }
    void FlushKeyboard() override { ++flushes; }

    std::vector<int32_t> answers;
    std::vector<std::string> asked;
    std::map<std::string, int32_t> status;
    std::map<std::string, bool> mapData;
    std::vector<std::string> statusAsked;
    bool showAI = false;
    int flushes = 0;
};

}  // namespace fetest
