// Document files on disk: the control interface's open and save, which turn every
// problem into a message instead of an exception.
#include <new>
#include <utility>

#include "simhost/json/documentfile.h"
#include "simhost/json/filefacts.h"
#include "simhost/json/filereplace.h"
#include "simhost/simhost.h"

namespace sim {

namespace {

FileResult failure(const std::string& name, const std::string& where, const std::string& problem) {
    return FileResult{false, name + ": " + (where.empty() ? "" : where + ": ") + problem};
}

std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its error-code prefix and position.
std::string syntaxProblem(const std::string& what) {
    const size_t colon = what.find(": ");
    if (colon != std::string::npos) return what.substr(colon + 2);
    const size_t code = what.find("] ");
    return code == std::string::npos ? what : what.substr(code + 2);
}

// Where the parser gives up, from a pass that builds nothing: a number too
// large for a double is refused without the byte offset a syntax error carries.
class StopPlace : public nlohmann::json_sax<Json> {
public:
    size_t byte = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool
    parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
        byte = at;
        return false;
    }
};

// The document the tree describes becomes the current one.
FileResult adopt(const Json& json, const std::string& name, const std::string& path) {
    try {
        Document doc = documentFrom(json);
        doc.path = path;
        host().doc() = std::move(doc);
    } catch (const FormatError& e) {
        return failure(name, e.where, e.problem);
    }
    return FileResult{};
}

// The text is taken over, so that it is given back as soon as it is parsed:
// a large document need not be held as text, as a tree and as records at once.
FileResult parse(std::string text, const std::string& name, const std::string& path) {
    // The parser takes a NUL byte for the end of the text, so whatever
    // follows one would pass unread.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        return failure(name, lineAndColumn(text, nul), "a NUL byte, which no document holds");
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return failure(
            name, lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), syntaxProblem(e.what()));
    } catch (const Json::out_of_range& e) {
        StopPlace stop;
        Json::sax_parse(text, &stop);
        return failure(
            name, lineAndColumn(text, stop.byte == 0 ? 0 : stop.byte - 1), syntaxProblem(e.what()));
    }
    std::string().swap(text);
    return adopt(json, name, path);
}

// A document near the size limit may still need more memory to parse than
// the process may take; that is the file's problem, told as such.
FileResult load(std::string text, const std::string& name, const std::string& path) {
    try {
        return parse(std::move(text), name, path);
    } catch (const std::bad_alloc&) {
        return failure(name, "", "too large to hold in memory");
    }
}

bool allScalars(const Json& array) {
    for (const Json& v : array)
        if (v.is_structured()) return false;
    return true;
}

// Two-space indentation like the usual pretty form, but a list of plain values
// (a font triple, preference words) stays on one line, where it reads best.
// Each member is let go once it is written, so that the tree shrinks while
// the text grows.
void print(Json& value, const std::string& indent, std::string& out) {
    const std::string inner = indent + "  ";
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += inner + Json(key).dump() + ": ";
            print(member, inner, out);
            member = nullptr;
        }
        out += "\n" + indent + "}";
    } else if (value.is_array() && !value.empty() && !allScalars(value)) {
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += (i ? ",\n" : "") + inner;
            print(value[i], inner, out);
            value[i] = nullptr;
        }
        out += "\n" + indent + "]";
    } else if (value.is_array()) {
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
        out += "]";
    } else {
        out += value.dump();
    }
}

} // namespace

std::string documentText() {
    std::string out;
    Json json = documentJson(host().doc());
    print(json, "", out);
    out += "\n";
    return out;
}

FileResult readDocumentText(const std::string& text, const std::string& name) {
    return load(text, name, "");
}

FileResult openDocument(const std::string& path) {
    std::string text;
    const FileResult read = readWholeFile(path, kMaxDocumentBytes, "document", &text);
    if (!read.ok) return read;
    return load(std::move(text), path, path);
}

FileResult saveDocument(const std::string& path) {
    // The host takes parts of any number, but every open refuses a file with
    // one below the score: saving it would leave a document nothing reopens.
    const auto& parts = host().doc().parts;
    if (!parts.empty() && parts.begin()->first < 0)
        return failure(path,
                       "",
                       "part " + std::to_string(parts.begin()->first) +
                           " cannot be saved: a document file holds parts 0 to 32767");
    return replaceFile(path, documentText());
}

} // namespace sim
