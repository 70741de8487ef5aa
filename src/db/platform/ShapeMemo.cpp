#include "db/platform/ShapeMemo.h"

#include "db/platform/TsqlTokens.h"

#include <algorithm>
#include <array>

namespace StatementShape {
namespace {

// Forms whose statements keep their values in the text can be many: past this many, the memo
// starts afresh rather than growing without end.
constexpr size_t kMaxForms = 512;

// The characters that may open a literal, a name or a comment (see TsqlTokens::enclosedEnd), or
// end a statement.
constexpr auto kSpecial = [] {
    std::array<bool, 128> table{};
    for (char16_t c : {u'\'', u'[', u'"', u'-', u'/', u';'})
        table[c] = true;
    return table;
}();

} // namespace

bool ShapeMemo::scan(QStringView batch, qsizetype from) {
    const char16_t *const data = batch.utf16();
    const qsizetype n = batch.size();
    m_scanned = false;
    m_known = false;
    m_from = from;
    m_literals.clear();
    qsizetype i = from;
    qsizetype held = 0; // what the literals so far hold
    while (i < n) {
        const char16_t c = data[i];
        if (c >= 128 || !kSpecial[c]) {
            ++i;
            continue;
        }
        if (c == u';') {
            ++i;
            break;
        }
        const qsizetype end = TsqlTokens::enclosedEnd(batch, i);
        if (end < 0)
            return false;
        if (c == u'\'') {
            m_literals.push_back({i, end - i - 2});
            held += end - i - 2;
        }
        i = end == i ? i + 1 : end;
    }
    m_end = i;
    // The form: the statement with both quotes of every literal and nothing between them, copied
    // into storage the next statement reuses.
    m_form.resize(m_end - from - held);
    char16_t *out = reinterpret_cast<char16_t *>(m_form.data());
    qsizetype copied = from;
    const auto copy = [&](qsizetype to) {
        std::copy(data + copied, data + to, out);
        out += to - copied;
    };
    for (const Literal &l : m_literals) {
        copy(l.open + 1);
        copied = l.open + 1 + l.interior;
    }
    copy(m_end);
    m_scanned = true;
    return true;
}

qsizetype ShapeMemo::inForm(qsizetype batchPos) const {
    qsizetype pos = batchPos - m_from;
    for (const Literal &l : m_literals) {
        if (l.open >= batchPos)
            break;
        pos -= l.interior;
    }
    return pos;
}

qsizetype ShapeMemo::inBatch(qsizetype formPos) const {
    qsizetype pos = m_from + formPos;
    qsizetype before = 0; // what the literals before this one hold
    for (const Literal &l : m_literals) {
        if (l.open - m_from - before >= formPos)
            break;
        before += l.interior;
        pos += l.interior;
    }
    return pos;
}

qsizetype ShapeMemo::shape(QStringView batch, qsizetype from, Shaped &s) {
    if (!scan(batch, from))
        return -1;
    const auto found = m_forms.find(m_form);
    m_known = found != m_forms.end();
    if (!m_known || !found->second.usable)
        return -1;
    const Form &form = found->second;
    const qsizetype textFrom = inBatch(form.textFrom);
    s.text = batch.sliced(textFrom, inBatch(form.textTo) - textFrom);
    s.shaped = true;
    s.key = form.key;
    s.values.clear();
    size_t literal = 0;
    for (const Lift &lift : form.lifts) {
        if (lift.kind == Value::Text) {
            const Literal &l = m_literals[literal++];
            s.values.push_back(Value{Value::Text, batch.sliced(l.open + 1, l.interior), 0});
        } else {
            s.values.push_back(Value{lift.kind, {}, lift.integer});
        }
    }
    ++m_shapedFromForms;
    return m_end;
}

void ShapeMemo::learn(QStringView batch, qsizetype from, qsizetype to, const Shaped &s) {
    if (!m_scanned || m_known || m_from != from || m_end != to)
        return;
    Form form;
    if (s.shaped) {
        form.usable = true;
        size_t literal = 0;
        for (const Value &v : s.values) {
            if (v.kind == Value::Text) {
                // Lifted literals come in the order they stand; one that is not lifted is in the
                // key, which then depends on what it holds.
                if (literal >= m_literals.size() ||
                    v.text.data() != batch.data() + m_literals[literal].open + 1 ||
                    v.text.size() != m_literals[literal].interior) {
                    form.usable = false;
                    break;
                }
                ++literal;
            }
            form.lifts.push_back({v.kind, v.integer});
        }
        if (literal != m_literals.size())
            form.usable = false;
    }
    if (form.usable) {
        form.key = s.key;
        form.textFrom = inForm(s.text.data() - batch.data());
        form.textTo = inForm(s.text.data() + s.text.size() - batch.data());
    } else {
        form.lifts.clear();
    }
    if (m_forms.size() >= kMaxForms)
        m_forms.clear();
    m_forms.insert_or_assign(m_form, std::move(form));
}

} // namespace StatementShape
