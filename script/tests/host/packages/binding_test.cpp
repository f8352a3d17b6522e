// The binding layer: type names and classes, constants, argument checks and conversions with the
// generator's error texts, overloads, ownership and collection, and what a hostile script can
// and cannot do to the glue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua.hpp"
#include "script/host/lua_protected_call.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/bound_objects.h"
#include "script/mission/script_constants.h"
#include "script/tests/lua_runner.h"
#include "script/tests/probe_types.h"
#include "script/tests/script_test_support.h"
#include "tolua++.h"

// Registers the Probe types and functions that the tests drive from script. SetUp calls it inside
// a protected call, so a Lua error raised during registration comes back as a status instead of
// ending the process.
TOLUA_API int tolua_probe_types_open(lua_State* tolua_S);

namespace {

// GoogleTest builds a new fixture for each test, so script globals such as copy, kept or an
// overwritten constant end with the test that set them. The Probe counters are static and do
// outlive it, which is why SetUp clears them.
class BindingTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body, so no
    // test runs against a host that did not start or lacks the probe types.
    void SetUp() override {
        ASSERT_EQ(host.start(), 1);
        // Held until SetUp returns, then released before the test body runs Eval or takes the lock
        // again itself.
        std::lock_guard<XCriticalSection> guard(host.lock());
        ASSERT_EQ(LuaProtectedCall(host.state(),
                                   [](lua_State* L) {
                                       // The probe types go in first, so ScriptBindingSecure
                                       // already finds them registered when it runs on the state.
                                       tolua_probe_types_open(L);
                                       ScriptBindingSecure(L);
                                   }),
                  0);
        // The tests compare these with plain numbers, for example destroyed == 3 after three
        // records, so whatever earlier tests left in them has to be wiped first.
        ProbeRecord::made = 0;
        ProbeRecord::destroyed = 0;
        ProbeHolder::alive = 0;
    }
    // Runs two full cycles because Lua calls a userdata's finalizer in one cycle and releases the
    // userdata itself in a later one. Whatever a finalized value was still holding can need the
    // second pass too.
    void Collect() { Eval(host, "collectgarbage('collect') collectgarbage('collect')"); }

    // The order of these members matters: log is built from dir, and destruction runs backwards,
    // so the host goes first, then the log, then the directory.
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    enLuaVM host{false};
};

// A type with a class has one table in two places: the registry entry under its name and the
// global of the same name. A bare handle type has the registry entry but no global, so scripts can
// hold and pass such values without having a class to call.
TEST_F(BindingTest, TheThirtyTypeNamesAreRegisteredAndTwentyFiveHaveClasses) {
    const std::vector<std::string> classes = {"enParticleTypeParams",
                                              "D3DMATERIAL8",
                                              "enTimedBehaviorKey",
                                              "enGeometryCreationParameters",
                                              "D3DXVECTOR3",
                                              "enCamera",
                                              "XPOS",
                                              "enOrientedSpriteEffectCreationParameters",
                                              "UNIT",
                                              "MAP_REGION",
                                              "enEffectsCreationParameters",
                                              "enDynamicGeometryCreationParams",
                                              "enTransform",
                                              "SCENARIO_PROPERTIES",
                                              "LUA_GAME_EVENT",
                                              "fogCreationParams",
                                              "enStaticInterpolatorKeysList",
                                              "enMap",
                                              "enPointsList",
                                              "enParticleEmitter",
                                              "D3DCOLORVALUE",
                                              "enInterpolator",
                                              "enHolder",
                                              "enEffectsEmitterCreationParameters",
                                              "enPSCreationParameters"};
    const std::vector<std::string> handles = {"enEffectParameters", "XGameData", "SCL_EVENT", "XPlayer",
                                              "XCountryList"};
    // Pins the lists at 25 + 5 entries, so dropping a name from either one stops the test instead
    // of quietly narrowing it.
    ASSERT_EQ(classes.size() + handles.size(), 30u);
    std::lock_guard<XCriticalSection> guard(host.lock());
    lua_State* L = host.state();
    for (const std::string& name : classes) {
        // Pushes the registry entry for the name, or nil if the type was never registered. The
        // global is pushed on top of it, so -2 is the metatable and -1 the class table in the
        // comparison below.
        luaL_getmetatable(L, name.c_str());
        EXPECT_TRUE(lua_istable(L, -1)) << name;
        lua_getglobal(L, name.c_str());
        // Raw equality asks for the very same table and runs no metamethod. A missing global is
        // nil and fails here too.
        EXPECT_TRUE(lua_rawequal(L, -1, -2)) << name << " has no class table";
        lua_pop(L, 2);
    }
    for (const std::string& name : handles) {
        luaL_getmetatable(L, name.c_str());
        EXPECT_TRUE(lua_istable(L, -1)) << name;
        lua_getglobal(L, name.c_str());
        EXPECT_TRUE(lua_isnil(L, -1)) << name << " is a bare handle type";
        lua_pop(L, 2);
    }
    // A camera passes where a transform is expected.
    luaL_getmetatable(L, "enCamera");
    // The registry's tolua_super table is keyed by metatable and gives a set of class names. The
    // stack grows from [metatable] to [metatable, tolua_super], then a copy of the metatable is
    // used as the key, leaving enCamera's set on top, in which enTransform must be true.
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, -2);
    lua_rawget(L, -2);
    lua_getfield(L, -1, "enTransform");
    EXPECT_TRUE(lua_toboolean(L, -1));
    // Drops the four values left by the lookup while the lock is still held, so the host gets its
    // stack back empty.
    lua_settop(L, 0);
}

// Eval hands results back as text, which is why numbers are compared with strings throughout.
TEST_F(BindingTest, ConstantsHaveTheirValues) {
    EXPECT_EQ(Eval(host, "return PB_NONE"), "0");
    EXPECT_EQ(Eval(host, "return PB_DIPLOMATY"), "1");
    // The 25th flag in the list further down, so 2^24 = 16777216.
    EXPECT_EQ(Eval(host, "return PB_SUPER_UNIT"), "16777216");
    // PB_MORTAR is the 18th flag and PB_AVIATION the 11th, so the sum is 2^17 + 2^10 = 131072 +
    // 1024 = 132096. Adding works as an or because the two share no bit.
    EXPECT_EQ(Eval(host, "return PB_MORTAR + PB_AVIATION"), "132096");
    EXPECT_EQ(Eval(host, "return PR_CONSCRIPT"), "1");
    EXPECT_EQ(Eval(host, "return PR_MARSHAL"), "10");
    EXPECT_EQ(Eval(host, "return STDDT_INFO"), "1");
    EXPECT_EQ(Eval(host, "return STDDT_LANCHATMESSAGE"), "50");
    EXPECT_EQ(Eval(host, "return STDDT_EOF"), "56");
    // Every PB_ flag after PB_NONE is the next single bit; sums of distinct flags equal their or.
    EXPECT_EQ(Eval(host, R"(
        local names = {"PB_DIPLOMATY", "PB_DIPLOMATY2", "PB_DIPLOMATY3", "PB_BAD_DIPLOMATY1",
          "PB_BAD_DIPLOMATY2", "PB_LIGHT_ARMOR", "PB_RECRUTING", "PB_SABOTAGE", "PB_CONQUERER",
          "PB_RESOURCE_SAVING", "PB_AVIATION", "PB_SHIPBUIDING", "PB_TRANSPORTATION",
          "PB_TRANSPORT_ADV", "PB_FORTIFICATION", "PB_HEAVY_ARMOR", "PB_ARTILLERY", "PB_MORTAR",
          "PB_ANTIAIR", "PB_HEAVYBOT", "PB_BLITZ_KREIG", "PB_MORTAR_ARMOR", "PB_ARTILLERY_ARMOR",
          "PB_ADVANCED_GUARD", "PB_SUPER_UNIT"}
        for i = 1, table.getn(names) do
          if _G[names[i]] ~= 2 ^ (i - 1) then return names[i] end
        end
        return "ok")"),
              "ok");
    // The dialog kinds count 1 to 56 in order; a script may overwrite its own copy.
    EXPECT_EQ(Eval(host, "return STDDT_ACCEPT_RANDOM_WARNING"), std::to_string(STDDT_ACCEPT_RANDOM_WARNING));
    // The constants are ordinary globals of the Lua state. The assignment changes what later
    // script code in this state reads and leaves the C++ constant alone.
    EXPECT_EQ(Eval(host, "STDDT_INFO = 7 return STDDT_INFO"), "7");
}

// Called with a colon, new receives the class table as argument #1, so the coordinates are
// arguments #2 and #3. The argument numbers in the error texts count from there.
TEST_F(BindingTest, PositionsAreMadeByEitherConstructorAndTheFallbackRaisesTheFirstError) {
    EXPECT_EQ(Eval(host, "local p = XPOS:new() return p.x .. ',' .. p.y"), "-1,-1");
    EXPECT_EQ(Eval(host, "local p = XPOS:new(3, 5) return p.x .. ',' .. p.y"), "3,5");
    // Coordinates are cut toward zero, not rounded or floored: 2.7 gives 2 and -2.7 gives -2.
    EXPECT_EQ(Eval(host, "local p = XPOS:new(2.7, -2.7) return p.x .. ',' .. p.y"), "2,-2");
    // Lua's usual coercion applies, so a string that reads as a number passes the number check.
    EXPECT_EQ(Eval(host, "local p = XPOS:new('4', '6') return p.x .. ',' .. p.y"), "4,6");
    // With one number the two-number variant fails and hands over to the empty one, whose error
    // is the one raised.
    EXPECT_EQ(Eval(host, "XPOS:new(3)"),
              "ERROR: error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected.\n");
    // The dot call passes no class table, so 5 lands in slot #1, where XPOS itself is expected.
    EXPECT_EQ(Eval(host, "XPOS.new(5)"),
              "ERROR: error in function 'new'.\n     argument #1 is 'number'; 'XPOS' expected.\n");
    // Positions made with new stay until deleted; XPOS has no delete of its own.
    EXPECT_EQ(Eval(host, "return XPOS.delete"), "nil");
    // In tolua++, new_local is the constructor whose result belongs to the collector. Without it,
    // a script has just the new form, whose positions are not collected.
    EXPECT_EQ(Eval(host, "return XPOS.new_local"), "nil");
}

// One row of the two tables below. The stored-value test uses all three fields; the refusal test
// leaves read empty, since its outcome is the error text.
struct ConversionCase {
    // A Lua statement that works on a local record named r, pasted into the test chunk as it
    // stands.
    const char* assignment;
    // A Lua expression evaluated after the assignment, to show what was really stored.
    const char* read;
    const char* expected;
};

// Each row stores a value and reads it back, so the expected text shows the value after conversion
// to the C++ type and back, not the one the script wrote.
TEST_F(BindingTest, FieldsAndArraysConvertWhatTheyStore) {
    // Some rows traced: mask keeps the value modulo 2^32, so -1 reads 4294967295 and 4294967296 +
    // 5 reads 5. scale is a float, so 0.1 comes back as the nearest float printed to 14 digits.
    // label keeps the first seven characters, while title keeps its length and so survives an
    // embedded zero. Array indexes start at 1 and are cut to whole numbers, so values[1.9] is
    // values[1].
    const ConversionCase cases[] = {
        {"r.count = 2.7", "r.count", "2"},
        {"r.count = -2.7", "r.count", "-2"},
        {"r.count = '12'", "r.count", "12"},
        {"r.mask = -1", "r.mask", "4294967295"},
        {"r.mask = 4294967296 + 5", "r.mask", "5"},
        {"r.count = 1e300", "r.count", "-1"},
        {"r.scale = 0.1", "r.scale", "0.10000000149012"},
        {"r.scale = 1e300", "r.scale", "inf"},
        {"r.enabled = true", "r.enabled", "true"},
        {"r.enabled = nil", "r.enabled", "false"},
        {"r.label = 12", "r.label", "12"},
        {"r.label = 'abcdefghij'", "r.label", "abcdefg"},
        {"r.title = 12", "r.title", "12"},
        {"r.title = 'a\\0b'", "string.len(r.title)", "3"},
        {"r.values[1.9] = 7", "r.values[1]", "7"},
        {"r.values['2'] = 8", "r.values[2]", "8"},
        {"r.values[4] = -2.5", "r.values[4]", "-2"},
        {"r.switches[3] = true", "r.switches[3]", "true"},
        {"r.switches[1] = nil", "r.switches[1]", "false"},
        {"r.names[2] = 42", "r.names[2]", "42"},
    };
    for (const ConversionCase& c : cases) {
        // Every row gets its own record, so no row sees another's values. The read goes into v
        // before the delete, because a deleted record can no longer be read.
        const std::string code = std::string("local r = ProbeRecord:new() ") + c.assignment +
                                 " local v = " + c.read + " r:delete() return v";
        EXPECT_EQ(Eval(host, code), c.expected) << c.assignment;
    }
}

// The refusals complement the conversions above: a boolean field takes true, false or nil but not
// 0, and a text field takes a number but not nil. An embedded record such as tint needs a real
// ProbeColor.
TEST_F(BindingTest, WrongValuesAreRefusedWithTheGeneratorsMessages) {
    // values has four elements, so indexes 0 and 5 are refused, and 0.5 is too because it is cut
    // to 0 before the range check. The texts, with their newlines, are compared exactly.
    const ConversionCase cases[] = {
        {"r.enabled = 0", "",
         "error: invalid type in variable assignment.\n     value is 'number'; 'boolean' expected.\n"},
        {"r.count = 'x'", "",
         "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
        {"r.label = nil", "",
         "error: invalid type in variable assignment.\n     value is 'nil'; 'string' expected.\n"},
        {"r.title = {}", "",
         "error: invalid type in variable assignment.\n     value is 'table'; 'string' expected.\n"},
        {"r.tint = nil", "",
         "error: invalid type in variable assignment.\n     value is 'nil'; 'ProbeColor' expected.\n"},
        {"r.tint = XPOS:new()", "",
         "error: invalid type in variable assignment.\n     value is 'XPOS'; 'ProbeColor' expected.\n"},
        {"r.link = r", "",
         "error: invalid type in variable assignment.\n     value is 'ProbeRecord'; 'ProbeColor' "
         "expected.\n"},
        {"local v = r.values[0]", "", "error: array indexing out of range."},
        {"local v = r.values[5]", "", "error: array indexing out of range."},
        {"r.values[0.5] = 1", "", "error: array indexing out of range."},
        {"local v = r.values.x", "",
         "error: invalid type in array indexing.\n     value is 'string'; 'number' expected.\n"},
        {"r.values[1] = 'x'", "",
         "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
        {"r.switches[1] = 0", "",
         "error: invalid type in variable assignment.\n     value is 'number'; 'boolean' expected.\n"},
        {"r.colors[1] = 5", "",
         "error: invalid type in variable assignment.\n     value is 'number'; 'ProbeColor' expected.\n"},
        {"r.colors[1] = nil", "",
         "error: invalid type in variable assignment.\n     value is 'nil'; 'ProbeColor' expected.\n"},
        {"r.names[1] = nil", "",
         "error: invalid type in variable assignment.\n     value is 'nil'; 'string' expected.\n"},
    };
    for (const ConversionCase& c : cases) {
        // The pcall catches the refusal so that r:delete() runs whether or not the assignment
        // succeeded. If a bad value were accepted, the chunk would return 'stored', which matches
        // no row. The lowercase 'error: ' marks a message caught here, as opposed to the 'ERROR: '
        // Eval puts before an uncaught one.
        const std::string code = std::string("local r = ProbeRecord:new() local ok, e = pcall(function() ") +
                                 c.assignment +
                                 " end) r:delete() if ok then return 'stored' end return 'error: ' .. e";
        EXPECT_EQ(Eval(host, code), c.expected) << c.assignment;
    }
}

// Reading an embedded record gives a value that aliases the owner's memory, assigning one copies
// it in, and a pointer field such as link keeps the address instead.
TEST_F(BindingTest, RecordValuedFieldsAndElementsPointIntoTheirOwner) {
    // Writes through t and c show up in r, because both point into it. Assigning e copies it, so
    // setting e.b to 1 afterwards leaves 0.75 in colors[1]. The text is built before the deletes,
    // since the fields cannot be read after them. The numbers are exact in a float, so no rounding
    // appears.
    EXPECT_EQ(Eval(host, R"(
        local r = ProbeRecord:new()
        local t = r.tint
        t.r = 0.5
        local c = r.colors[2]
        c.g = 0.25
        local e = ProbeColor:new()
        e.b = 0.75
        r.colors[1] = e
        e.b = 1
        local out = r.tint.r .. ',' .. r.colors[2].g .. ',' .. r.colors[1].b
        e:delete()
        r:delete()
        return out)"),
              "0.5,0.25,0.75");
    // The value read back from link equals c, so the field refers to that object and not to a
    // copy. nil clears a pointer field, whereas the embedded tint refuses it. The tostring calls
    // are needed because Lua cannot concatenate booleans.
    EXPECT_EQ(Eval(host, R"(
        local r = ProbeRecord:new()
        local c = ProbeColor:new()
        r.link = c
        local same = r.link == c
        r.link = nil
        local cleared = r.link == nil
        c:delete() r:delete()
        return tostring(same) .. ',' .. tostring(cleared))"),
              "true,true");
}

// Overloads are tried in turn until the arguments fit one. An argument beyond those a variant
// takes counts as a mismatch, and that is what lets ProbeSum tell one, two and three numbers
// apart.
TEST_F(BindingTest, FunctionsCheckTheirArgumentsAndFallBackThroughOverloads) {
    EXPECT_EQ(Eval(host, "return ProbeSum(4)"), "4");
    EXPECT_EQ(Eval(host, "return ProbeSum(4, 5)"), "9");
    EXPECT_EQ(Eval(host, "return ProbeSum(4, 5, 6)"), "15");
    // The text '4' passes as a number and 5.9 is cut to 5, so the sum is 9.
    EXPECT_EQ(Eval(host, "return ProbeSum('4', 5.9)"), "9");
    // Every variant gives up; the first one's error is raised.
    EXPECT_EQ(
        Eval(host, "return ProbeSum(1, 2, 3, 4)"),
        "ERROR: error in function 'ProbeSum'.\n     argument #2 is 'number'; '[no object]' expected.\n");
    // Unlike '4' above, 'x' does not read as a number, so the check fails at argument #1.
    EXPECT_EQ(Eval(host, "return ProbeSum('x')"),
              "ERROR: error in function 'ProbeSum'.\n     argument #1 is 'string'; 'number' expected.\n");
    EXPECT_EQ(Eval(host, "return ProbeSum(nil)"),
              "ERROR: error in function 'ProbeSum'.\n     argument #1 is 'nil'; 'number' expected.\n");
    // nil passes for texts and objects and arrives as null.
    EXPECT_EQ(Eval(host, "return ProbeEcho(nil)"), "nil");
    // A number passes for a text and arrives as its printed form.
    EXPECT_EQ(Eval(host, "return ProbeEcho(12)"), "12");
    EXPECT_EQ(Eval(host, "return ProbeIsNull(nil)"), "true");
    EXPECT_EQ(Eval(host, "return ProbeIsNull(ProbeRecord:new())"),
              "ERROR: error in function 'ProbeIsNull'.\n     argument #1 is 'ProbeRecord'; 'ProbeColor' "
              "expected.\n");
    EXPECT_EQ(
        Eval(host, "return ProbeIsNull({})"),
        "ERROR: error in function 'ProbeIsNull'.\n     argument #1 is 'table'; 'ProbeColor' expected.\n");
    // This parameter keeps its fraction: 2.25 doubled is 4.5.
    EXPECT_EQ(Eval(host, "return ProbeTwice('2.25')"), "4.5");
    // Records taken by value or reference must be there.
    EXPECT_EQ(
        Eval(host, "local c = ProbeColor:new() c.r = 0.5 local red = ProbeRed(c) c:delete() return red"),
        "0.5");
    // A parameter that needs a real record refuses nil, while ProbeIsNull above takes a pointer
    // and accepts it.
    EXPECT_EQ(Eval(host, "return ProbeRed(nil)"),
              "ERROR: error in function 'ProbeRed'.\n     argument #1 is 'nil'; 'ProbeColor' expected.\n");
    // A deleted value keeps its type name but no longer has an object behind it, which is why the
    // message names ProbeColor on both sides.
    EXPECT_EQ(
        Eval(host, "local c = ProbeColor:new() c:delete() return ProbeRed(c)"),
        "ERROR: error in function 'ProbeRed'.\n     argument #1 is 'ProbeColor'; 'ProbeColor' expected.\n");
}

// The accessors are plain functions in the class's .get and .set tables, so a script can take one
// out and call it with whatever it likes. Each has to check its first argument itself instead of
// relying on having been found through the right object.
TEST_F(BindingTest, AccessorsRefuseAnythingButTheirOwnObjects) {
    EXPECT_EQ(Eval(host, "return ProbeRecord['.get'].count(XPOS:new())"),
              "ERROR: invalid 'self' in accessing variable 'count'");
    EXPECT_EQ(Eval(host, "return ProbeRecord['.get'].count(5)"),
              "ERROR: invalid 'self' in accessing variable 'count'");
    EXPECT_EQ(Eval(host, "ProbeRecord['.set'].count({}, 5)"),
              "ERROR: invalid 'self' in accessing variable 'count'");
    // Called with no arguments at all, so the check must cope with an absent self as well as a
    // wrong one.
    EXPECT_EQ(Eval(host, "ProbeRecord['.set'].label()"),
              "ERROR: invalid 'self' in accessing variable 'label'");
    // An array's accessors taken off its proxy and called with something else.
    EXPECT_EQ(
        Eval(host,
             "local r = ProbeRecord:new() local get = getmetatable(r.values).__index return get({}, 1)"),
        "ERROR: invalid 'self' in accessing variable 'values'");
    EXPECT_EQ(
        Eval(host, "local r = ProbeRecord:new() local get = getmetatable(r.values).__index return get(5, 1)"),
        "ERROR: invalid 'self' in accessing variable 'values'");
    // A table that merely carries a .self key is not accepted as an array proxy; its content has
    // to be a known object.
    EXPECT_EQ(Eval(host,
                   "local r = ProbeRecord:new() local set = getmetatable(r.values).__newindex "
                   "return set({['.self'] = 1}, 1, 2)"),
              "ERROR: invalid 'self' in accessing variable 'values'");
    // Methods with a nil self.
    EXPECT_EQ(Eval(host, "ProbeRecord.delete(nil)"), "ERROR: invalid 'self' in function 'delete'");
}

// A record returned by value becomes a copy that Lua owns. The binding counts it as adopted until
// it is destroyed, either by the collector or by the script's own delete.
TEST_F(BindingTest, LuaOwnsCopiesReturnedByValueAndCollectsThemOnce) {
    Eval(host, "local shared = ProbeShared() shared.count = 9 copy = ProbeCopy(shared)");
    EXPECT_EQ(Eval(host, "return copy.count"), "9");
    // The checks compare differences, because records destroyed on the way to returning the copy
    // may already be in the counter.
    const int destroyedBefore = ProbeRecord::destroyed;
    // Just the copy counts as adopted; the shared record that the script also touched stays with
    // the native side.
    EXPECT_EQ(ScriptBindingAdoptedCount(host.state()), 1u);
    Eval(host, "copy = nil");
    Collect();
    EXPECT_EQ(ProbeRecord::destroyed, destroyedBefore + 1);
    EXPECT_EQ(ScriptBindingAdoptedCount(host.state()), 0u);
    // A copy deleted by the script is not collected again.
    Eval(host, "local c = ProbeCopy(nil) c:delete() c = nil");
    // Taken after the explicit delete, so that destruction is already included and the collection
    // below must add nothing.
    const int afterDelete = ProbeRecord::destroyed;
    Collect();
    EXPECT_EQ(ProbeRecord::destroyed, afterDelete);
}

// Three records take three ways out: owned is collected once Lua has taken it over, kept is
// deleted by the script, and the unreferenced one lasts until the host closes.
TEST_F(BindingTest, ObjectsMadeWithNewAreNotCollectedUntilOwnedOrDeleted) {
    Eval(host, "kept = ProbeRecord:new() ProbeRecord:new() owned = ProbeRecord:new()");
    EXPECT_EQ(ProbeRecord::made, 3);
    EXPECT_EQ(Eval(host, "return tolua.takeownership(owned)"), "true");
    // Ownership passes once; a second request for the same object changes nothing and returns
    // false.
    EXPECT_EQ(Eval(host, "return tolua.takeownership(owned)"), "false");
    Eval(host, "owned = nil");
    Collect();
    // The count is 1 because only owned belonged to the collector. The unreferenced record was
    // just as unreachable, but losing its last reference is not enough to destroy it.
    EXPECT_EQ(ProbeRecord::destroyed, 1);
    // An embedded record and an object the native side owns can never become Lua's.
    EXPECT_EQ(Eval(host, "return tolua.takeownership(kept.tint)"), "false");
    EXPECT_EQ(Eval(host, "return tolua.takeownership(ProbeShared())"), "false");
    EXPECT_EQ(Eval(host, "return tolua.takeownership(5)"), "false");
    EXPECT_EQ(Eval(host, "kept:delete() return ProbeShared().count ~= nil"), "true");
    EXPECT_EQ(ProbeRecord::destroyed, 2);
    // The unreferenced one is freed with the state.
    host.close();
    // The three are owned by collection, kept by delete and the unreferenced one by close.
    EXPECT_EQ(ProbeRecord::destroyed, 3);
}

TEST_F(BindingTest, ValuesOfDeletedObjectsNoLongerReachThem) {
    EXPECT_EQ(Eval(host, "local r = ProbeRecord:new() r:delete() return r.count"),
              "ERROR: invalid 'self' in accessing variable 'count'");
    EXPECT_EQ(Eval(host, "local r = ProbeRecord:new() r:delete() r:delete()"),
              "ERROR: invalid 'self' in function 'delete'");
    // One record from each of the two scripts above; the refused second delete added nothing.
    EXPECT_EQ(ProbeRecord::destroyed, 2);
    // Values that point into a deleted record: its embedded record, an element, an array proxy.
    EXPECT_EQ(Eval(host, "local r = ProbeRecord:new() local t = r.tint r:delete() return t.r"),
              "ERROR: invalid 'self' in accessing variable 'r'");
    EXPECT_EQ(Eval(host, "local r = ProbeRecord:new() local c = r.colors[1] r:delete() c.g = 1"),
              "ERROR: invalid 'self' in accessing variable 'g'");
    EXPECT_EQ(Eval(host, "local r = ProbeRecord:new() local v = r.values r:delete() return v[1]"),
              "ERROR: invalid 'self' in accessing variable 'values'");
    // A deleted object passed to a function arrives as null.
    EXPECT_EQ(Eval(host, "local c = ProbeColor:new() c:delete() return ProbeIsNull(c)"), "true");
    // Collecting the values of deleted objects frees nothing twice.
    Collect();
    // Two records from before plus one from each of the three scripts that kept a value into a
    // deleted record. The ProbeColor has no part in this counter.
    EXPECT_EQ(ProbeRecord::destroyed, 5);
}

// The native side reports an object gone by address and size, and the values scripts still hold
// for that memory go dead even though the script did nothing.
TEST_F(BindingTest, ObjectsReportedGoneByTheNativeSideAreUnreachable) {
    ASSERT_EQ(Eval(host, "shared = ProbeShared() shared.count = 3 tint = shared.tint return shared.count"),
              "3");
    // The size matters: it covers the whole record, so tint, which points inside it, goes dead
    // together with shared.
    ScriptForgetObject(ProbeShared(), sizeof(ProbeRecord));
    EXPECT_EQ(Eval(host, "return shared.count"), "ERROR: invalid 'self' in accessing variable 'count'");
    EXPECT_EQ(Eval(host, "return tint.r"), "ERROR: invalid 'self' in accessing variable 'r'");
    // The object (here still alive) is reachable again once the native side hands it out anew.
    EXPECT_EQ(Eval(host, "again = ProbeShared() return again.count"), "3");
    // The same address was handed out again as a new value, yet the old value stays dead. Being
    // live belongs to the value, not just to the address.
    EXPECT_EQ(Eval(host, "return shared.count"), "ERROR: invalid 'self' in accessing variable 'count'");
}

// Unlike ProbeRecord, a ProbeHolder made with new is destroyed by collection without
// takeownership. The alive counter would go below zero if one were destroyed twice.
TEST_F(BindingTest, HoldersAreDestroyedOnceByTheirOwnCollectionEntry) {
    Eval(host, "ProbeHolder:new(1) kept = ProbeHolder:new(2)");
    EXPECT_EQ(ProbeHolder::alive, 2);
    Collect();
    // The holder made with 1 had no reference and is gone, while the global kept holds on to the
    // other.
    EXPECT_EQ(ProbeHolder::alive, 1);
    // Deleted by the script, then collected: destroyed once, and the value is dead.
    EXPECT_EQ(Eval(host, "kept:delete() return kept.kind"),
              "ERROR: invalid 'self' in accessing variable 'kind'");
    EXPECT_EQ(ProbeHolder::alive, 0);
    EXPECT_EQ(Eval(host, "kept:delete()"), "ERROR: invalid 'self' in function 'delete'");
    // Dropping the last reference lets the finalizer run on a value whose holder is already
    // deleted; alive has to stay at 0.
    Eval(host, "kept = nil");
    Collect();
    EXPECT_EQ(ProbeHolder::alive, 0);
    // Its collection entry called by hand on a live holder destroys it; later calls do nothing.
    EXPECT_EQ(Eval(host, "local h = ProbeHolder:new() ProbeHolder.__gc(h) ProbeHolder.__gc(h) return h.kind"),
              "ERROR: invalid 'self' in accessing variable 'kind'");
    EXPECT_EQ(ProbeHolder::alive, 0);
}

// The result of each snippet is ignored, since some raise errors and others return something. The
// check is that the host still answers afterwards and the shared record is unchanged.
TEST_F(BindingTest, HostileUseOfTheGlueRaisesErrorsInsteadOfCorruptingMemory) {
    // Each entry is one complete Lua chunk. The parentheses group adjacent literals that form a
    // single chunk, which keeps them apart from a place where a comma was left out.
    const char* attacks[] = {
        "XPOS.__gc(5)",
        "XPOS.__gc()",
        "XPOS.__gc({})",
        "ProbeRecord.__index(5, 'count')",
        "ProbeRecord.__newindex(5, 'count', 1)",
        "tolua.type()",
        "return tolua.cast(XPOS:new(), 'ProbeRecord').count",
        "return tolua.cast(5, 'XPOS')",
        "tolua.releaseownership(5)",
        "return tolua.setpeer",
        "return tolua.inherit",
        "return newproxy",
        // A value planted in the object table under another object's address.
        ("local r = ProbeRecord:new() local p = XPOS:new() "
         "for k, v in pairs(ProbeRecord.tolua_ubox) do ProbeRecord.tolua_ubox[k] = p end "
         "return ProbeShared().count"),
        ("local r = ProbeRecord:new() for k in pairs(ProbeRecord.tolua_ubox) do "
         "local v = getmetatable(r.values).__index({['.self'] = k}, 1) end"),
        "ProbeRecord['.collector'](XPOS:new())",
        "ProbeRecord['.collector'](ProbeShared())",
        "local p = XPOS:new() XPOS['.get'].x = ProbeRecord['.get'].count return p.x",
    };
    // The snippets share one host, so their changes to class tables carry over to the later ones
    // and to the checks after the loop.
    for (const char* attack : attacks) {
        Eval(host, attack);  // outcome aside, the host survives and the shared record stays intact
        // No snippet assigns mask, so a value other than 0 would mean that something wrote over
        // the record.
        EXPECT_EQ(Eval(host, "return ProbeShared().mask"), "0") << attack;
    }
    // A cast to an unrelated class gives nil rather than an error, so scripts can use it as a
    // test.
    EXPECT_EQ(Eval(host, "return tolua.cast(XPOS:new(), 'ProbeRecord')"), "nil");
    EXPECT_EQ(Eval(host, "return tolua.type(XPOS:new())"), "XPOS");
    // The class table itself is reported with the word class, which tells it apart from an
    // instance.
    EXPECT_EQ(Eval(host, "return tolua.type(XPOS)"), "class XPOS");
    EXPECT_EQ(Eval(host, "return tolua.setpeer"), "nil");
}

TEST_F(BindingTest, CastReachesOnlyTheClassesAnObjectIs) {
    // No native camera exists yet: stand-in objects pushed as a camera and as a plain transform.
    static int standIns[2] = {0, 0};
    {
        // The inner block releases the lock before Eval is called below.
        std::lock_guard<XCriticalSection> guard(host.lock());
        lua_State* L = host.state();
        ScriptBindingPush(L, &standIns[0], "enCamera");
        lua_setglobal(L, "camera");
        ScriptBindingPush(L, &standIns[1], "enTransform");
        lua_setglobal(L, "node");
    }
    // Casting to a base class keeps the object's identity, so the result compares equal to the
    // original value.
    EXPECT_EQ(Eval(host, "return tolua.cast(camera, 'enTransform') == camera"), "true");
    // The class given at the push decides: node was pushed as enTransform, so it does not pass for
    // the derived enCamera.
    EXPECT_EQ(Eval(host, "return tolua.cast(node, 'enCamera')"), "nil");
    EXPECT_EQ(Eval(host, "return tolua.cast(camera, 'XPOS')"), "nil");
    // An unknown class name is answered like an unrelated one, with nil.
    EXPECT_EQ(Eval(host, "return tolua.cast(camera, 'NoSuchClass')"), "nil");
}

}  // namespace
