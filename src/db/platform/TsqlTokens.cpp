#include "db/platform/TsqlTokens.h"

#include "db/platform/DbError.h"

namespace TsqlTokens {
namespace {

bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 128)
        return c.isLetterOrNumber();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'@' || u == u'#' || u == u'$';
}

// Where the literal, name or comment that opens at i of s ends (one past its last character): i
// when none opens there, -1 when it is never closed (a comment always is, by the text's end).
qsizetype enclosedEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    switch (s[i].unicode()) {
    case u'\'':
        for (++i;;) {
            const qsizetype quote = s.indexOf(u'\'', i);
            if (quote < 0)
                return -1;
            i = quote + 1;
            if (i < n && s[i] == u'\'')
                ++i;
            else
                return i;
        }
    case u'[':
    case u'"': {
        const qsizetype close = s.indexOf(s[i] == u'[' ? u']' : u'"', i + 1);
        return close < 0 ? -1 : close + 1;
    }
    case u'-':
        if (i + 1 < n && s[i + 1] == u'-') {
            const qsizetype lineEnd = s.indexOf(u'\n', i);
            return lineEnd < 0 ? n : lineEnd;
        }
        return i;
    case u'/':
        if (i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            return close < 0 ? n : close + 2;
        }
        return i;
    default:
        return i;
    }
}

// The token of s that starts at i; i moves past it.
inline Token nextToken(QStringView s, qsizetype &i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    const qsizetype start = i;
    Token::Kind kind = Token::Punct;
    // Words and blanks first: they are most of every statement.
    if (isWordChar(c)) {
        kind = Token::Word;
        do
            ++i;
        while (i < n && isWordChar(s[i]));
    } else if (c.isSpace()) {
        kind = Token::Space;
        do
            ++i;
        while (i < n && s[i].isSpace());
    } else if (const qsizetype end = enclosedEnd(s, i); end != i) {
        if (end < 0)
            throw DbError((c == u'\''  ? QStringLiteral("Unterminated quoted literal in statement: %1")
                           : c == u'[' ? QStringLiteral("Unterminated bracketed name in statement: %1")
                                       : QStringLiteral("Unterminated quoted name in statement: %1"))
                              .arg(s));
        kind = c == u'\'' ? Token::Literal : c == u'[' || c == u'"' ? Token::Name : Token::Comment;
        i = end;
    } else {
        ++i;
    }
    return {kind, s.sliced(start, i - start)};
}

} // namespace

std::vector<Token> tokenize(QStringView s) {
    std::vector<Token> out;
    out.reserve(static_cast<size_t>(s.size() / 4 + 1));
    for (qsizetype i = 0; i < s.size();)
        out.push_back(nextToken(s, i));
    return out;
}

size_t nextSolid(const std::vector<Token> &t, size_t i) {
    while (i < t.size() && (t[i].kind == Token::Space || t[i].kind == Token::Comment))
        ++i;
    return i;
}

QStringView span(const std::vector<Token> &t, size_t from, size_t to) {
    if (from >= to)
        return {};
    // Runs from the first token's start to the last one's end, taking in all that lies between.
    // Both have to view the same text, or the pointer difference means nothing.
    const QChar *begin = t[from].text.data();
    const QChar *end = t[to - 1].text.data() + t[to - 1].text.size();
    return QStringView(begin, end - begin);
}

} // namespace TsqlTokens
