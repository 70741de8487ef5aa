#pragma once

#include "CodePage.h"
#include "SqlEngine.h"
#include "SqlServerError.h"
#include "TdsBytes.h"

#include <optional>

// The tokens of one reply message, laid out as TDS 7.4 describes them.
namespace wire {

enum DoneStatus : uint16_t {
    kDoneFinal = 0x00,
    kDoneMore = 0x01,
    kDoneError = 0x02,
    kDoneCount = 0x10,
    kDoneAttn = 0x20
};
enum DoneToken : uint8_t { kDone = 0xFD, kDoneProc = 0xFE, kDoneInProc = 0xFF };

class TdsReply {
public:
    explicit TdsReply(const CodePage &page) : m_page(page) {}
    void loginAck(uint32_t tdsVersion);
    void envDatabase(const QString &newName, const QString &oldName);
    void envPacketSize(int size);
    void envCollation();
    // Transaction descriptors: begin carries the new one, commit and rollback the ended one.
    void envBeginTransaction(uint64_t descriptor);
    void envEndTransaction(bool committed, uint64_t descriptor);
    void info(int number, const QString &text, const QString &server);
    void error(const SqlServerError &e, const QString &server, const QString &procedure = QString());
    void columns(const std::vector<ResultColumn> &cols);
    void row(const std::vector<ResultColumn> &cols, const std::vector<QVariant> &values);
    void done(DoneToken token, uint16_t status, uint16_t command, uint64_t count);
    // Marks the last DONE written as the end of the reply; false when none was written.
    bool endAtLastDone();
    void returnStatus(int status);
    void returnIntValue(uint16_t ordinal, const QString &name, const QVariant &value);
    const Bytes &bytes() const { return m_w.bytes(); }
    bool empty() const { return m_w.size() == 0; }
    Bytes take() { return m_w.take(); }

private:
    void typeInfo(const SqlType &t);
    void value(const SqlType &t, const QVariant &v);
    const CodePage &m_page;
    ByteWriter m_w;
    std::optional<size_t> m_lastDone;
};

} // namespace wire
