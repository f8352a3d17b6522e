/*
 * Turns the bytes of a credits text into lines, splits a line into role and name, and computes a
 * line's opacity from its height on the screen.
 */
#include "frontend/credits/credit_text.h"

#include "frontend/credits/credits_layout.h"

std::vector<std::wstring> ParseCreditsText(std::span<const uint8_t> bytes) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            lines.push_back(line);
            line.clear();
            ++i;  // the LF, whatever it is
            continue;
        }
        // An LF without a CR before it stays in the line.
        line.push_back(static_cast<wchar_t>(bytes[i]));
    }
    // The rest after the last CR LF; with no CR at all the whole text, even an empty one.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

XCreditLineText SplitCreditLine(const std::wstring& line) {
    XCreditLineText out;
    const size_t at = line.find(kCreditSeparator);
    if (at == std::wstring::npos) {
        out.shown = line;
        return out;
    }
    out.role = line.substr(0, at);
    out.shown = out.role + L"  " + line.substr(at + 1);
    out.centred = false;
    return out;
}

int32_t CreditLineAlpha(int32_t y, int32_t bottomLimit) {
    return CreditLineAlpha(y, kCreditsTopLimit, bottomLimit);
}

int32_t CreditLineAlpha(int32_t y, int32_t topLimit, int32_t bottomLimit) {
    const int32_t band = bottomLimit - topLimit;
    // An empty band would divide by zero below.
    if (band <= 0) return 255;
    const int32_t distance = bottomLimit - y;
    // For a band from 40 to 440, y 340 gives 100 * 510 / 400 = 127 and y 140 gives 255 - 127 =
    // 128; y 460, outside the band, gives -25.
    if (distance < band / 2) return distance * 510 / band;
    if (distance > band / 2) return 255 - (distance - band / 2) * 510 / band;
    return 255;
}
