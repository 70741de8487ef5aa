/*
 * Cuts T-SQL text into tokens that view the text instead of copying it. nextToken() reads one
 * token, asking enclosedEnd() where a literal, name or comment ends. tokenize() keeps every token,
 * so the text can be put together again from them, while tokenizeStatement() keeps the solid ones
 * of a single statement and returns where the next one begins. Nothing is kept between calls, so
 * the caller carries the position and the output vector.
 */
#include "db/platform/TsqlTokens.h"

#include "db/platform/DbError.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TsqlTokens {
namespace {

// What each ASCII character can be part of; every statement's every character is looked up.
enum AsciiClass : unsigned char { Other, WordChar, SpaceChar };

// Built at compile time. Characters set in neither branch stay Other, the zero value, and so reach
// the literal, name, comment and punctuation cases.
constexpr auto kAscii = [] {
    std::array<AsciiClass, 128> table{};
    for (char16_t c = 0; c < 128; ++c) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
            c == u'@' || c == u'#' || c == u'$')
            table[c] = WordChar;
        else if (c == u' ' || (c >= u'\t' && c <= u'\r'))
            table[c] = SpaceChar;
    }
    return table;
}();

// The table covers ASCII only; beyond it Unicode decides, so accented and non-Latin letters also
// form words.
inline bool isWordChar(QChar c) {
    return c.unicode() < 128 ? kAscii[c.unicode()] == WordChar : c.isLetterOrNumber();
}

// The first c in s from on, or -1; the spans searched are short, so a plain loop beats indexOf.
inline qsizetype findChar(QStringView s, qsizetype from, char16_t c) {
    const char16_t *const data = s.utf16();
    const qsizetype n = s.size();
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight characters at a step: the literals, names and comments searched run to several.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    // The bound keeps each load inside the text; the plain loop below handles the last characters,
    // up to seven.
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted));
        // The mask has two bits per character, hence the halving: a match at the third character
        // sets bits 4 and 5, and 4 / 2 gives offset 2.
        if (hits != 0)
            return i + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (data[i] == c)
            return i;
    return -1;
}

inline bool isSpace(QChar c) {
    return c.unicode() < 128 ? kAscii[c.unicode()] == SpaceChar : c.isSpace();
}

// The token of s that starts at i; i moves past it.
inline Token nextToken(QStringView s, qsizetype &i) {
    // Needs i < s.size(). Every path that returns moves i on by at least one character, so the
    // callers' loops come to an end.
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
    } else if (isSpace(c)) {
        kind = Token::Space;
        do
            ++i;
        while (i < n && isSpace(s[i]));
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

qsizetype enclosedEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    switch (s[i].unicode()) {
    case u'\'':
        // A doubled quote is part of the literal, and the search goes on behind it. For 'it''s'
        // the quote at 3 is followed by one at 4, so the search resumes at 5, finds the quote at 6
        // and returns 7.
        for (++i;;) {
            const qsizetype quote = findChar(s, i, u'\'');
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
        const qsizetype close = findChar(s, i + 1, s[i] == u'[' ? u']' : u'"');
        return close < 0 ? -1 : close + 1;
    }
    case u'-':
        if (i + 1 < n && s[i + 1] == u'-') {
            // The line break is not part of the comment; it becomes a blank token of its own.
            const qsizetype lineEnd = findChar(s, i, u'\n');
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

std::vector<Token> tokenize(QStringView s) {
    std::vector<Token> out;
    out.reserve(static_cast<size_t>(s.size() / 4 + 1));
    for (qsizetype i = 0; i < s.size();)
        out.push_back(nextToken(s, i));
    return out;
}

qsizetype tokenizeStatement(QStringView text, qsizetype from, std::vector<Token> &out) {
    out.clear();
    const char16_t *const data = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
    while (i < n) {
        // Single blanks between words are the commonest token of all: passed over here, without
        // making a token of them.
        if (data[i] < 128 && kAscii[data[i]] == SpaceChar) {
            // Blanks beyond ASCII are not caught here; nextToken() makes tokens of them, which are
            // dropped below.
            ++i;
            continue;
        }
        const Token token = nextToken(text, i);
        if (token.kind == Token::Space || token.kind == Token::Comment)
            continue;
        out.push_back(token);
        // The ";" is already in out and i stands behind it, so passing the returned position back
        // in reads the next statement.
        if (token.isPunct(u';'))
            break;
    }
    return i;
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
