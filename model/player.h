#pragma once
// One of the two players of a game: the side it plays, whether the computer plays it, its name
// and the ability flags that commands consult. Each game owns two: the local player (the side
// this copy of the game plays for) and the opponent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class XPlayer {
public:
    // The name field holds 32 wide characters with the terminator.
    static constexpr size_t kMaxNameLength = 31;

    XPlayer() = default;

    // Faction, computer flag, side, flags, counters 2 and 3 and the name; counter 1 and the
    // commander list as for a new player.
    std::unique_ptr<XPlayer> Clone() const;

    // Faction 1 plays side 1, faction 0 side 2; any other faction is stored and leaves the side.
    void SetFaction(int32_t faction);
    int32_t GetFaction() const { return faction; }
    int32_t GetSide() const { return side; }
    bool IsComputer() const { return computer != 0; }

    // Cut to kMaxNameLength characters.
    void SetName(std::wstring_view text);
    const std::wstring& GetName() const { return name; }

    int32_t faction = 0;
    int32_t computer = 0;
    int32_t counter1 = 100;
    int32_t flags = 0;  // 0x80: guerilla bonus, 0x40: disclosure bonus (shown by the country panel)
    int32_t counter2 = 0;
    int32_t counter3 = 0;
    int32_t spare = 0;
    std::vector<int32_t> commanders;
    int32_t counter4 = 0;
    int32_t side = 0;

private:
    std::wstring name;
};

// True when the name is exactly (case-sensitive) one of the built-in computer opponents' names.
bool IsAIOpponentName(std::string_view name);
// The two built-in computer opponents' names.
inline constexpr const char* kAIOpponentNames[2] = {"Oren_AI", "Tavi_AI"};
