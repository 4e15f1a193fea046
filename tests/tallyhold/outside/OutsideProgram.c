/* Uses the score library as any outside program would: its public header and
   libtallyhold.so, nothing of the game. Exits with 0 when every check holds. */
#define _POSIX_C_SOURCE 199309L /* nanosleep */

#include "Tallyhold.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Checks carry on after a failure, so one run reports as many problems as it can; main turns the
   count into the exit code. */
static int failures = 0;

static void Check(int condition, const char* what)
{
    if (!condition) {
        fprintf(stderr, "outside program: %s\n", what);
        ++failures;
    }
}

static const char* const kConfiguration =
    "<tallyhold><game name=\"Outside\" id=\"31\">"
    /* Port 1 on the loopback: nothing listens, so the transfer fails at once. */
    "<server timeout=\"5\" connecttimeout=\"5\">http://127.0.0.1:1/</server>"
    "<scoreboards><b id=\"3\" name=\"Only\"><f type=\"integer\" name=\"Points\"/></b></scoreboards>"
    "</game></tallyhold>";

/* Walks through a context's life in order: create, configure, save, restore, run one operation,
   destroy. Later checks depend on the configuration accepted near the start. */
int main(void)
{
    /* Exported for programs that set the HTTP client up and tear it down
       themselves. */
    HTTP_init();
    TYContextHandle handle = TYInitializeContext(NULL);
    Check(handle != NULL, "no context");
    /* Everything below needs the handle, so this is the one failed check that ends the program
       early. */
    if (handle == NULL) {
        return 1;
    }
    Check(TYIsContextInitialized(handle) == TY_NO_CONFIGURATION, "a new context has a configuration");
    Check(TYConfigureScoring(handle, kConfiguration) == TY_SUCCESS, "configuration refused");
    Check(TYGetGameID(handle) == 31, "game id");
    Check(TYGetScoreboardCount(handle) == 1, "board count");
    Check(TYGetScoreboardByIndex(handle, 0) != NULL && TYGetScoreboardByIndex(handle, 0)->id == 3, "board entry");
    Check(TYGetScoreboardByIndex(handle, 1) == NULL, "board past the end");

    int32_t size = TYGetPersistentStoreSize(handle);
    /* The reported size leaves out the text's terminator, hence the extra byte. */
    unsigned char* store = malloc((size_t)size + 1);
    Check(store != NULL && TYWritePersistentStore(handle, store) == TY_SUCCESS, "store not written");
    /* The header words are big-endian, so byte 3 is the low byte of the size and byte 7 that of
       the version. A size of 300 would put 44 in byte 3. */
    Check(store != NULL && store[3] == (unsigned char)size && store[7] == 1, "store header");

    /* A second context built from the store alone must know the game id without being configured. */
    TYContextHandle restored = TYInitializeContext(store);
    Check(restored != NULL && TYGetGameID(restored) == 31, "store not read back");
    TYDestroyContext(restored);
    free(store);

    /* Zero means only that the operation has started; its outcome comes from polling. */
    Check(TYAIdentifyUser(handle, "outside", "pw", "o@example.org", 1) == 0, "identify not started");
    int32_t result = TY_RUNNING;
    /* 20000 pauses of a millisecond allow at least 20 seconds, well beyond the 5 second timeouts
       configured above. */
    for (int polls = 0; polls < 20000 && result == TY_RUNNING; ++polls) {
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
        result = TYACheckOperation(handle);
    }
    Check(result == TY_TRANSFER_FAILED, "an unreachable server is not a transfer failure");
    /* The poll that returned the outcome also cleared it, so a program has to keep that value. */
    Check(TYACheckOperation(handle) == TY_NOTHING_PENDING, "outcome seen twice");

    /* Room for 40 hex digits and the terminator. */
    char hash[41];
    GenerateHashArgument(hash, "abc", 3);
    Check(strcmp(hash, "a9993e364706816aba3e25717850c26c9cd0d89d") == 0, "hash");

    Check(TYDestroyContext(handle) == TY_SUCCESS, "destroy");
    HTTP_teardown();
    return failures == 0 ? 0 : 1;
}
