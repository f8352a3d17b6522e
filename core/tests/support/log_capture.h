#pragma once
// Test support shared by every library's tests: a scratch folder per test, and a capture of the
// log's lines. Header-only so that any *_tests executable can include it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"

namespace qrvtest {

// A fresh folder named after the running test, removed again at the end.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "scratch";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / ("qrv_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path below the folder.
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

// Sends the log's lines to a file in the given folder, with the given mask, while it lives. When
// no log exists yet, one is made with its user data folder inside that folder; everything it
// changed is put back at the end. Other threads (a test server's connections) may be writing lines
// meanwhile: the log, its file and mask change only under the log's lock, and what the capture
// made is closed only after it is out of use.
class LogCapture {
public:
    explicit LogCapture(const std::string& dir, uint8_t mask = 1 | 2 | 4 | 8) : path_(dir + "/capture.log") {
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg_ = old;
        savedUserDataDir_ = gUserDataDir;
        savedUserPaths_ = gUserPaths;
        // Made outside the lock: the log's folders read the settings.
        bool makeLog = false;
        UnderLogLock([&] { makeLog = gLog == nullptr; });
        if (makeLog) {
            ::setenv("XDG_DATA_HOME", (dir + "/profile").c_str(), 1);
            own_ = std::make_unique<XSmartLog>();
        }
        file_ = std::fopen(path_.c_str(), "w+");
        UnderLogLock([&] {
            savedLog_ = gLog;
            savedMask_ = gLogMask;
            if (!gLog) gLog = own_.get();
            if (!gLog) return;  // a log ended by another thread meanwhile: nothing to capture
            savedFile_ = gLog->file;
            gLog->file = file_;
            gLogMask = mask;
        });
    }
    ~LogCapture() {
        UnderLogLock([&] {
            if (gLog) gLog->file = savedFile_;
            gLogMask = savedMask_;
            gLog = savedLog_;
        });
        if (file_) std::fclose(file_);
        if (!own_) return;
        own_.reset();
        if (savedXdg_) {
            ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        gUserDataDir = savedUserDataDir_;
        gUserPaths = savedUserPaths_;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        // Read under the log's lock: a line another thread is writing is read whole or not at all.
        std::vector<std::string> lines;
        UnderLogLock([&] {
            if (file_) std::fflush(file_);
            std::ifstream in(path_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        });
        return lines;
    }
    // How many lines hold the text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    std::string path_;
    XSmartLog* savedLog_ = nullptr;
    uint8_t savedMask_ = 0;
    FILE* file_ = nullptr;
    FILE* savedFile_ = nullptr;
    std::unique_ptr<XSmartLog> own_;
    std::optional<std::string> savedXdg_;
    std::string savedUserDataDir_;
    XUserPaths savedUserPaths_;
};

}  // namespace qrvtest
