/*
 * Parses a settings file line by line into one map under lower-cased "section/key" names; value
 * builds its lookup name the same way, so letter case does not matter.
 */
#include "db/IniFile.h"

#include <QFile>
#include <QTextStream>

bool IniFile::load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Cleared only once the file is open, so a failed load keeps the earlier values.
    m_values.clear();
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" (-1) and lines with no key, such as "=5" (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote, which is both first and last character, from being
        // stripped to nothing.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        const QString slot = section + QLatin1Char('/') + key;
        // The first of several equal keys in a section wins.
        if (!m_values.contains(slot))
            m_values.insert(slot, value);
    }
    return true;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const {
    return m_values.value(section.toLower() + QLatin1Char('/') + key.toLower(), fallback);
}
