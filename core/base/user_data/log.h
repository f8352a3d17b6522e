#pragma once
// The run's text log "qrv2.log" in the user data folder: printf-style, one line per call,
// flushed at once. Which kinds of line are written comes from misc "log_level".
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#define QRV_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

class XSmartLog {
public:
    XSmartLog();
    virtual ~XSmartLog();
    XSmartLog(const XSmartLog&) = delete;
    XSmartLog& operator=(const XSmartLog&) = delete;

    FILE* file = nullptr;
};

extern XSmartLog* gLog;
// 1 debug, 2 warning, 4 error, 8 notice.
extern uint8_t gLogMask;
// Gates the engine's own debug and notice lines.
extern bool gLogEngine;

// Creates the log once (folders, backup of the previous log, header); later calls do nothing.
void CreateLog();
void DestroyLog();
// Runs work while the log's lock is held: between two lines of the other threads, never in the
// middle of one. Whoever puts another log, file or mask in place, or reads the log's file while
// others write, does it so. The work must not read the settings (the settings store logs under its
// own lock).
void UnderLogLock(const std::function<void()>& work);
// The mask for the current misc "log_level".
uint8_t GetLogMask();

void LogDebug(const char* format, ...) QRV_PRINTF(1, 2);
void LogNotice(const char* format, ...) QRV_PRINTF(1, 2);
void LogWarning(const char* format, ...) QRV_PRINTF(1, 2);
void LogError(const char* format, ...) QRV_PRINTF(1, 2);
void LogEngineDebug(const char* format, ...) QRV_PRINTF(1, 2);
void LogEngineNotice(const char* format, ...) QRV_PRINTF(1, 2);
// Written as an error line; with Misc "ShowAI" on, also shown in the running game's tip box.
void LogErrorOnScreen(const char* format, ...) QRV_PRINTF(1, 2);

// The running game's tip box, registered by the in-game screen; absent outside a game.
class XTipSink {
public:
    virtual ~XTipSink() = default;
    virtual void ShowTip(const std::wstring& text, int kind) = 0;
};
void SetTipSink(XTipSink* sink);
