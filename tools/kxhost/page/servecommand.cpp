#include "tools/kxhost/page/servecommand.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

#include "musicxml/score.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/page/pageserver.h"

namespace kxhost {

namespace {

// Ctrl-C and SIGTERM end the server the ordinary way, so what it holds goes
// with it: they are taken by one thread that waits for them, never by a
// handler that could interrupt the server anywhere.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, &before_);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

    // Calls `stop` on a thread of its own when a signal comes.
    template <class Stop>
    void onSignal(Stop stop) {
        waiter_ = std::thread([this, stop] {
            int32_t signal = 0;
            sigwait(&set_, &signal);
            if (!over_) stop();
        });
    }
    // Ends the waiting thread when the server stopped by itself.
    void finish() {
        over_ = true;
        if (waiter_.joinable()) {
            pthread_kill(waiter_.native_handle(), SIGTERM);
            waiter_.join();
        }
    }

private:
    sigset_t set_, before_;
    std::thread waiter_;
    std::atomic<bool> over_{false};
};

} // namespace

void serveCommand(const ServeOptions& options, std::ostream& out) {
    PageServer server(options.steps, readPageFiles(KXHOST_PAGE_SITE, engraveDirectory()));
    server.bind(options.port);
    // Before the server's threads start, so that none of them takes the signals.
    StopSignals signals;
    signals.onSignal([&server] { server.stop(); });
    out << "serving   " << server.address() << "\n"
        << "          open it in a browser on this machine; scores of up to "
        << musicxml::kMaxScoreBytes << " bytes; Ctrl-C stops the server\n"
        << std::flush;
    server.serve();
    signals.finish();
    out << "stopped\n" << std::flush;
}

} // namespace kxhost
