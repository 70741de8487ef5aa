#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// Rows fetched in full: a query never keeps a driver statement open.
struct ResultSet {
    QStringList columns;
    std::vector<bool> decimal;
    std::vector<std::vector<QVariant>> rows;
    int namesRepeat = -1; // whether two columns are spelt exactly alike; -1: not worked out
};

// Whether two of columns are spelt exactly alike.
inline bool columnNamesRepeat(const QStringList &columns) {
    for (qsizetype a = 0; a < columns.size(); ++a)
        for (qsizetype b = a + 1; b < columns.size(); ++b)
            if (columns[a] == columns[b])
                return true;
    return false;
}

class DbError;
class TSqlBatch;
class TSqlStatement;

using QueryParams = QList<QPair<QString, QVariant>>;

// How the batches of a transaction reach the server: each as it is run, or together with the
// begin and the commit in the commit's one request (where the engine has requests). A batch
// that waits for the commit fails there.
enum class BatchSending { EachBatch, WithCommit };

// One driver behind a Connection. Every failure throws DbError with the driver's message.
class Backend {
public:
    virtual ~Backend() = default;
    // settings: keys of the connection text, upper-cased (SERVER, DATABASE, USER ID, PASSWORD).
    virtual void open(const QMap<QString, QString> &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void begin(BatchSending sending) = 0;
    // Sends the batches that wait for the commit, leaving the transaction open.
    virtual void sendWaiting() {}
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void executeBatch(const TSqlBatch &batch) = 0;
    virtual ResultSet select(const TSqlStatement &query) = 0;
    // The rows of each query, all of them asked for in one request; empty where the engine has
    // no request to save.
    virtual std::vector<ResultSet> selectTogether(const std::vector<TSqlStatement> &) { return {}; }
};
