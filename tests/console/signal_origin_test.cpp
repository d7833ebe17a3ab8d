#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/signal_origin.h"

namespace {

int g_resultFd = -1;

// Tells the parent how the handler took the signal, then ends: a fault's
// instruction would only fault again if the handler returned.
extern "C" void noteOrigin(int /*sig*/, siginfo_t* info, void* /*context*/) {
    const char taken = sentByAnotherProcess(info->si_code, info->si_pid, getpid()) ? 'e' : 'c';
    (void)!write(g_resultFd, &taken, 1);
    _exit(0);
}

// Runs a child that takes sig with noteOrigin, says it is ready and then does what
// itself says; send, in the parent, is what another process does to it. Returns 'e'
// for an ending sent from outside, 'c' for a crash.
char originSeen(int sig, const std::function<void()>& itself,
                const std::function<void(pid_t)>& send) {
    int ready[2], result[2];
    if (pipe(ready) != 0 || pipe(result) != 0) return '?';
    const pid_t child = fork();
    if (child == 0) {
        g_resultFd = result[1];
        struct sigaction sa {};
        sa.sa_sigaction = noteOrigin;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
        (void)!write(ready[1], "r", 1);
        itself();
        for (;;) pause();
    }
    // Only the child holds the write ends: a child that dies without a word ends
    // the reads instead of leaving them waiting.
    close(ready[1]);
    close(result[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) == 1) send(child);
    char taken = '?';
    (void)!read(result[0], &taken, 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(result[0]);
    return taken;
}

void nothing() {}
void noSend(pid_t) {}

// A store to a page that may not be written: the kernel's SIGSEGV (a null pointer
// would be the sanitizers' to report first).
[[gnu::noinline]] void faultOnAProtectedPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) _exit(3); // nothing noted: the parent sees no answer
    *static_cast<volatile char*>(page) = 1;
}

} // namespace

// The crash signals as the kernel delivers them: sent by another process (kill,
// sigqueue, tgkill) they end the editor like SIGTERM; a fault, and what the process
// sends itself (abort, raise, kill of its own pid), is a crash.
TEST(SignalOrigin, OnlyASignalAnotherProcessSentIsAnEnding) {
    struct Case {
        const char* what;
        int sig;
        std::function<void()> itself;
        std::function<void(pid_t)> send;
        char taken;
    };
    const Case cases[] = {
        {"kill -SEGV", SIGSEGV, nothing, [](pid_t p) { kill(p, SIGSEGV); }, 'e'},
        {"kill -SYS", SIGSYS, nothing, [](pid_t p) { kill(p, SIGSYS); }, 'e'},
        {"kill -TRAP", SIGTRAP, nothing, [](pid_t p) { kill(p, SIGTRAP); }, 'e'},
        {"kill -ABRT", SIGABRT, nothing, [](pid_t p) { kill(p, SIGABRT); }, 'e'},
        {"sigqueue SIGBUS", SIGBUS, nothing, [](pid_t p) { sigqueue(p, SIGBUS, sigval{}); }, 'e'},
        {"tgkill SIGFPE", SIGFPE, nothing, [](pid_t p) { syscall(SYS_tgkill, p, p, SIGFPE); }, 'e'},
        {"abort()", SIGABRT, [] { std::abort(); }, noSend, 'c'},
        {"raise(SIGILL)", SIGILL, [] { raise(SIGILL); }, noSend, 'c'},
        {"kill of its own pid", SIGSEGV, [] { kill(getpid(), SIGSEGV); }, noSend, 'c'},
        {"a store to a page that may not be written", SIGSEGV, faultOnAProtectedPage, noSend, 'c'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(originSeen(c.sig, c.itself, c.send), c.taken);
    }
}
