#pragma once

#include <QString>

// FreeTDS checks a server's certificate only for a server named by a section of a freetds.conf:
// the service keeps one such file of its own per server and certificate authority, under
// gEXEPath's "freetds" folder.
//
// Makes sure the file for server ("host", "host,port" or "host\instance") is there, its section
// checking the certificate's chain against caFile ("system": the machine's bundle) and that it
// names the host; points the driver at that file; returns the section's name for "Servername=".
// Throws DbError when a value cannot be written into such a file, or the file cannot be written.
QString freeTdsCheckedSection(const QString &server, const QString &caFile);
