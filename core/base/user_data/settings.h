#pragma once
// The settings store: values read by (section, key, default) from the current INI file through a
// process-wide cache, written to the cache and to the file at once. Section and key names ignore
// letter case. Every operation runs under one re-entrant lock, so any thread may call it.
#include <cstddef>
#include <cstdint>
#include <string>

// Longest section name plus key name that is cached; longer pairs are read from and written to
// the file directly.
constexpr size_t kSettingKeyMax = 255;
// Longest text value a cache entry holds. Longer values are written and read whole, from the
// file each time.
constexpr size_t kSettingTextMax = 255;

// The current file becomes the base "settings.ini" of the user data folder.
void InitSettingsPath();
// The same, used when leaving a profile.
void ResetSettingsPath();
// The current file becomes path (a profile's settings.ini). The caches are kept.
void SetSettingsPath(const std::string& path);
// The current file; "./settings.ini" before start-up points it elsewhere.
std::string GetSettingsPath();

int32_t GetSettingInt(const char* section, const char* key, int32_t defaultValue);
bool GetSettingBool(const char* section, const char* key, bool defaultValue);
// As GetSettingBool; the first argument is not used.
bool GetSettingFlag(const void* unused, const char* section, const char* key, bool defaultValue);
// Copies at most size - 1 characters into buffer, always terminated when size > 0.
void GetSettingString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      size_t size);
std::string GetSettingString(const char* section, const char* key, const char* defaultValue);
float GetSettingFloat(const char* section, const char* key, float defaultValue);

void SetSettingInt(const char* section, const char* key, int32_t value);
void SetSettingString(const char* section, const char* key, const char* text);
void SetSettingFloat(const char* section, const char* key, float value);

// misc "LoadMode" of the base file, whichever file is current.
int32_t GetLoadMode();
void SetLoadMode(int32_t value);

// Empties both caches.
void ClearSettingsCache();

// The writes of one action (a dialog's OK, the engine saving its settings) as one replacement of
// the file: while a batch lives, writes to the current file change its text in memory, reads see
// them, and the file is written once when the outermost batch ends. Batches nest. A file that
// cannot be read is left alone, as a single write leaves it.
class XSettingsBatch {
public:
    XSettingsBatch();
    ~XSettingsBatch();
    XSettingsBatch(const XSettingsBatch&) = delete;
    XSettingsBatch& operator=(const XSettingsBatch&) = delete;
};

// Text-to-integer as the settings have always read it: blanks, a sign, then leading digits; no
// digits give 0, values beyond 32 bits give the nearest limit. Independent of the locale.
int32_t SettingTextToInt(const char* text);
