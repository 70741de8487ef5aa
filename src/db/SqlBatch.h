#pragma once

#include <QString>
#include <QStringView>

#include <utility>

// An ordered list of statement lines, held as the text it runs as: the lines joined by line feeds.
// A fan-out batch of a thousand trigger inserts is over a megabyte; holding the lines apart and
// joining them to run would write all of it twice.
class TSqlLines {
public:
    // Adds one line: line followed by suffix.
    void append(QStringView line, QStringView suffix = {}) {
        appendWritten([line](QString &text) { text += line; }, suffix);
    }
    // Adds one line that write(text) appends to the list's own text, followed by suffix: a long
    // line is written once, in place. When write throws, the list is left as it was.
    template <class Write> void appendWritten(Write &&write, QStringView suffix = {}) {
        const qsizetype before = m_text.size();
        if (m_lines > 0)
            m_text += QLatin1Char('\n');
        try {
            write(m_text);
        } catch (...) {
            m_text.truncate(before);
            throw;
        }
        m_text += suffix;
        ++m_lines;
    }
    TSqlLines &operator<<(QStringView line) {
        append(line);
        return *this;
    }
    bool isEmpty() const { return m_lines == 0; }
    qsizetype size() const { return m_lines; }
    const QString &text() const { return m_text; }
    // The text; the list is left empty.
    QString takeText();
    void clear();

private:
    QString m_text;
    qsizetype m_lines = 0;
};

// The statement batch: writers append, one runner executes the whole batch in one transaction.
inline TSqlLines gSQL;
// The runners' second buffer; nothing in the service fills it.
inline TSqlLines gSQL2;

// Appends xSQL + " ;"; xFunction "NEW" (any letter case) first empties the batch. Always true.
bool sfg_AddSQL(const QString &xSQL, const QString &xFunction = QString());
// Appends what write(text) appends to text, + " ;", written in place in the batch; when write
// throws, the batch is left as it was.
template <class Write> void sfg_AddWrittenSQL(Write &&write) {
    gSQL.appendWritten(std::forward<Write>(write), u" ;");
}
void sfg_ClearSQL();
