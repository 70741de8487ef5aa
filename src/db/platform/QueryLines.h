#pragma once

#include "db/platform/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

// The lines of a query holder's statement, each its fixed text and its values.
class TQueryLines {
public:
    TQueryLines() = default;
    TQueryLines(std::initializer_list<TSqlStatement> lines) : m_lines(lines) {}
    // Lines written by hand.
    TQueryLines(const QStringList &lines) { m_lines.assign(lines.begin(), lines.end()); }

    TQueryLines &operator<<(TSqlStatement line) {
        m_lines.push_back(std::move(line));
        return *this;
    }
    TQueryLines &operator+=(const TQueryLines &other) {
        m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
        return *this;
    }
    friend TQueryLines operator+(TQueryLines a, const TQueryLines &b) {
        a += b;
        return a;
    }
    bool isEmpty() const { return m_lines.empty(); }
    void clear() { m_lines.clear(); }

    // The lines joined by line feeds.
    TSqlStatement statement() const { return joined(u"\n"); }
    // The lines joined by separator.
    TSqlStatement joined(QStringView separator) const;

private:
    std::vector<TSqlStatement> m_lines;
};
