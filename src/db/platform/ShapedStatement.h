#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A statement as shaped (see StatementShape): its key and the values lifted out of its text.
namespace StatementShape {

struct Value {
    enum Kind { Text, Integer, Now };
    Kind kind = Text;
    QStringView text; // Text: as written between its quotes, a quote in it still doubled
    qint64 integer = 0;
};

struct Shaped {
    QStringView text;          // the statement as it came
    bool shaped = false;       // false: run text as it is
    QString key;               // the text with "?" in place of each lifted value
    std::vector<Value> values; // the lifted values, in order
};

} // namespace StatementShape
