#pragma once
// Debian's command-line clients against the test servers.
#include <string>
#include <vector>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

// curl with the given arguments, bounded to a few seconds; its output is what `-w` prints
// (the HTTP or FTP status code) after the body unless -o says otherwise.
Ergebnis Curl(std::vector<std::string> argumente);

} // namespace tf::testserver
