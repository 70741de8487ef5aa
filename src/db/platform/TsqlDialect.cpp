#include "db/platform/TsqlDialect.h"

#include "base/ClockText.h"
#include "db/platform/DbError.h"
#include "db/platform/TsqlTokens.h"

#include <string_view>

namespace TsqlDialect {
namespace {

using TsqlTokens::nextSolid;
using TsqlTokens::span;
using TsqlTokens::Token;
using TsqlTokens::tokenize;

// Callers pass the whole statement, so a failure inside an IF branch still shows the full IF. Both
// values go into one arg() call, so a "%1" inside the statement is not taken for a placeholder.
[[noreturn]] void unsupported(const QString &what, const QString &statement) {
    throw DbError(QStringLiteral("The embedded database does not support %1 in the statement: %2")
                      .arg(what, statement.trimmed()));
}

// A word in ASCII upper case when it is short enough to be a keyword, else empty: one
// conversion per word instead of a case-insensitive comparison per keyword.
class UpperWord {
public:
    explicit UpperWord(QStringView word) {
        if (word.size() > qsizetype(sizeof m_text))
            return;
        for (QChar c : word) {
            const char16_t u = c.unicode();
            if (u >= 128)
                return;
            m_text[m_size++] = static_cast<char>(u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u);
        }
    }
    bool operator==(std::string_view keyword) const { return std::string_view(m_text, m_size) == keyword; }

private:
    // Seventeen characters just hold CURRENT_TIMESTAMP, the longest keyword compared here. No
    // terminator is kept; m_size gives the length.
    char m_text[17] = {};
    size_t m_size = 0;
};

// Rewrites a plain (non-IF) statement. A statement with nothing to rewrite is passed on as it
// came (trimmed), without being rebuilt.
QString rewritePlain(const std::vector<Token> &t, const QString &original) {
    static constexpr std::string_view refused[] = {
        "MERGE",    "EXEC", "EXECUTE",   "DECLARE", "OUTPUT", "GO",     "ISNULL",   "CONVERT", "DATEADD",
        "DATEDIFF", "LEN",  "CHARINDEX", "NEWID",   "BEGIN",  "COMMIT", "ROLLBACK", "PIVOT",   "APPLY"};
    const size_t first = nextSolid(t, 0);
    if (first >= t.size())
        return {};
    static constexpr std::string_view leaders[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE"};
    const UpperWord leader(t[first].kind == Token::Word ? t[first].text : QStringView());
    bool known = false;
    for (std::string_view w : leaders)
        known = known || leader == w;
    if (!known)
        unsupported(QStringLiteral("\"%1\"").arg(t[first].text), original);

    QString out;
    bool rewritten = false;
    // From the first rewrite on, the text is rebuilt token by token.
    const auto rewriteFrom = [&](size_t i) {
        if (!rewritten)
            out = span(t, 0, i).toString();
        rewritten = true;
    };
    QString limit;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &tok = t[i];
        if (tok.kind == Token::Comment) {
            rewriteFrom(i);
            out += QLatin1Char(' ');
            continue;
        }
        if (tok.isPunct(QLatin1Char('('))) {
            ++depth;
        } else if (tok.isPunct(QLatin1Char(')'))) {
            --depth;
        } else if (tok.kind == Token::Word) {
            const UpperWord word(tok.text);
            for (std::string_view w : refused)
                if (word == w)
                    unsupported(QStringLiteral("\"%1\"").arg(tok.text), original);
            if (word == "WITH") {
                // WITH ( NOLOCK ) is a locking hint with nothing to do here.
                size_t a = nextSolid(t, i + 1);
                size_t b = a < t.size() ? nextSolid(t, a + 1) : a;
                size_t c = b < t.size() ? nextSolid(t, b + 1) : b;
                if (c < t.size() && t[a].isPunct(QLatin1Char('(')) && t[b].isWord("NOLOCK") &&
                    t[c].isPunct(QLatin1Char(')'))) {
                    rewriteFrom(i);
                    i = c;
                    continue;
                }
                unsupported(QStringLiteral("\"WITH\""), original);
            }
            if (word == "TOP") {
                if (depth != 0 || !limit.isEmpty())
                    unsupported(QStringLiteral("\"TOP\" inside a sub-query"), original);
                size_t a = nextSolid(t, i + 1);
                if (a < t.size() && t[a].isPunct(QLatin1Char('('))) {
                    size_t b = nextSolid(t, a + 1);
                    size_t c = b < t.size() ? nextSolid(t, b + 1) : b;
                    if (c >= t.size() || t[b].kind != Token::Word || !t[c].isPunct(QLatin1Char(')')))
                        unsupported(QStringLiteral("this form of \"TOP\""), original);
                    limit = t[b].text.toString();
                    rewriteFrom(i);
                    i = c;
                } else if (a < t.size() && t[a].kind == Token::Word) {
                    limit = t[a].text.toString();
                    rewriteFrom(i);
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
            if (word == "TRUNCATE") {
                size_t a = nextSolid(t, i + 1);
                if (a >= t.size() || !t[a].isWord("TABLE"))
                    unsupported(QStringLiteral("\"TRUNCATE\" without \"TABLE\""), original);
                rewriteFrom(i);
                out += QStringLiteral("DELETE FROM");
                i = a;
                continue;
            }
            if (word == "DBO") {
                size_t a = i + 1;
                if (a < t.size() && t[a].isPunct(QLatin1Char('.'))) {
                    rewriteFrom(i);
                    i = a;
                    continue;
                }
            }
            if (word == "CURRENT_TIMESTAMP") {
                rewriteFrom(i);
                out += kNowColumn;
                continue;
            }
            if (word == "GETDATE") {
                size_t a = nextSolid(t, i + 1);
                size_t b = a < t.size() ? nextSolid(t, a + 1) : a;
                if (b < t.size() && t[a].isPunct(QLatin1Char('(')) && t[b].isPunct(QLatin1Char(')'))) {
                    rewriteFrom(i);
                    out += kNowColumn;
                    i = b;
                    continue;
                }
            }
            if (word == "N" && i + 1 < t.size() && t[i + 1].kind == Token::Literal) {
                rewriteFrom(i);
                continue;
            }
        } else if (tok.kind == Token::Name &&
                   tok.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0) {
            if (i + 1 < t.size() && t[i + 1].isPunct(QLatin1Char('.'))) {
                rewriteFrom(i);
                ++i;
                continue;
            }
        }
        if (rewritten)
            out += tok.text;
    }
    if (!rewritten)
        return span(t, 0, t.size()).trimmed().toString();
    out = out.trimmed();
    if (!limit.isEmpty())
        out += QStringLiteral(" LIMIT ") + limit;
    return out;
}

Statement translateTokens(const std::vector<Token> &t, const QString &original) {
    Statement st;
    const size_t first = nextSolid(t, 0);
    if (first >= t.size() || !t[first].isWord("IF")) {
        st.sql = rewritePlain(t, original);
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
    st.existsQuery = rewritePlain(probe, original);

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
    st.whenTrue = std::make_unique<Statement>(translateTokens(thenPart, original));
    if (elsePos < t.size()) {
        const std::vector<Token> elsePart(t.begin() + static_cast<long>(elsePos + 1), t.end());
        if (nextSolid(elsePart, 0) >= elsePart.size())
            unsupported(QStringLiteral("an empty \"ELSE\""), original);
        st.whenFalse = std::make_unique<Statement>(translateTokens(elsePart, original));
    }
    return st;
}

} // namespace

QStringList splitBatch(const QString &batch) {
    const std::vector<Token> tokens = tokenize(batch);
    QStringList out;
    size_t start = 0;
    bool solid = false;
    // Runs one step past the last token so that a final statement without ";" is added too. For
    // "a; ;b" the result is "a" and "b": the middle piece has no solid token. Blanks around a
    // statement are kept.
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size() && !tokens[i].isPunct(QLatin1Char(';'))) {
            solid = solid || (tokens[i].kind != Token::Space && tokens[i].kind != Token::Comment);
            continue;
        }
        if (solid)
            out << span(tokens, start, i).toString();
        start = i + 1;
        solid = false;
    }
    return out;
}

QString nowText(const QDateTime &now) {
    return dateTimeText(now);
}

Statement translate(const QString &statement) {
    return translateTokens(tokenize(statement), statement);
}

} // namespace TsqlDialect
