#include "db/platform/SqliteStatement.h"

#include "db/platform/DbError.h"
#include "db/platform/SqliteErrors.h"

#include <QStringDecoder>

#include <sqlite3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A column whose declared type the Qt driver reads as a floating-point number.
bool declaredFloat(const char *declared) {
    const QByteArray type = QByteArray(declared).toLower();
    return type == "double" || type == "float" || type == "real" || type.startsWith("numeric");
}

// Writes text as UTF-8 at out (at most three bytes a character) and returns the end. A lone
// surrogate becomes U+FFFD.
char *writeUtf8(QStringView text, char *out) {
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a step while they are ASCII, as most values are.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(chars, high), _mm_setzero_si128());
        if (_mm_movemask_epi8(ascii) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(chars, chars));
        out += 8;
    }
#endif
    for (; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Resets the statement when a run ends, however it ends.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    ~ResetOnExit() { sqlite3_reset(m_stmt); }
    ResetOnExit(const ResetOnExit &) = delete;
    ResetOnExit &operator=(const ResetOnExit &) = delete;

private:
    sqlite3_stmt *m_stmt;
};

} // namespace

std::unique_ptr<SqliteStatement> SqliteStatement::compile(sqlite3 *db, const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const void *tail = nullptr;
    const int bytes = static_cast<int>((sql.size() + 1) * sizeof(QChar));
    const int rc = sqlite3_prepare16_v3(db, sql.constData(), bytes, SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        const DbError failure = sqliteError(db, rc);
        sqlite3_finalize(stmt);
        throw failure;
    }
    if (!stmt)
        throw DbError(QStringLiteral("No statement to run in: %1").arg(sql.trimmed()));
    if (tail && !QString(static_cast<const QChar *>(tail)).trimmed().isEmpty()) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("More than one statement in: %1").arg(sql.trimmed()));
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(db, stmt));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

int SqliteStatement::parameters() const {
    return sqlite3_bind_parameter_count(m_stmt);
}

void SqliteStatement::bind(std::span<const TSqlValue> values) {
    if (values.size() != static_cast<size_t>(parameters()))
        throw DbError(QStringLiteral("The statement has %1 placeholders for %2 values: %3")
                          .arg(parameters())
                          .arg(values.size())
                          .arg(QString::fromUtf8(sqlite3_sql(m_stmt))));
    // Texts are handed to the engine in its own encoding, all written into one buffer sized up
    // front, so that no pointer into it moves while the run lasts.
    qsizetype room = 1;
    for (const TSqlValue &value : values)
        room += value.kind() == TSqlValue::Kind::Text ? 3 * value.textValue().size() : 0;
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    char *out = m_utf8.data();
    int at = 0;
    for (const TSqlValue &value : values) {
        ++at;
        int rc = SQLITE_OK;
        switch (value.kind()) {
        case TSqlValue::Kind::Text: {
            char *end = writeUtf8(value.textValue(), out);
            rc = sqlite3_bind_text(m_stmt, at, out, static_cast<int>(end - out), SQLITE_STATIC);
            out = end;
            break;
        }
        case TSqlValue::Kind::Integer:
            rc = sqlite3_bind_int64(m_stmt, at, value.integerValue());
            break;
        case TSqlValue::Kind::Decimal:
            rc = sqlite3_bind_double(m_stmt, at, value.textValue().toDouble());
            break;
        case TSqlValue::Kind::Null:
            rc = sqlite3_bind_null(m_stmt, at);
            break;
        }
        if (rc != SQLITE_OK)
            throw sqliteError(m_db, rc);
    }
}

bool SqliteStatement::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message belongs to this failure until the statement is reset.
    const DbError failure = sqliteError(m_db, rc);
    sqlite3_reset(m_stmt);
    throw failure;
}

bool SqliteStatement::step(std::span<const TSqlValue> values) {
    const ResetOnExit reset(m_stmt);
    bind(values);
    return next();
}

void SqliteStatement::readColumns(ResultSet &rs, bool hasRow) {
    const int count = sqlite3_column_count(m_stmt);
    // Names and declared types stay with the compiled statement; they are read again only if
    // the engine recompiled it with another number of columns.
    if (m_columns.size() != count) {
        m_columns.clear();
        m_declared.clear();
        for (int c = 0; c < count; ++c) {
            m_columns << QString(static_cast<const QChar *>(sqlite3_column_name16(m_stmt, c))).remove(u'"');
            const char *declared = sqlite3_column_decltype(m_stmt, c);
            m_declared.push_back(!declared || !*declared   ? Declared::None
                                 : declaredFloat(declared) ? Declared::Float
                                                           : Declared::Other);
        }
        m_namesRepeat = columnNamesRepeat(m_columns);
        // An empty text reads as an empty string, not a null one.
        m_lastTexts.assign(static_cast<size_t>(count), QStringLiteral(""));
    }
    rs.columns = m_columns;
    rs.namesRepeat = m_namesRepeat ? 1 : 0;
    rs.decimal.reserve(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        // A computed column has no declared type: its first value's type stands for it.
        const Declared declared = m_declared[static_cast<size_t>(c)];
        rs.decimal.push_back(declared == Declared::None
                                 ? hasRow && sqlite3_column_type(m_stmt, c) == SQLITE_FLOAT
                                 : declared == Declared::Float);
    }
}

std::vector<QVariant> SqliteStatement::readRow(int columns) {
    std::vector<QVariant> row;
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            row.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, c)));
            break;
        case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(m_stmt, c));
            break;
        case SQLITE_NULL:
            row.emplace_back(QMetaType::fromType<QString>());
            break;
        case SQLITE_BLOB:
            row.emplace_back(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, c)),
                                        sqlite3_column_bytes(m_stmt, c)));
            break;
        default:
            row.emplace_back(readText(c));
            break;
        }
    }
    return row;
}

QString SqliteStatement::readText(int column) {
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const qsizetype size = sqlite3_column_bytes(m_stmt, column);
    // A column mostly holds the text it held on the row before (a company, a flag, a date): that
    // text is handed out again, shared, instead of a copy of its own. Only ASCII compares so.
    QString &last = m_lastTexts[static_cast<size_t>(column)];
    if (last.size() == size) {
        const QChar *held = last.constData();
        qsizetype i = 0;
        while (i < size && static_cast<unsigned char>(text[i]) < 0x80 && held[i] == QLatin1Char(text[i]))
            ++i;
        if (i == size)
            return last;
    }
    // Most values are ASCII, which widens straight into the string; Qt's UTF-8 decoder takes
    // several times as long to find that out.
    // QString::fromUtf8 would drop a leading byte-order mark, which is part of the value here.
    if (QtPrivate::isAscii(QLatin1StringView(text, size)))
        last = QString::fromLatin1(text, size);
    else
        last = QStringDecoder(QStringDecoder::Utf8,
                              QStringDecoder::Flag::ConvertInitialBom)(QByteArrayView(text, size));
    return last;
}

ResultSet SqliteStatement::fetch(std::span<const TSqlValue> values) {
    const ResetOnExit reset(m_stmt);
    bind(values);
    ResultSet rs;
    bool hasRow = next();
    readColumns(rs, hasRow);
    const int columns = static_cast<int>(rs.columns.size());
    while (hasRow) {
        rs.rows.push_back(readRow(columns));
        hasRow = next();
    }
    return rs;
}
