#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The forms a text can take in a TDS session, for tests that look for it in captured traffic:
// its UTF-8 bytes, its UTF-16 bytes (statements, rows, login fields), and the login's
// obfuscation of a password (each byte's halves swapped, then XORed with 0xA5), which anyone
// can undo.
namespace wire {

inline QList<QByteArray> wireForms(const QString &text) {
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray obfuscated = utf16;
    for (char &b : obfuscated) {
        const auto u = static_cast<unsigned char>(b);
        b = static_cast<char>(static_cast<unsigned char>((u << 4) | (u >> 4)) ^ 0xA5);
    }
    return {text.toUtf8(), utf16, obfuscated};
}

} // namespace wire
