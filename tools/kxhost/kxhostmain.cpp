#include "tools/kxhost/kxhostmain.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/commands/menucommand.h"
#if defined(KXHOST_WITH_MUSICXML)
#include "tools/kxhost/commands/bookcommands.h"
#include "tools/kxhost/commands/musicxmlcommands.h"
#include "tools/kxhost/page/servecommand.h"
#endif
#include "tools/kxhost/optionhints.h"
#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/commands/runcommand.h"
#include "tools/kxhost/commands/showcommand.h"
#include "tools/kxhost/commands/validation.h"

namespace kxhost {

namespace {

bool isDocumentName(const std::string& path) {
    // Exactly five characters are enough, so a file called just ".json" counts as a document.
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 5);
    // Lowers ASCII letters by hand, independent of the locale: "Song.JSON" has the tail ".json".
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".json";
}

// The file the user named, else the one kxhost finds by itself.
std::string namedOrFound(const std::string& named, std::string (*find)(), const char* missing) {
    // A given name is returned unchecked; whether the file exists shows when it is opened.
    if (!named.empty()) return named;
    std::string found = find();
    if (found.empty()) throw usageError(missing);
    return found;
}

std::string pluginOrDefault(const std::string& named) {
    return namedOrFound(
        named,
        defaultPlugin,
        "no plug-in named, and none was built beside kxhost; name the plug-in file");
}

std::string documentOrDefault(const std::string& named) {
    return namedOrFound(
        named,
        defaultDocument,
        "no document named, and the bundled example is not there; name a document file");
}

struct Arguments {
    std::string hostVersion = format("0x%08X", kCurrentHostVersion);
    std::string menuPlugin;
    std::string runPlugin, runDocument;
    std::string item, slots, part = "0", output;
    std::vector<std::string> measures;
    std::string validatePlugin, seed = "1", timeLimit = "60", runCheck;
    ValidateOptions validate;
    std::string showDocument;
    bool hexFlags = false;
    std::string servePlugin;
    int32_t port = 0;
};

// `run [PLUGIN] [DOC]`: a single file whose name ends in .json is the document.
void assignRunFiles(std::string plugin, std::string document, RunOptions& options) {
    // "run song.json" puts the name in the plug-in's place, and the swap moves it to the document
    // and leaves the plug-in to its default. With two names given nothing is swapped, whatever
    // their endings.
    if (document.empty() && isDocumentName(plugin)) std::swap(plugin, document);
    options.plugin = pluginOrDefault(plugin);
    options.document = documentOrDefault(document);
}

// A first word that names no subcommand is a mistyped one: the parser
// would only say that a subcommand is required.
void refuseUnknownSubcommand(const CLI::App& app, int32_t argc, const char* const* argv) {
    if (argc < 2) return;
    const std::string first = argv[1];
    if (first.empty() || first[0] == '-') return;
    std::string known;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->check_name(first)) return;
        known += (known.empty() ? "" : ", ") + command->get_name();
    }
    throw usageError("unknown subcommand '" + first + "' (known: " + known + ")");
}

} // namespace

int32_t kxhostMain(int32_t argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Arguments a;
    CLI::App app{"Loads a plug-in binary as the notation application would and runs it on a "
                 "document file.",
                 "kxhost"};
    // Paths like /tmp/doc.json are files, also in the Windows build under Wine.
    app.allow_windows_style_options(false);
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", std::string("kxhost ") + KXHOST_VERSION);

    CLI::App* menu =
        app.add_subcommand("menu", "Handshake with the plug-in and list its menu items.");
    menu->add_option("PLUGIN", a.menuPlugin, "plug-in file (default: the one built beside kxhost)");
    menu->add_option("--host-version", a.hostVersion, "version the host reports")
        ->capture_default_str();

    CLI::App* run = app.add_subcommand(
        "run", "Invoke a menu item on a selection; show the document before and after.");
    run->add_option("PLUGIN", a.runPlugin, "plug-in file (default: the one built beside kxhost)");
    run->add_option("DOC",
                    a.runDocument,
                    "document file (default: the bundled example); a lone *.json is the DOC");
    run->add_option("--item", a.item, "menu item index to invoke")->required();
    run->add_option("--measures",
                    a.measures,
                    "selected measures, A-B or A; again to run the item once more, on the result")
        ->required()
        ->allow_extra_args(false);
    run->add_option("--slots", a.slots, "selected staff slots, a-b (default: every staff)");
    run->add_option("--part", a.part, "part made current before the call")->capture_default_str();
    run->add_option("--host-version", a.hostVersion, "version the host reports")
        ->capture_default_str();
    run->add_option("-o,--output", a.output, "write the resulting document to this file");
    run->add_flag("--hex", a.hexFlags, "show measure flags as the hexadecimal flag words");
    // Before the MusicXML commands, which give this `show` their --svg picture.
    CLI::App* show = app.add_subcommand(
        "show", "List a document's staves by name and the expressions of each measure.");
    show->add_option("DOC", a.showDocument, "document file (default: the bundled example)");
#if defined(KXHOST_WITH_MUSICXML)
    MusicXmlCommands musicxml(app, *run);
    BookCommands books(app);
    CLI::App* serve = app.add_subcommand(
        "serve", "Serve the local page: open a score, click a measure, start a new piece there.");
    serve->add_option(
        "PLUGIN", a.servePlugin, "plug-in file (default: the one built beside kxhost)");
    serve->add_option("--port", a.port, "port on 127.0.0.1 (default: 0, one that is free)")
        ->check(CLI::Range(0, 65535));
    serve->add_option("--host-version", a.hostVersion, "version the host reports")
        ->capture_default_str();
#endif

    CLI::App* validate = app.add_subcommand(
        "validate", "Run the named checks of a plug-in, each in a process of its own.");
    validate->add_option(
        "PLUGIN", a.validatePlugin, "plug-in file (default: the one built beside kxhost)");
    validate->add_option("--doc", a.validate.documents, "also sweep this document (repeatable)");
    validate->add_option("--check", a.validate.checks, "run only this check (repeatable)");
    validate->add_flag("--only-failed", a.validate.onlyFailed, "report only the checks that fail");
    validate->add_option(
        "--trace", a.validate.traceDir, "keep each check's host calls in this folder");
    validate->add_option("--seed", a.seed, "picks the selections of the sweeps")
        ->capture_default_str();
    validate->add_option("--time-limit", a.timeLimit, "seconds one check may take (1 to 86400)")
        ->capture_default_str();
    validate->add_option("--host-version", a.hostVersion, "version the host reports")
        ->capture_default_str();
    // How a check process is started on Windows; not for people.
    validate->add_option("--run-check", a.runCheck)->group("");
    validate->add_option("--check-program", a.validate.checkProgram)->group("");

    try {
        refuseUnknownSubcommand(app, argc, argv);
        app.parse(argc, argv);
        if (validate->parsed()) {
            a.validate.hostVersion = parseVersion(a.hostVersion, "--host-version");
            a.validate.hostVersionGiven = validate->count("--host-version") > 0;
            a.validate.seed = parseVersion(a.seed, "--seed");
            a.validate.timeLimit = parseSeconds(a.timeLimit, "--time-limit");
            a.validate.plugin = pluginOrDefault(a.validatePlugin);
            if (!a.runCheck.empty()) {
                runCheckHere(a.validate, a.runCheck, out);
                return 0;
            }
            return validateCommand(a.validate, out);
        }
#if defined(KXHOST_WITH_MUSICXML)
        if (musicxml.dispatch(out, err)) return 0;
        if (books.dispatch(out, err)) return 0;
        if (serve->parsed()) {
            ServeOptions options;
            options.steps.plugin = pluginOrDefault(a.servePlugin);
            options.steps.hostVersion = parseVersion(a.hostVersion, "--host-version");
            options.port = a.port;
            serveCommand(options, out);
            return 0;
        }
#endif
        if (menu->parsed()) {
            MenuOptions options;
            options.hostVersion = parseVersion(a.hostVersion, "--host-version");
            options.plugin = pluginOrDefault(a.menuPlugin);
            menuCommand(options, out);
        } else if (show->parsed()) {
            const std::string document = documentOrDefault(a.showDocument);
            CommandFiles files;
            files.reads(document, kDocumentInput);
            files.check();
            showCommand(document, out);
        } else {
            RunOptions options;
            options.item = parseInt16(a.item, "--item");
            options.measures.clear();
            for (const std::string& measures : a.measures)
                options.measures.push_back(parseRange(measures, "--measures"));
            if (run->count("--slots") > 0) options.slots = parseRange(a.slots, "--slots");
            options.part = parseInt16(a.part, "--part");
            options.hostVersion = parseVersion(a.hostVersion, "--host-version");
            if (run->count("--output") > 0 && a.output.empty())
                throw usageError("-o \"\": expected the name of the file to write");
            options.output = a.output;
            options.hexFlags = a.hexFlags;
            options.hostVersionGiven = run->count("--host-version") > 0;
            assignRunFiles(a.runPlugin, a.runDocument, options);
#if defined(KXHOST_WITH_MUSICXML)
            musicxml.prepareRun(options, err);
#endif
#if defined(KXHOST_WITH_MUSICXML)
            musicxml.finishRun(runCommand(options, out), out);
#else
            runCommand(options, out);
#endif
        }
    } catch (const CLI::CallForHelp&) {
        out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands()[0]->help());
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        // A mistyped option comes first: what the parser says of it misleads.
        const std::string unknown = unknownOptionMessage(app, argc, argv);
        if (!unknown.empty()) {
            err << "kxhost: " << unknown << "\n";
            return kExitUsage;
        }
        err << "kxhost: " << e.what() << "\n"
            << "run 'kxhost --help' for the options\n";
        return kExitUsage;
    } catch (const Failure& e) {
        err << "kxhost: " << e.what() << "\n";
        return e.status();
    }
    return 0;
}

} // namespace kxhost
