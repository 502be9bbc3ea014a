/*
 * Turns the multistatus answer of a WebDAV PROPFIND into an Auflistung of entries. Each response's
 * href must be the folder asked for or a direct child of it, and it counts against the list
 * bounds. pugixml does not resolve namespaces, so the helpers look up prefixes through xmlns
 * attributes to recognise DAV: elements. PropfindSchreiben produces the same shape from entries,
 * and PropfindAnfrage supplies the request body whose three properties the reader evaluates.
 */
#include "core/publish/curl/webdav_auflistung.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <optional>

#include "core/publish/curl/prozentkodierung.h"
#include "core/publish/curl/servertext.h"
#include "core/publish/fernliste.h"

namespace tf::publish {
namespace {

constexpr std::string_view kDav = "DAV:";

// Every parse failure here is a Protokoll failure carrying a byte offset into the answer.
Auflistung Fehler(std::size_t offset, std::string beschreibung) {
    return Auflistung(Uebertragungsergebnis{Uebertragungsfehler::Protokoll, offset, std::move(beschreibung)});
}

// German quotation marks around at most 120 displayable bytes of server text.
std::string InZeichen(std::string_view s) { return "„" + Anzeigbar(s, 120) + "“"; }

// The offset of an element's '<' in the input.
std::size_t Stelle(const pugi::xml_node& n) {
    // A non-positive offset, for example when pugixml has no position for the node, gives 0.
    const std::ptrdiff_t o = n.offset_debug();
    return o > 0 ? static_cast<std::size_t>(o - 1) : 0;
}

// "D:href" gives "href"; a name without a prefix stays as it is.
std::string_view LokalerName(std::string_view name) {
    const std::size_t p = name.find(':');
    return p == std::string_view::npos ? name : name.substr(p + 1);
}

// The namespace of an element's name, looked up through the xmlns attributes of the element
// and its ancestors.
std::string_view Namensraum(const pugi::xml_node& n) {
    // A prefix "D" looks for "xmlns:D" and no prefix looks for "xmlns". The element's own
    // attribute wins over those of its ancestors. If nothing is found the result is empty, so such
    // an element never counts as DAV.
    const std::string_view name = n.name();
    const std::size_t p = name.find(':');
    const std::string attribut =
        p == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, p));
    for (pugi::xml_node k = n; k; k = k.parent())
        if (const pugi::xml_attribute a = k.attribute(attribut.c_str()))
            return a.value();
    return {};
}

bool IstDav(const pugi::xml_node& n, std::string_view lokal) {
    return n.type() == pugi::node_element && LokalerName(n.name()) == lokal && Namensraum(n) == kDav;
}

// Returns the first matching child, or an empty node. Calls on an empty node give empty nodes and
// "" values, so chains of DavKind need no checks.
pugi::xml_node DavKind(const pugi::xml_node& n, std::string_view lokal) {
    for (pugi::xml_node k : n.children())
        if (IstDav(k, lokal))
            return k;
    return {};
}

std::string_view Getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// "HTTP/1.1 200 OK" -> 200; 0 when the text has no status code.
int Statuscode(std::string_view s) {
    s = Getrimmt(s);
    const std::size_t p = s.find(' ');
    if (p == std::string_view::npos || s.size() < p + 4)
        return 0;
    int code = 0;
    const char* anfang = s.data() + p + 1;
    const auto [ende, fehler] = std::from_chars(anfang, anfang + 3, code);
    return fehler == std::errc{} && ende == anfang + 3 ? code : 0;
}

// The path of an href: an absolute address loses scheme and authority.
std::string_view HrefPfad(std::string_view href) {
    const std::size_t schema = href.find("://");
    if (schema != std::string_view::npos && href.find('/') > schema) {
        const std::size_t pfad = href.find('/', schema + 3);
        return pfad == std::string_view::npos ? std::string_view("/") : href.substr(pfad);
    }
    return href;
}

// A lone "/" is kept, so the root folder stays "/".
std::string_view OhneSchlussstriche(std::string_view s) {
    while (s.size() > 1 && s.back() == '/')
        s.remove_suffix(1);
    return s;
}

} // namespace

Auflistung PropfindLesen(std::string_view bytes, std::string_view ordnerpfad, const Listengrenzen& grenzen) {
    // The size bound is checked before any parsing.
    if (bytes.size() > grenzen.Bytes)
        return Auflistung(GrenzeUeberschritten(Listengrenze::Bytes, grenzen, grenzen.Bytes));
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
        return Fehler(static_cast<std::size_t>(r.offset),
                      "Die Antwort des Servers auf PROPFIND ist kein wohlgeformtes XML (Byte " +
                          std::to_string(r.offset) + ").");
    const pugi::xml_node wurzel = doc.document_element();
    if (!IstDav(wurzel, "multistatus"))
        return Fehler(Stelle(wurzel),
                      "Die Antwort des Servers auf PROPFIND ist keine WebDAV-Statusliste (multistatus).");
    // "dav/x/" becomes "/dav/x", the form that decoded hrefs are compared with.
    const std::string ordnerAbsolut =
        ordnerpfad.starts_with('/') ? std::string(ordnerpfad) : "/" + std::string(ordnerpfad);
    const std::string_view ordner = OhneSchlussstriche(ordnerAbsolut);
    Auflistung a;
    Listenzaehler zaehler(grenzen);
    for (pugi::xml_node antwort : wurzel.children()) {
        if (!IstDav(antwort, "response"))
            continue;
        const std::size_t offset = Stelle(antwort);
        const pugi::xml_node href = DavKind(antwort, "href");
        if (!href)
            return Fehler(offset, "Ein Eintrag der WebDAV-Antwort hat keine Adresse (href).");
        const std::string_view hrefText = Getrimmt(href.child_value());
        const std::optional<std::string> pfad = ProzentDekodieren(HrefPfad(hrefText));
        if (!pfad)
            return Fehler(offset, "Die Adresse " + InZeichen(hrefText) +
                                      " in der WebDAV-Antwort ist falsch kodiert.");
        const std::string_view eintrag = OhneSchlussstriche(*pfad);
        if (eintrag == ordner) {
            // The folder's own response is counted with an empty name and not listed.
            if (!zaehler.Zaehlen(""))
                return Auflistung(GrenzeUeberschritten(zaehler.Grenze(), grenzen, offset));
            continue;
        }
        // For "/dav/x", praefix is 7. "/dav/x/a.txt" passes, "/dav/xy" fails because byte 6 is not
        // '/', and "/dav/x/a/b" fails because of the slash after byte 7. For the root, praefix 1
        // accepts "/a".
        const std::size_t praefix = ordner == "/" ? 1 : ordner.size() + 1;
        if (eintrag.size() <= praefix || eintrag.substr(0, praefix - 1) != ordner.substr(0, praefix - 1) ||
            eintrag[praefix - 1] != '/' || eintrag.find('/', praefix) != std::string_view::npos)
            return Fehler(offset, "Die Adresse " + InZeichen(hrefText) +
                                      " in der WebDAV-Antwort liegt nicht im Ordner " +
                                      InZeichen(ordnerpfad) + ".");
        // Counted before the status and name checks, so responses that are skipped below still use
        // up the bounds.
        if (!zaehler.Zaehlen(eintrag.substr(praefix)))
            return Auflistung(GrenzeUeberschritten(zaehler.Grenze(), grenzen, offset));
        // A response that reports a status of its own (e.g. 404) has no properties.
        if (const pugi::xml_node status = DavKind(antwort, "status");
            status && Statuscode(status.child_value()) / 100 != 2)
            continue;
        Ferneintrag e;
        e.Name = std::string(eintrag.substr(praefix));
        if (e.Name == "." || e.Name == "..")
            continue;
        // Properties come from every propstat with a 2xx status. A later propstat overrides the
        // time and size of an earlier one, while Ordner, once set, stays set.
        for (pugi::xml_node propstat : antwort.children()) {
            if (!IstDav(propstat, "propstat") ||
                Statuscode(DavKind(propstat, "status").child_value()) / 100 != 2)
                continue;
            const pugi::xml_node prop = DavKind(propstat, "prop");
            if (const pugi::xml_node typ = DavKind(prop, "resourcetype"); typ && DavKind(typ, "collection"))
                e.Ordner = true;
            if (const pugi::xml_node laenge = DavKind(prop, "getcontentlength")) {
                const std::string_view text = Getrimmt(laenge.child_value());
                const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), e.Groesse);
                // A present but empty size fails as well; a missing getcontentlength leaves the
                // size as default.
                if (text.empty() || fehler != std::errc{} || ende != text.data() + text.size())
                    return Fehler(offset, "Die Größe " + InZeichen(text) + " von " + InZeichen(e.Name) +
                                              " in der WebDAV-Antwort ist keine Zahl.");
            }
            if (const pugi::xml_node geaendert = DavKind(prop, "getlastmodified"))
                e.Zeit = HttpZeitLesen(Getrimmt(geaendert.child_value()));
        }
        // Folders always get size 0, whatever the server reported.
        if (e.Ordner)
            e.Groesse = 0;
        a.Eintraege.push_back(std::move(e));
    }
    // Only a listing that was read through completely is marked as present.
    a.Vorhanden = true;
    return a;
}

std::string PropfindSchreiben(std::string_view ordnerpfad, const std::vector<Ferneintrag>& eintraege) {
    // The folder's own href ends with '/' unless the encoded path is empty, in which case it stays
    // "/".
    std::string basis = "/" + PfadKodieren(ordnerpfad);
    if (basis.size() > 1)
        basis += '/';
    // Only &, < and > are escaped, because the values land in element text and never in
    // attributes.
    auto xmlText = [](std::string_view s) {
        std::string out;
        for (const char c : s) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
            }
        }
        return out;
    };
    // Each response binds lp1 to DAV: while the root binds D, so a reader has to resolve both
    // prefixes, as Namensraum does. Files carry a length, folders a collection, and a time is
    // written only when known.
    auto antwort = [&](const std::string& href, bool ordner, std::uint64_t groesse, std::optional<std::int64_t> zeit) {
        std::string r = "<D:response xmlns:lp1=\"DAV:\">\n<D:href>" + xmlText(href) +
                        "</D:href>\n<D:propstat>\n<D:prop>\n";
        if (ordner)
            r += "<lp1:resourcetype><D:collection/></lp1:resourcetype>\n";
        else
            r += "<lp1:resourcetype/>\n<lp1:getcontentlength>" + std::to_string(groesse) +
                 "</lp1:getcontentlength>\n";
        if (zeit)
            r += "<lp1:getlastmodified>" + HttpZeitSchreiben(*zeit) + "</lp1:getlastmodified>\n";
        r += "</D:prop>\n<D:status>HTTP/1.1 200 OK</D:status>\n</D:propstat>\n</D:response>\n";
        return r;
    };
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n";
    // The folder itself comes first with size 0 and no time; PropfindLesen skips it by its href.
    out += antwort(basis, true, 0, std::nullopt);
    for (const Ferneintrag& e : eintraege)
        out += antwort(basis + SegmentKodieren(e.Name) + (e.Ordner ? "/" : ""), e.Ordner, e.Groesse, e.Zeit);
    out += "</D:multistatus>\n";
    return out;
}

std::string_view PropfindAnfrage() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getcontentlength/>"
           "<D:getlastmodified/></D:prop></D:propfind>\n";
}

} // namespace tf::publish
