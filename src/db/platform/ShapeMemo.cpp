#include "db/platform/ShapeMemo.h"

#include "db/platform/TsqlTokens.h"

#include <algorithm>
#include <array>
#include <cstring>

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
    m_closed = false;
    while (i < n) {
        const char16_t c = data[i];
        if (c >= 128 || !kSpecial[c]) {
            ++i;
            continue;
        }
        if (c == u';') {
            ++i;
            m_closed = true;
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

bool ShapeMemo::matches(const Entry &entry, QStringView batch, qsizetype from) {
    const char16_t *const data = batch.utf16();
    const qsizetype n = batch.size();
    const QString &form = entry.first;
    const auto *const formText = reinterpret_cast<const char16_t *>(form.constData());
    m_literals.clear();
    qsizetype pos = from;
    qsizetype formPos = 0;
    const auto same = [&](qsizetype formTo) {
        const qsizetype size = formTo - formPos;
        if (n - pos < size || std::memcmp(data + pos, formText + formPos, size * sizeof(char16_t)) != 0)
            return false;
        pos += size;
        formPos = formTo;
        return true;
    };
    for (const qsizetype cut : entry.second.cuts) {
        if (!same(cut))
            return false;
        // The form's text up to the cut ends with the literal's opening quote.
        const qsizetype end = TsqlTokens::enclosedEnd(batch, pos - 1);
        if (end < 0)
            return false;
        m_literals.push_back({pos - 1, end - pos - 1});
        pos = end - 1;
    }
    if (!same(form.size()) || (!entry.second.closed && pos != n))
        return false;
    m_from = from;
    m_end = pos;
    m_scanned = true;
    return true;
}

void ShapeMemo::follow(Entry *form) {
    if (m_last) {
        std::array<Entry *, 2> &next = m_last->second.next;
        if (next[0] != form)
            next = {form, next[0]};
    }
    m_last = form;
}

qsizetype ShapeMemo::shape(QStringView batch, qsizetype from, Shaped &s) {
    // A batch mostly repeats a round of forms: the statement is matched, piece by piece, against
    // the forms that lately came after the one before it, then against that one itself, and only
    // then read character by character.
    Entry *found = nullptr;
    if (m_last) {
        // follow() keeps the two successors apart; the form before is tried when it is neither.
        const std::array<Entry *, 2> &next = m_last->second.next;
        const bool lastIsNext = m_last == next[0] || m_last == next[1];
        for (Entry *const candidate : {next[0], next[1], lastIsNext ? nullptr : m_last}) {
            if (candidate && matches(*candidate, batch, from)) {
                found = candidate;
                break;
            }
        }
    }
    if (!found) {
        if (!scan(batch, from))
            return -1;
        const auto known = m_forms.find(m_form);
        found = known != m_forms.end() ? &*known : nullptr;
    }
    m_known = found != nullptr;
    if (!m_known)
        return -1;
    follow(found);
    if (!m_last->second.usable)
        return -1;
    const Form &form = m_last->second;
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
    for (const Literal &l : m_literals)
        form.cuts.push_back(inForm(l.open) + 1); // after its opening quote
    form.closed = m_closed;
    if (m_forms.size() >= kMaxForms) {
        m_forms.clear();
        m_last = nullptr;
    }
    follow(&*m_forms.insert_or_assign(m_form, std::move(form)).first);
}

} // namespace StatementShape
