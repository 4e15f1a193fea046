// A score context: the user's identity, the configuration, the worker thread,
// the transfer of the last operation and where a retrieve writes its rows.
// Touched on the caller's thread only; the worker sees just the transfer it is
// handed.
#pragma once

#include "HTTPTransfer.h"
#include "TYPersistentStore.h"
#include "TYProtocol.h"
#include "TYThreadHandler.h"
#include "TYXMLConfig.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

struct _typrivatecontext {
    enum RequestKind : int32_t { kNone = 0, kIdentify = 1, kSubmit = 2, kRetrieveRange = 3, kRetrieveUser = 4 };

    _typrivatecontext();
    ~_typrivatecontext();

    int32_t userID = 0;
    tallyhold::UserToken userToken = {};
    std::unique_ptr<tallyhold::TYXMLConfig> config;
    int32_t requestKind = kNone;
    std::unique_ptr<tallyhold::TYThreadHandler> threadHandler;
    std::unique_ptr<tallyhold::HTTPTransfer> transfer;
    tallyhold::ScoreDumpOutput output;
    std::unique_ptr<tinyxml2::XMLDocument> replyDocument;
    std::string certificateAuthorityFile;
    // Why the last operation collected failed (TYGetFailureReason).
    std::string failureReason;
};

namespace tallyhold {

// Sets the context's identity and configuration from a store of `available`
// bytes: 0, TY_OTHER_FAILURE or TY_XML_PARSE_FAILED.
int32_t TYDecodePersistentStore(const unsigned char* store, size_t available, _typrivatecontext& context);
// Takes the identity of a checked store of the current version into the
// context and parses its configuration into a new one (none without text):
// 0 or TY_XML_PARSE_FAILED, the new configuration attached either way.
int32_t TYDecodeCurrentVersionStore(const StoreContents& contents, _typrivatecontext& context);

} // namespace tallyhold
