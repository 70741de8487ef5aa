#pragma once

#include <QString>

// This machine's network name, at most 20 characters.
QString sm_GetPCName();

// The program version as major.minor.release, minor and release two digits: 2.5.9 -> "2.05.09".
QString sm_Version();

// The same form for any four-part version.
QString sm_FormatVersion(int major, int minor, int release);
