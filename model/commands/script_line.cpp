/*
 * Formats one script line on the stack and passes it to the stream.
 */
#include "model/commands/script_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int WriteScriptLine(XStream& out, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return 0;
    // After a cut, n is the full length, so the buffer is measured instead.
    const size_t length = std::strlen(line);
    if (length == 0) return 1;
    return out.Write(line, static_cast<int32_t>(length));
}
