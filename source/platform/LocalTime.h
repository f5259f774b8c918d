#ifndef TARNHAL_PLATFORM_LOCALTIME_H
#define TARNHAL_PLATFORM_LOCALTIME_H

// The local date and time, field by field as a calendar shows them.
struct LocalTime
{
    int year;         // e.g. 2026
    int month;        // 1 to 12
    int dayOfWeek;    // 0 = Sunday
    int day;          // 1 to 31
    int hour;         // 0 to 23
    int minute;       // 0 to 59
    int second;       // 0 to 60
    int milliseconds; // 0 to 999

    // The current local time of this machine.
    static LocalTime Now();
};

#endif
