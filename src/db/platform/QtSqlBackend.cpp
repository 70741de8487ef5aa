/*
 * Drives one named Qt SQL connection: opening registers it in Qt's connection list, closing
 * removes it, and the other calls look it up there by name instead of keeping a handle. Statements
 * run as direct text on forward-only queries, and their rows are copied in full into ResultSet
 * before the query goes away. Driver failures leave as DbError, with the kind chosen by the
 * derived engine's errorKind().
 */
#include "db/platform/QtSqlBackend.h"

#include "db/platform/DbError.h"

#include <QSqlField>
#include <QSqlRecord>

#include <atomic>

QtSqlBackend::QtSqlBackend(const QString &prefix) {
    // One counter serves every prefix, and it is atomic, so backends created on different threads
    // still get different names.
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("%1-%2").arg(prefix).arg(++counter);
}

QtSqlBackend::~QtSqlBackend() {
    // Qualified because the derived parts are already destroyed here, so no override could run.
    QtSqlBackend::close();
}

QString QtSqlBackend::errorText(const QSqlError &e) {
    const QString reason = e.databaseText().trimmed();
    return reason.isEmpty() ? e.driverText().trimmed() : reason;
}

DbError QtSqlBackend::error(const QSqlError &e) const {
    return DbError(errorText(e), errorKind(e), e.nativeErrorCode());
}

QSqlDatabase QtSqlBackend::database() const {
    // false keeps the lookup from opening a closed connection by itself.
    return QSqlDatabase::database(m_name, false);
}

void QtSqlBackend::openDatabase(const QString &driver, const QString &databaseName, const QString &options,
                                QSql::NumericalPrecisionPolicy precision) {
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(options);
    db.setNumericalPrecisionPolicy(precision);
    if (!db.open()) {
        const DbError failure = error(db.lastError());
        // removeDatabase() expects no handle to be left, so db is emptied first, after its error
        // was copied.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw failure;
    }
}

void QtSqlBackend::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The block ends this handle's life before removeDatabase(), which otherwise warns that
        // the connection is still in use.
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool QtSqlBackend::isOpen() const {
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void QtSqlBackend::begin(BatchSending) {
    QSqlDatabase db = database();
    if (!db.transaction())
        throw error(db.lastError());
}

void QtSqlBackend::commit() {
    QSqlDatabase db = database();
    if (!db.commit())
        throw error(db.lastError());
}

void QtSqlBackend::rollback() {
    QSqlDatabase db = database();
    if (!db.rollback())
        throw error(db.lastError());
}

QSqlQuery QtSqlBackend::newQuery() const {
    // A scrollable query would make the ODBC driver open a server cursor for every statement.
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(database().numericalPrecisionPolicy());
    return q;
}

void QtSqlBackend::exec(const QString &sql) {
    QSqlQuery q = newQuery();
    if (!q.exec(sql))
        throw error(q.lastError());
}

ResultSet QtSqlBackend::fetchDirect(const QString &sql) {
    return std::move(fetchEach(sql, 1).front());
}

std::vector<ResultSet> QtSqlBackend::fetchEach(const QString &sql, size_t count) {
    QSqlQuery q = newQuery();
    if (!q.exec(sql))
        throw error(q.lastError());
    std::vector<ResultSet> results;
    for (;;) {
        results.push_back(rowsOf(q));
        // next() returns false both after the last row and on a failure; only the error tells a
        // cut-off result from a complete one.
        if (q.lastError().isValid())
            throw error(q.lastError());
        if (results.size() == count)
            break;
        if (!q.nextResult()) {
            if (q.lastError().isValid())
                throw error(q.lastError());
            throw DbError(
                QStringLiteral("%1 results came back for %2 queries").arg(results.size()).arg(count));
        }
    }
    // Later results are walked and dropped, because a statement's error may surface only when its
    // result is reached: with count 1, a failing second statement still throws.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw error(q.lastError());
    return results;
}

ResultSet QtSqlBackend::rowsOf(QSqlQuery &q) {
    ResultSet rs;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        rs.columns << rec.fieldName(c);
        // Decimals fetched as exact text are told from plain text here (Field keeps them exact).
        const int type = rec.field(c).metaType().id();
        rs.decimal.push_back(type == QMetaType::Double || type == QMetaType::Float);
    }
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(rec.count()));
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(q.value(c));
        rs.rows.push_back(std::move(row));
    }
    return rs;
}
