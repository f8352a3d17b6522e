// The toolkit's message box is drawn by a forked child on X11. Beside another thread that child
// could inherit a held lock and hang: with a second thread running, the box is refused at once
// with the reason, and the caller says it another way.
#include "platform/window/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace {

class DisplayVariable {
public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY")) saved_ = old;
        ::setenv("DISPLAY", value, 1);
    }
    ~DisplayVariable() {
        if (saved_) {
            ::setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace

TEST(MessageBoxTest, NoBoxIsForkedBesideAnotherThread) {
    // A display name that no server answers: a box that got past the thread test would fail
    // differently instead of waiting for a click.
    DisplayVariable display(":4711");
    std::promise<void> release;
    std::thread other([done = release.get_future()]() mutable { done.wait(); });
    std::string why;
    const int result = plat::ShowMessageBox("text", "Warning", &why);
    release.set_value();
    other.join();
    EXPECT_EQ(result, -1);
    EXPECT_NE(why.find("threads"), std::string::npos) << why;
}
