#include "script/host/packages/bound_objects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "core/base/user_data/log.h"
#include "script/host/script_number.h"
#include "tolua++.h"

namespace {

struct Adopted {
    size_t size = 0;
    void (*destroy)(void*) = nullptr;
};

// Per state. Lives in a userdata of the state's registry; the state's closing frees it (last of
// all finalised values, since it is the oldest).
class BoundObjectRegistry {
public:
    explicit BoundObjectRegistry(lua_State* L) : state(L) {}
    ~BoundObjectRegistry();

    lua_State* state;
    lua_CFunction standardGc = nullptr;
    std::recursive_mutex mutex;  // a leaf lock: nothing is called while it is held
    std::map<uintptr_t, Adopted> adopted;
    std::map<uintptr_t, std::set<std::string>> pushed;  // address -> types it was pushed as
};

// Never destroyed: a host held by another file's static may close its state while the process
// exits (for instance when the display connection dies and the toolkit calls exit), after this
// file's own statics would already be gone.
std::mutex& gRegistriesMutex = *new std::mutex;
std::vector<BoundObjectRegistry*>& gRegistries = *new std::vector<BoundObjectRegistry*>;

char kRegistryKey;

BoundObjectRegistry::~BoundObjectRegistry() {
    {
        std::lock_guard<std::mutex> guard(gRegistriesMutex);
        gRegistries.erase(std::remove(gRegistries.begin(), gRegistries.end(), this), gRegistries.end());
    }
    std::map<uintptr_t, Adopted> left;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        left.swap(adopted);
        pushed.clear();
    }
    // Objects scripts made and never deleted go with the state.
    for (auto& [address, entry] : left) entry.destroy(reinterpret_cast<void*>(address));
}

uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

BoundObjectRegistry* GetRegistry(lua_State* L) {
    lua_pushlightuserdata(L, &kRegistryKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    BoundObjectRegistry* registry = nullptr;
    if (lua_type(L, -1) == LUA_TUSERDATA)
        registry = *static_cast<BoundObjectRegistry**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return registry;
}

int RegistryGc(lua_State* L) {
    auto** slot = static_cast<BoundObjectRegistry**>(lua_touserdata(L, 1));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The class name of the tolua object at idx (a full userdata whose metatable is registered as a
// class), else null. The name stays valid while the class is registered.
const char* ClassName(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
    if (!lua_getmetatable(L, idx)) return nullptr;
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);
    return name;
}

// Whether the class metatable at index mt is the class `type` or derived from it.
bool MetatableIsA(lua_State* L, int mt, const char* type) {
    mt = mt < 0 ? lua_gettop(L) + mt + 1 : mt;
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool same = lua_type(L, -1) == LUA_TSTRING && std::strcmp(lua_tostring(L, -1), type) == 0;
    lua_pop(L, 1);
    if (same) return true;
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool derived = false;
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, mt);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_pushstring(L, type);
            lua_rawget(L, -2);
            derived = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return derived;
}

bool TypeIsA(lua_State* L, const char* type, const char* base) {
    if (std::strcmp(type, base) == 0) return true;
    luaL_getmetatable(L, type);
    const bool result = lua_istable(L, -1) && MetatableIsA(L, -1, base);
    lua_pop(L, 1);
    return result;
}

// The object behind the value at idx when it is a tolua object whose object is still live (it was
// pushed as the value's own class and has not been retired since); else null.
void* LiveObject(lua_State* L, int idx, const char** className = nullptr) {
    const char* name = ClassName(L, idx);
    if (!name) return nullptr;
    void* object = *static_cast<void**>(lua_touserdata(L, idx));
    if (!object) return nullptr;
    BoundObjectRegistry* registry = GetRegistry(L);
    if (registry) {
        std::lock_guard<std::recursive_mutex> guard(registry->mutex);
        auto found = registry->pushed.find(Address(object));
        if (found == registry->pushed.end() || !found->second.count(name)) return nullptr;
    }
    if (className) *className = name;
    return object;
}

void SetError(tolua_Error* err, int lo, const char* type) {
    if (!err) return;
    err->index = lo;
    err->array = 0;
    err->type = type;
}

// Pushes the ubox of the class metatable at index mt (the class's own, else the common one).
void PushUbox(lua_State* L, int mt) {
    mt = mt < 0 ? lua_gettop(L) + mt + 1 : mt;
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, mt);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
}

// Detaches every value of an address from its object: the userdata holds null afterwards, the
// ubox forgets it and Lua no longer owns it.
void RetireValues(lua_State* L, uintptr_t address, const std::set<std::string>& types) {
    void* object = reinterpret_cast<void*>(address);
    for (const std::string& type : types) {
        luaL_getmetatable(L, type.c_str());
        if (lua_istable(L, -1)) {
            PushUbox(L, -1);
            if (lua_istable(L, -1)) {
                lua_pushlightuserdata(L, object);
                lua_rawget(L, -2);
                if (lua_type(L, -1) == LUA_TUSERDATA) {
                    void** slot = static_cast<void**>(lua_touserdata(L, -1));
                    if (*slot == object) *slot = nullptr;
                    lua_pushlightuserdata(L, object);
                    lua_pushnil(L);
                    lua_rawset(L, -4);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// The owned object of a collected value: destroyed when the glue made it.
void CollectOwned(lua_State* L, int idx) {
    const char* name = nullptr;
    void* object = LiveObject(L, idx, &name);
    if (!object) return;
    lua_pushstring(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool owned = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            // Owned under a class this value is (ownership recorded for its own type or a base).
            lua_pushvalue(L, -1);
            lua_rawget(L, LUA_REGISTRYINDEX);
            if (lua_type(L, -1) == LUA_TSTRING) owned = TypeIsA(L, name, lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (owned) ScriptBindingDeleteRaw(L, object);
}

// Every class's "__gc": the value must be a live tolua object; then either the class's own
// collection entry runs (a class that registers one) or, for Lua-owned objects, the glue's.
int GuardedGc(lua_State* L) {
    if (!LiveObject(L, 1)) return 0;
    const bool standard = lua_toboolean(L, lua_upvalueindex(2)) != 0;
    if (standard || !lua_isfunction(L, lua_upvalueindex(1))) {
        CollectOwned(L, 1);
        return 0;
    }
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

// tolua.type(value)
int SafeType(lua_State* L) {
    lua_settop(L, 1);
    tolua_typename(L, 1);
    return 1;
}

// tolua.takeownership(object): only objects the glue made can become Lua's.
int SafeTakeOwnership(lua_State* L) {
    bool done = false;
    void* object = LiveObject(L, 1);
    BoundObjectRegistry* registry = GetRegistry(L);
    if (object && registry) {
        bool adopted;
        {
            std::lock_guard<std::recursive_mutex> guard(registry->mutex);
            adopted = registry->adopted.count(Address(object)) != 0;
        }
        if (adopted) done = ScriptBindingTakeOwnership(L, 1) != 0;
    }
    lua_pushboolean(L, done);
    return 1;
}

// tolua.releaseownership(object)
int SafeReleaseOwnership(lua_State* L) {
    bool done = false;
    void* object = LiveObject(L, 1);
    if (object) {
        lua_pushstring(L, "tolua_gc");
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        lua_getmetatable(L, 1);
        if (lua_rawequal(L, -1, -2)) {
            lua_pushlightuserdata(L, object);
            lua_pushnil(L);
            lua_rawset(L, -5);
            done = true;
        }
        lua_pop(L, 3);
    }
    lua_pushboolean(L, done);
    return 1;
}

// tolua.cast(object, "Class"): the same object as a class it is (a base class); nil otherwise.
// A cast to an unrelated class would let a script read and write past the object.
int SafeCast(lua_State* L) {
    const char* name = nullptr;
    void* object = LiveObject(L, 1, &name);
    const char* target = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    if (object && target && TypeIsA(L, name, target)) {
        ScriptBindingPush(L, object, target);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

void ReplaceToluaModule(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const struct {
        const char* name;
        lua_CFunction fn;
    } functions[] = {{"type", SafeType},
                     {"takeownership", SafeTakeOwnership},
                     {"releaseownership", SafeReleaseOwnership},
                     {"cast", SafeCast},
                     {"inherit", nullptr},
                     {"setpeer", nullptr},
                     {"getpeer", nullptr}};
    for (const auto& f : functions) {
        lua_pushstring(L, f.name);
        if (f.fn) {
            lua_pushcfunction(L, f.fn);
        } else {
            lua_pushnil(L);
        }
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

}  // namespace

void ScriptBindingOpen(lua_State* L) {
    if (GetRegistry(L)) return;
    lua_pushlightuserdata(L, &kRegistryKey);
    auto** slot = static_cast<BoundObjectRegistry**>(lua_newuserdata(L, sizeof(BoundObjectRegistry*)));
    *slot = nullptr;
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, RegistryGc);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    *slot = new BoundObjectRegistry(L);
    {
        std::lock_guard<std::mutex> guard(gRegistriesMutex);
        gRegistries.push_back(*slot);
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void ScriptBindingSecure(lua_State* L) {
    BoundObjectRegistry* registry = GetRegistry(L);
    if (!registry) return;
    const int top = lua_gettop(L);
    if (!registry->standardGc) {
        luaL_getmetatable(L, "tolua_commonclass");
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "__gc");
            lua_rawget(L, -2);
            registry->standardGc = lua_tocfunction(L, -1);
        }
        lua_settop(L, top);
    }
    // Every class metatable is registered both ways: registry[name] = mt and registry[mt] = name.
    std::vector<std::string> classes;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, LUA_REGISTRYINDEX);
            if (lua_type(L, -1) == LUA_TSTRING && lua_rawequal(L, -1, -3))
                classes.emplace_back(lua_tostring(L, -3));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    for (const std::string& name : classes) {
        luaL_getmetatable(L, name.c_str());
        lua_pushstring(L, "__gc");
        lua_rawget(L, -2);
        const lua_CFunction current = lua_tocfunction(L, -1);
        if (current != GuardedGc) {
            lua_pushboolean(L, current != nullptr && current == registry->standardGc);
            lua_pushcclosure(L, GuardedGc, 2);
            lua_pushstring(L, "__gc");
            lua_insert(L, -2);
            lua_rawset(L, -3);
        } else {
            lua_pop(L, 1);
        }
        lua_settop(L, top);
    }
    ReplaceToluaModule(L);
    lua_settop(L, top);
}

void ScriptBindingAdoptRaw(lua_State* L, void* object, size_t size, void (*destroy)(void*)) {
    if (!object) return;
    BoundObjectRegistry* registry = GetRegistry(L);
    if (!registry) {
        // No registry: the state was not opened through the packages; nothing can own it.
        LogError("Script binding: object made outside a prepared Lua state");
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(registry->mutex);
    registry->adopted[Address(object)] = Adopted{size, destroy};
}

void ScriptBindingDeleteRaw(lua_State* L, const void* object) {
    if (!object) return;
    BoundObjectRegistry* registry = GetRegistry(L);
    if (!registry) return;
    Adopted entry;
    std::vector<std::pair<uintptr_t, std::set<std::string>>> retired;
    {
        std::lock_guard<std::recursive_mutex> guard(registry->mutex);
        auto found = registry->adopted.find(Address(object));
        if (found == registry->adopted.end()) return;  // not ours to free
        entry = found->second;
        registry->adopted.erase(found);
        const uintptr_t begin = Address(object);
        const uintptr_t end = begin + std::max<size_t>(entry.size, 1);
        for (auto it = registry->pushed.lower_bound(begin);
             it != registry->pushed.end() && it->first < end;) {
            retired.emplace_back(it->first, std::move(it->second));
            it = registry->pushed.erase(it);
        }
    }
    const int top = lua_gettop(L);
    for (const auto& [address, types] : retired) RetireValues(L, address, types);
    // The object itself may never have been pushed, yet be owned.
    if (retired.empty() || retired.front().first != Address(object)) RetireValues(L, Address(object), {});
    lua_settop(L, top);
    entry.destroy(const_cast<void*>(object));
}

void ScriptBindingPush(lua_State* L, void* value, const char* type) {
    if (!value || !type) {
        lua_pushnil(L);
        return;
    }
    BoundObjectRegistry* registry = GetRegistry(L);
    luaL_getmetatable(L, type);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        LogError("Script binding: push of unregistered class %s", type);
        return;
    }
    const int mt = lua_gettop(L);
    PushUbox(L, mt);
    const int ubox = lua_gettop(L);
    lua_pushlightuserdata(L, value);
    lua_rawget(L, ubox);
    const int existing = lua_gettop(L);

    // A value already in the ubox is reused only while it is a live value of that object: a
    // retired or tampered entry gets a fresh value instead.
    bool reuse = false;
    if (lua_type(L, existing) == LUA_TUSERDATA) {
        const char* existingName = nullptr;
        void* held = LiveObject(L, existing, &existingName);
        if (held == value) {
            lua_getmetatable(L, existing);
            if (MetatableIsA(L, -1, type)) {
                reuse = true;  // already as specialised as asked
            } else if (MetatableIsA(L, mt, existingName)) {
                lua_pushvalue(L, mt);  // the asked class is more specialised: the value becomes it
                lua_setmetatable(L, existing);
                reuse = true;
            }
            lua_pop(L, 1);
        } else if (*static_cast<void**>(lua_touserdata(L, existing)) == value && ClassName(L, existing)) {
            *static_cast<void**>(lua_touserdata(L, existing)) = nullptr;  // a retired value
        }
    }
    if (!reuse) {
        lua_pop(L, 1);
        *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = value;
        lua_pushvalue(L, mt);
        lua_setmetatable(L, -2);
        lua_pushvalue(L, TOLUA_NOPEER);
        lua_setfenv(L, -2);
        lua_pushlightuserdata(L, value);
        lua_pushvalue(L, -2);
        lua_rawset(L, ubox);
    }
    const char* finalName = ClassName(L, -1);
    if (registry && finalName) {
        std::lock_guard<std::recursive_mutex> guard(registry->mutex);
        registry->pushed[Address(value)].insert(finalName);
    }
    lua_replace(L, mt);
    lua_settop(L, mt);
}

int ScriptBindingIsUsertype(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (def && lua_gettop(L) < std::abs(lo)) return 1;
    if (lua_isnil(L, lo)) return 1;
    if (ClassName(L, lo)) {
        // A retired value passes the type test as nil would, and arrives as a null object.
        lua_getmetatable(L, lo);
        const bool isA = MetatableIsA(L, -1, type);
        lua_pop(L, 1);
        if (isA) return 1;
    }
    SetError(err, lo, type);
    return 0;
}

void* ScriptBindingToUsertype(lua_State* L, int narg, void* def) {
    if (lua_gettop(L) < std::abs(narg)) return def;
    return LiveObject(L, narg);
}

int ScriptBindingTakeOwnership(lua_State* L, int lo) {
    lo = lo < 0 ? lua_gettop(L) + lo + 1 : lo;
    void* object = LiveObject(L, lo);
    if (!object) return 0;
    int success = 0;
    lua_pushstring(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_getmetatable(L, lo);
        lua_rawset(L, -4);
        success = 1;
    }
    lua_pop(L, 2);
    return success;
}

void* ScriptBindingSelf(lua_State* L, int lo, const char* type) {
    void* object = LiveObject(L, lo);
    if (!object) return nullptr;
    lua_getmetatable(L, lo);
    const bool isA = MetatableIsA(L, -1, type);
    lua_pop(L, 1);
    return isA ? object : nullptr;
}

void* ScriptBindingArraySelf(lua_State* L, const char* ownerType) {
    if (!lua_istable(L, 1)) return nullptr;
    lua_pushstring(L, ".self");
    lua_rawget(L, 1);
    void* owner = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    if (!owner) return nullptr;
    BoundObjectRegistry* registry = GetRegistry(L);
    if (!registry) return nullptr;
    std::set<std::string> types;
    {
        std::lock_guard<std::recursive_mutex> guard(registry->mutex);
        auto found = registry->pushed.find(Address(owner));
        if (found == registry->pushed.end()) return nullptr;
        types = found->second;
    }
    for (const std::string& type : types) {
        if (TypeIsA(L, type.c_str(), ownerType)) return owner;
    }
    return nullptr;
}

int ScriptBindingArrayIndex(lua_State* L, int narg, int count) {
    const int64_t index = ScriptTruncateToInt64(lua_tonumber(L, narg));
    if (index < 1 || index > count) return -1;
    return static_cast<int>(index - 1);
}

int ScriptBindingIsObject(lua_State* L, int lo, const char* type, tolua_Error* err) {
    if (!lua_isnil(L, lo) && ScriptBindingSelf(L, lo, type)) return 1;
    SetError(err, lo, type);
    return 0;
}

int ScriptBindingIsText(lua_State* L, int lo, tolua_Error* err) {
    const int t = lua_type(L, lo);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) return 1;
    SetError(err, lo, "string");
    return 0;
}

void ScriptPushFixedText(lua_State* L, const char* text, size_t capacity) {
    lua_pushlstring(L, text, strnlen(text, capacity));
}

void ScriptCopyFixedText(lua_State* L, int lo, char* field, size_t capacity) {
    if (capacity == 0) return;
    size_t length = 0;
    const char* text = lua_tolstring(L, lo, &length);
    if (!text) length = 0;
    const size_t n = std::min(length, capacity - 1);
    if (n) std::memcpy(field, text, n);
    std::memset(field + n, 0, capacity - n);
}

void ScriptCopyText(lua_State* L, int lo, std::string& field) {
    size_t length = 0;
    const char* text = lua_tolstring(L, lo, &length);
    field.assign(text ? text : "", text ? length : 0);
}

void ScriptForgetObject(const void* object, size_t size) {
    if (!object) return;
    const uintptr_t begin = Address(object);
    const uintptr_t end = begin + std::max<size_t>(size, 1);
    std::lock_guard<std::mutex> guard(gRegistriesMutex);
    for (BoundObjectRegistry* registry : gRegistries) {
        std::lock_guard<std::recursive_mutex> registryGuard(registry->mutex);
        auto it = registry->pushed.lower_bound(begin);
        while (it != registry->pushed.end() && it->first < end) it = registry->pushed.erase(it);
    }
}

size_t ScriptBindingAdoptedCount(lua_State* L) {
    BoundObjectRegistry* registry = GetRegistry(L);
    if (!registry) return 0;
    std::lock_guard<std::recursive_mutex> guard(registry->mutex);
    return registry->adopted.size();
}
