#pragma once

#include <string>
#include <vector>

// Keys and certificates for tests of encrypted sessions: a certificate authority of their own,
// and server certificates it signs (or that sign themselves) for the names a test chooses.
namespace wire {

struct Identity {
    std::string certificatePem;
    std::string keyPem;
};

// A CA whose certificate may sign others. Throws std::runtime_error.
Identity makeAuthority(const std::string &commonName);

// A server certificate naming the given hosts (DNS names, or IPv4 addresses in dotted form) in
// its subject alternative names, signed by issuer, or by itself when issuer is null.
Identity makeServerIdentity(const std::vector<std::string> &hosts, const Identity *issuer);

} // namespace wire
