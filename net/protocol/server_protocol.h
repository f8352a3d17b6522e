#pragma once
// The game-server protocol's fixed numbers: where the server is found, the request ids, the
// limits of the login's texts, and the two result conventions of its replies.
#include <cstdint>
#include <string>

inline constexpr int32_t kDefaultServerPort = 6006;
// No public server exists for this game: without a setting the client looks on this machine.
inline constexpr const char* kDefaultServerHost = "127.0.0.1";
// The setting's host text is read into a buffer of this size.
inline constexpr size_t kServerHostSize = 250;

// Country codes a login sends when the setting has none.
inline constexpr int32_t kDialogCountryCode = 0;
inline constexpr int32_t kBackgroundCountryCode = 12;

// Longest texts the login may carry: the fields they end up in hold 32 and 15 bytes with the zero.
inline constexpr size_t kMaxLoginUserLength = 31;
inline constexpr size_t kMaxLoginPasswordLength = 14;

// Request ids.
inline constexpr int32_t kRequestFollowUp = 1;
inline constexpr int32_t kRequestNewAccount = 12;
inline constexpr int32_t kRequestDeleteAccount = 33;
inline constexpr int32_t kRequestSyncChallenges = 46;
inline constexpr int32_t kRequestExistingAccount = 56;
inline constexpr int32_t kRequestTimeoutGames = 58;
inline constexpr int32_t kRequestSendMessage = 61;
inline constexpr int32_t kRequestMessages = 62;
inline constexpr int32_t kRequestAcceptChallenge = 67;
inline constexpr int32_t kRequestSendTurn = 68;
inline constexpr int32_t kRequestObserveGame = 71;
inline constexpr int32_t kRequestSyncGames = 73;
inline constexpr int32_t kRequestPlayerList = 75;
inline constexpr int32_t kRequestChessClockGames = 84;
inline constexpr int32_t kRequestUploadAvatar = 85;
inline constexpr int32_t kRequestDeleteAvatar = 88;
inline constexpr int32_t kRequestOwnProfile = 90;
inline constexpr int32_t kRequestChangeProfile = 91;
inline constexpr int32_t kRequestGetGames = 92;
inline constexpr int32_t kRequestPlayerInfo = 93;
inline constexpr int32_t kRequestSyncAvatars = 110;
inline constexpr int32_t kRequestBrokenGames = 131;

// Kinds of the nested games packet.
inline constexpr int32_t kGamesNothingNew = 0;
inline constexpr int32_t kGamesTurn = 1;
inline constexpr int32_t kGamesNewGame = 2;

// Picture state of an avatar entry that carries (or describes) a picture.
inline constexpr int32_t kAvatarWithPicture = 2;

// The setting's server address, and the port (default 6006).
std::string ServerHostSetting();
int32_t ServerPortSetting();
// [network] "country_code" with the session owner's default.
int32_t CountryCodeSetting(int32_t defaultValue);
