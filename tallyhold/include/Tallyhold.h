/*
 * Tallyhold: the online score library of Orvex Saltra.
 *
 * A plain C interface on a context handle. A context identifies one player
 * with the score server, submits scores with a hash the server can check and
 * retrieves score lists. Each context has one worker thread that performs the
 * HTTP transfers; every function of this header is meant to be called from one
 * thread (the caller's), never from two at once on the same context.
 *
 * Functions whose names begin TYA only start an operation and return at once
 * (0 when it was queued); poll TYACheckOperation until it returns something
 * other than TY_RUNNING. The first poll after the end returns the outcome,
 * later polls TY_NOTHING_PENDING. One operation per context runs at a time: a
 * start while the previous one runs waits on the caller's thread until it has
 * ended, and a start collects an outcome not yet polled (an identification
 * sets the user, a retrieve fills its rows) before its own request goes out.
 * Every transfer has time limits (see TYConfigureScoring), so a running
 * operation always ends and the wait with it.
 *
 * Diagnostics are single lines on standard output, or where the program sends
 * them (TYSetDiagnosticHook). Passwords, tokens, request addresses and bodies
 * are never printed.
 *
 * The persistent store is a byte block holding the user's identity and the
 * configuration; the caller keeps it (size TYGetPersistentStoreSize + 1) and
 * hands it back to TYInitializeContext. Its numbers are big-endian.
 */
#ifndef TALLYHOLD_H
#define TALLYHOLD_H

#include <stdint.h>

#if defined(__GNUC__)
#define TY_EXPORT __attribute__((visibility("default")))
#else
#define TY_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes: 0 or a value on success, negative for every other outcome. */
enum {
    TY_SUCCESS = 0,
    TY_TRANSFER_FAILED = -3,      /* no connection, stream error, timeout, status not 2xx, reply too big */
    TY_OTHER_FAILURE = -5,        /* bad store, bad identification reply, unknown scoreboard, no digest */
    TY_NO_CONFIGURATION = -6,     /* no configuration, or one without a server address */
    TY_NO_USER = -7,              /* configured but not identified */
    TY_XML_PARSE_FAILED = -8,     /* configuration, store or score list did not parse */
    TY_NOTHING_PENDING = -10,
    TY_RUNNING = -11,
    TY_DONE = -12,                /* the operation ended and succeeded */
    TY_IDENTIFY_REFUSED = -13,
    TY_REFUSED = -14,             /* submission refused, score list missing or an error reply */
    TY_BOARD_EMPTY = -15,         /* the server's error code 5: no scores on the board */
    TY_NO_USER_SCORE = -16,       /* the server's error code 4: the user has no score on the board */
    TY_VALUE_OUT_OF_RANGE = -18   /* a submitted float that is not finite (nothing sent), or a score list
                                     value beyond its field (no row written) */
};

/* One score, for a submission or as a retrieved row. Texts are zero-terminated. */
struct _tyscorerecord {
    char username[32];
    int32_t userid;
    int32_t rank;                 /* 1 = best */
    int64_t timestamp;            /* retrieve only */
    int32_t gametime;
    char text[64];
    char text2[64];
    int64_t integer;
    int64_t integer2;
    double float1;                /* the "fscore" field */
    double float2;                /* the "fscore2" field */
};

/* One configured scoreboard. A non-empty field name means the board carries
   that field; the names themselves are only kept. */
struct _tyscoreboard {
    char name[128];
    int32_t id;
    char timestamp[64];
    char gametime[64];
    char text[64];
    char text2[64];
    char integer[64];
    char integer2[64];
    char float1[64];
    char float2[64];
    char data[64];
};

typedef struct _typrivatecontext** TYContextHandle;

/* A new context; with a store, the identity and configuration it holds.
   NULL when the store cannot be decoded. */
TY_EXPORT TYContextHandle TYInitializeContext(const void* store);
/* Waits until a running operation has ended (its transfer's own time limits
   bound the wait), stops the worker and frees everything. Returns 0. */
TY_EXPORT int32_t TYDestroyContext(TYContextHandle handle);

/* Replaces the configuration with a zero-terminated XML text; the identity is
   kept. TY_XML_PARSE_FAILED leaves an empty configuration. The document:

     <anyroot>
       <game name="..." id="7">
         <server timeout="30" connecttimeout="10">https://host/path/</server>
         <scoreboards>
           <anyname id="3" name="Board">
             <anyname type="integer" name="Score"/>   (types: timestamp gametime text
           </anyname>                                   text2 integer integer2 float float2 data)
         </scoreboards>
       </game>
     </anyroot>

   The server's optional attributes: "timeout" (whole transfer) and
   "connecttimeout" in seconds (defaults 30 and 10), and "plainhttp":
   a plain http:// server address is refused (every transfer fails) unless it
   is "allow", for a test server on this machine: even then only a loopback
   address (127.0.0.0/8, [::1] or localhost) is reached, and never through a
   proxy; any other host is refused before anything is sent. Certificates of
   an https server are always verified. */
TY_EXPORT int32_t TYConfigureScoring(TYContextHandle handle, const char* configuration);

/* TY_NO_CONFIGURATION, TY_NO_USER or TY_SUCCESS. */
TY_EXPORT int32_t TYIsContextInitialized(TYContextHandle handle);
TY_EXPORT int32_t TYGetGameID(TYContextHandle handle);
TY_EXPORT int32_t TYGetScoreboardCount(TYContextHandle handle);
/* NULL without configuration or when the index is out of range. The entry stays
   valid until the context is reconfigured or destroyed. */
TY_EXPORT const struct _tyscoreboard* TYGetScoreboardByIndex(TYContextHandle handle, int32_t index);

/* The store's size in bytes; the caller provides size + 1 bytes to the writer. */
TY_EXPORT int32_t TYGetPersistentStoreSize(TYContextHandle handle);
TY_EXPORT int32_t TYWritePersistentStore(TYContextHandle handle, void* destination);

/* Trusts the certificate authorities of a PEM file for this context's https
   transfers in place of the system's. A test setting: the game never calls it,
   and the configuration document cannot change what is trusted. NULL returns to
   the system's authorities. Verification itself cannot be turned off. */
TY_EXPORT int32_t TYSetCertificateAuthorityFile(TYContextHandle handle, const char* pemFile);

/* Identifies the user, creating the account when autoCreate is not 0. The
   password travels in the request body only. */
TY_EXPORT int32_t TYAIdentifyUser(TYContextHandle handle, const char* userName, const char* password,
                                  const char* email, int32_t autoCreate);
/* Nothing is sent when the configuration has no such board (TY_OTHER_FAILURE),
   before the user is identified (TY_NO_USER), or when a float the board
   carries is infinite or not a number (TY_VALUE_OUT_OF_RANGE). */
TY_EXPORT int32_t TYASubmitScore(TYContextHandle handle, int32_t scoreboardID,
                                 const struct _tyscorerecord* record);
/* records holds `length` entries; count and total are written by the poll that
   returns the outcome, so they must live until then. */
TY_EXPORT int32_t TYARetrieveScoreRange(TYContextHandle handle, int32_t gameID, int32_t scoreboardID,
                                        int32_t start, int32_t length, struct _tyscorerecord* records,
                                        int32_t* count, int32_t* total);
/* userID -1 means this context's user. */
TY_EXPORT int32_t TYARetrieveUserScore(TYContextHandle handle, int32_t gameID, int32_t scoreboardID,
                                       int32_t userID, int32_t length, struct _tyscorerecord* records,
                                       int32_t* count, int32_t* total);
TY_EXPORT int32_t TYACheckOperation(TYContextHandle handle);
/* Why the last operation whose outcome TYACheckOperation returned failed, in
   words a player can read: for TY_TRANSFER_FAILED why the transfer failed (no
   connection, a timeout, the server's HTTP status ...), for a refusal the
   server's own text (its reply, or the text of its error element; of an
   identification reply only what stands before its token field), with
   control characters as blanks. Writes at most capacity - 1 bytes and a zero
   byte; an empty text when the operation succeeded or no reason is known.
   Returns the length written. */
TY_EXPORT int32_t TYGetFailureReason(TYContextHandle handle, char* text, int32_t capacity);
/* The host name of the configured score server, as TYGetFailureReason writes
   its text; empty without a configuration or when the address names none. */
TY_EXPORT int32_t TYGetServerHost(TYContextHandle handle, char* text, int32_t capacity);

/* Where the library's diagnostic lines go. A hook receives each line whole
   (without a line break) instead of standard output, on the thread that wrote
   it: the caller's, or the worker of a context. for_the_user is 1 for a line
   that tells the user something to act on (online scores are off because the
   HTTP client cannot be loaded), 0 for a trace of the library's work. A NULL
   hook puts standard output back; once this returns, the hook it replaced is
   not called again. The setting is the process's, for every context. */
typedef void (*TYDiagnosticHook)(const char* line, int for_the_user, void* hook_context);
TY_EXPORT void TYSetDiagnosticHook(TYDiagnosticHook hook, void* hook_context);

/* Set-up and tear-down of the HTTP client, for programs that call them; they
   do nothing, as the client is opened by the first transfer and kept. */
TY_EXPORT void HTTP_init(void);
TY_EXPORT void HTTP_teardown(void);

/* The SHA-1 digest of the bytes as 40 lowercase hexadecimal digits and a zero
   byte; output holds at least 41 characters. */
TY_EXPORT void GenerateHashArgument(char* output, const void* bytes, int32_t length);
/* Decimal texts to numbers, as the score lists are read. */
TY_EXPORT void InterpretTimestamp(int64_t* out, const char* text);
TY_EXPORT void InterpretTimeField(int32_t* out, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* TALLYHOLD_H */
