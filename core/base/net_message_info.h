#pragma once
// XNetMessageInfo: a message the game server sends for the player to read, with an optional web
// address to visit: two 8-bit text fields of 256 bytes. Fields read from the server need not end
// in a zero; ReadNetMessageInfo always terminates both.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct XNetMessageInfo {
    static constexpr size_t kFieldSize = 256;
    static constexpr size_t kRecordSize = 2 * kFieldSize;

    // Copies a terminated text shorter than the field; a null text, or one of 256 characters or
    // more, leaves the field as it was. Returns the place behind the source's terminator, or the
    // source itself when nothing was copied. Never reads more than 256 bytes of the source.
    const char* SetText(const char* source);
    const char* SetLink(const char* source);

    // The fields up to their first zero (at most 255 characters).
    std::string Text() const;
    std::string Link() const;

    char text[kFieldSize] = {};
    char link[kFieldSize] = {};
};

// The record as sent: the text field, then the link field. False (and one log line) when the
// span is not exactly one record; the last byte of each field becomes a zero.
bool ReadNetMessageInfo(std::span<const uint8_t> bytes, XNetMessageInfo* out);

// Whether a link may be opened in the browser: an "http://" or "https://" address (any letter
// case) of printable ASCII without blanks. Anything else is only ever shown as text.
bool IsOpenableWebLink(const std::string& link);
