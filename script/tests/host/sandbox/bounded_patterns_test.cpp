// The bounded pattern functions: the same results as the library's own matcher on a table of
// cases and on seeded random patterns, and a bounded failure where the library's would run for
// minutes.
#include "script/host/sandbox/bounded_patterns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "lua.hpp"
#include "script/host/lua_vm.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

// A plain state with the library's functions in `string` and ours in the global `ours`; compare(f,
// ...) runs both and gives "" when they agree, else both outcomes.
class PatternState {
public:
    // Uses a bare Lua state and not enLuaVM, so the string table still holds the library's own
    // functions for comparison.
    PatternState() {
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        lua_newtable(L_);
        // Works on the table just pushed, which lua_setglobal then takes off the stack and names
        // ours.
        InstallBoundedPatterns(L_);
        lua_setglobal(L_, "ours");
        // outcome turns a call into text, either its error message or each result with its type,
        // so 1 and '1' count as different and both matchers must word their errors alike.
        // Iterators cannot be compared directly, so for gmatch collect runs the loop and joins the
        // first two values of each round. compare is global because later chunks call it; the
        // helpers stay local and live on as its upvalues.
        Run(R"(
            local function outcome(f, ...)
                local r = {pcall(f, unpack(arg))}
                if not r[1] then return 'error: ' .. tostring(r[2]) end
                local parts = {}
                for i = 2, table.getn(r) do parts[i - 1] = type(r[i]) .. ':' .. tostring(r[i]) end
                return table.concat(parts, ',')
            end
            local function all(f, ...)
                if f ~= 'gmatch' then return outcome(string[f], unpack(arg)), outcome(ours[f], unpack(arg)) end
                local function collect(g)
                    return function(s, p)
                        local parts = {}
                        for a, b in g(s, p) do parts[table.getn(parts) + 1] = tostring(a) .. '/' .. tostring(b) end
                        return table.concat(parts, ';')
                    end
                end
                return outcome(collect(string.gmatch), unpack(arg)), outcome(collect(ours.gmatch), unpack(arg))
            end
            function compare(f, ...)
                local theirs, mine = all(f, unpack(arg))
                if theirs == mine then return '' end
                return f .. ': library gives [' .. theirs .. '], ours gives [' .. mine .. ']'
            end
        )");
    }
    ~PatternState() { lua_close(L_); }
    // The class owns the raw state, and a copy would close it a second time.
    PatternState(const PatternState&) = delete;
    PatternState& operator=(const PatternState&) = delete;

    // Runs a chunk and gives its first result as text. A result that is neither a string nor a
    // number gives an empty string, and a failure to compile or run gives the message after
    // 'ERROR: '.
    std::string Run(const std::string& code) {
        const int top = lua_gettop(L_);
        int status = luaL_loadbuffer(L_, code.data(), code.size(), "=test");
        // Skipped when loading failed; either way exactly one value, the result or the message, is
        // on top of the stack.
        if (status == 0) status = lua_pcall(L_, 0, 1, 0);
        std::string result = lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "";
        if (status != 0) result = "ERROR: " + result;
        // Must come after the text has been copied into result, because Lua may free the string
        // once it is off the stack.
        lua_settop(L_, top);
        return result;
    }

private:
    lua_State* L_ = nullptr;
};

// Malformed patterns such as '%', '[a' and '(a' are in the table on purpose, since the error texts
// have to agree too. The doubled backslashes leave one for Lua, so '\\0' reaches the matcher as a
// zero byte.
TEST(BoundedPatternsTest, AgreeWithTheLibraryOnATableOfCases) {
    PatternState state;
    // Each row: the function and its arguments as Lua text.
    const char* cases[] = {
        "'find', 'hello world', 'o w'",
        "'find', 'hello world', 'l+'",
        "'find', 'hello world', 'o', 6",
        "'find', 'hello world', 'o', -3",
        "'find', 'hello', '', 10",
        "'find', 'hello', '', -10",
        "'find', 'a.b', '.', 1, true",
        "'find', 'a+b', '+', 1, true",
        "'find', 'a\\0b', '\\0b'",
        "'find', 'key = value', '(%w+)%s*=%s*(%w+)'",
        "'find', 'abc', '()b()'",
        "'find', 'THE (quick) fox', '%((%a+)%)'",
        "'find', 'f(a(b)c)d', '%b()'",
        "'find', 'THE (quick) fox', '%f[%a]%a+'",
        "'find', 'aaa', '^a-$'",
        "'find', 'aaab', 'a-b'",
        "'find', 'x', '[%a-]'",
        "'find', ']', '[]]'",
        "'find', 'a-z', '[a%-z]+'",
        "'find', 'abc', '[^b]+', 2",
        "'find', 'abab', '(ab)%1'",
        "'find', 'abc', 'b$'",
        "'find', 'ab$c', 'b$c'",
        "'find', '123abc', '%d*%a?'",
        "'find', 'abc', '%'",
        "'find', 'abc', '[a'",
        "'find', 'abc', '(a'",
        "'find', 'abc', 'a)'",
        "'find', 'abc', '%1'",
        "'find', 'abc', '%b'",
        "'find', 'abc', '%fa'",
        "'find', 'abc', '%g'",
        "'find', 'a\\0c', '%z'",
        "'find', 'aB1 !\\t', '%u%d%s%p%c'",
        "'match', '  trim me  ', '^%s*(.-)%s*$'",
        "'match', '2024-05-06', '(%d+)-(%d+)-(%d+)'",
        "'match', 'hello', '.-(l+)(.*)'",
        "'match', 'hello', 'xyz'",
        "'match', 'abc', '()', 4",
        "'match', 12345, '3(4)'",
        "'gsub', 'hello world', 'o', '0'",
        "'gsub', 'hello world', '(%w+)', '<%1>'",
        "'gsub', 'hello world', '%w+', '%0 %0', 1",
        "'gsub', 'abc', '', '-'",
        "'gsub', 'abc', '^a', 'x'",
        "'gsub', 'abc', '%w', '%%'",
        "'gsub', 'abc', '%w', '%'",
        "'gsub', 'abc', '%w', '%2'",
        "'gsub', 'abc', '(%w)', {a = 1, b = true}",
        "'gsub', 'abc', '%w', function(c) if c == 'b' then return nil end return c .. c end",
        "'gsub', 'abc', '%w', function() return {} end",
        "'gsub', 'abc', '%w', true",
        "'gsub', 'a b', '(%w)()', '%2'",
        "'gmatch', 'one two  three', '%a+'",
        "'gmatch', 'k1=v1, k2=v2', '(%w+)=(%w+)'",
        "'gmatch', 'abc', ''",
        "'gmatch', 'abc', '^a'",
    };
    // A row is pasted in as the argument list of compare. For 'o' from position 6 in 'hello
    // world', both sides give number:8,number:8 and compare returns an empty string; otherwise the
    // text shows both outcomes.
    for (const char* row : cases) {
        EXPECT_EQ(state.Run(std::string("return compare(") + row + ")"), "") << row;
    }
}

// The fixed seed makes a failure repeatable. Patterns have one to five items and subjects at most
// ten characters, which keeps the library's own backtracking short. Brackets are drawn
// independently, so many patterns are unbalanced and exercise the error paths.
TEST(BoundedPatternsTest, AgreeWithTheLibraryOnRandomPatterns) {
    PatternState state;
    const std::string mismatch = state.Run(R"(
        math.randomseed(59)
        local items = {'a', 'b', '.', '%a', '%d', '[ab]', '[^a]', '%b()', '%f[%a]', '(', ')', '()', '%1'}
        local reps = {'', '', '*', '+', '-', '?'}
        local letters = {'a', 'b', '1', ' ', '(', ')'}
        for n = 1, 4000 do
            local p = math.random(4) == 1 and '^' or ''
            for i = 1, math.random(5) do p = p .. items[math.random(table.getn(items))] .. reps[math.random(6)] end
            if math.random(5) == 1 then p = p .. '$' end
            local s = ''
            for i = 1, math.random(0, 10) do s = s .. letters[math.random(table.getn(letters))] end
            for _, f in ipairs({'find', 'match', 'gmatch'}) do
                local m = compare(f, s, p)
                if m ~= '' then return m .. ' on ' .. string.format('%q %q', s, p) end
            end
            local m = compare('gsub', s, p, '<%0>')
            if m ~= '' then return m .. ' on ' .. string.format('%q %q', s, p) end
        end
        return ''
    )");
    // The script stops at the first difference and returns both outcomes with the subject and
    // pattern quoted, ready to be added to the table above.
    EXPECT_EQ(mismatch, "");
}

// Covers three separate limits, on matching steps, nesting depth and pattern length, each with its
// own message.
TEST(BoundedPatternsTest, BacktrackingFailsWithinItsBudgetInBothHosts) {
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    // Both kinds of host must have the bounded functions in place of the library's; each round
    // starts a new one.
    for (const bool engine : {true, false}) {
        enLuaVM host(engine);
        ASSERT_EQ(host.start(), 1);
        const auto begin = std::chrono::steady_clock::now();
        // The subject has no 'b', so the match must fail, but each of the 28 optional items can
        // take or skip a letter. That is up to 2^28, about 268 million, combinations, far beyond
        // the ten million steps allowed, while the nesting stays under 200.
        EXPECT_EQ(Eval(host, "return string.find(string.rep('a', 28), string.rep('a?', 28) .. string.rep('a', 28) .. 'b')"),
                  "ERROR: pattern too complex (more than 10000000 matching steps)");
        // A loose limit that leaves room for slow machines; the step count, not the clock, ends
        // the match.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
        // Here the cost comes from the many ways to share 40 letters among 40 starred items. The
        // outer parentheses keep just the first result of gsub.
        EXPECT_EQ(Eval(host, "return (string.gsub(string.rep('a', 40), string.rep('a*', 40) .. 'b', ''))"),
                  "ERROR: pattern too complex (more than 10000000 matching steps)");
        // This one would match without backtracking, but each optional item that takes a letter
        // nests one level deeper, and 300 levels exceed 200.
        EXPECT_EQ(Eval(host, "return string.find(string.rep('a', 300), string.rep('a?', 300))"),
                  "ERROR: pattern too complex (nested more than 200 deep)");
        // The pattern is 4000 characters long. It could also nest too deep, so the message shows
        // that the length is checked before matching starts.
        EXPECT_EQ(Eval(host, "return string.find('a', string.rep('a?', 2000))"),
                  "ERROR: pattern too long (at most 2048 characters)");
        // A long subject with a plain pattern stays well inside the budget.
        EXPECT_EQ(Eval(host, "local s = string.rep('word ', 100000) local t, n = s:gsub('%a+', 'w') return n"),
                  "100000");
        // gfind is the older name for gmatch and must work in both hosts as well; the three
        // letters give three rounds.
        EXPECT_EQ(Eval(host, "local n = 0 for w in string.gfind('a b c', '%a') do n = n + 1 end return n"), "3");
    }
}

}  // namespace
