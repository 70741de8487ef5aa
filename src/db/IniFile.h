#pragma once

#include <QMap>
#include <QString>

// A settings file read the way the suite's other programs read it: sections and keys ignore
// letter case, a value is the whole rest of its line (";", "," and "\" included), and one pair of
// surrounding double quotes is dropped. Lines starting with ";" or "#" are comments.
class IniFile {
public:
    // False when the file cannot be read.
    bool load(const QString &path);
    QString value(const QString &section, const QString &key, const QString &fallback = QString()) const;

private:
    QMap<QString, QString> m_values; // "section/key", lower-cased
};
