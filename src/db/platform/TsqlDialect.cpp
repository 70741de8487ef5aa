#include "db/platform/TsqlDialect.h"

#include "db/platform/DbError.h"

namespace TsqlDialect {
namespace {

struct Token {
    enum Kind { Word, Literal, Name, Comment, Space, Punct };
    Kind kind;
    QString text;

    bool isWord(const char *w) const {
        return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(QChar c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
};

std::vector<Token> tokenize(const QString &s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
               c == QLatin1Char('#') || c == QLatin1Char('$');
    };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError(QStringLiteral("Unterminated quoted literal in statement: %1").arg(s));
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Token::Literal, s.mid(start, i - start)});
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = s.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                throw DbError(QStringLiteral("Unterminated bracketed name in statement: %1").arg(s));
            i = close + 1;
            out.push_back({Token::Name, s.mid(start, i - start)});
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                throw DbError(QStringLiteral("Unterminated quoted name in statement: %1").arg(s));
            i = close + 1;
            out.push_back({Token::Name, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            out.push_back({Token::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            out.push_back({Token::Comment, s.mid(start, i - start)});
        } else if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Token::Space, s.mid(start, i - start)});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Token::Word, s.mid(start, i - start)});
        } else {
            ++i;
            out.push_back({Token::Punct, QString(c)});
        }
    }
    return out;
}

// Index of the next token that is neither blank nor comment, or tokens.size().
size_t nextSolid(const std::vector<Token> &t, size_t i) {
    while (i < t.size() && (t[i].kind == Token::Space || t[i].kind == Token::Comment))
        ++i;
    return i;
}

[[noreturn]] void unsupported(const QString &what, const QString &statement) {
    throw DbError(QStringLiteral("The embedded database does not support %1 in the statement: %2")
                      .arg(what, statement.trimmed()));
}

QString quotedNow(const QDateTime &now) {
    return QLatin1Char('\'') + now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QLatin1Char('\'');
}

// Rewrites a plain (non-IF) statement.
QString rewritePlain(const std::vector<Token> &t, const QString &original, const QDateTime &now) {
    static const char *const refused[] = {"MERGE",  "EXEC",    "EXECUTE", "DECLARE",  "OUTPUT", "GO",
                                          "ISNULL", "CONVERT", "DATEADD", "DATEDIFF", "LEN",    "CHARINDEX",
                                          "NEWID",  "BEGIN",   "COMMIT",  "ROLLBACK", "PIVOT",  "APPLY"};
    const size_t first = nextSolid(t, 0);
    if (first >= t.size())
        return {};
    static const char *const leaders[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE"};
    bool known = false;
    for (const char *w : leaders)
        known = known || t[first].isWord(w);
    if (!known)
        unsupported(QStringLiteral("\"%1\"").arg(t[first].text), original);

    QString out;
    QString limit;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &tok = t[i];
        if (tok.kind == Token::Comment) {
            out += QLatin1Char(' ');
            continue;
        }
        if (tok.isPunct(QLatin1Char('('))) {
            ++depth;
        } else if (tok.isPunct(QLatin1Char(')'))) {
            --depth;
        } else if (tok.kind == Token::Word) {
            for (const char *w : refused)
                if (tok.isWord(w))
                    unsupported(QStringLiteral("\"%1\"").arg(tok.text), original);
            if (tok.isWord("WITH")) {
                // WITH ( NOLOCK ) is a locking hint with nothing to do here.
                size_t a = nextSolid(t, i + 1);
                size_t b = a < t.size() ? nextSolid(t, a + 1) : a;
                size_t c = b < t.size() ? nextSolid(t, b + 1) : b;
                if (c < t.size() && t[a].isPunct(QLatin1Char('(')) && t[b].isWord("NOLOCK") &&
                    t[c].isPunct(QLatin1Char(')'))) {
                    i = c;
                    continue;
                }
                unsupported(QStringLiteral("\"WITH\""), original);
            }
            if (tok.isWord("TOP")) {
                if (depth != 0 || !limit.isEmpty())
                    unsupported(QStringLiteral("\"TOP\" inside a sub-query"), original);
                size_t a = nextSolid(t, i + 1);
                if (a < t.size() && t[a].isPunct(QLatin1Char('('))) {
                    size_t b = nextSolid(t, a + 1);
                    size_t c = b < t.size() ? nextSolid(t, b + 1) : b;
                    if (c >= t.size() || t[b].kind != Token::Word || !t[c].isPunct(QLatin1Char(')')))
                        unsupported(QStringLiteral("this form of \"TOP\""), original);
                    limit = t[b].text;
                    i = c;
                } else if (a < t.size() && t[a].kind == Token::Word) {
                    limit = t[a].text;
                    i = a;
                } else {
                    unsupported(QStringLiteral("this form of \"TOP\""), original);
                }
                bool digits = !limit.isEmpty();
                for (QChar ch : limit)
                    digits = digits && ch.isDigit();
                if (!digits)
                    unsupported(QStringLiteral("\"TOP %1\"").arg(limit), original);
                continue;
            }
            if (tok.isWord("TRUNCATE")) {
                size_t a = nextSolid(t, i + 1);
                if (a >= t.size() || !t[a].isWord("TABLE"))
                    unsupported(QStringLiteral("\"TRUNCATE\" without \"TABLE\""), original);
                out += QStringLiteral("DELETE FROM");
                i = a;
                continue;
            }
            if (tok.isWord("dbo") || tok.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0) {
                size_t a = i + 1;
                if (a < t.size() && t[a].isPunct(QLatin1Char('.'))) {
                    i = a;
                    continue;
                }
            }
            if (tok.isWord("current_timestamp")) {
                out += quotedNow(now);
                continue;
            }
            if (tok.isWord("GETDATE")) {
                size_t a = nextSolid(t, i + 1);
                size_t b = a < t.size() ? nextSolid(t, a + 1) : a;
                if (b < t.size() && t[a].isPunct(QLatin1Char('(')) && t[b].isPunct(QLatin1Char(')'))) {
                    out += quotedNow(now);
                    i = b;
                    continue;
                }
            }
            if (tok.isWord("N") && i + 1 < t.size() && t[i + 1].kind == Token::Literal)
                continue;
        } else if (tok.kind == Token::Name &&
                   tok.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0) {
            if (i + 1 < t.size() && t[i + 1].isPunct(QLatin1Char('.'))) {
                ++i;
                continue;
            }
        }
        out += tok.text;
    }
    out = out.trimmed();
    if (!limit.isEmpty())
        out += QStringLiteral(" LIMIT ") + limit;
    return out;
}

Statement translateTokens(const std::vector<Token> &t, const QString &original, const QDateTime &now) {
    Statement st;
    const size_t first = nextSolid(t, 0);
    if (first >= t.size() || !t[first].isWord("IF")) {
        st.sql = rewritePlain(t, original, now);
        return st;
    }
    size_t i = nextSolid(t, first + 1);
    if (i < t.size() && t[i].isWord("NOT")) {
        st.negated = true;
        i = nextSolid(t, i + 1);
    }
    if (i >= t.size() || !t[i].isWord("EXISTS"))
        unsupported(QStringLiteral("an \"IF\" without \"EXISTS\""), original);
    i = nextSolid(t, i + 1);
    if (i >= t.size() || !t[i].isPunct(QLatin1Char('(')))
        unsupported(QStringLiteral("\"IF EXISTS\" without a bracketed query"), original);
    const size_t open = i;
    int depth = 0;
    size_t close = t.size();
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].isPunct(QLatin1Char('(')))
            ++depth;
        else if (t[k].isPunct(QLatin1Char(')')) && --depth == 0) {
            close = k;
            break;
        }
    }
    if (close >= t.size())
        unsupported(QStringLiteral("an unbalanced \"IF EXISTS\""), original);

    const std::vector<Token> probe(t.begin() + static_cast<long>(open + 1),
                                   t.begin() + static_cast<long>(close));
    const size_t probeStart = nextSolid(probe, 0);
    if (probeStart >= probe.size() || !probe[probeStart].isWord("SELECT"))
        unsupported(QStringLiteral("\"IF EXISTS\" without a SELECT"), original);
    st.existsQuery = rewritePlain(probe, original, now);

    // The ELSE that belongs to the IF is the first one outside brackets and CASE ... END.
    depth = 0;
    int caseDepth = 0;
    size_t elsePos = t.size();
    for (size_t k = close + 1; k < t.size(); ++k) {
        if (t[k].isPunct(QLatin1Char('(')))
            ++depth;
        else if (t[k].isPunct(QLatin1Char(')')))
            --depth;
        else if (t[k].isWord("CASE"))
            ++caseDepth;
        else if (t[k].isWord("END"))
            --caseDepth;
        else if (depth == 0 && caseDepth == 0 && t[k].isWord("ELSE")) {
            elsePos = k;
            break;
        }
    }
    const std::vector<Token> thenPart(t.begin() + static_cast<long>(close + 1),
                                      t.begin() + static_cast<long>(elsePos));
    if (nextSolid(thenPart, 0) >= thenPart.size())
        unsupported(QStringLiteral("an \"IF EXISTS\" without a statement"), original);
    st.whenTrue = std::make_unique<Statement>(translateTokens(thenPart, original, now));
    if (elsePos < t.size()) {
        const std::vector<Token> elsePart(t.begin() + static_cast<long>(elsePos + 1), t.end());
        if (nextSolid(elsePart, 0) >= elsePart.size())
            unsupported(QStringLiteral("an empty \"ELSE\""), original);
        st.whenFalse = std::make_unique<Statement>(translateTokens(elsePart, original, now));
    }
    return st;
}

} // namespace

QStringList splitBatch(const QString &batch) {
    const std::vector<Token> tokens = tokenize(batch);
    QStringList out;
    QString current;
    bool solid = false;
    for (const Token &tok : tokens) {
        if (tok.isPunct(QLatin1Char(';'))) {
            if (solid)
                out << current;
            current.clear();
            solid = false;
            continue;
        }
        current += tok.text;
        solid = solid || (tok.kind != Token::Space && tok.kind != Token::Comment);
    }
    if (solid)
        out << current;
    return out;
}

Statement translate(const QString &statement, const QDateTime &now) {
    return translateTokens(tokenize(statement), statement, now);
}

} // namespace TsqlDialect
