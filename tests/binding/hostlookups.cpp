/*
 * Counts lookups of exports and modules and lets a suite replace their answers. The two wrapped
 * platform functions first add to a count under the requested name, then consult a table of
 * replacements, and go on to the real function when the table has no entry. The functions at the
 * end read the counts and fill the tables, which last for the whole process and are never cleared.
 */
#include "tests/binding/hostlookups.h"

#include <map>

#include "platform/platform.h"

namespace {

std::map<std::string, int32_t>& exportCounts() {
    static std::map<std::string, int32_t> counts;
    return counts;
}

std::map<std::string, int32_t>& moduleCounts() {
    static std::map<std::string, int32_t> counts;
    return counts;
}

std::map<std::string, void*>& plantedExports() {
    static std::map<std::string, void*> planted;
    return planted;
}

std::map<std::string, std::string>& standInModules() {
    static std::map<std::string, std::string> standIns;
    return standIns;
}

int32_t countOf(const std::map<std::string, int32_t>& counts, const std::string& name) {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

// The linker's --wrap turns every call of the platform functions into a
// call of these, and hands the originals over under the __real_ names.
extern "C" {
void* __real__ZN8platform10FindExportEPvPKc(platform::ModuleHandle module, const char* name);
platform::ModuleHandle __real__ZN8platform16FindLoadedModuleEPKc(const char* fileName);

void* __wrap__ZN8platform10FindExportEPvPKc(platform::ModuleHandle module, const char* name) {
    const std::string key = name != nullptr ? name : "";
    ++exportCounts()[key];
    const auto planted = plantedExports().find(key);
    // A planted null also counts as an answer and makes the export missing, since the test is for
    // an entry and not for its value.
    if (planted != plantedExports().end()) return planted->second;
    return __real__ZN8platform10FindExportEPvPKc(module, name);
}

platform::ModuleHandle __wrap__ZN8platform16FindLoadedModuleEPKc(const char* fileName) {
    const std::string key = fileName != nullptr ? fileName : "";
    ++moduleCounts()[key];
    const auto standIn = standInModules().find(key);
    if (standIn == standInModules().end()) {
        return __real__ZN8platform16FindLoadedModuleEPKc(fileName);
    }
    if (standIn->second.empty()) return nullptr;
    return __real__ZN8platform16FindLoadedModuleEPKc(standIn->second.c_str());
}
}

int32_t exportLookups(const std::string& name) { return countOf(exportCounts(), name); }

int32_t moduleLookups(const std::string& fileName) { return countOf(moduleCounts(), fileName); }

void plantExport(const std::string& name, void* function) { plantedExports()[name] = function; }

void answerModuleAs(const std::string& fileName, const std::string& standIn) {
    standInModules()[fileName] = standIn;
}
