#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A single Windows code page, as SQL Server applies it to non-Unicode text: every character the
// page cannot hold becomes '?'.
namespace wire {

class CodePage {
public:
    explicit CodePage(int number = 1252);
    int number() const { return m_number; }
    QByteArray encode(const QString &text) const;
    QString decode(const QByteArray &bytes) const;
    // The text after a trip through the page.
    QString narrow(const QString &text) const { return decode(encode(text)); }
    // The five collation bytes (LCID, flags, sort id) of the server collation using this page.
    QByteArray collation() const;

private:
    int m_number;
};

} // namespace wire
