#include "tools/kxhost/page/pageserver.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "musicxml/score.h"
#include "musicxml/scorearchive.h"
#include "tools/kxhost/failure.h"

namespace kxhost {

namespace {

using Json = nlohmann::json;

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kJson = "application/json";
// Where the page's HTML wants the run's token.
constexpr const char* kTokenMark = "__KX_TOKEN__";
// A body larger than this is not even read to the end; up to it, a score too
// large to use is read away so the browser gets the answer that says why.
constexpr size_t kReadAwayLimit = 1024u * 1024 * 1024;

// The menu items the page's two buttons run.
constexpr int16_t kStartPieceItem = 0;
constexpr int16_t kFixIndentItem = 1;

std::string dumped(const Json& j) {
    // Messages can quote bytes of a score that are not UTF-8.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void answer(httplib::Response& res, int32_t status, const Json& body) {
    res.status = status;
    res.set_content(dumped(body), kJson);
}

void refuse(httplib::Response& res, int32_t status, const std::string& why) {
    answer(res, status, Json{{"error", why}});
}

// The name a file was picked under stands for it in messages and in the name
// of the download, and is never used as a path: only its last part is kept,
// without control characters.
std::string fileName(std::string given) {
    const size_t slash = given.find_last_of("/\\");
    if (slash != std::string::npos) given.erase(0, slash + 1);
    std::string name;
    for (char c : given)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
    if (name.size() > 200) name.resize(200);
    return name.empty() ? "score.musicxml" : name;
}

// "song-after.musicxml": plain characters only, so the header stays a header.
std::string downloadName(const std::string& name) {
    std::string stem = name.substr(0, name.find_last_of('.'));
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            c = '_';
    return (stem.empty() ? "score" : stem) + "-after.musicxml";
}

Json stateOf(const ScoreSession& session) {
    Json state{{"open", session.isOpen()}, {"limit", musicxml::kMaxScoreBytes}};
    if (!session.isOpen()) return state;
    const ScoreVersion& now = session.current();
    Json steps = Json::array();
    for (size_t i = 1; i < session.versions().size(); ++i)
        steps.push_back(session.versions()[i].step);
    Json rests = Json::array();
    for (const MultiMeasureRest& r : now.rests) rests.push_back({r.firstMeasure, r.endMeasure});
    state["name"] = session.name();
    state["download"] = downloadName(session.name());
    state["measures"] = now.measures;
    state["warnings"] = session.warnings();
    state["pieces"] = session.pieces();
    state["steps"] = steps;
    state["position"] = session.position();
    state["canUndo"] = session.position() > 0;
    state["canRedo"] = session.position() + 1 < session.versions().size();
    state["step"] = now.step;
    state["report"] = now.report;
    state["words"] = now.words;
    state["changed"] = now.changed;
    state["rests"] = rests;
    return state;
}

// A measure number of the step's request: 1 to 32767.
int16_t measureOf(const Json& request, const char* key) {
    const Json* value = request.contains(key) ? &request.at(key) : nullptr;
    if (!value || !value->is_number_integer() || value->get<int64_t>() < 1 ||
        value->get<int64_t>() > 32767)
        throw usageError(std::string("the step needs \"") + key + "\", a measure from 1 to 32767");
    return static_cast<int16_t>(value->get<int64_t>());
}

} // namespace

PageServer::PageServer(StepSettings settings, std::map<std::string, PageFile> files)
    : http_(std::make_unique<httplib::Server>()), files_(std::move(files)), token_(newToken()),
      session_(std::move(settings)) {}

PageServer::~PageServer() = default;

int32_t PageServer::bind(int32_t port) {
    const int32_t bound = port == 0 ? http_->bind_to_any_port(kLoopback)
                                    : (http_->bind_to_port(kLoopback, port) ? port : -1);
    if (bound <= 0)
        throw inputError(port == 0 ? std::string("cannot listen on ") + kLoopback
                                   : std::string("cannot listen on ") + kLoopback + ":" +
                                         std::to_string(port) + " (is it taken?)");
    guard_ = std::make_unique<RequestGuard>(token_, bound);
    address_ = "http://" + std::string(kLoopback) + ":" + std::to_string(bound) + "/?t=" + token_;
    route();
    return bound;
}

std::string PageServer::address() const { return address_; }

void PageServer::serve() { http_->listen_after_bind(); }

void PageServer::stop() { http_->stop(); }

void PageServer::route() {
    httplib::Server& http = *http_;
    http.set_payload_max_length(kReadAwayLimit);
    // The page runs nothing but its own files and Verovio, which compiles its
    // WebAssembly; it fetches from here only and may not be framed.
    http.set_default_headers({
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' "
         "'unsafe-inline'; img-src 'self' data:; font-src 'self' data:; connect-src 'self'; "
         "base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
    });
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string why =
            guard_->refusal(req.get_header_value("Host"), req.get_param_value("t"));
        if (why.empty()) return httplib::Server::HandlerResponse::Unhandled;
        refuse(res, 403, why);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            refuse(res,
                   res.status,
                   res.status == 413
                       ? "the upload is larger than " + std::to_string(kReadAwayLimit) +
                             " bytes; scores of more than " +
                             std::to_string(musicxml::kMaxScoreBytes) + " bytes are not read"
                       : "there is nothing here (" + std::to_string(res.status) + ")");
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& e) {
                refuse(res, 500, e.what());
            } catch (...) {
                refuse(res, 500, "the server failed");
            }
        });

    for (const auto& [path, file] : files_) {
        http.Get(path, [this, path = path](const httplib::Request&, httplib::Response& res) {
            const PageFile& file = files_.at(path);
            if (path != "/") return res.set_content(file.bytes, file.contentType);
            std::string page = file.bytes;
            for (size_t at; (at = page.find(kTokenMark)) != std::string::npos;)
                page.replace(at, std::string(kTokenMark).size(), token_);
            res.set_content(page, file.contentType);
        });
    }

    // Locked: everything below reads or changes the session and the host.
    auto locked = [this](auto work) {
        return [this, work](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> hold(lock_);
            try {
                work(req, res);
            } catch (const Failure& e) {
                refuse(res, 400, e.what());
            }
        };
    };
    http.Get("/api/state", locked([this](const httplib::Request&, httplib::Response& res) {
                 answer(res, 200, stateOf(session_));
             }));
    auto scoreText = [this](bool download) {
        return [this, download](const httplib::Request&, httplib::Response& res) {
            if (!session_.isOpen()) return refuse(res, 404, "no score is open");
            if (download)
                res.set_header("Content-Disposition",
                               "attachment; filename=\"" + downloadName(session_.name()) + "\"");
            res.set_content(download ? session_.file() : session_.current().text,
                            download ? "application/vnd.recordare.musicxml+xml"
                                     : "application/xml; charset=utf-8");
        };
    };
    http.Get("/api/score", locked(scoreText(false)));
    http.Get("/api/download", locked(scoreText(true)));

    http.Post(
        "/api/open",
        [this](const httplib::Request& req,
               httplib::Response& res,
               const httplib::ContentReader& read) {
            if (req.is_multipart_form_data())
                return refuse(res, 400, "send the score's bytes as they are, not as a form");
            const std::string name = fileName(req.get_param_value("name"));
            std::string bytes;
            uint64_t size = 0;
            read([&](const char* data, size_t length) {
                size += length;
                if (bytes.size() <= musicxml::kMaxScoreBytes) bytes.append(data, length);
                return true;
            });
            if (size > musicxml::kMaxScoreBytes)
                return refuse(
                    res, 413, musicxml::tooLargeMessage(name, size, musicxml::kMaxScoreBytes));
            std::lock_guard<std::mutex> hold(lock_);
            try {
                session_.open(std::move(bytes), name);
            } catch (const Failure& e) {
                return refuse(res, 400, e.what());
            }
            answer(res, 200, stateOf(session_));
        });

    http.Post("/api/book",
              [this](const httplib::Request& req,
                     httplib::Response& res,
                     const httplib::ContentReader& read) {
                  if (!req.is_multipart_form_data())
                      return refuse(res, 400, "a book's scores are sent as a form of files");
                  std::vector<ScoreSession::File> files;
                  uint64_t size = 0;
                  read(
                      [&](const httplib::MultipartFormData& file) {
                          files.push_back({"", fileName(file.filename)});
                          return true;
                      },
                      [&](const char* data, size_t length) {
                          size += length;
                          if (size <= musicxml::kMaxScoreBytes && !files.empty())
                              files.back().bytes.append(data, length);
                          return true;
                      });
                  // Every step reads the whole book again, so it is held to the
                  // limit of one score.
                  if (size > musicxml::kMaxScoreBytes)
                      return refuse(res,
                                    413,
                                    musicxml::tooLargeMessage(
                                        "the book's scores", size, musicxml::kMaxScoreBytes));
                  std::lock_guard<std::mutex> hold(lock_);
                  try {
                      session_.openBook(std::move(files));
                  } catch (const Failure& e) {
                      return refuse(res, 400, e.what());
                  }
                  answer(res, 200, stateOf(session_));
              });

    http.Post("/api/step", locked([this](const httplib::Request& req, httplib::Response& res) {
                  const Json request = Json::parse(req.body, nullptr, false);
                  if (!request.is_object() || !request.contains("action"))
                      return refuse(res, 400, "a step is {\"action\": ..., ...}");
                  const std::string action = request.value("action", "");
                  StepOutcome outcome;
                  if (action == "new-piece") {
                      const int16_t m = measureOf(request, "measure");
                      outcome = session_.run(kStartPieceItem,
                                             Range{m, m},
                                             "Start a new piece at measure " + std::to_string(m));
                  } else if (action == "fix-indent") {
                      const int16_t first = measureOf(request, "first");
                      const int16_t last = measureOf(request, "last");
                      if (last < first)
                          return refuse(res, 400, "the last measure comes before the first");
                      outcome = session_.run(kFixIndentItem,
                                             Range{first, last},
                                             "Fix indents from measure " + std::to_string(first) +
                                                 " to " + std::to_string(last));
                  } else {
                      return refuse(res, 400, "no such step: " + action);
                  }
                  Json state = stateOf(session_);
                  state["outcome"] = {{"result", outcome.invocation.result},
                                      {"refusal", outcome.invocation.refusal},
                                      {"words", outcome.words},
                                      {"report", outcome.report}};
                  answer(res, 200, state);
              }));
    auto walk = [this](bool (ScoreSession::*move)(), const char* none) {
        return [this, move, none](const httplib::Request&, httplib::Response& res) {
            if (!(session_.*move)()) return refuse(res, 409, none);
            answer(res, 200, stateOf(session_));
        };
    };
    http.Post("/api/undo", locked(walk(&ScoreSession::undo, "there is no step to undo")));
    http.Post("/api/redo", locked(walk(&ScoreSession::redo, "there is no step to redo")));
}

} // namespace kxhost
