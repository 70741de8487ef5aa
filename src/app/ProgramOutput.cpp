/*
 * Writes program messages through C streams, passing the UTF-8 byte count explicitly so that an
 * embedded null character does not cut the text short.
 */
#include "app/ProgramOutput.h"

#include "app/DisplayText.h"

#include <QByteArray>

void writeText(std::FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void writeFailure(const QString &reason) {
    writeText(stderr, QStringLiteral("morvelintaxis: ") + crAsLineBreaks(reason) + QLatin1Char('\n'));
}
