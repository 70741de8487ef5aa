#pragma once

#include <QTime>

// The time of day on the machine's clock, to the second, as QTime::currentTime gives it. Qt looks at
// the zone file at every reading; this takes the zone the C library last read, and has it read
// again at most once a minute, so a fan-out writing a thousand triggers costs no thousand looks.
QTime machineTimeOfDay();
