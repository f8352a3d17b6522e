#include "core/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/base/elapsed_ticks.h"

namespace {

// Runs a test in a fixed time zone and puts the process's zone back afterwards. The zones are
// POSIX rules, so no time zone database is needed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

XDateTime Make(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    XDateTime t;
    t.Set(y, mo, d, h, mi, s);
    return t;
}

TEST(DateTime, ParsesBothFormsIntoZeroBasedMonthAndDay) {
    const XDateTime expected = Make(2007, 2, 4, 14, 7, 9);
    struct Case {
        const char* text;
        XDateTime result;
    };
    const Case cases[] = {
        {"2007-03-05 14:07:09", expected},
        {"20070305140709", expected},
        {"2007-03-05 14:07:09.000", expected},  // what follows the fields is not read
        {"9999-12-31 23:59:59", Make(9999, 11, 30, 23, 59, 59)},
        {"00000101000000", Make(0, 0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        XDateTime t;
        EXPECT_TRUE(t.Parse(c.text)) << c.text;
        EXPECT_EQ(t, c.result) << c.text;
    }
}

TEST(DateTime, RefusesShortMalformedAndOutOfRangeTextsLeavingTheRecordAlone) {
    const char* bad[] = {
        "",
        "2007",
        "2007-03-05 14:07",  // separated form cut short
        "2007-03-05 14:07:0",
        "2007030514070",        // thirteen digits
        "2007-03-05T14:07:09",  // wrong separator
        "2007-3-05 14:07:09",
        "2007-03-05 14.07:09",
        "2007-+3-05 14:07:09",  // a sign is not a digit
        "2007a305140709",
        " 2007-03-05 14:07:09",
        "-007-03-05 14:07:09",
        "20071305140709",  // month 13
        "20070005140709",  // month 0
        "20070300140709",  // day 0
        "20070332140709",  // day 32
        "20070305240000",  // hour 24
        "20070305146000",  // minute 60
        "20070305140760",  // second 60
        "2007-03-05 14:07:6x",
    };
    const XDateTime before = Make(1999, 5, 6, 7, 8, 9);
    for (const char* text : bad) {
        XDateTime t = before;
        EXPECT_FALSE(t.Parse(text)) << text;
        EXPECT_EQ(t, before) << text;
    }
    XDateTime t = before;
    EXPECT_FALSE(t.Parse(static_cast<const char*>(nullptr)));
    // A text that is not zero-terminated is read only within its length.
    const char unterminated[] = {'2', '0', '0', '7', '0', '3', '0', '5', '1', '4', '0', '7', '0'};
    EXPECT_FALSE(t.Parse(std::string_view(unterminated, sizeof unterminated)));
    EXPECT_EQ(t, before);
}

TEST(DateTime, FormatGivesTheSeparatedFormBack) {
    const XDateTime t = Make(2007, 2, 4, 14, 7, 9);
    EXPECT_EQ(t.Format(), "2007-03-05 14:07:09");
    XDateTime back;
    ASSERT_TRUE(back.Parse(t.Format()));
    EXPECT_EQ(back, t);
}

TEST(DateTime, ConvertsThroughTheLocalTimeZone) {
    const int64_t march5 = 1173103629;  // 2007-03-05 14:07:09 UTC
    {
        ScopedTimeZone utc("UTC0");
        XDateTime t;
        ASSERT_TRUE(t.FromTime(march5));
        EXPECT_EQ(t, Make(2007, 2, 4, 14, 7, 9));
        EXPECT_EQ(t.ToTime(), march5);
    }
    {
        ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
        XDateTime t;
        ASSERT_TRUE(t.FromTime(march5));
        EXPECT_EQ(t.hour, 15);
        ASSERT_TRUE(t.FromTime(march5 + 100 * 86400));  // June: summer time
        EXPECT_EQ(t, Make(2007, 5, 12, 16, 7, 9));
        EXPECT_EQ(t.ToTime(), march5 + 100 * 86400);
    }
}

TEST(DateTime, ToTimeInvertsFromTimeAcrossTheYearAndTheSpringChange) {
    ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    const int64_t springChange = 1174784400;  // 2007-03-25 01:00 UTC
    // The autumn hour that happens twice (00:00-02:00 UTC on 2007-10-28) reads the same twice on
    // the local clock, so it cannot come back unambiguously and is left out.
    const int64_t repeatedFrom = 1193529600, repeatedTo = 1193536800;
    std::vector<int64_t> times;
    for (int64_t t = 1167609600; t < 1199145600; t += 86400 * 3 + 3607) times.push_back(t);
    for (int64_t t = springChange - 7200; t <= springChange + 7200; t += 900) times.push_back(t);
    for (int64_t t : times) {
        if (t >= repeatedFrom && t < repeatedTo) continue;
        XDateTime d;
        ASSERT_TRUE(d.FromTime(t));
        EXPECT_EQ(d.ToTime(), t) << d.Format();
    }
}

TEST(ElapsedTicks, CountsAcrossTheWrapOfTheCounter) {
    EXPECT_EQ(ElapsedTicks(0xFFFFFFF0u, 0x10u), 0x20u);
    EXPECT_EQ(ElapsedTicks(100, 250), 150u);
    EXPECT_EQ(ElapsedTicks(7, 7), 0u);
}

}  // namespace
