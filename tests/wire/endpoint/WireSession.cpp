/*
 * Carries one client's conversation from pre-login to the end of the link. serve runs login, which
 * also creates the engine, then passes messages to handle one at a time until the link ends or a
 * step returns false. SqlEngine does the work and reports through ReplySink, which turns results
 * into tokens of a TdsReply that is written once the request is finished. Prepared statements,
 * cursors and the current transaction descriptor stay in the session between messages.
 */
#include "WireSession.h"

#include "WireEndpoint.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/socket.h>
#include <unistd.h>

namespace wire {

namespace {

const QString kServer = QStringLiteral("KORVANE-WIRE");

// Sends each engine result as SQL Server does, inside a batch (DONE) or a procedure (DONEINPROC).
class ReplySink : public ResultSink {
public:
    // The descriptor and its counter are references to the session's own, so a transaction begun
    // by one request is still known to the next.
    ReplySink(TdsReply &reply, DoneToken token, uint64_t &descriptor, uint64_t &next, bool capture = false)
        : m_reply(reply), m_token(token), m_descriptor(descriptor), m_next(next), m_capture(capture) {}
    void rows(const Rows &rows) override {
        // Captured rows are held back for a cursor and not sent; a later row set replaces an
        // earlier one.
        if (m_capture) {
            captured = rows;
            return;
        }
        m_reply.columns(rows.columns);
        for (const auto &r : rows.rows)
            m_reply.row(rows.columns, r);
    }
    void done(qint64 count, bool failed) override {
        // More is announced each time because the sink cannot know which result is the last; the
        // caller marks the end afterwards. A negative count means there is none to report. Three
        // affected rows give status 0x11, and a failure without a count gives 0x03.
        uint16_t status = kDoneMore;
        if (failed) {
            status |= kDoneError;
            this->failed = true;
        }
        if (count >= 0)
            status |= kDoneCount;
        lastCount = count;
        m_reply.done(m_token, status, 0xC1, count >= 0 ? static_cast<uint64_t>(count) : 0);
    }
    void error(const SqlServerError &e) override { m_reply.error(e, kServer); }
    void transaction(TransactionEvent event) override {
        if (event == TransactionEvent::Began) {
            m_descriptor = m_next++;
            m_reply.envBeginTransaction(m_descriptor);
        } else {
            // The reply names the transaction that ended, so the descriptor is cleared after it is
            // written.
            m_reply.envEndTransaction(event == TransactionEvent::Committed, m_descriptor);
            m_descriptor = 0;
        }
    }
    void returnStatus(int status) override { m_reply.returnStatus(status); }

    std::optional<Rows> captured;
    bool failed = false;
    qint64 lastCount = -1;

private:
    TdsReply &m_reply;
    DoneToken m_token;
    uint64_t &m_descriptor;
    uint64_t &m_next;
    bool m_capture;
};

// Describes parameters for the log, for example "@P1 int, @P2 int OUT"; a positional one shows its
// type alone.
QString paramText(const std::vector<RpcParam> &params) {
    QStringList out;
    for (const RpcParam &p : params)
        out << QStringLiteral("%1%2%3").arg(p.name.isEmpty() ? QString() : p.name + QLatin1Char(' '),
                                            p.typeName, p.output ? QStringLiteral(" OUT") : QString());
    return out.join(QStringLiteral(", "));
}

// "@P1 int,@P2 nvarchar(4000)" -> "@p1", "@p2"
QStringList declaredNames(const QString &declaration) {
    // The type is matched lazily up to a comma that leads to another @, or to the end, so commas
    // inside a type do not split it: "@a decimal(10,2),@b int" gives "@a" and "@b".
    static const QRegularExpression re(QStringLiteral(R"((@\w+)\s+[\w(), ]+?(?=,\s*@|$))"));
    QStringList names;
    for (auto it = re.globalMatch(declaration.trimmed()); it.hasNext();)
        names << it.next().captured(1).toLower();
    return names;
}

// A parameter the client left out reads as empty text, which spares the callers a range check.
QString textOf(const std::vector<RpcParam> &params, size_t i) {
    return i < params.size() ? params[i].value.toString() : QString();
}

} // namespace

WireSession::WireSession(WireEndpoint &endpoint, int fd, int id)
    : m_endpoint(endpoint), m_fd(fd), m_id(id), m_link(fd, endpoint.tap()) {
    m_link.setReplyDelay(endpoint.replyDelay());
}

WireSession::~WireSession() = default;

void WireSession::describe(const QString &kind, const QString &detail) {
    m_endpoint.log(QStringLiteral("%1 %2 %3").arg(m_database, kind, detail));
}

void WireSession::serve() {
    try {
        if (!login())
            return;
        while (auto m = m_link.read())
            if (!handle(*m))
                break;
    } catch (const ProtocolError &e) {
        // Caught here because an exception that leaves a thread's function ends the whole process.
        m_endpoint.log(QStringLiteral("%1 protocol error: %2").arg(m_database, QString::fromUtf8(e.what())));
    }
    // The session's locks and open transaction end with it.
    m_engine.reset();
}

namespace {

// Values of the pre-login ENCRYPTION option.
constexpr uint8_t kEncryptOff = 0, kEncryptOn = 1, kEncryptNotSupported = 2;

// The client's ENCRYPTION option; a client that sends none cannot encrypt.
uint8_t clientEncryption(const Bytes &prelogin) {
    // An option header takes five bytes: its token, then offset and length with the high byte
    // first. The bytes 01 00 1A 00 01 say that the ENCRYPTION value is one byte at offset 26. The
    // loop bound keeps all five bytes inside the message.
    for (size_t i = 0; i + 4 < prelogin.size() && prelogin[i] != 0xFF; i += 5) {
        const size_t offset = (static_cast<size_t>(prelogin[i + 1]) << 8) | prelogin[i + 2];
        const size_t length = (static_cast<size_t>(prelogin[i + 3]) << 8) | prelogin[i + 4];
        // An offset beyond the message is not followed; unless a later entry fits, the client
        // counts as unable to encrypt.
        if (prelogin[i] == 1 && length >= 1 && offset < prelogin.size())
            return prelogin[offset];
    }
    return kEncryptNotSupported;
}

} // namespace

bool WireSession::login() {
    auto pre = m_link.read();
    if (!pre || pre->type != kPrelogin)
        return false;
    // As SQL Server with a certificate and without forced encryption: a client that asks for
    // encryption gets the whole session encrypted, one that only can gets its login encrypted.
    const std::shared_ptr<const TlsContext> tls = m_endpoint.tls();
    const uint8_t asked = clientEncryption(pre->body);
    // Without a context the answer is that encryption is not supported, whatever the client asked.
    // That answer skips the handshake below, while the other two both lead to it.
    const uint8_t encryption = !tls || asked == kEncryptNotSupported ? kEncryptNotSupported
                               : asked == kEncryptOn                 ? kEncryptOn
                                                                     : kEncryptOff;
    // VERSION, ENCRYPTION, INSTOPT, THREADID, MARS (off), terminator.
    ByteWriter p;
    // The first number of a row is the option's token and the second the length of its value.
    const uint8_t options[][3] = {{0, 6, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}};
    // Offsets count from the start of the message, and the values begin after five headers of five
    // bytes and the terminator, at 26. With lengths 6, 1, 1, 0 and 1 the options point to 26, 32,
    // 33, 34 and 34.
    uint16_t offset = 5 * 5 + 1;
    for (const auto &o : options) {
        p.u8(o[0]);
        p.u8(static_cast<uint8_t>(offset >> 8));
        p.u8(static_cast<uint8_t>(offset));
        p.u8(0);
        p.u8(o[1]);
        offset = static_cast<uint16_t>(offset + o[1]);
    }
    p.u8(0xFF);
    // The values follow in the order and lengths of the table: six bytes of version, one each for
    // ENCRYPTION, INSTOPT and MARS, and none for THREADID. Changing a length means changing both
    // places, or the offsets point wrong.
    for (uint8_t b : {uint8_t(15), uint8_t(0), uint8_t(0x07), uint8_t(0xD0), uint8_t(0), uint8_t(0)})
        p.u8(b);
    p.u8(encryption);
    p.u8(0);
    p.u8(0);
    if (!m_link.write(kReply, p.bytes()))
        return false;
    if (encryption != kEncryptNotSupported) {
        // The handshake travels inside pre-login packets; the records after it on the bare socket.
        auto server = std::make_unique<TlsServer>(*tls);
        // The server's last handshake message appears in the same step that makes established
        // true, so it is still sent inside a pre-login packet before the loop ends.
        while (!server->established()) {
            auto hello = m_link.read();
            if (!hello || hello->type != kPrelogin)
                return false;
            const Bytes answer = server->handshake(hello->body);
            if (!answer.empty() && !m_link.write(kPrelogin, answer))
                return false;
        }
        // Handed over after the last handshake answer and before the login is read, since the
        // login is the first message to arrive as a bare TLS record. The flag is true when
        // encryption is meant for the login alone.
        m_link.encrypt(std::move(server), encryption == kEncryptOff);
    }

    auto lg = m_link.read();
    if (!lg || lg->type != kLogin7)
        return false;
    ByteReader r(lg->body);
    r.u32(); // length
    const uint32_t version = r.u32();
    const uint32_t packetSize = r.u32();
    // The LOGIN7 header keeps the position and length of the database name at byte 68. The length
    // counts UTF-16 units, not bytes.
    ByteReader at(lg->body, 68);
    const uint16_t dbOffset = at.u16();
    const uint16_t dbLength = at.u16();
    ByteReader dbr(lg->body, dbOffset);
    m_database = dbr.ucs2(dbLength);
    TdsReply reply(m_endpoint.codePage());
    const QString path = m_endpoint.databasePath(m_database);
    // The file is looked for before an engine is built on it. An empty or unknown name is answered
    // with an error and a DONE that carries the error flag, and the session ends.
    if (m_database.isEmpty() || !QFile::exists(path)) {
        reply.error(errors::databaseUnavailable(m_database), kServer);
        reply.done(kDone, kDoneError, 0, 0);
        m_link.write(kReply, reply.bytes());
        return false;
    }
    m_engine = std::make_unique<SqlEngine>(path, m_database, m_endpoint.codePage(), m_endpoint.locks(), m_id);
    describe(QStringLiteral("LOGIN"),
             QStringLiteral("tds 0x%1 packet %2").arg(version, 8, 16, QLatin1Char('0')).arg(packetSize));
    // A requested size from 512 to 32767 is granted, anything else becomes 4096: 8192 stays 8192,
    // and 0 gives 4096.
    const int size = packetSize >= 512 && packetSize <= 32767 ? static_cast<int>(packetSize) : 4096;
    reply.envDatabase(m_database, QStringLiteral("master"));
    reply.info(5701, QStringLiteral("Changed database context to '%1'.").arg(m_database), kServer);
    reply.envCollation();
    reply.loginAck(0x74000004);
    reply.envPacketSize(size);
    reply.done(kDone, kDoneFinal, 0, 0);
    if (!m_link.write(kReply, reply.bytes()))
        return false;
    // Changed after the reply has gone out, because the client learns the new size from that
    // reply.
    m_link.setPacketSize(static_cast<size_t>(size));
    return true;
}

// Answers one message. False ends the session, either because the reply could not be written or
// because a planned fault cut the link.
bool WireSession::handle(const Message &m) {
    TdsReply reply(m_endpoint.codePage());
    // Handled ahead of the counting, so an attention does not shift the number a fault waits for.
    // Messages are handled in turn, so the request before it has already finished and the
    // acknowledgement is all that is left to send.
    if (m.type == kAttention) {
        describe(QStringLiteral("ATTENTION"), QString());
        reply.done(kDone, kDoneAttn, 0, 0);
        return m_link.write(kReply, reply.bytes());
    }
    if (m.type == kSqlBatch || m.type == kRpc) {
        // Counting changes the endpoint's tally, so it is done once per message and the result is
        // kept for the test after the run as well.
        const WireEndpoint::Fault fault = m_endpoint.countRequest(m_database);
        if (fault == WireEndpoint::Fault::DropLink) {
            // The engine has not seen the request, so it has no effect on the data. The socket is
            // shut down and not closed here, because the endpoint owns the descriptor and closes
            // it when the session's thread ends.
            describe(QStringLiteral("DROP"), QStringLiteral("link closed unanswered"));
            ::shutdown(m_fd, SHUT_RDWR);
            return false;
        }
        if (fault == WireEndpoint::Fault::ResetLink) {
            describe(QStringLiteral("RESET"), QStringLiteral("link reset unanswered"));
            // Lingering for no time makes the endpoint's close of the link send a reset instead
            // of an end of stream.
            const linger reset{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            // There is no shutdown on this path, as it would send the end of stream that the reset
            // is meant to replace.
            return false;
        }
        if (fault == WireEndpoint::Fault::Deadlock) {
            describe(m.type == kSqlBatch ? QStringLiteral("BATCH") : QStringLiteral("RPC"),
                     QStringLiteral("answered as deadlock victim"));
            ReplySink sink(reply, m.type == kSqlBatch ? kDone : kDoneProc, m_descriptor, m_nextDescriptor);
            m_engine->failAsDeadlockVictim(sink);
            // The sink's DONE tokens announce more, so the last one is turned into the end of the
            // reply before it is sent.
            reply.endAtLastDone();
            return m_link.write(kReply, reply.bytes());
        }
        if (m.type == kSqlBatch)
            batch(m.body, reply);
        else
            rpc(m.body, reply);
        // The request has run and its reply is built but thrown away, which leaves the client
        // unable to tell whether it took effect.
        if (fault == WireEndpoint::Fault::DropLinkAfter) {
            describe(QStringLiteral("DROP"), QStringLiteral("link closed after running the request"));
            ::shutdown(m_fd, SHUT_RDWR);
            return false;
        }
    } else if (m.type == kTransactionManager) {
        transactionRequest(m.body, reply);
    } else {
        // A message of another type gets an error as its answer, and the session goes on if that
        // can be written.
        describe(QStringLiteral("UNKNOWN"), QStringLiteral("message type %1").arg(m.type));
        reply.error(SqlServerError{0, 1, 16, QStringLiteral("Unsupported message type."), true}, kServer);
        reply.done(kDone, kDoneError, 0, 0);
    }
    return m_link.write(kReply, reply.bytes());
}

void WireSession::batch(const Bytes &body, TdsReply &reply) {
    const QString text = sqlBatchText(body);
    describe(QStringLiteral("BATCH"), text.simplified());
    ReplySink sink(reply, kDone, m_descriptor, m_nextDescriptor);
    m_engine->run(text, {}, sink);
    // A batch that produced no DONE still gets one, since the client reads until a final DONE.
    if (!reply.endAtLastDone())
        reply.done(kDone, kDoneFinal, 0, 0);
}

// The calls share one reply, and the last alone ends it. For a cursor open followed by a fetch,
// the open's DONEPROC announces more and the fetch's is final.
void WireSession::rpc(const Bytes &body, TdsReply &reply) {
    const std::vector<RpcCall> calls = rpcCalls(body, m_endpoint.codePage());
    for (size_t i = 0; i < calls.size(); ++i)
        call(calls[i], reply, i + 1 == calls.size());
}

// Binds values by name. A positional value takes the declared name at its own index, and a named
// one is lower-cased to match. With "@P1 int,@P2 int", an unnamed 7 and a 9 named "@P2" become
// "@p1" = 7 and "@p2" = 9.
void WireSession::runWithParams(const QString &text, const QString &declaration,
                                const std::vector<RpcParam> &values, TdsReply &reply) {
    const QStringList names = declaredNames(declaration);
    SqlEngine::Params params;
    for (size_t i = 0; i < values.size(); ++i) {
        const QString name =
            values[i].name.isEmpty() ? names.value(static_cast<qsizetype>(i)) : values[i].name.toLower();
        params.insert(name, values[i].value);
    }
    // Results inside a procedure end with DONEINPROC; the DONEPROC that closes the call is written
    // by call.
    ReplySink sink(reply, kDoneInProc, m_descriptor, m_nextDescriptor);
    m_engine->run(text, params, sink);
}

// Acts out the system procedures client libraries use, chosen by name. A branch runs its statement
// and collects output values, and the shared ending then writes the return status, the outputs and
// the DONEPROC. The lock procedures write their own ending.
void WireSession::call(const RpcCall &c, TdsReply &reply, bool last) {
    const std::vector<RpcParam> &p = c.params;
    // The statement text sits at a different position in each procedure: third for sp_prepare and
    // sp_prepexec, second for sp_cursoropen, first for sp_executesql.
    describe(
        QStringLiteral("RPC"),
        QStringLiteral("%1(%2)").arg(c.procedure, paramText(p)) +
            (p.size() > 2 && c.procedure.contains(QLatin1String("prep"))
                 ? QStringLiteral(" ") + textOf(p, 2).simplified()
             : c.procedure == QLatin1String("sp_executesql") || c.procedure == QLatin1String("sp_cursoropen")
                 ? QStringLiteral(" ") +
                       textOf(p, c.procedure == QLatin1String("sp_cursoropen") ? 1 : 0).simplified()
                 : QString()));
    uint16_t status = last ? kDoneFinal : kDoneMore;
    std::vector<std::pair<uint16_t, QVariant>> outputs; // ordinal, value
    // The start is clamped to the list's size, so a call with too few parameters gives an empty
    // list instead of a range past the end.
    auto after = [&](const std::vector<RpcParam> &rest, size_t from) {
        return std::vector<RpcParam>(rest.begin() + static_cast<long>(std::min(from, rest.size())),
                                     rest.end());
    };
    if (c.procedure == QLatin1String("sp_executesql")) {
        runWithParams(textOf(p, 0), textOf(p, 1), after(p, 2), reply);
    } else if (c.procedure == QLatin1String("sp_prepare") || c.procedure == QLatin1String("sp_prepexec")) {
        // The parameters are the handle, the declaration, the text and then the values. The
        // statement is stored under a new number before it runs, and that number goes back as
        // output 0 for later sp_execute calls. sp_prepare stores it without running it.
        const int handle = m_nextHandle++;
        m_prepared[handle] = Prepared{textOf(p, 2), textOf(p, 1)};
        if (c.procedure == QLatin1String("sp_prepexec"))
            runWithParams(textOf(p, 2), textOf(p, 1), after(p, 3), reply);
        outputs.emplace_back(0, handle);
    } else if (c.procedure == QLatin1String("sp_execute")) {
        auto it = m_prepared.find(p.empty() ? 0 : p[0].value.toInt());
        // An unknown handle adds an error and the error flag, but the call still goes through the
        // shared ending so that the reply stays complete.
        if (it == m_prepared.end()) {
            reply.error(SqlServerError{8179, 4, 16,
                                       QStringLiteral("Could not find prepared statement with handle %1.")
                                           .arg(p.empty() ? 0 : p[0].value.toInt())},
                        kServer);
            status |= kDoneError;
        } else {
            runWithParams(it->second.text, it->second.declaration, after(p, 1), reply);
        }
    } else if (c.procedure == QLatin1String("sp_unprepare")) {
        m_prepared.erase(p.empty() ? 0 : p[0].value.toInt());
    } else if (c.procedure == QLatin1String("sp_cursoropen")) {
        // The sink keeps the rows, so opening sends the column layout and leaves the rows to
        // sp_cursorfetch. The statement is parameter 1, the declaration parameter 5, and the
        // values start at 6, which is why 6 is subtracted to find a declared name.
        ReplySink sink(reply, kDoneInProc, m_descriptor, m_nextDescriptor, true);
        SqlEngine::Params params;
        const QStringList names = declaredNames(textOf(p, 5));
        for (size_t i = 6; i < p.size(); ++i)
            params.insert(p[i].name.isEmpty() ? names.value(static_cast<qsizetype>(i - 6))
                                              : p[i].name.toLower(),
                          p[i].value);
        m_engine->run(textOf(p, 1), params, sink);
        // A statement that returns no row set opens no cursor: the handle stays 0 and the count is
        // the one the engine last reported.
        int cursor = 0;
        qint64 rowCount = sink.lastCount;
        if (sink.captured) {
            cursor = m_nextCursor++;
            reply.columns(sink.captured->columns);
            rowCount = static_cast<qint64>(sink.captured->rows.size());
            // The cursor owns a copy of the rows, so changes made to the tables after the open do
            // not show in later fetches.
            m_cursors[cursor] = Cursor{*sink.captured, 0};
        }
        // The options at positions 2 and 3 go back as the client sent them, or as 1 when absent,
        // and an unknown row count is reported as 0.
        outputs = {{0, cursor},
                   {2, p.size() > 2 ? p[2].value : QVariant(1)},
                   {3, p.size() > 3 ? p[3].value : QVariant(1)},
                   {4, qlonglong(rowCount < 0 ? 0 : rowCount)}};
    } else if (c.procedure == QLatin1String("sp_cursorfetch")) {
        auto it = m_cursors.find(p.empty() ? 0 : p[0].value.toInt());
        if (it != m_cursors.end()) {
            Cursor &cur = it->second;
            // A missing, zero or negative row count fetches one row.
            const size_t want =
                p.size() > 3 && p[3].value.toInt() > 0 ? static_cast<size_t>(p[3].value.toInt()) : 1;
            reply.columns(cur.rows.columns);
            size_t sent = 0;
            // The position moves on with each row and stops at the end. Five rows fetched two at a
            // time arrive as 2, 2, 1 and then 0, and the count in the DONE tells the client how
            // many came.
            for (; sent < want && cur.next < cur.rows.rows.size(); ++sent)
                reply.row(cur.rows.columns, cur.rows.rows[cur.next++]);
            reply.done(kDoneInProc, kDoneMore | kDoneCount, 0xC1, sent);
        }
    } else if (c.procedure == QLatin1String("sp_cursorclose")) {
        m_cursors.erase(p.empty() ? 0 : p[0].value.toInt());
    } else if (c.procedure == QLatin1String("sp_getapplock") ||
               c.procedure == QLatin1String("sp_releaseapplock")) {
        // The call is rewritten as an EXEC statement for the engine, with each argument bound to a
        // variable of its own name: "EXEC sp_getapplock @Resource = @Resource". The values are
        // passed under lower-case names, as elsewhere in the session.
        QStringList args;
        SqlEngine::Params params;
        for (const RpcParam &a : p) {
            args << a.name + QStringLiteral(" = ") + a.name;
            params.insert(a.name.toLower(), a.value);
        }
        ReplySink sink(reply, kDoneInProc, m_descriptor, m_nextDescriptor);
        m_engine->run(QStringLiteral("EXEC %1 %2").arg(c.procedure, args.join(QStringLiteral(", "))), params,
                      sink);
        // Leaves before the shared ending, whose fixed return status of 0 would follow the status
        // the engine gave the sink.
        reply.done(kDoneProc, status, 0, 0);
        return;
    } else {
        reply.error(SqlServerError{2812, 62, 16,
                                   QStringLiteral("Could not find stored procedure '%1'.").arg(c.procedure)},
                    kServer);
        status |= kDoneError;
    }
    reply.returnStatus(0);
    // An output carries the name the client used at that position, or an empty one when the client
    // sent fewer parameters.
    for (const auto &[ordinal, value] : outputs)
        reply.returnIntValue(ordinal, ordinal < p.size() ? p[ordinal].name : QString(), value);
    reply.done(kDoneProc, status, 0, 0);
}

void WireSession::transactionRequest(const Bytes &body, TdsReply &reply) {
    // The qualifier is needed because this method has the same name as the parsing function and
    // would hide it.
    const TransactionRequest t = wire::transactionRequest(body);
    // Indexed by request code: 5 is begin, 7 commit and 8 rollback. The test against 9 keeps the
    // index inside the nine entries.
    static const char *const names[] = {"other", "", "", "", "", "begin", "", "commit", "rollback"};
    describe(QStringLiteral("TM"), QString::fromLatin1(t.code < 9 ? names[t.code] : "other") +
                                       (t.beginNew ? QStringLiteral(" +begin") : QString()));
    ReplySink sink(reply, kDone, m_descriptor, m_nextDescriptor);
    switch (t.kind) {
    case TransactionRequest::Begin:
        m_engine->begin(sink);
        break;
    case TransactionRequest::Commit:
        // The client's commit ends the whole transaction, while an engine commit takes off one
        // nesting level. At a count of 3 the loop commits twice and the call after it makes the
        // last commit; at 0 or 1 the loop is skipped and a single commit runs.
        while (m_engine->tranCount() > 1)
            m_engine->commit(sink);
        m_engine->commit(sink);
        break;
    case TransactionRequest::Rollback:
        m_engine->rollback(sink);
        break;
    case TransactionRequest::Other:
        break;
    }
    // A request that failed (a rollback with no transaction left) begins nothing new.
    if (t.beginNew && !sink.failed)
        m_engine->begin(sink);
    // Tokens the sink wrote announce more to come, so this DONE closes the reply.
    reply.done(kDone, kDoneFinal, 0, 0);
}

} // namespace wire
