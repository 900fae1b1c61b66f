#include "tools/kxhost/checks/childprocess.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "tools/kxhost/report/reporttext.h"

#if defined(_WIN32)
#include <windows.h>

#include "simhost/system/widenames.h"
#else
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace kxhost {

namespace {

constexpr const char* kVerdictPass = "verdict: pass";
constexpr const char* kVerdictFail = "verdict: fail";
constexpr const char* kVerdictCrash = "verdict: crashed ";

std::function<void()>& lastWords() {
    static std::function<void()> words;
    return words;
}

// Splits what the child wrote into its findings and its verdict.
ChildOutcome readChildText(const std::string& text) {
    ChildOutcome outcome;
    size_t start = 0;
    bool verdict = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line == kVerdictPass || line == kVerdictFail) {
            outcome.passed = line == kVerdictPass;
            verdict = true;
        } else if (line.compare(0, std::strlen(kVerdictCrash), kVerdictCrash) == 0) {
            outcome.ending = line.substr(std::strlen("verdict: "));
            verdict = true;
        } else if (!line.empty()) {
            outcome.findings += line + "\n";
        }
    }
    if (!verdict) outcome.ending = "ended without a verdict";
    return outcome;
}

#if defined(_WIN32)
void writeRaw(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE),
              text.data(),
              static_cast<DWORD>(text.size()),
              &written,
              nullptr);
}

LONG WINAPI crashed(EXCEPTION_POINTERS* info) {
    std::fflush(stdout);
    std::cout.flush();
    if (lastWords()) lastWords()();
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    writeRaw(format("\n%s(exception 0x%08lX)\n", kVerdictCrash, static_cast<unsigned long>(code)));
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// One argument as the C runtime of the child splits its command line again.
std::string quoted(const std::string& arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}
#else
int gCrashFd = 1;

void crashed(int signal) {
    if (lastWords()) lastWords()();
    char line[64];
    int n = std::snprintf(line, sizeof line, "\n%s(signal %d)\n", kVerdictCrash, signal);
    if (n > 0 && write(gCrashFd, line, static_cast<size_t>(n)) < 0) _exit(4);
    _exit(3);
}

#if defined(__SANITIZE_ADDRESS__)
// A checking build's sanitizer takes the fault first, reports it on standard
// error and ends the process; the check still has to say that it crashed.
void sanitizerStopped() {
    if (lastWords()) lastWords()();
    const char line[] = "\nverdict: crashed (stopped by the sanitizer, see its report)\n";
    if (write(gCrashFd, line, sizeof line - 1) < 0) _exit(4);
}
#endif

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// How often a check whose pipe stays quiet is asked whether it has ended.
constexpr int kEndCheckMs = 50;

// What an ended child wrote and the pipe still holds, without waiting for
// writers it left behind.
void readWhatIsLeft(int fd, std::string& text) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
}

std::string signalName(int signal) {
    const char* name = strsignal(signal);
    return format("(signal %d, %s)", signal, name ? name : "unknown");
}
#endif

} // namespace

void writeVerdict(std::ostream& out, bool passed) {
    out << (passed ? kVerdictPass : kVerdictFail) << "\n";
    out.flush();
}

void onChildCrash(std::function<void()> words) { lastWords() = std::move(words); }

#if defined(_WIN32)
void installCrashHandler() {
    // No dialog and no debugger: the validator is waiting for an answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(crashed);
}

ChildOutcome
runChildProgram(const std::string& program, const std::vector<std::string>& args, int32_t seconds) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        ChildOutcome failed;
        failed.ending = "could not be started (no pipe)";
        return failed;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // Wide, so that every name reaches the check as it was typed.
    std::string line = quoted(program);
    for (const std::string& arg : args) line += " " + quoted(arg);
    std::wstring wideProgram, wideLine;
    sim::toWide(program, &wideProgram);
    sim::toWide(line, &wideLine);
    std::vector<wchar_t> commandLine(wideLine.begin(), wideLine.end());
    commandLine.push_back(0);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(wideProgram.c_str(),
                                        commandLine.data(),
                                        nullptr,
                                        nullptr,
                                        TRUE,
                                        0,
                                        nullptr,
                                        nullptr,
                                        &startup,
                                        &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        ChildOutcome failed;
        failed.ending =
            format("could not be started (error %lu)", static_cast<unsigned long>(GetLastError()));
        return failed;
    }
    std::string text;
    const ULONGLONG deadline = GetTickCount64() + 1000ULL * static_cast<ULONGLONG>(seconds);
    bool timedOut = false;
    for (;;) {
        const bool ended = WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0;
        DWORD available = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
            text.append(buffer, got);
        }
        if (ended) break;
        if (GetTickCount64() >= deadline) {
            TerminateProcess(process.hProcess, 9);
            WaitForSingleObject(process.hProcess, INFINITE);
            timedOut = true;
            break;
        }
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    ChildOutcome outcome = readChildText(text);
    if (timedOut)
        outcome.ending = format("did not finish within the time limit of %d s", seconds);
    else if (!outcome.ending.empty() && outcome.ending == "ended without a verdict")
        outcome.ending += format(" (exit status %lu)", static_cast<unsigned long>(status));
    if (!outcome.ending.empty()) outcome.passed = false;
    return outcome;
}
#else
void installCrashHandler() {
    struct sigaction action {};
    action.sa_handler = crashed;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signal, &action, nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(sanitizerStopped);
#endif
}

ChildOutcome runForked(const std::function<void(std::ostream&)>& check, int32_t seconds) {
    int fds[2];
    ChildOutcome outcome;
    if (pipe(fds) != 0) {
        outcome.ending = "could not be started (no pipe)";
        return outcome;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        outcome.ending = "could not be started (no process)";
        return outcome;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        close(fds[1]);
        gCrashFd = 1;
        installCrashHandler();
        check(std::cout);
        std::cout.flush();
        std::fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    const double deadline = now() + seconds;
    bool timedOut = false, ended = false;
    int status = 0;
    for (;;) {
        const double left = deadline - now();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        const int waitMs = std::min(static_cast<int>(left * 1000) + 1, kEndCheckMs);
        if (poll(&wait, 1, waitMs) > 0) {
            char buffer[4096];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
            if (got > 0) text.append(buffer, static_cast<size_t>(got));
        }
        // The check ends with its own process: a process the plug-in started
        // may hold the pipe open long after the verdict was written.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            readWhatIsLeft(fds[0], text);
            break;
        }
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    while (!ended && waitpid(pid, &status, 0) < 0) {}
    outcome = readChildText(text);
    if (timedOut)
        outcome.ending = format("did not finish within the time limit of %d s", seconds);
    else if (WIFSIGNALED(status) && outcome.ending == "ended without a verdict")
        outcome.ending = "crashed " + signalName(WTERMSIG(status));
    else if (outcome.ending == "ended without a verdict")
        outcome.ending += format(" (exit status %d)", WEXITSTATUS(status));
    if (!outcome.ending.empty()) outcome.passed = false;
    return outcome;
}
#endif

} // namespace kxhost
