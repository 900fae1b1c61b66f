#include "musicxml/scorearchive.h"

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <zip.h>

#include "musicxml/score.h"
#include "simhost/json/filefacts.h"

namespace musicxml {

namespace {

constexpr const char* kContainer = "META-INF/container.xml";
// The end of central directory record, and the longest comment that may follow it.
constexpr size_t kEndRecordSize = 22, kMaxArchiveComment = 0xFFFF;

// Discarding closes the archive without writing anything back, on the throwing paths too.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// One member of the archive, whole.
std::string
memberText(zip_t* archive, const std::string& member, const std::string& name, uint64_t limit) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, member.c_str(), 0, &stat) != 0)
        throw ScoreError(name + ": " + member + ": not in the archive");
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > limit)
        throw ScoreError(tooLargeMessage(name + ": " + member, stat.size, limit));
    zip_file_t* file = zip_fopen(archive, member.c_str(), 0);
    if (!file) throw ScoreError(name + ": " + member + ": cannot unpack: " + zip_strerror(archive));
    std::string text(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, text.data(), stat.size);
    zip_fclose(file);
    if (got < 0 || static_cast<uint64_t>(got) != stat.size)
        throw ScoreError(name + ": " + member + ": cannot unpack all of it");
    return text;
}

std::string rootFileText(const std::string& bytes, const std::string& name, uint64_t limit) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        throw ScoreError(name + ": cannot read the archive: " + zip_error_strerror(&error));
    // No consistency check: writers differ from the central directory in their
    // local headers (times, versions, extra fields) in ways every other reader
    // lets pass, and what the members hold is checked when they are read.
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(source);
        const std::string problem = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ScoreError(name + ": not a compressed MusicXML file: " + problem);
    }
    const std::string container = memberText(archive.get(), kContainer, name, limit);
    pugi::xml_document xml;
    if (!xml.load_buffer(container.data(), container.size()))
        throw ScoreError(name + ": " + kContainer + ": not XML");
    const std::string root =
        xml.child("container").child("rootfiles").child("rootfile").attribute("full-path").value();
    if (root.empty()) throw ScoreError(name + ": " + kContainer + ": names no root file");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), root.c_str(), 0, &stat) != 0)
        throw ScoreError(name + ": " + kContainer + " names \"" + root +
                         "\", which the archive does not hold");
    return memberText(archive.get(), root, name, limit);
}

// An archive opens with a member's local header, or, behind a prefix of its
// own (a spanning marker, a stub), ends with the central directory's end
// record: its signature is made of bytes that no XML text holds.
bool isArchive(const std::string& bytes) {
    if (bytes.compare(0, 4, "PK\x03\x04", 4) == 0) return true;
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || bytes[first] == '<' || bytes.compare(0, 2, "\xFF\xFE") == 0 ||
        bytes.compare(0, 2, "\xFE\xFF") == 0 || bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return false;
    const size_t tail = std::min<size_t>(bytes.size(), kEndRecordSize + kMaxArchiveComment);
    return bytes.find("PK\x05\x06", bytes.size() - tail, 4) != std::string::npos;
}

} // namespace

std::string readScoreText(const std::string& path, const std::string& name, uint64_t limit) {
    std::string bytes;
    // Only a regular file of bounded size: a FIFO or a device is refused, not waited on.
    const sim::FileResult read = sim::readWholeFile(path, limit, "score", &bytes);
    if (!read.ok) throw ScoreError(name + read.error.substr(path.size()));
    return scoreTextOf(std::move(bytes), name, limit);
}

std::string scoreTextOf(std::string bytes, const std::string& name, uint64_t limit) {
    if (bytes.size() > limit) throw ScoreError(tooLargeMessage(name, bytes.size(), limit));
    if (isArchive(bytes)) return rootFileText(bytes, name, limit);
    return bytes;
}

std::string tooLargeMessage(const std::string& name, uint64_t size, uint64_t limit) {
    return name + ": " + std::to_string(size) + " bytes; scores of more than " +
           std::to_string(limit) + " bytes are not read";
}

} // namespace musicxml
