#include "tools/kxhost/replacefile.h"

#include "simhost/json/filereplace.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"

namespace kxhost {

void replaceFile(const std::string& path, const std::string& text) {
    const sim::FileResult written = sim::replaceFile(nativePath(path), text);
    if (!written.ok) throw inputError(written.error);
}

} // namespace kxhost
