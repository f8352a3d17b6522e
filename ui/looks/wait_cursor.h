#pragma once
// XWaitCursor: the busy cursor of a long operation. Making one switches every window to the busy
// cursor at once; ending it (XWin::Destroy) restores the cursors. Nesting is not counted: the
// first one to end restores all.
#include "ui/win.h"

class XWaitCursor : public XWin {
public:
    XWaitCursor();
    ~XWaitCursor() override;
};

// The current busy cursor, or null.
extern XWaitCursor* gWaitCursor;
