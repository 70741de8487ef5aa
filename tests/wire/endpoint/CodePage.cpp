/*
 * Converts text to and from one Windows code page with Qt's converters, and builds the collation
 * bytes that announce the page. The constructor rejects a number that is not in the table or that
 * Qt has no codec for, so the other methods look the page up again without checking.
 */
#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <stdexcept>

namespace wire {

namespace {

struct PageInfo {
    int page;
    uint32_t lcid;
    uint8_t sortId;
};

// Collations whose code page FreeTDS reads from the LCID (sort id 0) or, for 1252, the sort id of
// SQL_Latin1_General_CP1_CI_AS.
constexpr std::array<PageInfo, 9> kPages{{{1250, 0x405, 0},
                                          {1251, 0x419, 0},
                                          {1252, 0x409, 52},
                                          {1253, 0x408, 0},
                                          {1254, 0x41F, 0},
                                          {1255, 0x40D, 0},
                                          {1256, 0x401, 0},
                                          {1257, 0x425, 0},
                                          {874, 0x41E, 0}}};

const PageInfo &info(int page) {
    for (const PageInfo &p : kPages)
        if (p.page == page)
            return p;
    throw std::invalid_argument("unsupported code page");
}

QByteArray codecName(int page) {
    return QByteArrayLiteral("windows-") + QByteArray::number(page);
}

} // namespace

CodePage::CodePage(int number) : m_number(number) {
    info(number);
    // Which codecs exist depends on how Qt was built, so a page from the table can still be
    // missing here.
    if (!QStringEncoder(codecName(number).constData()).isValid())
        throw std::invalid_argument("code page not available to Qt");
}

QByteArray CodePage::encode(const QString &text) const {
    // Character by character, so that whatever does not survive the round trip becomes '?'.
    QStringEncoder enc(codecName(m_number).constData());
    QStringDecoder dec(codecName(m_number).constData());
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, so an emoji that the page lacks gives one
        // '?' and not two.
        qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len - 1;
        const QByteArray bytes = enc.encode(ch);
        // Comparing the decoded bytes with the input also catches a replacement that the encoder
        // makes without reporting an error.
        if (!enc.hasError() && QString(dec.decode(bytes)) == ch)
            out += bytes;
        else
            out += '?';
        // The error state lasts from call to call, so without the reset one bad character would
        // turn all later ones into '?'.
        enc.resetState();
        dec.resetState();
    }
    return out;
}

QString CodePage::decode(const QByteArray &bytes) const {
    QStringDecoder dec(codecName(m_number).constData());
    return dec.decode(bytes);
}

QByteArray CodePage::collation() const {
    const PageInfo &p = info(m_number);
    // Case-insensitive, accent-sensitive, kana- and width-insensitive.
    const uint32_t flags = 0x01 | 0x04 | 0x08;
    // For page 1252 the flags are 0x0D, so the word is 0x00D00409; sent low byte first with sort
    // id 52 it becomes 09 04 D0 00 34.
    const uint32_t word = p.lcid | (flags << 20);
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
    out += static_cast<char>(p.sortId);
    return out;
}

} // namespace wire
