/*
 * Writes log lines as UTF-8 to a text file opened for appending; while none is open, append drops
 * them.
 */
#include "app/ActivityLogFile.h"

bool ActivityLogFile::open(const QString &path) {
    if (path.isEmpty())
        return true;
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void ActivityLogFile::append(const QString &line) {
    if (!m_file.isOpen())
        return;
    m_file.write(line.toUtf8() + '\n');
    m_file.flush();
}
