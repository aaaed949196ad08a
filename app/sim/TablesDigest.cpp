// Each table goes in with its path and length, so moving text from one table to the next
// changes the digest too.
#include "TablesDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "engine/resources/Resources.h"

namespace hexmerge::sim {
namespace {

// Runs the listed tables of the loaded resources through one SHA-256, each behind a header of path
// and length, and keeps the start of the result as lowercase hex. The order of the list is part of
// the digest: reordering it gives unchanged tables another fingerprint.
constexpr const char* kTables[] = {"Configer/Config",   "Configer/RamdomWeight", "Configer/Drop",
                                   "Configer/Constant", "Configer/Language",     "Configer/Advert"};
constexpr int kDigestHexDigits = 16;

}  // namespace

std::string LoadedTablesDigest() {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
    for (const char* table : kTables) {
        const std::string* text = engine::Resources::Instance().LoadText(table);
        // A table for which LoadText gives null still enters with its path and length 0, so the
        // digest covers the whole list either way.
        const std::string entry =
            std::string(table) + '\n' + std::to_string(text != nullptr ? text->size() : 0) + '\n';
        EVP_DigestUpdate(context.get(), entry.data(), entry.size());
        if (text != nullptr) {
            EVP_DigestUpdate(context.get(), text->data(), text->size());
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    std::string hex;
    // Each byte gives two digits, so the loop ends after 8 of the 32 bytes.
    for (unsigned int i = 0; i < length && hex.size() < kDigestHexDigits; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace hexmerge::sim
