#pragma once

#include <QString>
#include <QStringView>

#include <cstring>
#include <initializer_list>

// Whether a and b hold the same characters, compared as bytes (Qt compares them character by
// character); texts that share their characters are equal at once.
inline bool sameBytes(QStringView a, QStringView b) {
    return a.size() == b.size() &&
           (a.data() == b.data() ||
            std::memcmp(a.data(), b.data(), static_cast<size_t>(a.size()) * sizeof(QChar)) == 0);
}

// Appends the parts to out, one after another, in one step. Statements are written from many
// short parts, and Qt's `out += a + b + c` takes several library calls for each (and, on a long
// text, a reallocation whenever the text is more than half its room). No part may lie in out.
inline void appendParts(QString &out, std::initializer_list<QStringView> parts) {
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    const qsizetype at = out.size();
    out.resize(at + size);
    QChar *p = out.data() + at;
    for (const QStringView part : parts) {
        // An empty part may have no data at all, which memcpy must not be handed.
        if (part.isEmpty())
            continue;
        std::memcpy(p, part.data(), static_cast<size_t>(part.size()) * sizeof(QChar));
        p += part.size();
    }
}
