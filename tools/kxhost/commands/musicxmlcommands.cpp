#include "tools/kxhost/commands/musicxmlcommands.h"

#include <filesystem>
#include <map>

#include "musicxml/score.h"
#include "simhost/simhost.h"
#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/commands/scoreinhost.h"
#include "tools/kxhost/commands/scoreinput.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/replacefile.h"
#include "tools/kxhost/report/engraving.h"
#include "tools/kxhost/report/layoutpicture.h"
#include "tools/kxhost/report/runexplanations.h"
#include "tools/kxhost/report/runreport.h"

namespace kxhost {

namespace {

// The files of "ID=FILE" part layouts; a layout written otherwise is refused
// when it is read.
void readsPartLayouts(const std::vector<std::string>& partLayouts, CommandFiles& files) {
    for (const std::string& given : partLayouts) {
        const size_t equals = given.find('=');
        if (equals != std::string::npos) files.reads(given.substr(equals + 1), kScoreInput);
    }
}

musicxml::Score readScore(const std::string& path) {
    try {
        return musicxml::Score::read(path, path);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

// Loads the score into the host as a new document; warnings go to `err`. Each
// "ID=FILE" of `partLayouts` gives linked part ID the layout of FILE.
musicxml::Score importInto(const std::string& path,
                           const std::vector<std::string>& partLayouts,
                           std::ostream& err) {
    musicxml::Score score = readScore(path);
    std::vector<musicxml::Score> layouts;
    std::map<int16_t, size_t> layoutOf;
    for (const std::string& given : partLayouts) {
        const size_t equals = given.find('=');
        if (equals == std::string::npos)
            throw usageError("--part-layout " + given + ": write it ID=FILE");
        const int16_t id = parseInt16(given.substr(0, equals), "--part-layout");
        if (id < 1 || size_t(id) > score.parts().size())
            throw usageError("--part-layout " + given + ": the score has linked parts 1 to " +
                             std::to_string(score.parts().size()));
        layouts.push_back(readScore(given.substr(equals + 1)));
        layoutOf[id] = layouts.size() - 1;
    }
    std::map<int16_t, const musicxml::Score*> own;
    for (const auto& [id, index] : layoutOf) own[id] = &layouts[index];
    loadScore(score, own, err);
    return score;
}

void openDocumentFile(const std::string& path) {
    sim::reset();
    sim::FileResult opened = sim::openDocument(path);
    if (!opened.ok) throw inputError(opened.error);
}

// The host's current document written into the score it came from.
std::string exportedText(const std::string& original) {
    musicxml::Score score = readScore(original);
    return exportedScore(score);
}

std::string withExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

size_t systemCount(const Snapshot& s) {
    return s.parts.empty() ? 0 : s.parts.front().systems.size();
}

// A folder render writes pages into, their format, and its option.
struct PageFolder {
    std::string folder;
    PageFormat format;
    const char* option;
};

// The folders asked for; a usage error when none is.
std::vector<PageFolder> pageFolders(const std::string& pngFolder, const std::string& svgFolder) {
    std::vector<PageFolder> folders;
    if (!pngFolder.empty()) folders.push_back({pngFolder, PageFormat::png, "--png"});
    if (!svgFolder.empty()) folders.push_back({svgFolder, PageFormat::svg, "--svg"});
    if (folders.empty()) throw usageError("render: --png DIR or --svg DIR says where the pages go");
    return folders;
}

// A score's pages are named after it.
std::string pageStem(const std::string& score) {
    return std::filesystem::u8path(score).stem().u8string();
}

// The scores read and the pages written into each folder. Two scores of one
// name would have the second's pages replace the first's.
void renderFiles(const std::vector<std::string>& scores,
                 const std::vector<PageFolder>& folders,
                 CommandFiles& files) {
    std::map<std::string, std::string> scoreOfStem;
    for (const std::string& score : scores) {
        const std::string stem = pageStem(score);
        const auto [named, fresh] = scoreOfStem.emplace(stem, score);
        if (!fresh)
            throw inputError(score + ": its pages " + stem + "-N would replace those of " +
                             named->second + "; render the two one at a time");
        files.reads(score, kScoreInput);
        for (const PageFolder& folder : folders) {
            const PageFormat format = folder.format;
            const FolderFiles pages{
                stem + "-N." + extensionOf(format),
                [stem, format](const std::string& name) { return isPageFile(name, stem, format); }};
            files.writesInto(folder.folder, pages, folder.option);
        }
    }
}

// Each score's pages in each folder asked for.
void renderScores(const std::vector<std::string>& scores,
                  Engraver engraver,
                  const std::vector<PageFolder>& folders,
                  std::ostream& out) {
    for (const std::string& score : scores) {
        for (const PageFolder& folder : folders) {
            for (const std::string& page :
                 engrave(engraver, score, folder.folder, pageStem(score), folder.format))
                out << "engraved  " << page << "\n";
        }
    }
}

} // namespace

MusicXmlCommands::MusicXmlCommands(CLI::App& app, CLI::App& run) {
    import_ = app.add_subcommand("import", "Make a document of a MusicXML score's layout.");
    import_->add_option("SCORE", importScore_, "MusicXML score, plain or compressed (.mxl)")
        ->required();
    import_->add_option("-o,--output", importOutput_, "document file (default: SCORE as .json)");
    const char* partLayoutHelp =
        "ID=FILE: linked part ID takes the layout of FILE, the score exported for that part";
    import_->add_option("--part-layout", partLayouts_, partLayoutHelp);

    export_ =
        app.add_subcommand("export", "Write a document's layout back into the score it came from.");
    export_->add_option("DOC", exportDocument_, "document file")->required();
    export_->add_option("--into", exportInto_, "the MusicXML score the document was imported from")
        ->required();
    export_->add_option("-o,--output", exportOutput_, "the MusicXML file to write")->required();

    render_ = app.add_subcommand("render", "Engrave MusicXML scores as PNG or SVG pages.");
    render_->add_option("SCORE", renderScores_, "MusicXML scores, plain or compressed (.mxl)")
        ->required();
    render_->add_option("--png", renderPngFolder_, "folder for PNG pages");
    render_->add_option("--svg", renderSvgFolder_, "folder for SVG pages");
    render_->add_option("--engine", renderEngine_, "verovio (the file's numbers) or musescore")
        ->capture_default_str();

    // `show` may come with a listing of its own; the picture is an option of it.
    show_ = nullptr;
    for (CLI::App* sub : app.get_subcommands([](CLI::App* a) { return a->get_name() == "show"; }))
        show_ = sub;
    ownShow_ = show_ == nullptr;
    if (ownShow_) {
        show_ = app.add_subcommand("show", "Draw a document's layout.");
        show_->add_option("DOC", showDocument_, "document file")->required();
    }
    CLI::Option* svg =
        show_->add_option("--svg", showSvg_, "draw each part's systems into this SVG file");
    if (ownShow_) svg->required();

    run.add_option("--musicxml",
                   runScore_,
                   "run on this MusicXML score instead of a document; -o writes MusicXML");
    run.add_option("--part-layout", partLayouts_, partLayoutHelp);
    run.add_option("--svg", runSvg_, "draw the layout before and after into this SVG file");
    run.add_option("--report",
                   runReport_,
                   "write an HTML report of a --musicxml run, the engraving before and after");
}

bool MusicXmlCommands::dispatch(std::ostream& out, std::ostream& err) {
    if (import_->parsed()) {
        const std::string output =
            importOutput_.empty() ? withExtension(importScore_, ".json") : importOutput_;
        CommandFiles files;
        files.reads(importScore_, kScoreInput);
        readsPartLayouts(partLayouts_, files);
        files.writes(output, "-o");
        files.check();
        musicxml::Score score = importInto(importScore_, partLayouts_, err);
        sim::FileResult saved = sim::saveDocument(output);
        if (!saved.ok) throw inputError(saved.error);
        const Snapshot document = takeSnapshot();
        out << "imported  " << importScore_ << ": " << score.parts().size() << " part(s), "
            << score.layout().front().measures.size() << " measures, " << systemCount(document)
            << " systems\n"
            << "written   " << output << "\n";
        return true;
    }
    if (export_->parsed()) {
        CommandFiles files;
        files.reads(exportDocument_, kDocumentInput);
        files.reads(exportInto_, kScoreInput);
        files.writes(exportOutput_, "-o");
        files.check();
        openDocumentFile(exportDocument_);
        replaceFile(exportOutput_, exportedText(exportInto_));
        out << "written   " << exportOutput_ << "\n";
        return true;
    }
    if (show_->parsed() && !showSvg_.empty()) {
        std::string document = showDocument_;
        for (const CLI::Option* option : show_->get_options())
            if (document.empty() && option->get_positional() && option->count() > 0)
                document = option->as<std::string>();
        if (document.empty()) document = defaultDocument();
        CommandFiles files;
        files.reads(document, kDocumentInput);
        files.writes(showSvg_, "--svg");
        files.check();
        openDocumentFile(document);
        replaceFile(showSvg_, layoutPicture(std::nullopt, takeSnapshot()));
        out << "drawn     " << showSvg_ << "\n";
        // A `show` of the command line's own goes on to list the document.
        return ownShow_;
    }
    if (render_->parsed()) {
        const Engraver engraver = parseEngraver(renderEngine_);
        const std::vector<PageFolder> folders = pageFolders(renderPngFolder_, renderSvgFolder_);
        CommandFiles files;
        renderFiles(renderScores_, folders, files);
        files.check();
        renderScores(renderScores_, engraver, folders, out);
        return true;
    }
    return false;
}

void MusicXmlCommands::prepareRun(RunOptions& options, std::ostream& err) {
    if (!partLayouts_.empty() && runScore_.empty())
        throw usageError("--part-layout: a part layout is for a --musicxml score");
    if (!runReport_.empty() && runScore_.empty())
        throw usageError("--report: the report engraves a --musicxml score");
    if (!runReport_.empty()) options.files.writes(runReport_, "--report");
    if (!runSvg_.empty()) options.files.writes(runSvg_, "--svg");
    if (!runScore_.empty()) {
        const std::string score = runScore_;
        options.document = score;
        options.documentKind = kScoreInput;
        readsPartLayouts(partLayouts_, options.files);
        // The score read for the import is the one the result goes into:
        // reading and parsing it again would double the path's largest cost.
        options.openInput = [this, score, &err] {
            imported_.emplace(importInto(score, partLayouts_, err));
        };
        options.writeOutput = [this](const std::string& output) {
            replaceFile(output, exportedScore(*imported_));
        };
    }
}

void MusicXmlCommands::finishRun(const RunOutcome& run, std::ostream& out) {
    if (!runSvg_.empty()) {
        replaceFile(runSvg_, layoutPicture(run.before, run.after));
        out << "drawn     " << runSvg_ << "\n";
    }
    if (runReport_.empty()) return;
    // The score keeps the text it was read from; export writes into its tree only.
    replaceFile(runReport_, runReport(runScore_, imported_->text(), exportedText(runScore_), run));
    out << "reported  " << runReport_ << "\n";
}

} // namespace kxhost
