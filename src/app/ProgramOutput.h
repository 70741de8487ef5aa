#pragma once

#include <QString>

#include <cstdio>

// Writes text to stream as UTF-8 and flushes it, so that lines reach a pipe or a journal at once.
void writeText(std::FILE *stream, const QString &text);

// Writes "morvelintaxis: " + reason on stderr as one message, the system's CR line separators
// turned into line feeds.
void writeFailure(const QString &reason);
