/*
 * Runs server-side TLS without touching a socket, over two memory buffers: received bytes go into
 * m_in, OpenSSL consumes them, and the records it produces collect in m_out until pendingOutput
 * takes them for the caller to send. A TlsContext holds the certificate and key and can serve many
 * sessions. A session is driven through handshake until established is true, then through received
 * and read for incoming data and encrypt for outgoing data.
 */
#include "TlsServer.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <stdexcept>

namespace wire {

namespace {

// Reports the oldest queued error and empties the queue, so that a later failure is not described,
// or judged by SSL_get_error, from leftovers of this one.
std::string lastError() {
    char text[256] = "unknown";
    if (const unsigned long e = ERR_get_error())
        ERR_error_string_n(e, text, sizeof text);
    ERR_clear_error();
    return text;
}

} // namespace

TlsContext::TlsContext(const Identity &identity) {
    m_ctx = SSL_CTX_new(TLS_server_method());
    if (!m_ctx)
        throw std::runtime_error("TLS context: " + lastError());
    // With TLS 1.3 inside pre-login packets the client finishes its handshake without sending its
    // last message, and the login never comes.
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(m_ctx, TLS1_2_VERSION);
    BIO *cert =
        BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    X509 *x = PEM_read_bio_X509(cert, nullptr, nullptr, nullptr);
    BIO_free(cert);
    BIO *key = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    EVP_PKEY *k = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    BIO_free(key);
    // The null tests come first so that OpenSSL is not given a missing object; the last test
    // confirms that key and certificate belong together. The context holds references of its own,
    // so x and k are freed either way.
    const bool loaded = x && k && SSL_CTX_use_certificate(m_ctx, x) == 1 &&
                        SSL_CTX_use_PrivateKey(m_ctx, k) == 1 && SSL_CTX_check_private_key(m_ctx) == 1;
    X509_free(x);
    EVP_PKEY_free(k);
    if (!loaded) {
        const std::string why = lastError();
        // A constructor that throws gets no destructor call, so the context is freed here.
        SSL_CTX_free(m_ctx);
        throw std::runtime_error("TLS identity: " + why);
    }
}

TlsContext::~TlsContext() {
    SSL_CTX_free(m_ctx);
}

TlsServer::TlsServer(const TlsContext &context) {
    // The session takes its own reference to the SSL_CTX and can outlive the TlsContext it came
    // from.
    m_ssl = SSL_new(context.get());
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    if (!m_ssl || !m_in || !m_out)
        throw std::runtime_error("TLS session: " + lastError());
    SSL_set_bio(m_ssl, m_in, m_out); // the session owns both now
    SSL_set_accept_state(m_ssl);
}

TlsServer::~TlsServer() {
    SSL_free(m_ssl);
}

Bytes TlsServer::pendingOutput() {
    Bytes out(static_cast<size_t>(BIO_ctrl_pending(m_out)));
    if (!out.empty())
        BIO_read(m_out, out.data(), static_cast<int>(out.size()));
    return out;
}

Bytes TlsServer::handshake(const Bytes &fromClient) {
    if (!fromClient.empty())
        BIO_write(m_in, fromClient.data(), static_cast<int>(fromClient.size()));
    // Running out of input is the normal result between two client messages: OpenSSL reports
    // WANT_READ, and whatever it has produced so far is returned for sending.
    const int r = SSL_do_handshake(m_ssl);
    if (r != 1) {
        const int e = SSL_get_error(m_ssl, r);
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
            throw ProtocolError("TLS handshake failed: " + lastError());
    }
    return pendingOutput();
}

bool TlsServer::established() const {
    return SSL_is_init_finished(m_ssl) == 1;
}

void TlsServer::received(const uint8_t *data, size_t n) {
    BIO_write(m_in, data, static_cast<int>(n));
}

size_t TlsServer::read(uint8_t *out, size_t n) {
    // An empty input buffer or a partial record gives WANT_READ and so 0. Other outcomes throw,
    // including the client's orderly TLS close.
    const int r = SSL_read(m_ssl, out, static_cast<int>(n));
    if (r > 0)
        return static_cast<size_t>(r);
    if (SSL_get_error(m_ssl, r) == SSL_ERROR_WANT_READ)
        return 0;
    throw ProtocolError("TLS record failed: " + lastError());
}

Bytes TlsServer::encrypt(const uint8_t *data, size_t n) {
    // OpenSSL leaves a write of zero bytes undefined, so it is skipped. Partial writes are off by
    // default, so a positive result means all n bytes were taken.
    if (n > 0 && SSL_write(m_ssl, data, static_cast<int>(n)) <= 0)
        throw ProtocolError("TLS write failed: " + lastError());
    return pendingOutput();
}

bool TlsServer::drained() const {
    // Two places can hold data: records OpenSSL has not yet taken from m_in, and plain text of a
    // decrypted record that read has not yet fetched.
    return BIO_ctrl_pending(m_in) == 0 && SSL_pending(m_ssl) == 0;
}

} // namespace wire
