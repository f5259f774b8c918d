/*
 * Reads the wall clock once with gettimeofday, splits its seconds in the local time zone with
 * localtime_r, and takes the milliseconds from the microseconds.
 */
#include "platform/LocalTime.h"

#include <sys/time.h>
#include <time.h>

LocalTime LocalTime::Now()
{
    timeval now;
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    tm parts;
    localtime_r(&seconds, &parts);
    LocalTime result;
    // tm counts years from 1900 and months from 0.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.dayOfWeek = parts.tm_wday;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.milliseconds = static_cast<int>(now.tv_usec / 1000);
    return result;
}
