#pragma once
// Percent-encoding of path parts in addresses (RFC 3986) and its reverse.
#include <optional>
#include <string>
#include <string_view>

namespace tf::publish {

// One path segment with everything but the unreserved characters (letters, digits, "-._~")
// percent-encoded, so blanks, umlauts (as UTF-8 bytes), '/', '?', '#' and '%' never change
// what an address means.
std::string SegmentKodieren(std::string_view segment);

// A remote path of segments separated by '/' (empty segments dropped), each segment encoded.
// The result starts with no '/' and ends with none: "a b/c" -> "a%20b/c".
std::string PfadKodieren(std::string_view pfad);

// Decodes every %XX; nullopt when a '%' is not followed by two hexadecimal digits or when the
// result would contain a NUL byte.
std::optional<std::string> ProzentDekodieren(std::string_view text);

} // namespace tf::publish
