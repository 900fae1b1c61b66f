#include "tools/kxhost/commands/scoreinhost.h"

#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "simhost/simhost.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/report/snapshot.h"
#include "tools/kxhost/report/wantedlayout.h"

namespace kxhost {

void loadScore(const musicxml::Score& score,
               const std::map<int16_t, const musicxml::Score*>& partLayouts,
               std::ostream& err) {
    for (const std::string& warning : score.warnings())
        err << "kxhost: warning: " << warning << "\n";
    sim::reset();
    try {
        musicxml::importScore(score, partLayouts);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

std::string exportedScore(musicxml::Score& original) {
    const Snapshot document = takeSnapshot();
    try {
        return musicxml::exportScore(original, wantedLayout(document, original.parts().size()));
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

} // namespace kxhost
