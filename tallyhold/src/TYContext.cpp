// The exported interface of the score library.
#include "TYContext.h"

#include "TYOutput.h"
#include "TYPersistentStore.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <new>

_typrivatecontext::_typrivatecontext() : threadHandler(std::make_unique<tallyhold::TYThreadHandler>())
{
    threadHandler->setWorkFunction(&tallyhold::HTTPTransfer::httpThreadFunc);
}

// Members are destroyed in reverse order of declaration, which would free the transfer before the
// handler, hence the explicit reset.
_typrivatecontext::~_typrivatecontext()
{
    // The handler waits until a running operation has ended, then stops its
    // worker; the transfer the worker uses goes only after that.
    threadHandler.reset();
}

namespace tallyhold {

namespace {

_typrivatecontext* ContextOf(TYContextHandle handle)
{
    return handle != nullptr ? *handle : nullptr;
}

// The configuration an operation needs: one that names a server.
const char* ServerAddress(const _typrivatecontext& context)
{
    return context.config ? context.config->getBaseServerURL() : nullptr;
}

int32_t InterpretReply(_typrivatecontext& context);

// Reports an idle or busy worker at once. Past those two the worker has ended, so its transfer may
// be read on this thread: a failed transfer yields its own reason, a complete one goes to
// InterpretReply, which applies its effects to the context. The transfer stays in place for
// FinishPreviousOperation to free.
int32_t CheckOperation(_typrivatecontext& context)
{
    switch (context.threadHandler->getOperationStatus()) {
    case TYThreadHandler::kStatusIdle:
        return TY_NOTHING_PENDING;
    case TYThreadHandler::kStatusBusy:
        return TY_RUNNING;
    default:
        break;
    }
    const int32_t transferred = context.threadHandler->getOperationReturnValue();
    context.failureReason.clear();
    if (transferred != HTTPTransfer::kReadToEnd) {
        context.failureReason = context.transfer ? context.transfer->GetFailureReason() : std::string();
        return TY_TRANSFER_FAILED;
    }
    const int32_t outcome = InterpretReply(context);
    // An empty board and a user without a score are answers, not failures, so they get no reason.
    // For other outcomes the reason is taken from the reply, and identify replies have their own
    // reader.
    if (outcome != TY_DONE && outcome != TY_BOARD_EMPTY && outcome != TY_NO_USER_SCORE && context.transfer) {
        int32_t length = 0;
        const char* reply = context.transfer->GetReceivedData(&length);
        context.failureReason = context.requestKind == _typrivatecontext::kIdentify
                                    ? IdentifyReplyReason(reply, static_cast<size_t>(length))
                                    : ReplyReason(reply, static_cast<size_t>(length));
    }
    return outcome;
}

// Copies a text for the caller: at most capacity - 1 bytes and a zero byte.
int32_t CopyOut(const std::string& text, char* destination, int32_t capacity)
{
    if (destination == nullptr || capacity <= 0) {
        return 0;
    }
    // The check above makes capacity - 1 at least 0, so the subtraction cannot wrap. "hello" into
    // 4 bytes gives "hel", a zero byte and a result of 3; the cut counts bytes and may fall inside
    // a multi-byte character.
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return static_cast<int32_t>(length);
}

// Collects the outcome of the previous operation, when one was started, so
// that its effects (a new identity, a retrieve's rows) land where that
// operation was asked to put them; then frees its transfer. A previous
// operation still running is waited for on the caller's thread: the worker
// needs nothing from that thread, and every transfer ends by its time limits.
void FinishPreviousOperation(_typrivatecontext& context)
{
    if (!context.transfer) {
        return;
    }
    // CheckOperation is called here for its effects; its result is dropped once it is no longer
    // TY_RUNNING. The transfer may be freed only after that, because the worker holds a bare
    // pointer to it.
    while (CheckOperation(context) == TY_RUNNING) {
        context.threadHandler->waitWhileBusy();
    }
    context.transfer.reset();
}

// Callers have checked that ServerAddress is not null and have finished the previous operation,
// since the assignment to context.transfer destroys what was there. Address, settings and
// certificate file are copied into the transfer, so changing the context later does not touch what
// the worker reads.
int32_t LaunchOperation(_typrivatecontext& context, const char* page, int32_t kind,
                        std::unique_ptr<HTTPTransfer> transfer)
{
    std::string address = std::string(ServerAddress(context)) + page;
    transfer->SetURL(address.c_str());
    transfer->SetServerSettings(context.config->getServerSettings());
    transfer->SetCertificateAuthorityFile(context.certificateAuthorityFile);
    context.requestKind = kind;
    // The context takes ownership before the worker gets the bare pointer, and requestKind tells
    // InterpretReply later how to read the answer.
    context.transfer = std::move(transfer);
    return context.threadHandler->submitOperation(context.transfer.get(), nullptr);
}

// Picks the reader by the kind noted at launch. Identify is given the context's user id and token
// to fill; a retrieve uses the configuration and output attached when the reply is collected, so
// output must not change before then.
int32_t InterpretReply(_typrivatecontext& context)
{
    int32_t length = 0;
    const char* reply = context.transfer ? context.transfer->GetReceivedData(&length) : nullptr;
    size_t replyLength = static_cast<size_t>(length);
    switch (context.requestKind) {
    case _typrivatecontext::kIdentify:
        return InterpretIdentifyReply(reply, replyLength, context.userID, context.userToken);
    case _typrivatecontext::kSubmit:
        return InterpretSubmitReply(reply, replyLength);
    case _typrivatecontext::kRetrieveRange:
    case _typrivatecontext::kRetrieveUser:
        return InterpretScoreDump(reply, replyLength, context.config.get(), context.output, context.replyDocument);
    default:
        return TY_DONE;
    }
}

// Serves both retrieve calls. `from` is the start of a range for one and a user id for the other,
// where -1 stands for the context's own user.
int32_t StartRetrieve(TYContextHandle handle, int32_t kind, int32_t gameID, int32_t scoreboardID, int32_t from,
                      int32_t length, _tyscorerecord* records, int32_t* count, int32_t* total)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || ServerAddress(*context) == nullptr) {
        return TY_NO_CONFIGURATION;
    }
    try {
        // Collects an identification not yet polled, which sets the user.
        FinishPreviousOperation(*context);
        // The user's own scores need the user: the server would take id 0 for one.
        if (kind == _typrivatecontext::kRetrieveUser && from == -1 && context->userID == 0) {
            PrintLine("Tallyhold asks for no user's own score before the user is identified");
            return TY_NO_USER;
        }
        // Set only after the previous operation was collected, because that one still writes
        // through the old pointers. The caller's records, count and total must stay valid until
        // this operation is collected, which may be as late as the next start.
        context->output.records = records;
        context->output.capacity = records != nullptr && length > 0 ? length : 0;
        context->output.count = count;
        context->output.total = total;
        auto transfer = std::make_unique<HTTPTransfer>();
        if (kind == _typrivatecontext::kRetrieveRange) {
            AddRetrieveRangeFields(*transfer, gameID, scoreboardID, from, length);
        } else {
            AddRetrieveUserFields(*transfer, gameID, scoreboardID, from == -1 ? context->userID : from, length);
        }
        return LaunchOperation(*context, kRetrievePage, kind, std::move(transfer));
    } catch (const std::bad_alloc&) {
        return TY_OTHER_FAILURE;
    }
}

} // namespace

// Decoding goes into a separate StoreContents, so a store that is refused leaves the context as it
// was.
int32_t TYDecodePersistentStore(const unsigned char* store, size_t available, _typrivatecontext& context)
{
    StoreContents contents;
    int32_t result = DecodePersistentStore(store, available, contents);
    if (result != TY_SUCCESS) {
        return result;
    }
    return TYDecodeCurrentVersionStore(contents, context);
}

int32_t TYDecodeCurrentVersionStore(const StoreContents& contents, _typrivatecontext& context)
{
    context.userID = contents.userID;
    std::memcpy(context.userToken, contents.token, sizeof context.userToken);
    // Dropped before the test so that a store without a configuration does not leave the former
    // one attached.
    context.config.reset();
    if (contents.configuration == nullptr) {
        return TY_SUCCESS;
    }
    context.config = std::make_unique<TYXMLConfig>();
    return context.config->readXML(contents.configuration, contents.configurationLength);
}

} // namespace tallyhold

using namespace tallyhold;

extern "C" {

void TYSetDiagnosticHook(TYDiagnosticHook hook, void* hookContext)
{
    tallyhold::SetDiagnosticHook(hook, hookContext);
}

// Makes two allocations, the outer pointer first and holding null. If the second fails,
// TYDestroyContext frees the outer one and deletes a null context, which does nothing; if the
// first fails, it gets a null handle.
TYContextHandle TYInitializeContext(const void* store)
{
    TYContextHandle handle = nullptr;
    try {
        handle = new _typrivatecontext*(nullptr);
        *handle = new _typrivatecontext();
    } catch (const std::exception&) {
        PrintLine("Tallyhold unable to create a context");
        TYDestroyContext(handle);
        return nullptr;
    }
    if (store != nullptr) {
        auto bytes = static_cast<const unsigned char*>(store);
        // The caller passes no size, so StoreBytesToRead works it out from the store itself, which
        // must be there in full.
        if (TYDecodePersistentStore(bytes, StoreBytesToRead(bytes), **handle) != TY_SUCCESS) {
            PrintLine("Tallyhold unable to load persistent data blob");
            TYDestroyContext(handle);
            return nullptr;
        }
    }
    return handle;
}

// Accepts null. Otherwise it waits for a running transfer through the context's destructor and
// leaves the handle dangling, so it must not be used again.
int32_t TYDestroyContext(TYContextHandle handle)
{
    if (handle != nullptr) {
        delete *handle;
        delete handle;
    }
    return TY_SUCCESS;
}

int32_t TYConfigureScoring(TYContextHandle handle, const char* configuration)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr) {
        return TY_NO_CONFIGURATION;
    }
    // The new configuration replaces the old before it is parsed, so a failed parse does not bring
    // the old one back. A running transfer is unaffected, having its own copies.
    context->config = std::make_unique<TYXMLConfig>();
    return context->config->readXML(configuration);
}

int32_t TYIsContextInitialized(TYContextHandle handle)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || !context->config) {
        return TY_NO_CONFIGURATION;
    }
    // An id of 0 means no user. A started identification shows here only once its reply is
    // collected by TYACheckOperation or by the start of another operation.
    return context->userID == 0 ? TY_NO_USER : TY_SUCCESS;
}

int32_t TYGetFailureReason(TYContextHandle handle, char* text, int32_t capacity)
{
    const _typrivatecontext* context = ContextOf(handle);
    return CopyOut(context != nullptr ? context->failureReason : std::string(), text, capacity);
}

int32_t TYGetServerHost(TYContextHandle handle, char* text, int32_t capacity)
{
    const _typrivatecontext* context = ContextOf(handle);
    const char* address = context != nullptr ? ServerAddress(*context) : nullptr;
    return CopyOut(address != nullptr ? ServerHost(address) : std::string(), text, capacity);
}

int32_t TYGetGameID(TYContextHandle handle)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || !context->config) {
        return TY_NO_CONFIGURATION;
    }
    return context->config->getGameID();
}

int32_t TYGetScoreboardCount(TYContextHandle handle)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || !context->config) {
        return TY_NO_CONFIGURATION;
    }
    return context->config->getNumberOfScoreboards();
}

const _tyscoreboard* TYGetScoreboardByIndex(TYContextHandle handle, int32_t index)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || !context->config) {
        return nullptr;
    }
    return context->config->getIndexedScoreboard(index);
}

int32_t TYGetPersistentStoreSize(TYContextHandle handle)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || !context->config) {
        return static_cast<int32_t>(kStoreHeaderSize);
    }
    // TYWritePersistentStore is given no capacity, so the caller sizes the destination by this
    // value and must not change the configuration in between.
    return static_cast<int32_t>(kStoreHeaderSize) + context->config->XMLSize();
}

int32_t TYWritePersistentStore(TYContextHandle handle, void* destination)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || destination == nullptr) {
        return TY_OTHER_FAILURE;
    }
    std::string text = context->config ? context->config->printedText() : std::string();
    EncodePersistentStore(static_cast<unsigned char*>(destination), context->userID, context->userToken, text);
    return TY_SUCCESS;
}

int32_t TYSetCertificateAuthorityFile(TYContextHandle handle, const char* pemFile)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr) {
        return TY_NO_CONFIGURATION;
    }
    // Null clears the file, which leaves libcurl's own default. LaunchOperation copies the path,
    // so a change applies to operations started later.
    context->certificateAuthorityFile = pemFile != nullptr ? pemFile : "";
    return TY_SUCCESS;
}

int32_t TYAIdentifyUser(TYContextHandle handle, const char* userName, const char* password, const char* email,
                        int32_t autoCreate)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || ServerAddress(*context) == nullptr) {
        return TY_NO_CONFIGURATION;
    }
    try {
        // Settled first, since launching replaces the context's transfer. The new identity is not
        // set here but when the reply is collected.
        FinishPreviousOperation(*context);
        auto transfer = std::make_unique<HTTPTransfer>();
        AddIdentifyFields(*transfer, userName, password, email, autoCreate);
        return LaunchOperation(*context, kIdentifyPage, _typrivatecontext::kIdentify, std::move(transfer));
    } catch (const std::bad_alloc&) {
        return TY_OTHER_FAILURE;
    }
}

int32_t TYASubmitScore(TYContextHandle handle, int32_t scoreboardID, const _tyscorerecord* record)
{
    _typrivatecontext* context = ContextOf(handle);
    if (context == nullptr || ServerAddress(*context) == nullptr) {
        return TY_NO_CONFIGURATION;
    }
    // A server address implies a configuration, so config is not null here. Board and values are
    // checked before FinishPreviousOperation, so a bad record is turned down without waiting for a
    // running transfer.
    const _tyscoreboard* board = context->config->getScoreboard(scoreboardID);
    if (record == nullptr || board == nullptr) {
        PrintLine("Tallyhold has no scoreboard of that id; nothing submitted");
        return TY_OTHER_FAILURE;
    }
    if (!SubmittedValuesFit(*board, *record)) {
        PrintLine("Tallyhold submits no score with a float that is infinite or not a number");
        return TY_VALUE_OUT_OF_RANGE;
    }
    try {
        // Collects an identification not yet polled, which sets the user.
        FinishPreviousOperation(*context);
        // The server would take user id 0 for a user; a score needs one it handed out.
        if (context->userID == 0) {
            PrintLine("Tallyhold submits no score before the user is identified");
            return TY_NO_USER;
        }
        auto transfer = std::make_unique<HTTPTransfer>();
        // On false the local transfer is freed on return and nothing is sent.
        if (!AddSubmitFields(*transfer, *context->config, scoreboardID, context->userID, context->userToken,
                             *record)) {
            return TY_OTHER_FAILURE;
        }
        return LaunchOperation(*context, kSubmitPage, _typrivatecontext::kSubmit, std::move(transfer));
    } catch (const std::bad_alloc&) {
        return TY_OTHER_FAILURE;
    }
}

int32_t TYARetrieveScoreRange(TYContextHandle handle, int32_t gameID, int32_t scoreboardID, int32_t start,
                              int32_t length, _tyscorerecord* records, int32_t* count, int32_t* total)
{
    return StartRetrieve(handle, _typrivatecontext::kRetrieveRange, gameID, scoreboardID, start, length, records,
                         count, total);
}

int32_t TYARetrieveUserScore(TYContextHandle handle, int32_t gameID, int32_t scoreboardID, int32_t userID,
                             int32_t length, _tyscorerecord* records, int32_t* count, int32_t* total)
{
    return StartRetrieve(handle, _typrivatecontext::kRetrieveUser, gameID, scoreboardID, userID, length, records,
                         count, total);
}

int32_t TYACheckOperation(TYContextHandle handle)
{
    // Polls without waiting for the transfer; a call that finds it ended also applies its effects,
    // on the caller's thread.
    _typrivatecontext* context = ContextOf(handle);
    return context != nullptr ? CheckOperation(*context) : TY_NOTHING_PENDING;
}

} // extern "C"
