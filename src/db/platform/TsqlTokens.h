#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The tokens of T-SQL text in one pass. A token is a view into the text it came from, so the text
// must outlive its tokens; tokenising allocates the token vector and nothing per token.
namespace TsqlTokens {

struct Token {
    enum Kind { Word, Literal, Name, Comment, Space, Punct };
    Kind kind;
    QStringView text;

    bool isWord(QLatin1String w) const {
        return kind == Word && text.size() == w.size() && text.compare(w, Qt::CaseInsensitive) == 0;
    }
    template <size_t N> bool isWord(const char (&w)[N]) const { return isWord(QLatin1String(w, N - 1)); }
    bool isPunct(QChar c) const { return kind == Punct && text.front() == c; }
};

// Words are letters, digits, "_", "@", "#" and "$"; literals are '...' with '' inside; names are
// [...] or "..."; comments are "-- ..." to the line end or "/* ... */". Every other character is a
// token of its own. Throws DbError on an unterminated literal or name.
std::vector<Token> tokenize(QStringView text);

// Index of the next token from i on that is neither blank nor comment, or t.size().
size_t nextSolid(const std::vector<Token> &t, size_t i);

// The text the tokens [from, to) of one tokenize() result cover.
QStringView span(const std::vector<Token> &t, size_t from, size_t to);

} // namespace TsqlTokens
