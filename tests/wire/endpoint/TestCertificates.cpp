/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and hands them out as PEM text. The two
 * public functions differ in the extensions they ask for; both go through issue, which makes the
 * key, fills in the certificate, signs it and writes the pair out. An issuer also arrives as PEM,
 * so it is parsed back into OpenSSL objects before it can sign. Failures caught by check become
 * std::runtime_error, and the owning pointers release their OpenSSL objects as the exception
 * passes.
 */
#include "TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace wire {

namespace {

// Overload resolution picks the matching free function, so one deleter serves all three pointer
// types.
struct Free {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(X509 *p) const { X509_free(p); }
    void operator()(BIO *p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

void check(bool ok, const char *what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

std::string pemOf(X509 *cert) {
    Bio out(BIO_new(BIO_s_mem()));
    check(out && PEM_write_bio_X509(out.get(), cert) == 1, "writing a certificate");
    char *data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating null and dies with
    // out, so the text is copied by length before returning.
    const long n = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

std::string pemOf(EVP_PKEY *key) {
    Bio out(BIO_new(BIO_s_mem()));
    // With no cipher and no passphrase the key is written unencrypted, which lets readKey load it
    // without asking for a password.
    check(out && PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing a key");
    char *data = nullptr;
    const long n = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

Cert readCert(const std::string &pem) {
    // The BIO reads from pem's storage without copying it, so pem has to outlive it.
    Bio in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Cert c(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    check(c != nullptr, "reading a certificate");
    return c;
}

Key readKey(const std::string &pem) {
    Bio in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key k(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    check(k != nullptr, "reading a key");
    return k;
}

// The value is in OpenSSL's configuration syntax, such as "critical,CA:TRUE". The context names
// issuer and subject because some values are computed from them: "hash" is taken from the
// subject's public key, which must already be set.
void addExtension(X509 *cert, X509 *issuer, int nid, const std::string &value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "making an extension");
    // The certificate stores a copy, so ext is freed whether or not adding worked, and before
    // check can throw.
    const int added = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    check(added == 1, "adding an extension");
}

// A certificate for key and commonName, valid from an hour ago for thirty days. issuerCert and
// issuerKey null: it signs itself.
Identity issue(const std::string &commonName, X509 *issuerCert, EVP_PKEY *issuerKey,
               const std::vector<std::pair<int, std::string>> &extensions) {
    // Shared by all calls and atomic, so certificates made on several threads still get different
    // serial numbers.
    static std::atomic<long> serial{1};
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "making a key");
    Cert cert(X509_new());
    check(cert != nullptr, "making a certificate");
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("Korvane tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1, 0);
    // A self-signed certificate takes its issuer name from its own subject, so the name entries
    // above have to be in place first.
    X509 *signer = issuerCert ? issuerCert : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    for (const auto &[nid, value] : extensions)
        addExtension(cert.get(), signer, nid, value);
    // Signing comes last because the signature covers all the fields and extensions set before it.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key.get(), EVP_sha256()) > 0, "signing");
    return {pemOf(cert.get()), pemOf(key.get())};
}

bool isAddress(const std::string &host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

} // namespace

Identity makeAuthority(const std::string &commonName) {
    return issue(commonName, nullptr, nullptr,
                 {{NID_basic_constraints, "critical,CA:TRUE"},
                  {NID_key_usage, "critical,keyCertSign,cRLSign"},
                  {NID_subject_key_identifier, "hash"}});
}

Identity makeServerIdentity(const std::vector<std::string> &hosts, const Identity *issuer) {
    check(!hosts.empty(), "a server certificate needs a host");
    std::string names;
    for (const std::string &h : hosts) {
        if (!names.empty())
            names += ',';
        names += isAddress(h) ? "IP:" : "DNS:";
        names += h;
    }
    const std::vector<std::pair<int, std::string>> extensions{
        {NID_basic_constraints, "critical,CA:FALSE"},
        {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_subject_alt_name, names}};
    if (!issuer)
        return issue(hosts.front(), nullptr, nullptr, extensions);
    const Cert issuerCert = readCert(issuer->certificatePem);
    const Key issuerKey = readKey(issuer->keyPem);
    return issue(hosts.front(), issuerCert.get(), issuerKey.get(), extensions);
}

} // namespace wire
