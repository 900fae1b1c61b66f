// The local page's HTTP server: the page and its files, and the few requests
// the page makes -- open a score, take a step, undo, redo, fetch or download
// the score as it stands. It listens on 127.0.0.1 only and answers only
// requests its guard lets through (requestguard.h).
//
// Requests are answered on the server's own threads; every one that touches
// the score or the host takes one lock, since the host is one per process.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tools/kxhost/page/pagefiles.h"
#include "tools/kxhost/page/requestguard.h"
#include "tools/kxhost/page/scoresession.h"

namespace httplib {
class Server;
}

namespace kxhost {

class PageServer {
public:
    PageServer(StepSettings settings, std::map<std::string, PageFile> files);
    ~PageServer();

    // Binds 127.0.0.1 at `port` (0: one the system finds free) and returns the
    // port. Throws Failure when the port cannot be had.
    int32_t bind(int32_t port);
    // The address to open in a browser, with the token: "http://127.0.0.1:N/?t=...".
    std::string address() const;
    // Answers requests until stop() is called (from another thread).
    void serve();
    void stop();

private:
    void route();

    std::unique_ptr<httplib::Server> http_;
    std::map<std::string, PageFile> files_;
    std::string token_, address_;
    std::unique_ptr<RequestGuard> guard_;
    std::mutex lock_;
    ScoreSession session_;
};

} // namespace kxhost
