#pragma once
// The presentation functions of scripts: speech balloons of scripted scenes, the prompt balloon,
// selection highlights, free scene objects, the HUD's flags, sounds and music, a log line, a file
// test and the capitals' transparency. None changes the game. Most do nothing while a scripted
// scene is being skipped (gMobSkip); the list below says which.
#include <cstddef>
#include <cstdint>

// Scene objects placed by scripts are 70000 + n; their effect template.
constexpr int32_t kScriptObjectBase = 70000;
constexpr int32_t kScriptObjectTemplate = 383;
// Country markers are 111000 + country.
constexpr int32_t kCountryMarkerBase = 111000;
// Selection events of the 3D view.
constexpr int32_t kViewEventSelect = 128;
constexpr int32_t kViewEventUnselect = 129;
// The longest name DoesFileExist looks up.
constexpr size_t kMaxExistingFileName = 100;

extern uint8_t gCapitalsTransparent;

// Skipped while a scene is skipped: _ShowBallon, _ShowXBallon, SelectUnit, SelectUnit2,
// SelectCountry, ShowObject, PlaySound, PlayMusic. Every other function also acts then.
void _ShowBallon(int32_t id, int32_t unitType, int32_t style, int32_t column, int32_t row, const char* text);
void _ShowXBallon(int32_t id, int32_t unitType, int32_t style, int32_t x, int32_t y, const char* text);
void HideBallon(int32_t id);
void AdjustBallon(int32_t id, float unused1, float unused2, float unused3);
void _ShowPrompting(const char* text);
void HidePrompting();
bool HasPrompting();
void SelectUnit(int32_t unit);
void SelectUnit2(int32_t unit);
void UnselectUnit(int32_t unit);
void UnselectUnit2(int32_t unit);
void SelectCountry(int32_t country);
void UnselectCountry(int32_t country);
void ShowObject(int32_t off, int32_t n, int32_t alpha, float height, float size, int32_t column1,
                int32_t row1, int32_t column2, int32_t row2);
void HideObject(int32_t n);
void DrawHitPoints(bool on);
void DrawArrows(bool on);
void PlaySound(const char* fileName);
void PlayMusic(const char* playlist);
void StopMusic();
void ReduceMusicVolume();
void RestoreMusicVolume();
// Bound as LogError: the text is written as one error line, never used as a format.
void ScriptLogError(const char* text);
bool DoesFileExist(const char* name);
void SetTransparencyOfCapitals(bool on);
bool GetTransparencyOfCapitals();
