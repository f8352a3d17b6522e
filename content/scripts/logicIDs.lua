-- Logic identifiers for scenario scripts: sides, size classes, alliance codes, money kinds, unit
-- abilities and the scenario events. The game's Lua host runs this first.

-- Sides (colours) of a game; 0 is neutral.
SIDE_NEUTRAL = 0
SIDE_1 = 1
SIDE_2 = 2

-- Country size classes.
SIZE_SMALL = 0
SIZE_MEDIUM = 1
SIZE_LARGE = 2

-- Alliance codes a scenario gives a country.
ALLIANCE_CLOSED = 0
ALLIANCE_SIDE2_DISCLOSED = 1
ALLIANCE_SIDE2_SECRET = 2
ALLIANCE_SIDE1_DISCLOSED = 3
ALLIANCE_SIDE1_SECRET = 4
ALLIANCE_NEUTRAL = 5

-- Money kinds of a country, then the bank.
MONEY_FIRST = 0
MONEY_REVENUE_LEFT = 1
MONEY_REVENUE_PER_TURN = 2
MONEY_CONTRIBUTION = 3
MONEY_GUERILLA = 4
MONEY_DISCLOSE = 5
MONEY_BANK = 6

-- Unit abilities a scenario may change.
ABILITY_HP = 1
ABILITY_MP = 2
ABILITY_WR = 3
ABILITY_WD = 5
ABILITY_WR2 = 6
ABILITY_WD2 = 8

-- The scenario events, by number, as the game fires them.
EVENT_NAMES = {
    [0] = "OnUnitDead", "OnCapitalCaptured", "OnCountryCaptured", "OnCountryInvaded",
    "OnCountryControl", "OnCountryDisclosed", "CheckForVictory", "InitialMOB", "OnBeginPhase",
    "OnEndPhase", "OnEndTurn", "OnEndAITurn", "InitialSetup", "OnRegion", "OnCommonInit",
    "OnHexClicked", "OnMouseOverUnit",
}
