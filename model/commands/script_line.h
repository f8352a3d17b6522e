#pragma once
// One line of a generated scenario script: formatted into a 256-byte buffer (longer lines are
// cut there) and written to the stream; the stream's write result is returned.
#include "core/base/streams/stream.h"

int WriteScriptLine(XStream& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
