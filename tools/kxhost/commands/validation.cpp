#include "tools/kxhost/commands/validation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "simhost/simhost.h"
#include "tools/binimage/filebytes.h"
#include "tools/kxhost/checks/checks.h"
#include "tools/kxhost/checks/childprocess.h"
#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/documentfiles.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/report/reporttext.h"

#if defined(_WIN32)
#include <windows.h>

#include "simhost/system/widenames.h"
#endif

namespace kxhost {

namespace {

constexpr int32_t kMaxWrittenProblems = 12;

// The trace file of the check running in this process, if it keeps one.
std::ofstream& traceFile() {
    static std::ofstream file;
    return file;
}

void keepTrace() {
    std::ofstream& file = traceFile();
    if (!file.is_open()) return;
    for (const sim::Call& call : sim::trace()) {
        file << call.fn << "(";
        for (size_t i = 0; i < call.args.size(); ++i) file << (i ? ", " : "") << call.args[i];
        file << ")" << format(" version 0x%08X part %d", call.version, call.part);
        if (!call.text.empty()) file << " \"" << printable(call.text) << "\"";
        file << "\n";
    }
    file.flush();
    sim::clearTrace();
}

std::string tracePath(const ValidateOptions& options, const std::string& check) {
    return options.traceDir + "/" + check + ".trace";
}

bool isWindowsImage(const std::string& plugin) {
    const std::vector<uint8_t> bytes = ReadFileBytes(osPath(plugin));
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

// The bundled examples, then the documents named on the command line.
std::vector<std::string> documentsOf(const ValidateOptions& options) {
    std::vector<std::string> documents = bundledDocuments();
    documents.insert(documents.end(), options.documents.begin(), options.documents.end());
    return documents;
}

std::vector<const Check*> chosenChecks(const ValidateOptions& options) {
    const bool windows = isWindowsImage(options.plugin);
    std::vector<const Check*> chosen;
    for (const std::string& name : options.checks) {
        const auto& all = allChecks();
        if (std::none_of(all.begin(), all.end(), [&](const Check& c) { return name == c.name; })) {
            std::string names;
            for (const Check& c : all) names += (names.empty() ? "" : ", ") + std::string(c.name);
            throw usageError("--check " + name + ": there is no such check (checks: " + names +
                             ")");
        }
    }
    for (const Check& check : allChecks()) {
        if (!(windows ? check.forWindowsImage : check.forElfImage)) continue;
        if (!options.checks.empty() &&
            std::find(options.checks.begin(), options.checks.end(), check.name) ==
                options.checks.end())
            continue;
        chosen.push_back(&check);
    }
    return chosen;
}

#if defined(_WIN32)
std::string thisProgram() {
    wchar_t buffer[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 2);
    return sim::toUtf8(std::wstring(buffer, n < MAX_PATH * 2 ? n : 0));
}

// The command line that makes a kxhost run one check and nothing else.
std::vector<std::string> checkArguments(const ValidateOptions& options, const std::string& check) {
    std::vector<std::string> args{"validate", options.plugin, "--run-check", check};
    for (const std::string& document : options.documents) {
        args.push_back("--doc");
        args.push_back(document);
    }
    args.push_back("--seed");
    args.push_back(std::to_string(options.seed));
    if (options.hostVersionGiven) {
        args.push_back("--host-version");
        args.push_back(format("0x%08X", options.hostVersion));
    }
    if (!options.traceDir.empty()) {
        args.push_back("--trace");
        args.push_back(options.traceDir);
    }
    return args;
}
#endif

ChildOutcome runIsolated(const ValidateOptions& options, const Check& check) {
#if defined(_WIN32)
    const std::string program =
        options.checkProgram.empty() ? thisProgram() : nativePath(options.checkProgram);
    return runChildProgram(program, checkArguments(options, check.name), options.timeLimit);
#else
    return runForked([&](std::ostream& out) { runCheckHere(options, check.name, out); },
                     options.timeLimit);
#endif
}

} // namespace

void Findings::problem(const std::string& text) {
    if (++count_ <= kMaxWrittenProblems) out_ << text << "\n";
}

void Findings::close() {
    if (count_ > kMaxWrittenProblems)
        out_ << format("... and %d more\n", count_ - kMaxWrittenProblems);
    out_.flush();
}

const std::vector<Check>& allChecks() {
    static const std::vector<Check> checks = [] {
        std::vector<Check> all;
        addBinaryChecks(all);
        addEntryPointChecks(all);
        addNewPieceChecks(all);
        return all;
    }();
    return checks;
}

void runCheckHere(const ValidateOptions& options, const std::string& name, std::ostream& out) {
    installCrashHandler();
    const auto& all = allChecks();
    auto check =
        std::find_if(all.begin(), all.end(), [&](const Check& c) { return name == c.name; });
    Findings findings(out);
    if (check == all.end()) {
        findings.problem("there is no check " + name);
        findings.close();
        writeVerdict(out, false);
        return;
    }
    CheckContext context{options, documentsOf(options), keepTrace};
    if (!options.traceDir.empty()) {
        traceFile().open(osPath(tracePath(options, name)), std::ios::trunc);
        if (!traceFile()) findings.problem("cannot write the trace " + tracePath(options, name));
        // What the plug-in did up to a crash is what the trace is wanted for.
        onChildCrash(keepTrace);
    }
    sim::reset();
    try {
        check->run(context, findings);
    } catch (const Failure& e) {
        findings.problem(e.what());
    }
    keepTrace();
    findings.close();
    writeVerdict(out, !findings.any());
}

namespace {

// A document that cannot be used is the user's to mend, not a finding of
// the plug-in: it stops the validation before any check.
void checkDocuments(const ValidateOptions& options) {
    CommandFiles files;
    files.reads(options.plugin, kPluginInput);
    for (const std::string& document : options.documents) files.reads(document, kDocumentInput);
    files.check();
    for (const std::string& document : options.documents) {
        sim::reset();
        openDocument(document);
    }
    sim::reset();
}

} // namespace

int32_t validateCommand(const ValidateOptions& options, std::ostream& out) {
    checkDocuments(options);
    const std::vector<const Check*> checks = chosenChecks(options);
    if (!options.traceDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(osPath(options.traceDir), ignored);
        if (!std::filesystem::is_directory(osPath(options.traceDir), ignored))
            throw inputError("--trace " + options.traceDir + ": cannot make the folder");
    }
    out << "plug-in   " << options.plugin << "\n";
    for (const std::string& document : options.documents) out << "document  " << document << "\n";
    out << format("seed      %u\n\n", options.seed);
    const bool windows = isWindowsImage(options.plugin);
    int32_t passed = 0, failed = 0;
    for (const Check* check : checks) {
        const ChildOutcome outcome = runIsolated(options, *check);
        (outcome.passed ? passed : failed) += 1;
        if (outcome.passed && options.onlyFailed) continue;
        const char* what = windows || !check->whatForElf ? check->what : check->whatForElf;
        out << (outcome.passed ? "pass  " : "FAIL  ") << padded(check->name, 18) << what << "\n";
        std::string detail = outcome.findings;
        if (!outcome.ending.empty()) detail += "the check " + outcome.ending + "\n";
        if (!outcome.passed) {
            for (size_t at = 0; at < detail.size();) {
                const size_t end = detail.find('\n', at);
                out << "      " << detail.substr(at, end - at) << "\n";
                at = end == std::string::npos ? detail.size() : end + 1;
            }
        }
        if (!options.traceDir.empty())
            out << "      trace " << tracePath(options, check->name) << "\n";
    }
    out << format("\n%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : kExitFailure;
}

} // namespace kxhost
