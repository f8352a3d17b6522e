#pragma once
// Included by every source that tolua++5.1 generates from our .pkg files, after "tolua++.h".
// It routes the generated glue through our checked support functions:
// - numbers are converted without undefined behaviour (see script/host/script_number.h);
// - objects are pushed, tested and read through the bound-object registry, which knows which
//   heap objects the glue made, invalidates the Lua values of objects that are gone and never
//   treats a table or a foreign userdata as an object;
// - objects made by "new" or copied for Lua are adopted by the registry, and every deletion
//   (a script's delete, a collector) goes through it, so each object is destroyed once and only
//   when the glue made it.
// Lua is linked in its C++ build: a Lua error raised in the glue unwinds it like an exception,
// so C++ objects of a binding (std::string arguments, copies returned by value) are destroyed.
#include "script/host/packages/bound_objects.h"
#include "script/host/script_number.h"

#undef Mtolua_new
#undef Mtolua_delete
#define Mtolua_new(EXP) ScriptBindingAdopt(tolua_S, new EXP)
#define Mtolua_delete(EXP) ScriptBindingDelete(tolua_S, EXP)

#define tolua_tonumber(L, narg, def) (ScriptNumber{tolua_tonumber((L), (narg), (def))})
#define tolua_pushusertype(L, value, type) ScriptBindingPush((L), (value), (type))
#define tolua_isusertype(L, lo, type, def, err) ScriptBindingIsUsertype((L), (lo), (type), (def), (err))
#define tolua_tousertype(L, narg, def) ScriptBindingToUsertype((L), (narg), (def))
#define tolua_register_gc(L, lo) ScriptBindingTakeOwnership((L), (lo))

// The address of a record member that scripts read and write in place. A member type that keeps
// its record apart (made on first use) declares its own overload beside it.
template <class T>
T* ScriptFieldAddress(T& field) {
    return &field;
}
