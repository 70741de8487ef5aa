#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// The date and time on the machine's clock, to the millisecond, as QDateTime::currentDateTime gives
// them, carried with the zone's offset at that moment. Qt looks at the zone file at every reading;
// this takes the zone the C library last read, and has it read again at most once a minute, so a
// fan-out writing a thousand triggers, or a pass writing a thousand log lines, costs no thousand looks.
QDateTime machineNow();

// logStampText(machineNow()), made once for each second it is asked for in.
QString machineLogStamp();

// The time of day of machineNow(), to the second.
QTime machineTimeOfDay();
