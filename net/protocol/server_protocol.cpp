/*
 * Reads the server's host, port and country code from the "network" settings section, each call
 * afresh, with a default passed along for a missing value.
 */
#include "net/protocol/server_protocol.h"

#include "core/base/user_data/settings.h"

std::string ServerHostSetting() {
    char buffer[kServerHostSize] = {};
    GetSettingString("network", "battlenet", kDefaultServerHost, buffer, sizeof buffer);
    return std::string(buffer);
}

int32_t ServerPortSetting() {
    return GetSettingInt("network", "battlenet_port", kDefaultServerPort);
}

int32_t CountryCodeSetting(int32_t defaultValue) {
    return GetSettingInt("network", "country_code", defaultValue);
}
