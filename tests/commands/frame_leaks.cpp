// Every command test ends with the host's leak report: an entry frame the
// plug-in loaded and never freed fails the test that left it. The check runs
// before the result printer, so the failure shows under the test's own name.
#include <gtest/gtest.h>

#include "simhost/simhost.h"

namespace {

class FrameLeakCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const sim::LiveFrame& frame : sim::liveEntryFrames())
            ADD_FAILURE() << sim::leakReport(frame);
    }
};

const bool registered = [] {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new FrameLeakCheck);
    if (printer) listeners.Append(printer);
    return true;
}();

} // namespace
