/*
 * Turns T-SQL batches into statements whose SQL text SQLite can run. translateBatch() cuts a batch
 * at its semicolons and takes off block words such as BEGIN TRY; translate() then breaks each
 * piece into tokens, recognises its leading word and has Rewriter write the tokens out in SQLite's
 * dialect. Values written by INSERT and UPDATE are wrapped in wire_to() calls so that they are
 * converted to their column's type when the SQL runs, which is why those two look up the table's
 * schema here. Errors are thrown as SqlServerError.
 */
#include "SqlTranslator.h"

#include <QRegularExpression>

#include <algorithm>

namespace wire {

// The pointer leads into columns, so it is valid only while this TableInfo lives unchanged. Names
// compare without regard to case; null means there is no such column.
const ColumnInfo *TableInfo::column(const QString &name) const {
    for (const ColumnInfo &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Decided by the first word alone, so a query that begins with another word, such as WITH, does
// not count.
bool Statement::returnsRows() const {
    return kind == Sql && head.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
}

namespace {

// Word and Name are kept apart so that a quoted name is never taken for a keyword: TOP is a Word,
// [TOP] a Name, and is() accepts only a Word.
struct Token {
    enum Kind { Word, Name, String, NString, Number, Var, Punct };
    Kind kind;
    QString text; // a Name without brackets, a String without quotes
    bool is(const char *word) const {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Compares with one character, so a two-character operator such as "<=" is never equal to '<'.
    bool punct(QChar c) const { return kind == Punct && text == c; }
};
using Tokens = std::vector<Token>;

// Comments and white space disappear here, and literals are stored without their quotes. Later
// steps can therefore look for keywords without finding one inside a text.
Tokens tokenize(const QString &s) {
    Tokens out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Starts with i on the opening quote and leaves it just past the closing one. A doubled
    // closing character stands for itself: 'it''s' gives it's, and [a]]b] gives a]b.
    auto quoted = [&](QChar close) {
        QString text;
        ++i;
        while (i < n) {
            if (s[i] == close) {
                if (i + 1 < n && s[i + 1] == close) {
                    text += close;
                    i += 2;
                    continue;
                }
                ++i;
                return text;
            }
            text += s[i++];
        }
        // The text ended before the literal closed; the error quotes at most its first 20
        // characters.
        throw errors::syntax(text.left(20));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            // A comment that is never closed takes the rest of the text.
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n &&
                   s[i + 1] == QLatin1Char('\'')) {
            // Skips the N, since quoted() expects to start on the quote.
            ++i;
            out.push_back({Token::NString, quoted(QLatin1Char('\''))});
        } else if (c == QLatin1Char('\'')) {
            out.push_back({Token::String, quoted(QLatin1Char('\''))});
        } else if (c == QLatin1Char('[')) {
            out.push_back({Token::Name, quoted(QLatin1Char(']'))});
        } else if (c == QLatin1Char('"')) {
            out.push_back({Token::Name, quoted(QLatin1Char('"'))});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype start = i;
            // A sign belongs to the number only right after an e: "1.5e-3" is one token, while
            // "1-2" is three. Letters are taken in too, so 0x1F stays whole. The first character
            // is a digit or a dot, so s[i - 1] is never read before the start.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.') ||
                             ((s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) &&
                              (s[i - 1] == QLatin1Char('e') || s[i - 1] == QLatin1Char('E')))))
                ++i;
            out.push_back({Token::Number, s.mid(start, i - start)});
        } else if (c == QLatin1Char('@') || c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#')) {
            const qsizetype start = i;
            ++i;
            while (i < n &&
                   (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('@') ||
                    s[i] == QLatin1Char('#') || s[i] == QLatin1Char('$')))
                ++i;
            const QString word = s.mid(start, i - start);
            // Both @name and @@NAME become Var; Rewriter::word() tells them apart.
            out.push_back({word.startsWith(QLatin1Char('@')) ? Token::Var : Token::Word, word});
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("!="),
                                                QStringLiteral("||")};
            // These operators must stay in one token, because range() puts a blank between tokens
            // and SQLite does not read "< =" as "<=". At the last character mid() returns just
            // one, which matches none of the pairs.
            const QString two = s.mid(i, 2);
            if (twoChar.contains(two)) {
                out.push_back({Token::Punct, two});
                i += 2;
            } else {
                out.push_back({Token::Punct, QString(c)});
                ++i;
            }
        }
    }
    return out;
}

// Doubles each quote again, undoing what tokenize() did: it's becomes 'it''s'.
QString sqlQuote(const QString &text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Double quotes are the standard form for names in SQLite, so a name that came in brackets may
// hold blanks or be a keyword.
QString nameQuote(const QString &name) {
    QString t = name;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Index just past the parenthesis group opening at i.
size_t closeParen(const Tokens &t, size_t i, size_t end) {
    // For "( a ( b ) )" with i at 0, depth goes 1, 2, 1, 0 and the result is 6, one past the last
    // token of the group. A group that does not close before end is a syntax error.
    int depth = 0;
    for (size_t k = i; k < end; ++k) {
        if (t[k].punct(QLatin1Char('(')))
            ++depth;
        else if (t[k].punct(QLatin1Char(')')) && --depth == 0)
            return k + 1;
    }
    throw errors::syntax(QStringLiteral("("));
}

// open is the index of '(' and close the one past ')'. "(NOLOCK)" spans three tokens and passes;
// "()" spans two and does not, nor does a group holding anything but hint words and commas.
bool isTableHint(const Tokens &t, size_t open, size_t close) {
    static const QStringList hints = {QStringLiteral("NOLOCK"),   QStringLiteral("ROWLOCK"),
                                      QStringLiteral("UPDLOCK"),  QStringLiteral("READPAST"),
                                      QStringLiteral("HOLDLOCK"), QStringLiteral("READUNCOMMITTED"),
                                      QStringLiteral("TABLOCK"),  QStringLiteral("TABLOCKX"),
                                      QStringLiteral("XLOCK"),    QStringLiteral("PAGLOCK")};
    for (size_t k = open + 1; k + 1 < close; ++k)
        if (!(t[k].punct(QLatin1Char(',')) ||
              (t[k].kind == Token::Word && hints.contains(t[k].text.toUpper()))))
            return false;
    return close > open + 2;
}

// Writes tokens as SQLite text. It only refers to the code page, so it must not outlive the
// translator that created it.
struct Rewriter {
    const CodePage &page;

    QString word(const Token &tok) const {
        switch (tok.kind) {
        case Token::Name:
            return nameQuote(tok.text);
        case Token::String:
            // A literal without N goes through the code page first, as varchar text would; an N
            // literal keeps its characters as they are.
            return sqlQuote(page.narrow(tok.text));
        case Token::NString:
            return sqlQuote(tok.text);
        case Token::Var:
            if (tok.text.compare(QLatin1String("@@TRANCOUNT"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("wire_trancount()");
            if (tok.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("last_insert_rowid()");
            // Any other @@ name is refused here; otherwise it would reach SQLite as an ordinary
            // parameter.
            if (tok.text.startsWith(QLatin1String("@@")))
                throw errors::syntax(tok.text);
            // Lower case, to match the keys under which the engine keeps its variables.
            return tok.text.toLower();
        default:
            return tok.text;
        }
    }

    // The tokens [begin, end) as SQLite text.
    QString range(const Tokens &t, size_t begin, size_t end) const {
        // Tokens are joined by single blanks, and the T-SQL parts that SQLite lacks are dropped or
        // replaced: "SELECT TOP 5 * FROM dbo.T WITH (NOLOCK)" becomes "SELECT * FROM T LIMIT 5".
        QString out;
        // TOP n pending per parenthesis depth: emitted as LIMIT where that depth closes.
        std::vector<QString> limits(1);
        auto put = [&out](const QString &s) {
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += s;
        };
        for (size_t k = begin; k < end; ++k) {
            const Token &tok = t[k];
            const bool next = k + 1 < end;
            // "dbo." is dropped, bracketed or not, since the tables in the SQLite file have no
            // such schema. The dot is skipped here and the loop moves on to the name.
            if ((tok.is("dbo") || (tok.kind == Token::Name &&
                                   tok.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)) &&
                next && t[k + 1].punct(QLatin1Char('.'))) {
                ++k;
                continue;
            }
            if (tok.is("WITH") && next && t[k + 1].punct(QLatin1Char('('))) {
                const size_t close = closeParen(t, k + 1, end);
                if (isTableHint(t, k + 1, close)) {
                    // Points k at the closing parenthesis, so the loop's increment continues after
                    // the hint. A WITH that opens anything else is written out as usual.
                    k = close - 1;
                    continue;
                }
            }
            if (tok.punct(QLatin1Char('(')) && k + 1 < end) {
                // The older form without WITH, as in "FROM T (NOLOCK)". Looking for the closing
                // parenthesis also means that an unbalanced group fails here as a syntax error.
                const size_t close = closeParen(t, k, end);
                if (isTableHint(t, k, close) && k > begin) {
                    k = close - 1;
                    continue;
                }
            }
            if (tok.is("TOP") && next) {
                if (t[k + 1].kind == Token::Number) {
                    // T-SQL puts the row limit at the front and SQLite at the end, so the number
                    // is held back for the current depth and nothing is written yet.
                    limits.back() = t[k + 1].text;
                    ++k;
                    continue;
                }
                // "TOP (n)" is accepted with exactly one token inside, a number or a variable; k
                // += 3 lands on the closing parenthesis. A longer expression ends in the syntax
                // error below.
                if (t[k + 1].punct(QLatin1Char('(')) && k + 3 < end && t[k + 3].punct(QLatin1Char(')'))) {
                    limits.back() = word(t[k + 2]);
                    k += 3;
                    continue;
                }
                throw errors::syntax(QStringLiteral("TOP"));
            }
            if ((tok.is("GETDATE") || tok.is("SCOPE_IDENTITY")) && k + 2 < end &&
                t[k + 1].punct(QLatin1Char('(')) && t[k + 2].punct(QLatin1Char(')'))) {
                // The empty parentheses are part of the replacement, so both tokens after the name
                // are skipped.
                put(tok.is("GETDATE") ? QStringLiteral("wire_now()") : QStringLiteral("last_insert_rowid()"));
                k += 2;
                continue;
            }
            if (tok.is("CURRENT_TIMESTAMP")) {
                put(QStringLiteral("wire_now()"));
                continue;
            }
            if ((tok.is("ISNULL") || tok.is("LEN")) && next && t[k + 1].punct(QLatin1Char('('))) {
                // Only the name changes; the parenthesis and the arguments follow through the
                // normal path, so calls inside them are rewritten as well.
                put(tok.is("LEN") ? QStringLiteral("wire_len") : QStringLiteral("ifnull"));
                continue;
            }
            // Each parenthesis gets a slot of its own, so a TOP inside a subquery cannot limit the
            // outer query.
            if (tok.punct(QLatin1Char('(')))
                limits.emplace_back();
            // The LIMIT is written before the closing parenthesis and so after any ORDER BY:
            // "(SELECT TOP 1 a FROM t ORDER BY a)" becomes "( SELECT a FROM t ORDER BY a LIMIT 1
            // )". The size test keeps the outermost slot in place for the check after the loop.
            if (tok.punct(QLatin1Char(')')) && limits.size() > 1) {
                if (!limits.back().isEmpty())
                    put(QStringLiteral("LIMIT ") + limits.back());
                limits.pop_back();
            }
            put(word(tok));
        }
        if (!limits.front().isEmpty())
            put(QStringLiteral("LIMIT ") + limits.front());
        return out;
    }
};

// Splits [begin, end) at top-level commas.
std::vector<std::pair<size_t, size_t>> commaParts(const Tokens &t, size_t begin, size_t end) {
    // For "f(a, b), c" this gives two parts, since the first comma lies inside parentheses. An
    // empty range still gives one empty part, so callers test for that themselves where it
    // matters.
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = begin;
    for (size_t k = begin; k < end; ++k) {
        if (t[k].punct(QLatin1Char('(')))
            ++depth;
        else if (t[k].punct(QLatin1Char(')')))
            --depth;
        else if (depth == 0 && t[k].punct(QLatin1Char(','))) {
            parts.emplace_back(start, k);
            start = k + 1;
        }
    }
    parts.emplace_back(start, end);
    return parts;
}

// Reads a possibly dbo-qualified table name at k; k moves past it.
QString tableName(const Tokens &t, size_t &k, size_t end) {
    // "dbo.Orders" gives "Orders" and moves k by three tokens. A token that is neither a word nor
    // a quoted name is a syntax error.
    if (k + 2 < end && (t[k].kind == Token::Word || t[k].kind == Token::Name) &&
        t[k].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && t[k + 1].punct(QLatin1Char('.')))
        k += 2;
    if (k >= end || !(t[k].kind == Token::Word || t[k].kind == Token::Name))
        throw errors::syntax(k < end ? t[k].text : QString());
    return t[k++].text;
}

// Both texts go into a single arg() call, which replaces the markers in one pass; with chained
// calls a "%2" inside expr would be replaced too.
QString wrap(const QString &expr, const ColumnInfo &col) {
    return QStringLiteral("wire_to(%1, '%2')").arg(expr, col.type.code());
}

} // namespace

namespace {

// The block words that open piece, each taken off it as a statement of its own kind.
void takeBlockWords(QString &piece, std::vector<Statement> &out) {
    // Block words need no semicolon after them, so one piece may open with several: "END TRY BEGIN
    // CATCH ROLLBACK" yields TryEnd and CatchBegin and leaves " ROLLBACK" to be translated.
    static const QRegularExpression word(QStringLiteral(R"(^\s*(BEGIN|END)\s+(TRY|CATCH)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Must match the whole piece, so an END followed by TRY or CATCH is left to the other pattern,
    // and a THROW with arguments is not taken as the bare one.
    static const QRegularExpression bare(QStringLiteral(R"(^\s*(THROW|END)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        if (const QRegularExpressionMatch m = bare.match(piece); m.hasMatch()) {
            Statement st;
            st.head = m.captured(1).toUpper();
            st.kind = st.head == QLatin1String("THROW") ? Statement::Throw : Statement::BlockEnd;
            out.push_back(std::move(st));
            piece.clear();
            return;
        }
        const QRegularExpressionMatch m = word.match(piece);
        if (!m.hasMatch())
            return;
        const bool begin = m.captured(1).compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0;
        const bool isTry = m.captured(2).compare(QLatin1String("TRY"), Qt::CaseInsensitive) == 0;
        Statement st;
        st.kind = isTry ? (begin ? Statement::TryBegin : Statement::TryEnd)
                        : (begin ? Statement::CatchBegin : Statement::CatchEnd);
        st.head = m.captured(1).toUpper();
        out.push_back(std::move(st));
        // The rest is looked at again until it no longer starts with a block word.
        piece = piece.mid(m.capturedEnd());
    }
}

} // namespace

// Gives the statements in the order of the batch, as a flat list: blocks are not nested but marked
// by their opening and closing statements, which the engine pairs up as it walks. The first error
// thrown ends the translation, so no partial list is returned.
std::vector<Statement> SqlTranslator::translateBatch(const QString &batch) const {
    // Statements end at ';' outside literals: re-scan the text to cut it there.
    std::vector<Statement> out;
    const auto finish = [&](QString &piece) {
        takeBlockWords(piece, out);
        // A piece of nothing but blanks or comments has no tokens and adds no statement, so ";;"
        // and a trailing ';' do no harm.
        if (!tokenize(piece).empty())
            out.push_back(translate(piece));
        piece.clear();
    };
    QString current;
    bool inString = false, inName = false;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const QChar c = batch[i];
        // A doubled quote inside a text switches the flag off and on again, so the text goes on. A
        // quote within brackets is part of a name, and a bracket within a text is part of the
        // text.
        if (!inName && c == QLatin1Char('\''))
            inString = !inString;
        else if (!inString && c == QLatin1Char('['))
            inName = true;
        else if (!inString && c == QLatin1Char(']'))
            inName = false;
        if (!inString && !inName && c == QLatin1Char(';')) {
            finish(current);
            continue;
        }
        current += c;
    }
    // The last statement need not end in a semicolon.
    finish(current);
    return out;
}

// Translates one statement without its semicolon. Kinds that need special treatment are tried one
// after another by their first words; whatever is left falls through to a plain rewrite at the
// end.
Statement SqlTranslator::translate(const QString &text) const {
    const Tokens t = tokenize(text);
    const Rewriter rw{m_page};
    Statement st;
    if (t.empty())
        throw errors::syntax(QString());
    st.head = t[0].text.toUpper();
    const size_t end = t.size();

    // The condition becomes a SELECT of one value: "IF NOT EXISTS (SELECT 1 FROM T) ..." gives
    // "SELECT NOT EXISTS (SELECT 1 FROM T)". The branches become statements of their own.
    if (t[0].is("IF")) {
        size_t k = 1;
        const bool negate = k < end && t[k].is("NOT");
        if (negate)
            ++k;
        size_t close = k;
        st.kind = Statement::IfExists;
        if (k + 1 < end && t[k].is("EXISTS") && t[k + 1].punct(QLatin1Char('('))) {
            // close is one past the ')', so the range from k + 2 to close - 1 is the subquery
            // without its parentheses, which the template puts back.
            close = closeParen(t, k + 1, end);
            st.sql = QStringLiteral("SELECT %1EXISTS (%2)")
                         .arg(negate ? QStringLiteral("NOT ") : QString(), rw.range(t, k + 2, close - 1));
        } else {
            // A plain condition ("IF @@TRANCOUNT > 0 ROLLBACK") ends where its statement begins.
            static const char *const leaders[] = {"BEGIN",  "COMMIT", "ROLLBACK", "INSERT",  "UPDATE",
                                                  "DELETE", "SELECT", "EXEC",     "EXECUTE", "SET"};
            // In "IF @@TRANCOUNT > 0 ROLLBACK" the scan stops at token 4, ROLLBACK, and the
            // condition becomes "SELECT (wire_trancount() > 0)".
            while (close < end && std::none_of(std::begin(leaders), std::end(leaders),
                                               [&](const char *w) { return t[close].is(w); }))
                ++close;
            // Either there is no condition or no statement follows it.
            if (close == k || close >= end)
                throw errors::syntax(QStringLiteral("IF"));
            st.sql = QStringLiteral("SELECT %1(%2)")
                         .arg(negate ? QStringLiteral("NOT ") : QString(), rw.range(t, k, close));
        }
        // elseAt stays at end when there is no ELSE. One inside parentheses, as in a CASE within a
        // subquery, is passed over.
        size_t elseAt = end;
        int depth = 0;
        for (size_t j = close; j < end; ++j) {
            if (t[j].punct(QLatin1Char('(')))
                ++depth;
            else if (t[j].punct(QLatin1Char(')')))
                --depth;
            else if (depth == 0 && t[j].is("ELSE")) {
                elseAt = j;
                break;
            }
        }
        // Translates the tokens [b, e) as a statement of their own. Since this calls translate()
        // again, a branch may itself be an IF.
        auto sub = [&](size_t b, size_t e) {
            QStringList words;
            // Re-tokenising the original text would lose positions; rebuild it from the tokens.
            QString piece;
            for (size_t j = b; j < e; ++j) {
                const Token &tok = t[j];
                // Quotes, the N prefix and brackets are put back so that the second tokenizing
                // yields the same kinds. Without the N, a Unicode literal would be narrowed to the
                // code page.
                if (tok.kind == Token::String)
                    piece += QLatin1Char(' ') + sqlQuote(tok.text);
                else if (tok.kind == Token::NString)
                    piece += QStringLiteral(" N") + sqlQuote(tok.text);
                else if (tok.kind == Token::Name)
                    piece += QStringLiteral(" [") +
                             QString(tok.text).replace(QLatin1Char(']'), QStringLiteral("]]")) +
                             QLatin1Char(']');
                else
                    piece += QLatin1Char(' ') + tok.text;
            }
            return std::make_unique<Statement>(translate(piece));
        };
        // BEGIN opens a block here unless it starts a transaction or a TRY or CATCH, which are
        // statements in their own right.
        if (close < end && t[close].is("BEGIN") &&
            !(close + 1 < end && (t[close + 1].is("TRAN") || t[close + 1].is("TRANSACTION") ||
                                  t[close + 1].is("TRY") || t[close + 1].is("CATCH")))) {
            // The piece ends at the first semicolon, so an ELSE in it would belong inside the
            // block's first statement; that form is refused.
            if (elseAt < end)
                throw errors::syntax(QStringLiteral("ELSE"));
            st.kind = Statement::IfBlock;
            // Only the block's first statement shares a piece with the IF and is kept in whenTrue.
            // The others follow in the batch's list up to the BlockEnd.
            if (close + 1 < end)
                st.whenTrue = sub(close + 1, end);
            return st;
        }
        // The ELSE comes at once, with no statement for the true case.
        if (close >= elseAt)
            throw errors::syntax(QStringLiteral("ELSE"));
        st.whenTrue = sub(close, elseAt);
        if (elseAt < end) {
            // An ELSE with nothing after it is an error, not an empty branch.
            if (elseAt + 1 >= end)
                throw errors::syntax(QStringLiteral("ELSE"));
            st.whenFalse = sub(elseAt + 1, end);
        }
        return st;
    }
    if (t[0].is("SET")) {
        if (end >= 3 && (t[1].is("NOCOUNT") || t[1].is("XACT_ABORT"))) {
            st.kind = t[1].is("NOCOUNT") ? Statement::SetNocount : Statement::SetXactAbort;
            // In upper case, because the engine compares the word with "ON" exactly.
            st.sql = t[2].text.toUpper();
        } else if (end >= 2 && t[1].kind == Token::Var) {
            // Assigning a variable with SET is not supported and fails as a syntax error, unlike
            // the options below.
            throw errors::syntax(t[1].text);
        } else {
            // Other options are accepted and change nothing; the engine only confirms them.
            st.kind = Statement::SetOption;
        }
        return st;
    }
    if (t[0].is("BEGIN") && end >= 2 && (t[1].is("TRAN") || t[1].is("TRANSACTION"))) {
        st.kind = Statement::Begin;
        return st;
    }
    if (t[0].is("COMMIT") || t[0].is("ROLLBACK")) {
        // Words after the first, such as TRAN or a transaction name, are ignored.
        st.kind = t[0].is("COMMIT") ? Statement::Commit : Statement::Rollback;
        return st;
    }
    if (t[0].is("TRUNCATE") && end >= 3 && t[1].is("TABLE")) {
        size_t k = 2;
        // SQLite has no TRUNCATE, so the table is emptied with a DELETE that has no WHERE.
        st.sql = QStringLiteral("DELETE FROM ") + nameQuote(tableName(t, k, end));
        return st;
    }
    if (t[0].is("DECLARE")) {
        if (end < 3 || t[1].kind != Token::Var)
            throw errors::syntax(QStringLiteral("DECLARE"));
        st.kind = Statement::Declare;
        // The declared type is not kept: a variable simply holds whatever value it is given.
        st.variable = t[1].text.toLower();
        return st;
    }
    if (t[0].is("EXEC") || t[0].is("EXECUTE")) {
        size_t k = 1;
        st.kind = Statement::Exec;
        // "EXEC @rc = proc ..." names the variable that receives the return status; without it,
        // variable stays empty and the engine sends the status to the client.
        if (k + 1 < end && t[k].kind == Token::Var && t[k + 1].punct(QLatin1Char('='))) {
            st.variable = t[k].text.toLower();
            k += 2;
        }
        st.procedure = tableName(t, k, end).toLower();
        // Tested first because commaParts() would turn an empty list into one empty argument.
        if (k < end)
            for (const auto &[b, e] : commaParts(t, k, end)) {
                // "@Resource = 'a'" is stored as the name "@resource" with the expression 'a'. An
                // argument given by position gets an empty name. The expressions are evaluated
                // later, when the EXEC runs.
                if (e - b >= 2 && t[b].kind == Token::Var && t[b + 1].punct(QLatin1Char('=')))
                    st.arguments.append({t[b].text.toLower(), rw.range(t, b + 2, e)});
                else
                    st.arguments.append({QString(), rw.range(t, b, e)});
            }
        return st;
    }
    // Handles both VALUES and INSERT ... SELECT. Either way each target column is matched with its
    // source by position, so that the value can be wrapped for that column's type.
    if (t[0].is("INSERT")) {
        size_t k = 1;
        if (k < end && t[k].is("INTO"))
            ++k;
        const QString table = tableName(t, k, end);
        const auto info = m_schema(table);
        if (!info)
            throw errors::invalidObject(table);
        // These pointers lead into info, which therefore has to live until the SQL text is
        // finished.
        std::vector<const ColumnInfo *> cols;
        if (k < end && t[k].punct(QLatin1Char('('))) {
            const size_t close = closeParen(t, k, end);
            for (const auto &[b, e] : commaParts(t, k + 1, close - 1)) {
                // A column in the list must be a single token; anything longer, or an empty place
                // between commas, is reported as an invalid column.
                const ColumnInfo *c = e == b + 1 ? info->column(t[b].text) : nullptr;
                if (!c)
                    throw errors::invalidColumn(b < e ? t[b].text : QString());
                if (c->identity)
                    throw SqlServerError(errors::identityInsert(info->name));
                cols.push_back(c);
            }
            k = close;
        } else {
            // Without a list the values go to the columns in schema order, leaving out identity
            // columns, which SQLite fills in itself.
            for (const ColumnInfo &c : info->columns)
                if (!c.identity)
                    cols.push_back(&c);
        }
        QStringList names;
        for (const ColumnInfo *c : cols)
            names << nameQuote(c->name);
        const QString target =
            QStringLiteral("INSERT INTO %1 (%2) ").arg(nameQuote(info->name), names.join(", "));
        if (k < end && t[k].is("VALUES")) {
            QStringList rows;
            ++k;
            // One turn per parenthesised row. Anything other than '(' where a row should start is
            // a syntax error.
            while (k < end) {
                if (!t[k].punct(QLatin1Char('(')))
                    throw errors::syntax(t[k].text);
                const size_t close = closeParen(t, k, end);
                const auto values = commaParts(t, k + 1, close - 1);
                // Checked before the values are wrapped, since the loop below uses j for both
                // lists. The error has batchAbort set, as a compile error does.
                if (values.size() != cols.size())
                    throw SqlServerError{
                        110, 1, 15,
                        QStringLiteral("There are fewer columns in the INSERT statement than values "
                                       "specified in the VALUES clause. The number of values in the "
                                       "VALUES clause must match the number of columns specified in "
                                       "the INSERT statement."),
                        true};
                QStringList row;
                // "INSERT INTO T (A) VALUES (1)" thus inserts wire_to(1, '...') into "A", with the
                // code of A's type as the second argument.
                for (size_t j = 0; j < values.size(); ++j)
                    row << wrap(rw.range(t, values[j].first, values[j].second), *cols[j]);
                rows << QLatin1Char('(') + row.join(", ") + QLatin1Char(')');
                k = close;
                if (k < end && t[k].punct(QLatin1Char(',')))
                    ++k;
            }
            st.sql = target + QStringLiteral("VALUES ") + rows.join(", ");
            return st;
        }
        // The source query is put into a common table expression whose columns are named c0, c1
        // and so on, because its own columns may have no names to refer to. For two columns the
        // result is "WITH wire_src(c0, c1) AS (...) INSERT INTO ... SELECT wire_to(c0, '...'),
        // wire_to(c1, '...') FROM wire_src".
        QStringList srcNames, wrapped;
        for (size_t j = 0; j < cols.size(); ++j) {
            srcNames << QStringLiteral("c%1").arg(j);
            wrapped << wrap(srcNames.back(), *cols[j]);
        }
        st.sql = QStringLiteral("WITH wire_src(%1) AS (%2) %3SELECT %4 FROM wire_src")
                     .arg(srcNames.join(", "), rw.range(t, k, end), target, wrapped.join(", "));
        return st;
    }
    // Only the SET list is taken apart, to wrap each new value for its column; the rest of the
    // statement goes through the plain rewrite.
    if (t[0].is("UPDATE")) {
        size_t k = 1;
        const QString table = tableName(t, k, end);
        const auto info = m_schema(table);
        if (!info)
            throw errors::invalidObject(table);
        // Steps over a table hint, which has no counterpart in SQLite.
        if (k < end && t[k].is("WITH") && k + 1 < end)
            k = closeParen(t, k + 1, end);
        if (!(k < end && t[k].is("SET")))
            throw errors::syntax(k < end ? t[k].text : table);
        ++k;
        // The SET list ends at the first WHERE or FROM outside parentheses; those of a subquery
        // lie deeper and are passed over. Without either it runs to the end.
        size_t setEnd = end;
        int depth = 0;
        for (size_t j = k; j < end; ++j) {
            if (t[j].punct(QLatin1Char('(')))
                ++depth;
            else if (t[j].punct(QLatin1Char(')')))
                --depth;
            else if (depth == 0 && (t[j].is("WHERE") || t[j].is("FROM"))) {
                setEnd = j;
                break;
            }
        }
        QStringList sets;
        for (const auto &[b, e] : commaParts(t, k, setEnd)) {
            // c is the index of the column name. "T.A = 1" has five tokens with a dot in second
            // place, so c skips the qualifier; SQLite wants a bare column name on the left of the
            // assignment.
            size_t c = b;
            if (e - b >= 4 && t[b + 1].punct(QLatin1Char('.')))
                c = b + 2;
            if (!(c + 1 < e && t[c + 1].punct(QLatin1Char('='))))
                throw errors::syntax(t[b].text);
            const ColumnInfo *col = info->column(t[c].text);
            if (!col)
                throw errors::invalidColumn(t[c].text);
            // "A = A + 1" becomes "A" = wire_to(A + 1, '...'), so the result of the whole
            // expression is converted, not its parts.
            sets << nameQuote(col->name) + QStringLiteral(" = ") + wrap(rw.range(t, c + 2, e), *col);
        }
        // The tail keeps its WHERE or FROM; when setEnd equals end it is empty and the update
        // covers all rows.
        st.sql = QStringLiteral("UPDATE %1 SET %2 %3")
                     .arg(nameQuote(info->name), sets.join(", "), rw.range(t, setEnd, end));
        return st;
    }
    // SELECT, DELETE and anything not recognised above pass through with only the token rewrites.
    // A statement SQLite cannot parse fails later, when the engine prepares it.
    st.sql = rw.range(t, 0, end);
    return st;
}

} // namespace wire
