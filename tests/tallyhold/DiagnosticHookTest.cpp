// Where the library's diagnostics go: a program's hook takes every line, from
// the caller's thread and from a context's worker alike, and standard output
// then stays empty; without a hook the lines are on standard output again.
#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Line {
    std::string text;
    int forTheUser;
    std::thread::id thread;
};

struct Collected {
    std::mutex mutex;
    std::vector<Line> lines;

    const Line* Find(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Line& line : lines) {
            if (line.text == text) {
                return &line;
            }
        }
        return nullptr;
    }
};

void Collect(const char* line, int forTheUser, void* context)
{
    Collected* collected = static_cast<Collected*>(context);
    std::lock_guard<std::mutex> lock(collected->mutex);
    collected->lines.push_back({line, forTheUser, std::this_thread::get_id()});
}

// The hook for the scope, and standard output again after it.
struct HookInUse {
    explicit HookInUse(Collected* collected) { TYSetDiagnosticHook(&Collect, collected); }
    ~HookInUse() { TYSetDiagnosticHook(nullptr, nullptr); }
};

} // namespace

TEST(DiagnosticHookTest, TheHookTakesTheWorkersLinesAndStandardOutputStaysEmpty)
{
    Collected collected;
    std::string output;
    {
        HookInUse hook(&collected);
        output = LibraryOutput([] {
            // Nothing listens on port 1: the transfer fails at once.
            TYContextHandle handle = ConfiguredContext("http://127.0.0.1:1/");
            ASSERT_NE(handle, nullptr);
            ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
            EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
            TYDestroyContext(handle);
        });
    }
    EXPECT_EQ(output, "");
    for (const char* text : {"worker thread launched", "CFStream error occurred!", "worker thread exiting"}) {
        const Line* line = collected.Find(text);
        ASSERT_NE(line, nullptr) << text;
        EXPECT_EQ(line->forTheUser, 0) << text;
        // Written on the context's worker, as the library writes it.
        EXPECT_NE(line->thread, std::this_thread::get_id()) << text;
    }

    // Without the hook the library writes on standard output again.
    const size_t heard = collected.lines.size();
    const std::vector<unsigned char> store = MakeStore(1, "abcdef", "", 2);
    output = LibraryOutput([&] { EXPECT_EQ(TYInitializeContext(store.data()), nullptr); });
    EXPECT_NE(output.find("Tallyhold data blob unknown version\n"), std::string::npos) << output;
    EXPECT_EQ(collected.lines.size(), heard);
}
