/*
 * Runs curl with fixed flags: -q (which must come first) ignores any curlrc, --silent hides
 * progress while --show-error keeps error text, --max-time bounds each transfer, and Ausfuehren
 * gets a 20-second outer limit.
 */
#include "tests/server/werkzeuge.h"

namespace tf::testserver {

Ergebnis Curl(std::vector<std::string> argumente) {
    std::vector<std::string> a{"curl", "-q", "--silent", "--show-error", "--max-time", "5"};
    a.insert(a.end(), argumente.begin(), argumente.end());
    return Ausfuehren({a}, std::chrono::seconds(20));
}

} // namespace tf::testserver
