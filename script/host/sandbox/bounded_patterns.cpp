/*
 * Supplies Lua's find, match, gmatch and gsub with a backtracking matcher whose work is bounded.
 * Pattern length is checked before matching, and a MatchState then counts steps and recursion
 * depth; passing a limit raises a Lua error. The entry points fill a MatchState through Prepare,
 * reset its capture level and call Match at successive subject positions. Match loops over simple
 * items and calls the expand and capture helpers where it may have to backtrack; these call Match
 * again for the rest of the pattern. The captures left in the state then become Lua values.
 */
#include "script/host/sandbox/bounded_patterns.h"

#include <cctype>
#include <cstring>

#include "lua.hpp"

namespace {

constexpr int kMaxCaptures = 32;  // as the library's LUA_MAXCAPTURES
// Both markers are negative, so they cannot collide with the length of a finished capture, which
// is zero or more.
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr char kEscape = '%';
// Characters that make a pattern more than a plain text for find.
constexpr const char* kSpecials = "^$*+?.([%-";

struct Capture {
    const char* init = nullptr;
    ptrdiff_t len = 0;
};

// The state of one match: the subject, the pattern's end (its first zero byte, as the library
// reads patterns), the captures and what is left of the budget.
struct MatchState {
    lua_State* L = nullptr;
    const char* srcInit = nullptr;
    const char* srcEnd = nullptr;
    const char* patEnd = nullptr;
    // Captures begun so far, unfinished ones included; slots at or above this hold stale data.
    int level = 0;
    int depth = 0;
    // Not reset between start positions, so one find or one whole gsub spends a single budget.
    uint64_t steps = 0;
    Capture capture[kMaxCaptures];
};

void Step(MatchState& ms) {
    if (++ms.steps > kPatternStepLimit)
        luaL_error(ms.L, "pattern too complex (more than %d matching steps)", static_cast<int>(kPatternStepLimit));
}

// Kept on the C stack around every recursive call of the matcher.
class Deeper {
public:
    explicit Deeper(MatchState& ms) : ms_(ms) {
        if (++ms_.depth > kPatternDepthLimit)
            luaL_error(ms.L, "pattern too complex (nested more than %d deep)", kPatternDepthLimit);
    }
    // Leaving the scope by any return gives the level back, so depth measures calls nested now,
    // not calls made in total.
    ~Deeper() { --ms_.depth; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    MatchState& ms_;
};

// The ctype functions and the range tests need values from 0 to 255; a plain char may be negative
// for bytes above 127.
unsigned char U(char c) { return static_cast<unsigned char>(c); }

// The pattern's character at p, or 0 at its end.
char At(const MatchState& ms, const char* p) { return p < ms.patEnd ? *p : '\0'; }

// Turns the digit of a back reference into a slot: '1' gives 0. "%0" gives -1 and is refused, as
// is a capture that is still open.
int CheckCapture(MatchState& ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms.level || ms.capture[l].len == kCapUnfinished)
        return luaL_error(ms.L, "invalid capture index");
    return l;
}

// The innermost open capture closes first, so the search runs down from the newest slot.
int CaptureToClose(MatchState& ms) {
    int level = ms.level;
    for (level--; level >= 0; level--)
        if (ms.capture[level].len == kCapUnfinished) return level;
    return luaL_error(ms.L, "invalid pattern capture");
}

// Returns the position just after one single-character item, where a repetition sign may stand.
// For "%a+" that is the '+'.
const char* ClassEnd(MatchState& ms, const char* p) {
    switch (At(ms, p++)) {
        case kEscape:
            if (At(ms, p) == '\0') luaL_error(ms.L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (At(ms, p) == '^') p++;
            // The body runs before the test, so a ']' directly after "[" or "[^" is a member of
            // the set: "[]a]" holds ']' and 'a'.
            do {  // up to the closing ']', escapes such as "%]" skipped
                if (At(ms, p) == '\0') luaL_error(ms.L, "malformed pattern (missing ']')");
                if (At(ms, p++) == kEscape && At(ms, p) != '\0') p++;
            } while (At(ms, p) != ']');
            return p + 1;
        default:
            return p;
    }
}

bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c); break;
        case 'c': res = std::iscntrl(c); break;
        case 'd': res = std::isdigit(c); break;
        case 'l': res = std::islower(c); break;
        case 'p': res = std::ispunct(c); break;
        case 's': res = std::isspace(c); break;
        case 'u': res = std::isupper(c); break;
        case 'w': res = std::isalnum(c); break;
        case 'x': res = std::isxdigit(c); break;
        case 'z': res = c == 0; break;
        // Anything that is not a class letter stands for itself, so "%." matches only a dot.
        default: return cl == c;
    }
    return std::isupper(cl) ? !res : res;
}

// p at the '[', ec at the closing ']'.
bool MatchBracketClass(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, U(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (U(*(p - 2)) <= c && c <= U(*p)) return sig;
        } else if (U(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool SingleMatch(int c, const char* p, const char* ep) {
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, U(*(p + 1)));
        case '[': return MatchBracketClass(c, p, ep - 1);
        default: return U(*p) == c;
    }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// Here p is at the two delimiters after "%b". With "()" and the subject "(a(b)c)", open goes 1, 2,
// 1, 0 and the result is the end of the subject.
const char* MatchBalance(MatchState& ms, const char* s, const char* p) {
    if (At(ms, p) == '\0' || At(ms, p + 1) == '\0') luaL_error(ms.L, "unbalanced pattern");
    if (s >= ms.srcEnd || *s != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int open = 1;
    while (++s < ms.srcEnd) {
        Step(ms);
        // The closing character is tested first, so equal delimiters, as in "%b||", end at the
        // next occurrence instead of nesting.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// Takes as many items as fit, then tries the rest of the pattern at each shorter length. For
// "a*ab" on "aab", i starts at 2 and fails, then i = 1 leaves "ab", which matches.
const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (s + i < ms.srcEnd && SingleMatch(U(s[i]), p, ep)) {
        Step(ms);
        i++;
    }
    // Longest first, giving back one character at a time.
    Deeper deeper(ms);
    for (; i >= 0; i--) {
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
    }
    return nullptr;
}

// Shortest first: the rest of the pattern is tried before each further character is taken. The
// Match call in each pass counts the step, so the loop needs no count of its own.
const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    Deeper deeper(ms);
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (s < ms.srcEnd && SingleMatch(U(*s), p, ep)) {
            s++;
        } else {
            return nullptr;
        }
    }
}

const char* StartCapture(MatchState& ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms.level;
    if (level >= kMaxCaptures) luaL_error(ms.L, "too many captures");
    ms.capture[level].init = s;
    ms.capture[level].len = what;
    ms.level = level + 1;
    Deeper deeper(ms);
    const char* res = Match(ms, s, p);
    // A failed attempt frees the slot, so an alternative tried by a caller numbers its captures
    // from the same level.
    if (!res) ms.level--;
    return res;
}

const char* EndCapture(MatchState& ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms.capture[l].len = s - ms.capture[l].init;
    Deeper deeper(ms);
    const char* res = Match(ms, s, p);
    // Reopens the capture on failure, because a caller may backtrack and reach the same ')' again
    // with a different end.
    if (!res) ms.capture[l].len = kCapUnfinished;
    return res;
}

const char* MatchCapture(MatchState& ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    // A position capture has length -2, which becomes a huge size_t here, so a back reference to
    // one fails the length test and memcmp is not reached.
    const size_t len = static_cast<size_t>(ms.capture[l].len);
    if (static_cast<size_t>(ms.srcEnd - s) >= len && std::memcmp(ms.capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Returns the end of the match that starts at s, or null. Only items that may need another try
// recurse; plain items advance s and p in the loop, so a long literal pattern uses steps but no
// depth.
const char* Match(MatchState& ms, const char* s, const char* p) {
    for (;;) {  // each pass is one tail call of the matcher
        Step(ms);
        switch (At(ms, p)) {
            case '(':
                if (At(ms, p + 1) == ')') return StartCapture(ms, s, p + 2, kCapPosition);
                return StartCapture(ms, s, p + 1, kCapUnfinished);
            case ')':
                return EndCapture(ms, s, p + 1);
            case '\0':
                return s;
            case '$':
                // Only a '$' that ends the pattern is an anchor; elsewhere it falls through to the
                // single-item code and matches itself.
                if (At(ms, p + 1) == '\0') return s == ms.srcEnd ? s : nullptr;
                break;
            case kEscape:
                if (At(ms, p + 1) == 'b') {
                    s = MatchBalance(ms, s, p + 2);
                    if (!s) return nullptr;
                    p += 4;
                    continue;
                }
                if (At(ms, p + 1) == 'f') {
                    p += 2;
                    if (At(ms, p) != '[') luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                    const char* ep = ClassEnd(ms, p);
                    // The edges of the subject count as zero bytes, so "%f[%w]" matches before a
                    // word that opens the subject. The look back goes to srcInit, not to the
                    // search start, so a find from a later position still sees the character
                    // before it.
                    const int previous = s == ms.srcInit ? '\0' : U(*(s - 1));
                    const int current = s < ms.srcEnd ? U(*s) : '\0';
                    if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1))
                        return nullptr;
                    p = ep;
                    continue;
                }
                if (std::isdigit(U(At(ms, p + 1)))) {
                    s = MatchCapture(ms, s, U(*(p + 1)));
                    if (!s) return nullptr;
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
        }
        // A single item, perhaps with a repetition after it.
        const char* ep = ClassEnd(ms, p);
        const bool m = s < ms.srcEnd && SingleMatch(U(*s), p, ep);
        switch (At(ms, ep)) {
            case '?': {
                if (m) {
                    Deeper deeper(ms);
                    if (const char* res = Match(ms, s + 1, ep + 1)) return res;
                }
                // Taking the item failed or was impossible, so the loop goes on without it, at the
                // same s.
                p = ep + 1;
                continue;
            }
            case '*':
                return MaxExpand(ms, s, p, ep);
            case '+':
                // The first item is required and consumed here; the expansion may then add none.
                return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
            case '-':
                return MinExpand(ms, s, p, ep);
            default:
                if (!m) return nullptr;
                s++;
                p = ep;
                continue;
        }
    }
}

void PushOneCapture(MatchState& ms, int i, const char* s, const char* e) {
    // Index 0 without captures means the whole match, which is why "%1" in a gsub replacement
    // works for a pattern that has no captures.
    if (i >= ms.level) {
        if (i != 0) luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, static_cast<size_t>(e - s));  // the whole match
        return;
    }
    const ptrdiff_t l = ms.capture[i].len;
    if (l == kCapUnfinished) luaL_error(ms.L, "unfinished capture");
    if (l == kCapPosition) {
        lua_pushinteger(ms.L, ms.capture[i].init - ms.srcInit + 1);
    } else {
        lua_pushlstring(ms.L, ms.capture[i].init, static_cast<size_t>(l));
    }
}

int PushCaptures(MatchState& ms, const char* s, const char* e) {
    // find passes a null s because it returns positions already; it then gets only explicit
    // captures, while the others get the whole match when there are none.
    const int levels = (ms.level == 0 && s) ? 1 : ms.level;
    luaL_checkstack(ms.L, levels, "too many captures");
    for (int i = 0; i < levels; i++) PushOneCapture(ms, i, s, e);
    return levels;
}

// A pattern argument within the length cap; its full length (a plain find uses all of it).
const char* CheckPattern(lua_State* L, int arg, size_t* length) {
    const char* p = luaL_checklstring(L, arg, length);
    if (*length > kMaxPatternLength)
        luaL_error(L, "pattern too long (at most %d characters)", static_cast<int>(kMaxPatternLength));
    return p;
}

// The matcher reads a pattern up to its first zero byte, as the library does.
void Prepare(MatchState& ms, lua_State* L, const char* s, size_t ls, const char* p) {
    ms.L = L;
    ms.srcInit = s;
    ms.srcEnd = s + ls;
    ms.patEnd = p + std::strlen(p);
}

// Negative positions count from the end: with length 5, -2 becomes 4. One that reaches before the
// start gives 0, which the caller clamps to the first character.
ptrdiff_t RelativePosition(ptrdiff_t pos, size_t len) {
    if (pos < 0) pos += static_cast<ptrdiff_t>(len) + 1;
    return pos >= 0 ? pos : 0;
}

const char* FindPlain(const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    const char* last = s + (ls - lp);
    for (const char* at = s; at <= last; ++at) {
        // Searches only bytes where a full occurrence could still begin, so the memcmp below stays
        // inside the subject.
        at = static_cast<const char*>(std::memchr(at, *p, static_cast<size_t>(last - at) + 1));
        if (!at) return nullptr;
        if (std::memcmp(at + 1, p + 1, lp - 1) == 0) return at;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t ls = 0;
    size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = CheckPattern(L, 2, &lp);
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), ls) - 1;
    if (init < 0) {
        init = 0;
    } else if (static_cast<size_t>(init) > ls) {
        init = static_cast<ptrdiff_t>(ls);
    }
    // strpbrk stops at the first zero byte, but the plain search compares all lp bytes, zeros
    // included.
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr)) {
        const char* at = FindPlain(s + init, ls - static_cast<size_t>(init), p, lp);
        if (!at) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushinteger(L, at - s + 1);
        // The end is inclusive: "lo" in "hello" gives 4 and 5. An empty pattern gives an end one
        // below its start.
        lua_pushinteger(L, at - s + static_cast<ptrdiff_t>(lp));
        return 2;
    }
    MatchState ms;
    Prepare(ms, L, s, ls, p);
    const bool anchor = *p == '^';
    if (anchor) p++;
    const char* s1 = s + init;
    do {
        ms.level = 0;
        if (const char* e = Match(ms, s1, p)) {
            if (find) {
                lua_pushinteger(L, s1 - s + 1);
                lua_pushinteger(L, e - s);
                return PushCaptures(ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(ms, s1, e);
        }
    } while (s1++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

// Upvalues are the subject, the pattern and the offset to resume from. Every call builds a new
// MatchState, so each iteration has its own budget. A leading '^' is not skipped here and matches
// a literal '^'.
int GmatchStep(lua_State* L) {
    size_t ls = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    Prepare(ms, L, s, ls, p);
    for (const char* src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.srcEnd; src++) {
        ms.level = 0;
        if (const char* e = Match(ms, src, p)) {
            lua_Integer next = e - s;
            // With "a*" on "ba" the results are "", "a" and ""; the last sets the offset to 3,
            // past the end, and the next call returns nothing.
            if (e == src) next++;  // an empty match moves on at least one character
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(ms, src, e);
        }
    }
    return 0;
}

int Gmatch(lua_State* L) {
    luaL_checkstring(L, 1);
    size_t lp = 0;
    CheckPattern(L, 2, &lp);
    // Drops extra arguments so that the closure takes exactly subject, pattern and offset, in the
    // order GmatchStep reads them.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchStep, 3);
    return 1;
}

void AddText(MatchState& ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms.L, 3, &l);
    for (size_t i = 0; i < l; i++) {
        if (news[i] != kEscape) {
            luaL_addchar(b, news[i]);
            continue;
        }
        i++;  // the character after the escape; a final escape adds the string's closing zero, as before
        if (i >= l || !std::isdigit(U(news[i]))) {
            luaL_addchar(b, i < l ? news[i] : '\0');
        } else if (news[i] == '0') {
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddValue(MatchState& ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms.L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            AddText(ms, b, s, e);
            return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            // The callback gets the captures as arguments, or the whole match if there are none; a
            // table is looked up by the first of these.
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            break;
    }
    if (!lua_toboolean(L, -1)) {  // nil or false: the original text stays
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int Gsub(lua_State* L) {
    size_t srcl = 0;
    size_t lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = CheckPattern(L, 2, &lp);
    const int tr = lua_type(L, 3);
    // The default allows a match at every position including the end: an empty pattern on "abc"
    // matches 4 times.
    const int maxReplacements = luaL_optint(L, 4, static_cast<int>(srcl) + 1);
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    MatchState ms;
    Prepare(ms, L, src, srcl, p);
    const bool anchor = *p == '^';
    if (anchor) p++;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int n = 0;
    while (n < maxReplacements) {
        ms.level = 0;
        const char* e = Match(ms, src, p);
        if (e) {
            n++;
            AddValue(ms, &b, src, e);
        }
        // A non-empty match is skipped over; after an empty match or none, one character is copied
        // so that the loop advances. Replacing "" by "-" in "abc" thus gives "-a-b-c-".
        if (e && e > src) {
            src = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// Expects the table that receives the functions on top of the stack and leaves it there:
// lua_setfield pops each function, so -2 is the table on every pass.
void InstallBoundedPatterns(lua_State* L) {
    const luaL_Reg functions[] = {{"find", Find},     {"match", MatchFunction}, {"gmatch", Gmatch},
                                  {"gfind", Gmatch},  {"gsub", Gsub}};
    for (const luaL_Reg& entry : functions) {
        lua_pushcfunction(L, entry.func);
        lua_setfield(L, -2, entry.name);
    }
}
