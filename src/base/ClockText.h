#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

// The fixed date and time texts of the service, written digit by digit: a Qt format string is
// read anew at every call, and these are written for every trigger, statement and log line.
// Each gives what QDate/QTime/QDateTime::toString gives for its format, and empty text for an
// invalid value.

// "yyyy/MM/dd"
QString dateText(QDate date);
// "HH:mm:ss"
QString timeText(QTime time);
// "yyyy/MM/dd HH:mm:ss"
QString dateTimeText(const QDateTime &at);
// "MM/dd-HH:mm:ss", the activity log's stamp
QString logStampText(const QDateTime &at);

// The date a "yyyy/MM/dd" text names, as QDate::fromString reads it; invalid for any other text.
QDate parseDateText(const QString &text);
