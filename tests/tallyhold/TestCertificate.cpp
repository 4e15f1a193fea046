/*
 * Makes a P-256 key and a certificate signed with that same key, then writes the certificate,
 * without the key, to the PEM file. The constructor does all the work in a fixed order and throws
 * when a checked step fails; the object owns both OpenSSL handles until it is destroyed.
 */
#include "TestCertificate.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace {

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr || X509_add_ext(certificate, extension, -1) != 1) {
        throw std::runtime_error("certificate extension refused");
    }
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

} // namespace

TestCertificate::TestCertificate(const std::string& path) : pemFile(path)
{
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    if (key == nullptr || certificate == nullptr) {
        throw std::runtime_error("no key or certificate");
    }
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts an hour in the past, so a slightly slow clock does not find it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    // Points into the certificate, so the entry added below changes its subject directly.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Has to follow the setters above, because the signature covers what they wrote.
    if (X509_sign(certificate, key, EVP_sha256()) == 0) {
        throw std::runtime_error("certificate not signed");
    }
    FILE* file = std::fopen(pemFile.c_str(), "w");
    if (file == nullptr || PEM_write_X509(file, certificate) != 1) {
        if (file != nullptr) {
            std::fclose(file);
        }
        throw std::runtime_error("certificate file not written");
    }
    std::fclose(file);
}

TestCertificate::~TestCertificate()
{
    X509_free(certificate);
    EVP_PKEY_free(key);
}
