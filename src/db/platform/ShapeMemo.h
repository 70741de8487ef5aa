#pragma once

#include "db/platform/ShapedStatement.h"
#include "db/platform/TextHash.h"

#include <QString>
#include <QStringView>

#include <array>
#include <unordered_map>
#include <vector>

namespace StatementShape {

// Statements that differ only in what their quoted literals hold shape alike: literals are whole
// tokens, and whether one is lifted never depends on what it holds. The memo keeps, by a
// statement's form (its text with every literal emptied to ''), how the first statement of that
// form shaped; a later one whose literals were all lifted then takes the same key and its values
// from its own literals, without being tokenised. A form that keeps a literal in its key, or that
// did not shape, is shaped in full every time. Batches repeat a round of forms: a statement is
// first compared with the forms that lately came after the statement before it, and read for its
// form only when it differs from them.
class ShapeMemo {
public:
    // Shapes the statement of batch that starts at from (up to and including its ";", or to the
    // end) into s, as an earlier statement of its form shaped, and returns where the rest of the
    // batch starts; -1, with s untouched, when its form is not known or must be shaped in full.
    qsizetype shape(QStringView batch, qsizetype from, Shaped &s);
    // Learns the form of the statement of batch [from, to) that was just shaped in full into s;
    // called after shape() returned -1 for the same statement.
    void learn(QStringView batch, qsizetype from, qsizetype to, const Shaped &s);
    // How many statements shape() has shaped from their form.
    size_t shapedFromForms() const { return m_shapedFromForms; }

private:
    struct Lift {
        Value::Kind kind;
        qint64 integer; // Integer: the value, which is part of the form
    };
    struct Form;
    using Entry = std::pair<const QString, Form>; // a form's text and what is known of it
    struct Form {
        bool usable = false;
        QString key;
        qsizetype textFrom = 0; // Shaped::text, at positions of the form's text
        qsizetype textTo = 0;
        std::vector<Lift> lifts;     // in order; the n-th Text lift is the n-th literal
        std::vector<qsizetype> cuts; // where the literals' interiors stand in the form's text
        bool closed = false;         // whether its statement ended at a ";", not its batch's end
        // The forms of the statements that last came after one of this, the latest first: a
        // form repeated a varying number of times has two.
        std::array<Entry *, 2> next{};
    };
    struct Literal {
        qsizetype open;     // where its opening quote stands in the batch
        qsizetype interior; // the length of what it holds
    };

    // Reads the statement's extent, literals and form into m_end, m_literals and m_form; false
    // when a literal or a name is not closed (the tokenizer then reports it).
    bool scan(QStringView batch, qsizetype from);
    // Reads the statement as scan() would when it is of the form of entry; false, with
    // m_literals undefined, when it has another form.
    bool matches(const Entry &entry, QStringView batch, qsizetype from);
    // Notes that a statement of the form read last was followed by one of form.
    void follow(Entry *form);
    // Positions between the form's text and the scanned statement's.
    qsizetype inForm(qsizetype batchPos) const;
    qsizetype inBatch(qsizetype formPos) const;

    std::unordered_map<QString, Form, TextHash, TextEqual> m_forms;
    Entry *m_last = nullptr; // the form of the statement read last, when it was known or learnt
    // The last statement scanned: valid for learn() when m_scanned and m_from match, and its form
    // not already known (m_known).
    bool m_scanned = false;
    bool m_known = false;
    qsizetype m_from = 0;
    qsizetype m_end = 0;
    bool m_closed = false; // whether the statement ended at a ";" rather than the batch's end
    std::vector<Literal> m_literals;
    QString m_form;
    size_t m_shapedFromForms = 0;
};

} // namespace StatementShape
