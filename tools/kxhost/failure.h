// What stops a kxhost command: a message for the user and the exit status.
//
// Everything kxhost refuses -- a bad option, a document file it cannot read, a
// plug-in it cannot load -- ends as one of these, caught once in kxhostMain.
#pragma once

#include <stdexcept>
#include <string>

namespace kxhost {

// Exit statuses: 0 is success; usage errors are told apart from failures of the
// files and modules kxhost was pointed at, so a script can see which it was.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

class Failure : public std::runtime_error {
 public:
  Failure(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A request kxhost cannot carry out as asked (bad option value, out-of-range index).
inline Failure usageError(const std::string& message) { return Failure(kExitUsage, message); }
// A file or module that turned out unusable.
inline Failure inputError(const std::string& message) { return Failure(kExitFailure, message); }

}  // namespace kxhost
