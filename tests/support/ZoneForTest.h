#pragma once
// The process's time zone for one test (a POSIX TZ text, or none for the system's),
// put back when it ends.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

struct ZoneForTest {
    QByteArray before = qgetenv("TZ");
    bool wasSet = qEnvironmentVariableIsSet("TZ");
    explicit ZoneForTest(const char *zone)
    {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    ~ZoneForTest()
    {
        if (wasSet)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneForTest(const ZoneForTest &) = delete;
    ZoneForTest &operator=(const ZoneForTest &) = delete;
};
