#pragma once
// Shared helpers of the script tests: a captured log and a temporary game folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/log.h"
#include "core/user_folders.h"

// Routes the log into a temporary file for the test's lifetime, with every kind of line on.
// The log object is made with its user data folder in a temporary folder, so nothing is written
// to the real one.
class LogCapture {
public:
    LogCapture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrv_script_log_XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
        std::optional<std::string> savedXdg;
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg = old;
        const std::string savedUserDataDir = gUserDataDir;
        const XUserPaths savedUserPaths = gUserPaths;
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        log_ = std::make_unique<XSmartLog>();
        if (savedXdg) {
            setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        gUserDataDir = savedUserDataDir;
        gUserPaths = savedUserPaths;
        if (log_->file) std::fclose(log_->file);
        log_->file = std::tmpfile();
        previous_ = gLog;
        previousMask_ = gLogMask;
        previousEngine_ = gLogEngine;
        gLog = log_.get();
        gLogMask = 0x0F;
        gLogEngine = true;
    }
    ~LogCapture() {
        gLog = previous_;
        gLogMask = previousMask_;
        gLogEngine = previousEngine_;
        log_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        std::string out;
        FILE* file = log_ ? log_->file : nullptr;
        if (!file) return out;
        std::fflush(file);
        std::rewind(file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) out.append(buffer, n);
        std::fseek(file, 0, SEEK_END);
        return out;
    }
    bool contains(const std::string& needle) const { return text().find(needle) != std::string::npos; }
    size_t count(const std::string& needle) const {
        const std::string all = text();
        size_t found = 0;
        for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++found;
        return found;
    }

private:
    std::string dir_;
    std::unique_ptr<XSmartLog> log_;
    XSmartLog* previous_;
    uint8_t previousMask_;
    bool previousEngine_;
};

// A fresh folder under the system temp folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("qrv_script_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        FILE* f = std::fopen(file.string().c_str(), "wb");
        if (!f) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

private:
    std::filesystem::path path_;
};
