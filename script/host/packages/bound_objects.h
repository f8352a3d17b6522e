#pragma once
// The bound-object registry of a Lua state: the run-time side of the generated glue.
//
// tolua hands native pointers to Lua as userdata. On its own it cannot tell whether the object
// behind a value still exists, whether a script may free it, or whether a value handed back is
// of the type it claims. Scenario scripts come from other players, so every such question is
// answered here:
// - every object the glue pushes is recorded with the type it was pushed as; a value whose
//   object was deleted by the glue or reported gone (ScriptForgetObject) no longer reaches it,
//   and using it raises the usual "invalid 'self'" or argument errors;
// - only objects the glue made itself ("new", copies returned by value) are ever freed by it,
//   each exactly once, through the destructor of their real type; deleting one also retires the
//   values that point into it (an embedded record read through a field);
// - objects the glue made that no one deleted are freed when the state closes;
// - values are objects only when they are userdata of a registered class: tables and foreign
//   userdata are refused, and the tolua module gets checked versions of its functions.
#include <cstddef>
#include <string>

struct lua_State;
struct tolua_Error;

// Puts the registry into the state (once; later calls do nothing). OpenScriptApiPackage and
// OpenDialogKindPackage call it.
void ScriptBindingOpen(lua_State* L);
// After the packages are registered: guards the collection entry of every class and replaces the
// tolua module's functions by checked ones (type, takeownership, releaseownership, cast).
void ScriptBindingSecure(lua_State* L);

void ScriptBindingAdoptRaw(lua_State* L, void* object, size_t size, void (*destroy)(void*));
// An object the glue just made (new, or a copy returned by value).
template <typename T>
T* ScriptBindingAdopt(lua_State* L, T* object) {
    ScriptBindingAdoptRaw(L, object, sizeof(T), [](void* p) { delete static_cast<T*>(p); });
    return object;
}
// Destroys an object the glue made (once); does nothing for any other pointer.
void ScriptBindingDeleteRaw(lua_State* L, const void* object);
template <typename T>
void ScriptBindingDelete(lua_State* L, T* object) {
    ScriptBindingDeleteRaw(L, static_cast<const void*>(object));
}

// The generated glue's push, test and conversion of objects.
void ScriptBindingPush(lua_State* L, void* value, const char* type);
int ScriptBindingIsUsertype(lua_State* L, int lo, const char* type, int def, tolua_Error* err);
void* ScriptBindingToUsertype(lua_State* L, int narg, void* def);
// Lua takes ownership of the object at stack index lo (a copy returned by value).
int ScriptBindingTakeOwnership(lua_State* L, int lo);
// The live object of class type (or a class derived from it) at index lo, else null.
void* ScriptBindingSelf(lua_State* L, int lo, const char* type);
// The owner of the array proxy at index 1 when it is a live object of ownerType, else null.
void* ScriptBindingArraySelf(lua_State* L, const char* ownerType);
// The element number (0-based) of the index at narg, counted from 1 in Lua; -1 when outside.
int ScriptBindingArrayIndex(lua_State* L, int narg, int count);
// A live object of the type (nil refused).
int ScriptBindingIsObject(lua_State* L, int lo, const char* type, tolua_Error* err);
// A string or a number (nil refused).
int ScriptBindingIsText(lua_State* L, int lo, tolua_Error* err);
// Text fields: fixed arrays are pushed up to their first zero (never beyond the array) and
// filled with a zero-terminated, truncated copy; std::string fields take the whole text.
void ScriptPushFixedText(lua_State* L, const char* text, size_t capacity);
void ScriptCopyFixedText(lua_State* L, int lo, char* field, size_t capacity);
void ScriptCopyText(lua_State* L, int lo, std::string& field);

// A bound object (and everything inside its size bytes) is going away: no Lua value of any open
// state reaches it any more. Destructors of classes whose objects scripts can hold call it. Safe
// from any thread; it takes no host lock.
void ScriptForgetObject(const void* object, size_t size = 1);

// For tests: how many objects the glue made in this state and still owns.
size_t ScriptBindingAdoptedCount(lua_State* L);
