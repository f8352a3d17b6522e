#include "model/history/refusal_run.h"

#include "core/base/user_data/log.h"
#include "core/base/user_data/log_hold.h"
#include "model/history/history.h"

XRefusalRun::~XRefusalRun() {
    if (refused_ > 1) LogError("%s: %d more commands refused", where_, refused_ - 1);
}

int XRefusalRun::RedoNext(XHistory& history, bool show) {
    if (refused_ == 0) {
        const int result = history.RedoNext(show);
        if (result == 0) ++refused_;
        return result;
    }
    // Held only once a refusal was said: the lines of an applied command are written as they were.
    XLogHold hold;
    const int result = history.RedoNext(show);
    if (result == 0) {
        ++refused_;
        hold.Drop();
    } else {
        hold.Release();
    }
    return result;
}
