// A self-signed certificate for 127.0.0.1, made when a test needs it, and the
// PEM file a client trusts it through.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

class TestCertificate {
public:
    // Writes the certificate as a PEM file.
    explicit TestCertificate(const std::string& pemFile);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* Certificate() const { return certificate; }
    EVP_PKEY* Key() const { return key; }
    const std::string& PemFile() const { return pemFile; }

private:
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    std::string pemFile;
};
