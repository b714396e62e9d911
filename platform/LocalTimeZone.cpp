#include "platform/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

void ReadLocalTimeZoneOnce()
{
    // ":/etc/localtime" is the zone the library would read anyway; with TZ naming it, a
    // conversion asks the library only whether TZ changed. Qt reads this value as "the
    // system's zone" too.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}
