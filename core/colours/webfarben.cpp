/*
 * Holds the fixed table of 140 named web colours after row 0, the empty row, and hands out rows by
 * index. Each row's RGB value is computed from its hex text at compile time by RgbAusHex, so only
 * the name and the hex text are written per row. The settings file stores the row index, so a
 * colour's index is its identity: Cyan and Aqua, and Magenta and Fuchsia, have the same hex text
 * but different rows.
 */
#include "core/colours/webfarben.h"

#include <array>

namespace tf {
namespace {

// Reads only '0' to '9' and 'A' to 'F'. Every hex text in the table is written in upper case.
constexpr int HexZiffer(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c - 'A' + 10;
}

// "#RRGGBB" to red + 256 * green + 65536 * blue.
constexpr std::int32_t RgbAusHex(std::string_view hex) {
    // byte(i) joins the two hex digits at i and i + 1. Positions 1, 3 and 5 skip the leading '#'.
    const auto byte = [&](std::size_t i) { return HexZiffer(hex[i]) * 16 + HexZiffer(hex[i + 1]); };
    // Red is the low byte: "#FF4500" gives 255 + 256 * 69 + 65536 * 0 = 17919.
    return byte(1) + 256 * byte(3) + 65536 * byte(5);
}

// Builds one row, so each table entry only names the colour and its hex text, and the RGB value
// cannot disagree with the hex text.
constexpr Webfarbe F(std::string_view name, std::string_view hex) {
    return Webfarbe{name, hex, RgbAusHex(hex)};
}

// The row order is part of the settings file format: never move, insert or remove a row.
constexpr std::array<Webfarbe, WebfarbenAnzahl + 1> kTabelle = {{
    {"", "", 0},
    F("Black", "#000000"),
    F("DimGray", "#696969"),
    F("Gray", "#808080"),
    F("DarkGrey", "#A9A9A9"),
    F("Silver", "#C0C0C0"),
    F("LightGrey", "#D3D3D3"),
    F("Gainsboro", "#DCDCDC"),
    F("WhiteSmoke", "#F5F5F5"),
    F("White", "#FFFFFF"),
    F("Maroon", "#800000"),
    F("DarkRed", "#8B0000"),
    F("Red", "#FF0000"),
    F("OrangeRed", "#FF4500"),
    F("DarkOrange", "#FF8C00"),
    F("Orange", "#FFA500"),
    F("Gold", "#FFD700"),
    F("Olive", "#808000"),
    F("Yellow", "#FFFF00"),
    F("DarkGoldenrod", "#B8860B"),
    F("SaddleBrown", "#8B4513"),
    F("Chocolate", "#D2691E"),
    F("Goldenrod", "#DAA520"),
    F("FireBrick", "#B22222"),
    F("Brown", "#A52A2A"),
    F("Sienna", "#A0522D"),
    F("Peru", "#CD853F"),
    F("Tomato", "#FF6347"),
    F("Coral", "#FF7F50"),
    F("IndianRed", "#CD5C5C"),
    F("SandyBrown", "#F4A460"),
    F("DarkKhaki", "#BDB76B"),
    F("Salmon", "#FA8072"),
    F("DarkSalmon", "#E9967A"),
    F("LightSalmon", "#FFA07A"),
    F("LightCoral", "#F08080"),
    F("BurlyWood", "#DEB887"),
    F("Tan", "#D2B48C"),
    F("Khaki", "#F0E68C"),
    F("RosyBrown", "#BC8F8F"),
    F("PaleGoldenrod", "#EEE8AA"),
    F("NavajoWhite", "#FFDEAD"),
    F("Wheat", "#F5DEB3"),
    F("Moccasin", "#FFE4B5"),
    F("PeachPuff", "#FFDAB9"),
    F("Bisque", "#FFE4C4"),
    F("BlanchedAlmond", "#FFEBCD"),
    F("LemonChiffon", "#FFFACD"),
    F("LightGoldenrodYellow", "#FAFAD2"),
    F("PapayaWhip", "#FFEFD5"),
    F("AntiqueWhite", "#FAEBD7"),
    F("Beige", "#F5F5DC"),
    F("Cornsilk", "#FFF8DC"),
    F("LightYellow", "#FFFFE0"),
    F("MistyRose", "#FFE4E1"),
    F("Linen", "#FAF0E6"),
    F("Oldlace", "#FDF5E6"),
    F("Seashell", "#FFF5EE"),
    F("FloralWhite", "#FFFAF0"),
    F("Ivory", "#FFFFF0"),
    F("Snow", "#FFFAFA"),
    F("Chartreuse", "#7FFF00"),
    F("LawnGreen", "#7CFC00"),
    F("DarkGreen", "#006400"),
    F("Green", "#008000"),
    F("Lime", "#00FF00"),
    F("ForestGreen", "#228B22"),
    F("OliveDrab", "#6B8E23"),
    F("DarkOliveGreen", "#556B2F"),
    F("GreenYellow", "#ADFF2F"),
    F("YellowGreen", "#9ACD32"),
    F("LimeGreen", "#32CD32"),
    F("DarkSeaGreen", "#8FBC8F"),
    F("LightGreen", "#90EE90"),
    F("PaleGreen", "#98FB98"),
    F("Honeydew", "#F0FFF0"),
    F("SpringGreen", "#00FF7F"),
    F("MediumSpringGreen", "#00FA9A"),
    F("LightSeaGreen", "#20B2AA"),
    F("SeaGreen", "#2E8B57"),
    F("MediumSeaGreen", "#3CB371"),
    F("Turquoise", "#40E0D0"),
    F("MediumTurquoise", "#48D1CC"),
    F("MediumAquamarine", "#66CDAA"),
    F("Aquamarine", "#7FFFD4"),
    F("MintCream", "#F5FFFA"),
    F("Teal", "#008080"),
    F("DarkCyan", "#008B8B"),
    F("Cyan", "#00FFFF"),
    F("Aqua", "#00FFFF"),
    F("DarkTurquoise", "#00CED1"),
    F("DeepSkyBlue", "#00BFFF"),
    F("Navy", "#000080"),
    F("DarkBlue", "#00008B"),
    F("MediumBlue", "#0000CD"),
    F("Blue", "#0000FF"),
    F("MidnightBlue", "#191970"),
    F("DodgerBlue", "#1E90FF"),
    F("DarkSlateGray", "#2F4F4F"),
    F("RoyalBlue", "#4169E1"),
    F("SteelBlue", "#4682B4"),
    F("CadetBlue", "#5F9EA0"),
    F("CornFlowerBlue", "#6495ED"),
    F("SlateGray", "#708090"),
    F("LightSlateGray", "#778899"),
    F("SkyBlue", "#87CEEB"),
    F("LightSkyBlue", "#87CEFA"),
    F("LightBlue", "#ADD8E6"),
    F("Paleturquoise", "#AFEEEE"),
    F("LightSteelBlue", "#B0C4DE"),
    F("PowderBlue", "#B0E0E6"),
    F("LightCyan", "#E0FFFF"),
    F("Lavender", "#E6E6FA"),
    F("Azure", "#F0FFFF"),
    F("AliceBlue", "#F0F8FF"),
    F("GhostWhite", "#F8F8FF"),
    F("Indigo", "#4B0082"),
    F("DarkViolet", "#9400D3"),
    F("BlueViolet", "#8A2BE2"),
    F("DarkOrchid", "#9932CC"),
    F("DarkSlateBlue", "#483D8B"),
    F("MediumOrchid", "#BA55D3"),
    F("SlateBlue", "#6A5ACD"),
    F("MediumSlateBlue", "#7B68EE"),
    F("MediumPurple", "#9370DB"),
    F("Purple", "#800080"),
    F("DarkMagenta", "#8B008B"),
    F("Magenta", "#FF00FF"),
    F("Fuchsia", "#FF00FF"),
    F("DeepPink", "#FF1493"),
    F("Crimson", "#DC143C"),
    F("MediumVioletRed", "#C71585"),
    F("HotPink", "#FF69B4"),
    F("Orchid", "#DA70D6"),
    F("PaleVioletRed", "#DB7093"),
    F("Violet", "#EE82EE"),
    F("Plum", "#DDA0DD"),
    F("LightPink", "#FFB6C1"),
    F("Thistle", "#D8BFD8"),
    F("Pink", "#FFC0CB"),
    F("Lavenderblush", "#FFF0F5"),
}};

// Stops the build when the row count changes. A missing row leaves the last element
// value-initialised with an empty name, and an extra row is one initialiser too many for the
// array.
static_assert(kTabelle[WebfarbenAnzahl].Name == "Lavenderblush");

} // namespace

const Webfarbe& Webfarbtabelle(int index) {
    // Indices outside 0..140 give the empty row instead of reading outside the array. Callers get
    // the same row as for index 0, with empty name, empty hex text and RGB 0.
    if (index < 0 || index > WebfarbenAnzahl)
        return kTabelle[0];
    return kTabelle[static_cast<std::size_t>(index)];
}

} // namespace tf
