#include "tools/kxhost/report/engraving.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "musicxml/score.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/report/externalprogram.h"

namespace kxhost {

namespace {

namespace fs = std::filesystem;

fs::path pageFile(const std::string& directory, const std::string& stem, int n, PageFormat f) {
    return fs::path(directory) / (stem + "-" + std::to_string(n) + "." + extensionOf(f));
}

void makeFolder(const std::string& directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) throw inputError(directory + ": cannot make the folder: " + error.message());
}

// Pages of an earlier, longer engraving would pass for this one's: every
// STEM-N of the format goes, whatever N.
void removeOldPages(const std::string& directory, const std::string& stem, PageFormat format) {
    std::error_code error;
    std::vector<fs::path> old;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (isPageFile(entry.path().filename().string(), stem, format)) old.push_back(entry.path());
    }
    for (const fs::path& page : old) fs::remove(page, error);
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of("\n ") + 1);
    const size_t start = trimmed.find_last_of('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

// The score's text as Verovio is given it: plain MusicXML, also from a
// compressed file, and refused with the import's own message when it is no
// partwise score.
std::string plainScore(const std::string& path) {
    try {
        return musicxml::Score::read(path, path).text();
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) throw inputError(path + ": cannot write it");
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) throw inputError(path + ": cannot read it");
    return text.str();
}

// Runs tools/engrave/engrave.mjs on a plain MusicXML file; the page files it wrote.
std::vector<std::string> runVerovio(const std::string& plainFile,
                                    const std::string& name,
                                    const std::string& directory,
                                    const std::string& stem,
                                    PageFormat format,
                                    const std::string& idPrefix) {
    const fs::path tools = engraveDirectory();
    if (!fs::exists(tools / "node_modules" / "verovio" / "package.json"))
        throw inputError("Verovio is not installed in " + tools.string() +
                         " (./kx deps installs it)");
    const ProgramOutcome run = runProgram({"node",
                                           (tools / "engrave.mjs").string(),
                                           plainFile,
                                           "--out",
                                           directory,
                                           "--name",
                                           stem,
                                           "--format",
                                           extensionOf(format),
                                           "--id-prefix",
                                           idPrefix});
    if (!run.started)
        throw inputError("cannot run node: " + run.startError + " (./kx deps installs nodejs)");
    if (run.status != 0) {
        const std::string why = lastLine(run.err);
        throw inputError(name + ": Verovio could not engrave it" + (why.empty() ? "" : ": " + why));
    }
    std::vector<std::string> pages;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) pages.push_back(line);
    if (pages.empty()) throw inputError(name + ": Verovio wrote no page");
    return pages;
}

std::vector<std::string> runMuseScore(const std::string& score,
                                      const std::string& directory,
                                      const std::string& stem,
                                      PageFormat format) {
    const std::string target = (fs::path(directory) / (stem + "." + extensionOf(format))).string();
    // A file name is never taken for one of MuseScore's options.
    const std::string input = score.rfind('-', 0) == 0 ? "./" + score : score;
    const ProgramOutcome run =
        runProgram({"mscore3", "-o", target, input}, {"QT_QPA_PLATFORM=offscreen"});
    if (!run.started)
        throw inputError("cannot run mscore3: " + run.startError +
                         " (./kx deps installs musescore3)");
    if (run.status != 0)
        throw inputError(score + ": mscore3 could not engrave it (status " +
                         std::to_string(run.status) + ")");
    std::vector<std::string> pages;
    std::error_code error;
    for (int n = 1; fs::exists(pageFile(directory, stem, n, format), error); ++n)
        pages.push_back(pageFile(directory, stem, n, format).string());
    if (pages.empty()) throw inputError(score + ": mscore3 wrote no page");
    return pages;
}

} // namespace

Engraver parseEngraver(const std::string& name) {
    if (name == "verovio") return Engraver::verovio;
    if (name == "musescore") return Engraver::musescore;
    throw usageError("--engine " + name + ": the engravers are verovio and musescore");
}

const char* extensionOf(PageFormat format) { return format == PageFormat::svg ? "svg" : "png"; }

bool isPageFile(const std::string& fileName, const std::string& stem, PageFormat format) {
    const std::string prefix = stem + "-", extension = std::string(".") + extensionOf(format);
    if (fileName.size() <= prefix.size() + extension.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string n =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - extension.size());
    return n.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<std::string> engrave(Engraver engraver,
                                 const std::string& score,
                                 const std::string& directory,
                                 const std::string& stem,
                                 PageFormat format) {
    makeFolder(directory);
    removeOldPages(directory, stem, format);
    if (engraver == Engraver::musescore) return runMuseScore(score, directory, stem, format);
    ScratchFolder scratch;
    const std::string plain = (fs::path(scratch.path()) / "score.musicxml").string();
    writeText(plain, plainScore(score));
    return runVerovio(plain, score, directory, stem, format, "");
}

std::vector<std::string>
verovioPages(const std::string& musicxml, const std::string& name, const std::string& idPrefix) {
    ScratchFolder scratch;
    const std::string plain = (fs::path(scratch.path()) / "score.musicxml").string();
    writeText(plain, musicxml);
    std::vector<std::string> pages;
    for (const std::string& file :
         runVerovio(plain, name, scratch.path(), "page", PageFormat::svg, idPrefix))
        pages.push_back(readText(file));
    return pages;
}

} // namespace kxhost
