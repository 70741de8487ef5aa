#include "db/platform/StatementShape.h"

#include "db/platform/ShapeMemo.h"
#include "db/platform/TsqlTokens.h"

#include <algorithm>

namespace StatementShape {
namespace {

using TsqlTokens::Token;

bool isKeyword(const Token &t, std::initializer_list<QLatin1String> words) {
    if (t.kind != Token::Word)
        return false;
    for (QLatin1String w : words)
        if (t.isWord(w))
            return true;
    return false;
}

// A literal after one of these is a value in an expression, never a name.
bool opensValue(const Token &t) {
    if (t.kind == Token::Punct) {
        switch (t.text.front().unicode()) {
        case u'=':
        case u'<':
        case u'>':
        case u'(':
        case u',':
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'%':
        case u'|':
            return true;
        default:
            return false;
        }
    }
    return isKeyword(t,
                     {QLatin1String("LIKE"), QLatin1String("AND"), QLatin1String("OR"), QLatin1String("THEN"),
                      QLatin1String("ELSE"), QLatin1String("WHEN"), QLatin1String("BETWEEN")});
}

bool isWholeNumber(QStringView text) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Shapes the first `to` tokens of t, one statement, into s, whose storage is reused. Blank and
// comment tokens may be left out of t: the key is copied from the text between the lifted values.
void shape(const std::vector<Token> &t, size_t to, Shaped &s) {
    s.text = TsqlTokens::span(t, 0, to);
    s.shaped = false;
    s.values.clear();
    // A lifted value is never shorter than its "?": the key fits in the text's length, and is
    // written straight into storage that the next statement reuses.
    s.key.resize(s.text.size());
    QChar *const keyStart = s.key.data();
    QChar *key = keyStart;
    const auto put = [&key](QStringView part) {
        std::copy(part.begin(), part.end(), key);
        key += part.size();
    };
    // Depths of the SELECTs whose column list is still open (until their FROM).
    std::vector<int> selectLists;
    int depth = 0;
    const Token *previous = nullptr;     // the last solid token
    const QChar *copied = s.text.data(); // the text before this is in the key
    const auto lift = [&](size_t first, size_t last, Value value) {
        put(QStringView(copied, t[first].text.data()));
        *key++ = QLatin1Char('?');
        s.values.push_back(value);
        copied = t[last].text.data() + t[last].text.size();
    };
    const auto inner = [](QStringView literal) { return literal.sliced(1, literal.size() - 2); };
    for (size_t i = 0; i < to; ++i) {
        const Token &tok = t[i];
        switch (tok.kind) {
        case Token::Space:
        case Token::Comment:
            continue;
        case Token::Punct:
            if (tok.isPunct(u'?') || tok.isPunct(u':') || tok.isPunct(u';'))
                return;
            if (tok.isPunct(u'('))
                ++depth;
            else if (tok.isPunct(u')')) {
                --depth;
                while (!selectLists.empty() && selectLists.back() > depth)
                    selectLists.pop_back();
            }
            break;
        case Token::Word:
            if (tok.isWord("current_timestamp") || tok.isWord("GETDATE")) {
                size_t last = i;
                if (tok.isWord("GETDATE")) {
                    const size_t open = TsqlTokens::nextSolid(t, i + 1);
                    const size_t close = open < to ? TsqlTokens::nextSolid(t, open + 1) : to;
                    if (close >= to || !t[open].isPunct(u'(') || !t[close].isPunct(u')'))
                        return;
                    last = close;
                }
                const size_t after = TsqlTokens::nextSolid(t, last + 1);
                if (!selectLists.empty() && (after >= to || !t[after].isWord("AS")))
                    return;
                lift(i, last, Value{Value::Now, {}, 0});
                previous = &t[last];
                i = last;
                continue;
            }
            if (tok.isWord("SELECT"))
                selectLists.push_back(depth);
            else if (tok.isWord("FROM") && !selectLists.empty() && selectLists.back() == depth)
                selectLists.pop_back();
            else if (selectLists.empty() && previous && previous->isPunct(u'=') && isWholeNumber(tok.text)) {
                const size_t after = TsqlTokens::nextSolid(t, i + 1);
                if (after >= to || !t[after].isPunct(u'.')) {
                    lift(i, i, Value{Value::Integer, {}, tok.text.toLongLong()});
                    break;
                }
            }
            if ((tok.text == u"N" || tok.text == u"n") && i + 1 < to && t[i + 1].kind == Token::Literal &&
                t[i + 1].text.data() == tok.text.data() + tok.text.size() && selectLists.empty() &&
                previous && opensValue(*previous)) {
                lift(i, i + 1, Value{Value::Text, inner(t[i + 1].text), 0});
                previous = &t[++i];
                continue;
            }
            break;
        case Token::Literal:
            if (selectLists.empty() && previous && opensValue(*previous))
                lift(i, i, Value{Value::Text, inner(tok.text), 0});
            break;
        case Token::Name:
            break;
        }
        previous = &tok;
    }
    put(QStringView(copied, s.text.data() + s.text.size()));
    s.key.resize(key - keyStart);
    s.shaped = true;
}

} // namespace

BatchReader::BatchReader(QStringView batch, ShapeMemo *memo) : m_batch(batch), m_memo(memo) {}

Shaped *BatchReader::next() {
    while (m_pos < m_batch.size()) {
        if (m_memo) {
            const qsizetype rest = m_memo->shape(m_batch, m_pos, m_statement);
            if (rest >= 0) {
                m_pos = rest;
                return &m_statement;
            }
        }
        const qsizetype from = m_pos;
        // Room for the tokens of the longest statements the jobs write (an upsert of a wide row),
        // so the vector is not grown step by step; taken only by a batch that is tokenised, as
        // most statements are shaped from their form.
        if (m_tokens.capacity() == 0)
            m_tokens.reserve(static_cast<size_t>(std::min<qsizetype>(m_batch.size() / 4 + 1, 2048)));
        m_pos = TsqlTokens::tokenizeStatement(m_batch, m_pos, m_tokens);
        size_t end = m_tokens.size();
        if (end > 0 && m_tokens.back().isPunct(u';'))
            --end;
        // The tokens are all solid: a statement of none is blank.
        if (end > 0) {
            shape(m_tokens, end, m_statement);
            if (m_memo)
                m_memo->learn(m_batch, from, m_pos, m_statement);
            return &m_statement;
        }
    }
    return nullptr;
}

void BatchReader::checkWhole() const {
    TsqlTokens::tokenize(m_batch);
}

} // namespace StatementShape
