// Reader of the XML download: root "FreeXml" with one "Losungen" element per day, or the older
// "dataroot" export whose rows carry the same children.
#include <pugixml.hpp>

#include "core/import/import.h"
#include "core/import/import_intern.h"
#include "core/import/import_kodierung.h"

namespace tf {
namespace {

using importdetail::RohTag;
using importdetail::Zeilenmeldung;

// Lowers ASCII letters only; used for encoding names.
std::string Klein(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The encoding named in the XML declaration, lower case; empty without one.
std::string DeklarierteKodierung(std::string_view bytes) {
    // Only a declaration at the very first byte is seen, since the caller has already removed a
    // UTF-8 mark. The search stays inside the declaration, up to "?>".
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::string_view dekl = bytes.substr(0, bytes.find("?>"));
    const std::size_t p = dekl.find("encoding");
    if (p == std::string_view::npos)
        return {};
    // Either quote style is accepted, and the name runs up to the matching quote:
    // encoding='ISO-8859-1' gives "iso-8859-1".
    std::size_t q = dekl.find_first_of("\"'", p);
    if (q == std::string_view::npos)
        return {};
    const std::size_t ende = dekl.find(dekl[q], q + 1);
    if (ende == std::string_view::npos)
        return {};
    return Klein(dekl.substr(q + 1, ende - q - 1));
}

// A UTF-16 mark wins, and a UTF-8 mark forces UTF-8 whatever the declaration says. Otherwise the
// declared name selects Latin-1/Windows-1252, ISO-8859-15 or UTF-8, and any other name is
// rejected. Every successful path gives UTF-8 text.
Entschluesselt NachUtf8(std::string_view bytes) {
    if (auto utf16 = Utf16MitBomLesen(bytes))
        return Entschluesselt(std::move(*utf16));
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    if (bom)
        bytes.remove_prefix(3);
    const std::string kodierung = bom ? "utf-8" : DeklarierteKodierung(bytes);
    if (kodierung == "iso-8859-1" || kodierung == "iso_8859-1" || kodierung == "latin1" ||
        kodierung == "windows-1252" || kodierung == "cp1252" || kodierung == "us-ascii")
        return Entschluesselt(Latin1ZuUtf8(bytes));
    if (kodierung == "iso-8859-15" || kodierung == "iso_8859-15" || kodierung == "latin-9" ||
        kodierung == "latin9")
        return Entschluesselt(Iso885915ZuUtf8(bytes));
    // A declared UTF-8 must be valid; only an undeclared file that is not valid UTF-8 falls back
    // to 8-bit.
    if (kodierung.empty() || kodierung == "utf-8" || kodierung == "utf8") {
        // No declaration and not UTF-8: an 8-bit export.
        if (kodierung.empty() && Utf8Fehlerstelle(bytes) != std::string_view::npos)
            return Entschluesselt(Latin1ZuUtf8(bytes));
        return Utf8Verlangen(bytes);
    }
    return {ImportFehler::KodierungUnbekannt, 0,
            "Die Zeichenkodierung „" + kodierung + "“ der XML-Datei wird nicht unterstützt."};
}

// German message text for each pugixml status; any status not listed gives "nicht lesbar".
const char* Fehlerbeschreibung(pugi::xml_parse_status s) {
    switch (s) {
    case pugi::status_out_of_memory:
        return "zu wenig Speicher";
    case pugi::status_unrecognized_tag:
        return "unbekanntes Element";
    case pugi::status_bad_pi:
        return "fehlerhafte Verarbeitungsanweisung";
    case pugi::status_bad_comment:
        return "fehlerhafter Kommentar";
    case pugi::status_bad_cdata:
        return "fehlerhafter CDATA-Abschnitt";
    case pugi::status_bad_doctype:
        return "fehlerhafte Dokumenttyp-Angabe";
    case pugi::status_bad_pcdata:
        return "fehlerhafter Text";
    case pugi::status_bad_start_element:
        return "fehlerhaftes Anfangs-Tag";
    case pugi::status_bad_attribute:
        return "fehlerhaftes Attribut";
    case pugi::status_bad_end_element:
        return "fehlerhaftes End-Tag";
    case pugi::status_end_element_mismatch:
        return "End-Tag fehlt oder passt nicht zum Anfangs-Tag (Datei unvollständig?)";
    case pugi::status_no_document_element:
        return "kein Wurzelelement";
    default:
        return "nicht lesbar";
    }
}

// All text below a node, in document order (without recursion: nesting depth is unbounded).
std::string Textinhalt(pugi::xml_node knoten) {
    // Depth-first walk: go down to the first child if there is one, otherwise climb until a next
    // sibling exists, and stop on returning to knoten. <a>x<b>y</b>z</a> gives "xyz". Only text
    // and CDATA nodes contribute.
    std::string s;
    pugi::xml_node n = knoten.first_child();
    while (n && n != knoten) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            s += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != knoten && !n.next_sibling())
            n = n.parent();
        if (n != knoten)
            n = n.next_sibling();
    }
    return s;
}

// nullopt when the child element is absent and a string, possibly empty, when it is present, so
// JahrgangBilden can tell the two apart. Only the first child with that name is read.
std::optional<std::string> Feld(pugi::xml_node zeile, const char* name) {
    const pugi::xml_node k = zeile.child(name);
    if (!k)
        return std::nullopt;
    return Textinhalt(k);
}

} // namespace

// Decodes, parses, checks the root, then makes one RohTag per day element and hands them to
// JahrgangBilden.
ImportGelesen ImportXmlLesen(std::string_view bytes) {
    if (bytes.size() > kImportHoechstgroesse)
        return importdetail::ZuGross();
    const Entschluesselt e = NachUtf8(bytes);
    if (!e)
        return e;
    // Built on the decoded text because pugixml's offsets refer to the buffer it was given.
    const Zeilenzaehler zeilen(e.Text);

    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(e.Text.data(), e.Text.size(), pugi::parse_default, pugi::encoding_utf8);
    // The parse error's offset is in the decoded UTF-8 text and is turned into a line of that
    // text.
    if (!r) {
        const auto offset = static_cast<std::size_t>(r.offset);
        return {ImportFehler::XmlFehlerhaft, offset,
                Zeilenmeldung(zeilen.Zeile(offset), std::string("Die XML-Datei ist fehlerhaft: ") +
                                                        Fehlerbeschreibung(r.status) + ".")};
    }
    const pugi::xml_node wurzel = doc.document_element();
    const std::string_view name = wurzel.name();
    const bool frei = name == "FreeXml";
    if (!frei && name != "dataroot")
        return {ImportFehler::KeineLosungen, 0,
                "Die XML-Datei enthält keine Losungen: erwartet wird das Wurzelelement „FreeXml“ "
                "(oder „dataroot“), gefunden „" +
                    std::string(name) + "“."};

    std::vector<RohTag> tage;
    // Only direct children of the root count. Under FreeXml these are elements named Losungen;
    // under dataroot, any element with a Datum child whose name contains no ':'.
    for (pugi::xml_node z = wurzel.first_child(); z; z = z.next_sibling()) {
        if (z.type() != pugi::node_element)
            continue;
        const std::string_view zname = z.name();
        if (frei ? zname != "Losungen" : (!z.child("Datum") || zname.find(':') != zname.npos))
            continue;
        RohTag t;
        const std::ptrdiff_t stelle = z.offset_debug();
        t.Offset = stelle < 0 ? 0 : static_cast<std::size_t>(stelle);
        t.Zeile = stelle < 0 ? 0 : zeilen.Zeile(t.Offset);
        t.Datum = Feld(z, "Datum");
        t.Sonntag = Feld(z, "Sonntag");
        t.Losungstext = Feld(z, "Losungstext");
        t.Losungsvers = Feld(z, "Losungsvers");
        t.Lehrtext = Feld(z, "Lehrtext");
        t.Lehrtextvers = Feld(z, "Lehrtextvers");
        tage.push_back(std::move(t));
    }
    return importdetail::JahrgangBilden(tage);
}

} // namespace tf
