#pragma once

#include "TdsBytes.h"
#include "TestCertificates.h"

#include <memory>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;

// The server side of TLS as TDS carries it: the bytes to and from the client are handed in and
// out, so the caller decides whether they travel inside pre-login packets (the handshake) or
// straight on the socket (after it). TLS 1.2 at most, as servers speaking TDS 7.x negotiate.
namespace wire {

class TlsContext {
public:
    // Throws std::runtime_error when the identity does not load.
    explicit TlsContext(const Identity &identity);
    ~TlsContext();
    TlsContext(const TlsContext &) = delete;
    TlsContext &operator=(const TlsContext &) = delete;
    SSL_CTX *get() const { return m_ctx; }

private:
    SSL_CTX *m_ctx = nullptr;
};

class TlsServer {
public:
    explicit TlsServer(const TlsContext &context);
    ~TlsServer();
    TlsServer(const TlsServer &) = delete;
    TlsServer &operator=(const TlsServer &) = delete;

    // One step of the handshake with what the client sent; returns what to send back. Throws
    // ProtocolError when the handshake fails.
    Bytes handshake(const Bytes &fromClient);
    bool established() const;

    // After the handshake: bytes received from the client; plain text read from them (0 when
    // more bytes are needed; throws ProtocolError when they do not decrypt).
    void received(const uint8_t *data, size_t n);
    size_t read(uint8_t *out, size_t n);
    // The records that carry plain text to the client.
    Bytes encrypt(const uint8_t *data, size_t n);
    // Nothing received is left undecrypted.
    bool drained() const;

private:
    Bytes pendingOutput();
    SSL *m_ssl = nullptr;
    BIO *m_in = nullptr;
    BIO *m_out = nullptr;
};

} // namespace wire
