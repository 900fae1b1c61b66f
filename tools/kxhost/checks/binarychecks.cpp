// Checks of the plug-in file itself, read from its bytes: what the notation
// application relies on before it calls anything.
#include <algorithm>
#include <set>

#include "abi/entrypointnames.h"
#include "tools/binimage/elfimage.h"
#include "tools/binimage/filebytes.h"
#include "tools/binimage/peimage.h"
#include "tools/binimage/systemdlls.h"
#include "tools/kxhost/checks/checks.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

constexpr uint16_t kI386 = 0x14C;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kDllFile = 0x2000;
constexpr uint16_t kDynamicBase = 0x0040;
constexpr uint16_t kNxCompatible = 0x0100;
constexpr uint16_t kSharedObject = 3; // ET_DYN

// The machine kxhost itself was built for: a native plug-in must match it.
#if defined(__x86_64__)
constexpr uint16_t kNativeMachine = 62;
#elif defined(__aarch64__)
constexpr uint16_t kNativeMachine = 183;
#else
constexpr uint16_t kNativeMachine = 0;
#endif

constexpr uint32_t kVersionMS = KXHOST_VERSION_MS;
constexpr uint32_t kVersionLS = KXHOST_VERSION_LS;
constexpr const char* kVersionWords = KXHOST_VERSION_WORDS;

bool isPe(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

// The file read as the format it claims to be; a problem when it cannot be.
template <typename Image, typename Reader>
bool readImage(const CheckContext& context, Findings& findings, Reader read, Image& image) {
    const std::vector<uint8_t> bytes = ReadFileBytes(osPath(context.options.plugin));
    if (bytes.empty()) {
        findings.problem("cannot read " + context.options.plugin);
        return false;
    }
    std::string error;
    if (!read(bytes, image, error)) {
        findings.problem(context.options.plugin + ": " + error);
        return false;
    }
    return true;
}

bool readPe(const CheckContext& context, Findings& findings, PeImage& image) {
    return readImage(context, findings, ReadPeImage, image);
}

bool readElf(const CheckContext& context, Findings& findings, ElfImage& image) {
    return readImage(context, findings, ReadElfImage, image);
}

bool pluginIsPe(const CheckContext& context) {
    return isPe(ReadFileBytes(osPath(context.options.plugin)));
}

void fileFormat(const CheckContext& context, Findings& findings) {
    if (pluginIsPe(context)) {
        PeImage image;
        if (!readPe(context, findings, image)) return;
        if (image.machine != kI386)
            findings.problem(kxhost::format("machine 0x%04X, not i386 (0x14C)", image.machine));
        if (image.optionalMagic != kPe32Magic)
            findings.problem(
                kxhost::format("optional header 0x%03X, not PE32", image.optionalMagic));
        if ((image.characteristics & kDllFile) == 0) findings.problem("not marked as a DLL");
        return;
    }
    ElfImage image;
    if (!readElf(context, findings, image)) return;
    if (image.type != kSharedObject)
        findings.problem(kxhost::format("ELF type %u, not a shared object", image.type));
    if (image.machine != kNativeMachine)
        findings.problem(
            kxhost::format("ELF machine %u, not this host's (%u)", image.machine, kNativeMachine));
}

void exports(const CheckContext& context, Findings& findings) {
    const std::vector<std::string> expected(std::begin(kEntryPointNames),
                                            std::end(kEntryPointNames));
    if (pluginIsPe(context)) {
        PeImage image;
        if (!readPe(context, findings, image)) return;
        if (image.exportedFunctionCount != expected.size())
            findings.problem(
                kxhost::format("%u exported functions, not 6", image.exportedFunctionCount));
        std::set<uint32_t> addresses;
        size_t named = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto found =
                std::find_if(image.exports.begin(), image.exports.end(), [&](const PeExport& e) {
                    return e.name == expected[i];
                });
            if (found == image.exports.end()) {
                findings.problem("does not export " + expected[i]);
                continue;
            }
            addresses.insert(found->rva);
            ++named;
            if (found->ordinal != i + 1)
                findings.problem(expected[i] + kxhost::format(" is at ordinal %u, not %u",
                                                              found->ordinal,
                                                              static_cast<uint32_t>(i + 1)));
        }
        for (const PeExport& e : image.exports)
            if (std::find(expected.begin(), expected.end(), e.name) == expected.end())
                findings.problem("exports " + e.name + " besides the six entry points");
        if (addresses.size() < named) findings.problem("two export names share one function");
        return;
    }
    ElfImage image;
    if (!readElf(context, findings, image)) return;
    std::set<std::string> visible;
    for (const ElfSymbol& symbol : image.visibleDefinitions) {
        visible.insert(symbol.name);
        if (std::find(expected.begin(), expected.end(), symbol.name) == expected.end())
            findings.problem("makes " + symbol.name + " visible besides the six entry points");
        else if (!symbol.isFunction)
            findings.problem(symbol.name + " is not a function");
    }
    for (const std::string& name : expected)
        if (visible.count(name) == 0) findings.problem("does not export " + name);
}

void imports(const CheckContext& context, Findings& findings) {
    if (pluginIsPe(context)) {
        PeImage image;
        if (!readPe(context, findings, image)) return;
        if (image.importedModules.empty())
            findings.problem("imports nothing, not even kernel32.dll");
        for (const std::string& module : image.importedModules)
            if (!IsSystemDll(module))
                findings.problem("imports " + module + ", which is not a system DLL");
        return;
    }
    // The C and C++ runtimes of the system, and the sanitizer runtimes of a
    // checking build.
    const std::set<std::string> system = {"libc.so.6",
                                          "libm.so.6",
                                          "libstdc++.so.6",
                                          "libgcc_s.so.1",
                                          "libdl.so.2",
                                          "libpthread.so.0",
                                          "libasan.so.8",
                                          "libubsan.so.1"};
    ElfImage image;
    if (!readElf(context, findings, image)) return;
    for (const std::string& library : image.neededLibraries)
        if (system.count(library) == 0)
            findings.problem("needs " + library + ", which is not a system library");
}

void version(const CheckContext& context, Findings& findings) {
    PeImage image;
    if (!readPe(context, findings, image)) return;
    if (!image.hasVersionInfo) {
        findings.problem("no version resource");
        return;
    }
    const PeVersionInfo& v = image.version;
    if (v.fileVersionMS != kVersionMS || v.fileVersionLS != kVersionLS)
        findings.problem(kxhost::format("file version %u,%u,%u,%u, not ",
                                        v.fileVersionMS >> 16,
                                        v.fileVersionMS & 0xFFFF,
                                        v.fileVersionLS >> 16,
                                        v.fileVersionLS & 0xFFFF) +
                         kVersionWords);
    if (v.productVersionMS != kVersionMS || v.productVersionLS != kVersionLS)
        findings.problem(std::string("product version is not ") + kVersionWords);
    const std::pair<const char*, const char*> texts[] = {
        {"FileDescription", "KX Rar Aveda plug-in for Finale(R)"},
        {"ProductName", "KX Rar Aveda"},
        {"FileVersion", kVersionWords},
        {"ProductVersion", kVersionWords},
    };
    for (const auto& [key, text] : texts) {
        auto found = v.strings.find(key);
        if (found == v.strings.end())
            findings.problem(std::string("no ") + key + " in the version resource");
        else if (found->second != text)
            findings.problem(std::string(key) + " is \"" + printable(found->second) + "\", not \"" +
                             text + "\"");
    }
}

void hardening(const CheckContext& context, Findings& findings) {
    if (pluginIsPe(context)) {
        PeImage image;
        if (!readPe(context, findings, image)) return;
        if ((image.dllCharacteristics & kDynamicBase) == 0)
            findings.problem("not marked DYNAMIC_BASE: the loader cannot place it at random");
        else if (image.relocationsSize == 0)
            findings.problem("DYNAMIC_BASE without relocations: it cannot actually move");
        if ((image.dllCharacteristics & kNxCompatible) == 0)
            findings.problem("not marked NX_COMPAT: its data may be executed");
        return;
    }
    ElfImage image;
    if (!readElf(context, findings, image)) return;
    if (!image.hasStackHeader)
        findings.problem(
            "no stack header (PT_GNU_STACK): the loader may make the stack executable");
    else if (image.executableStack)
        findings.problem("asks for an executable stack");
}

} // namespace

void addBinaryChecks(std::vector<Check>& checks) {
    checks.push_back({"binary-format",
                      "the file is a plug-in module for this host's machine",
                      fileFormat,
                      true,
                      true});
    checks.push_back({"binary-exports",
                      "exactly the six entry points are exported (ordinals 1-6)",
                      exports,
                      true,
                      true,
                      "exactly the six entry points are exported (dynamic symbols)"});
    checks.push_back({"binary-imports", "only system libraries are imported", imports, true, true});
    checks.push_back({"binary-version",
                      "the version resource names the product and this version",
                      version,
                      true,
                      false});
    checks.push_back({"binary-hardening",
                      "the module can move (ASLR) and never executes data (DEP)",
                      hardening,
                      true,
                      true,
                      "the module asks for a stack that is never executed"});
}

} // namespace kxhost
