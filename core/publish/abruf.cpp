/*
 * Downloads one year's file from the publisher over https into memory with curl and hands the
 * bytes to the import. JahrgangAbrufen reads the publisher settings, insists on accepted terms
 * (saving the acceptance first), sets up the curl handle, and lets the Download callbacks collect
 * the body, enforce the size limit and notice a stall or a cancel. After the transfer, curl's
 * code, the proxy's and server's answers and the body itself are checked in a fixed order, and
 * each failure becomes an Abruffehler with a sentence for the user. Most of those sentences end
 * with the manual way; only a successful import returns the address and the import result.
 */
#include "core/publish/abruf.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string_view>

#include "core/base/datum.h"
#include "core/publish/curl/curl_fehler.h"
#include "core/publish/text.h"
#include "core/version.h"

namespace tf::publish {
namespace {

// Passed to CURLOPT_MAXREDIRS and also quoted in the message for CURLE_TOO_MANY_REDIRECTS, so the
// limit and the sentence cannot drift apart.
constexpr long kHoechsteUmleitungen = 5;

// The second sentence of every failure: how the user gets the year without us.
std::string HandwegText() {
    return "Von Hand geht es so: die Datei auf " + DownloadSeite() +
           " herunterladen und mit „tagesfunke import DATEI“ einlesen (im Fenster: "
           "„Losungsdaten importieren ...“).";
}

// Every failure carries 0 as its second figure; handweg is false only for a cancel and for a
// failure to save the publisher settings, whose sentences stand alone without the manual way.
Abrufergebnis Fehlschlag(Abruffehler fehler, const std::string& satz, bool handweg = true) {
    return Abrufergebnis0{fehler, 0, handweg ? satz + "\n" + HandwegText() : satz};
}

// "host:port" of an https address, for the sentences.
std::string HostVon(std::string_view adresse) {
    if (adresse.starts_with("https://"))
        adresse.remove_prefix(8);
    adresse = adresse.substr(0, adresse.find_first_of("/?#"));
    if (const std::size_t at = adresse.rfind('@'); at != std::string_view::npos)
        adresse.remove_prefix(at + 1); // never show a user name given in the address
    return Anzeigbar(adresse);
}

// The acceptance date as year-month-day in local time; tm_year counts from 1900 and tm_mon from 0,
// hence the two additions before ZweiStellenAnhaengen appends month and day.
std::string HeuteLokal() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    std::string s = std::to_string(tm.tm_year + 1900) + "-";
    ZweiStellenAnhaengen(s, tm.tm_mon + 1);
    s += '-';
    ZweiStellenAnhaengen(s, tm.tm_mday);
    return s;
}

// A web page where the yearly file should be: the publisher moved it, or a portal or a login
// page of the network answered in its place.
bool IstWebseite(std::string_view inhalt, std::string_view inhaltsart) {
    // A text/html content type decides at once; substr copes with a shorter or empty type.
    // Otherwise the body is sniffed after an optional UTF-8 byte order mark and leading white
    // space.
    if (inhaltsart.substr(0, 9) == "text/html")
        return true;
    if (inhalt.substr(0, 3) == "\xEF\xBB\xBF")
        inhalt.remove_prefix(3);
    while (!inhalt.empty() && (inhalt.front() == ' ' || inhalt.front() == '\t' ||
                               inhalt.front() == '\r' || inhalt.front() == '\n'))
        inhalt.remove_prefix(1);
    // Fourteen characters are exactly the length of "<!doctype html"; only ASCII letters are
    // lowered. Example: "  <HTML><body>" becomes "<html><body>" and counts as a web page.
    std::string anfang(inhalt.substr(0, 14));
    for (char& c : anfang)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return anfang.starts_with("<!doctype html") || anfang.starts_with("<html");
}

// Whether curl goes through a proxy for `host` ("name:port"): a proxy variable is set, and
// no_proxy does not name the host, a domain it lies in, or "*" (curl's own rules).
bool ProxyFuer(std::string_view host) {
    const char* proxy = nullptr;
    // The lower-case name of each pair is looked at first, and an empty value counts as unset;
    // with no proxy variable, no proxy is assumed and no_proxy is not read.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        if (const char* w = std::getenv(name); w && *w) {
            proxy = w;
            break;
        }
    if (!proxy)
        return false;
    // The port is cut off before comparing with no_proxy: "[::1]:443" gives "::1", "a.b.c:443"
    // gives "a.b.c"; a host without ':' stays whole.
    if (host.starts_with('[')) // an IPv6 literal: "[::1]:443"
        host = host.substr(1, host.find(']') - 1);
    else
        host = host.substr(0, host.rfind(':') == std::string_view::npos ? host.size()
                                                                          : host.rfind(':'));
    // NO_PROXY is consulted only when no_proxy is unset or empty, not merged with it.
    const char* ausnahmen = std::getenv("no_proxy");
    if (!ausnahmen || !*ausnahmen)
        ausnahmen = std::getenv("NO_PROXY");
    std::string_view rest = ausnahmen ? ausnahmen : "";
    // Each comma-separated entry is trimmed and loses one leading dot; "*" turns the proxy off for
    // every host, and an empty entry is skipped. A match is the whole host or a suffix on a dot
    // boundary: ".b.c" matches "a.b.c" and "b.c" but not "ab.c".
    while (!rest.empty()) {
        const std::size_t komma = std::min(rest.find(','), rest.size());
        std::string_view eintrag = Beschnitten(rest.substr(0, komma));
        rest.remove_prefix(std::min(komma + 1, rest.size()));
        if (eintrag == "*")
            return false;
        if (eintrag.starts_with('.'))
            eintrag.remove_prefix(1);
        if (eintrag.empty())
            continue;
        if (host == eintrag ||
            (host.size() > eintrag.size() && host.ends_with(eintrag) &&
             host[host.size() - eintrag.size() - 1] == '.'))
            return false;
    }
    return true;
}

// One download into memory, bounded in size, time and redirects.
struct Download {
    // Shared by both callbacks through the user pointer; Auftrag must be set before the transfer
    // starts, since the progress callback reads its cancel flag, stall time and progress callback.
    const Abrufauftrag* Auftrag = nullptr;
    std::string Inhalt;
    bool ZuGross = false;
    bool Stillstand = false; // nothing arrived for the stall time-out
    // Gemeldet is the byte count last seen by the progress callback and Zuletzt the moment it last
    // changed; together they measure the time since the last byte.
    std::uint64_t Gemeldet = 0;
    std::chrono::steady_clock::time_point Zuletzt = std::chrono::steady_clock::now();

    static std::size_t Schreiben(char* daten, std::size_t groesse, std::size_t n, void* selbst) {
        auto* d = static_cast<Download*>(selbst);
        const std::size_t laenge = groesse * n;
        // The limit is checked before appending, so the buffer never exceeds
        // kImportHoechstgroesse; returning less than laenge makes curl fail with
        // CURLE_WRITE_ERROR, and ZuGross tells this case apart from the memory failure below.
        if (d->Inhalt.size() + laenge > kImportHoechstgroesse) {
            d->ZuGross = true;
            return 0; // ends the transfer
        }
        try {
            d->Inhalt.append(daten, laenge);
        } catch (const std::bad_alloc&) {
            return 0; // out of memory: ends the transfer as a write error
        }
        return laenge;
    }

    static int Fortschritt(void* selbst, curl_off_t gesamt, curl_off_t jetzt, curl_off_t,
                           curl_off_t) {
        auto* d = static_cast<Download*>(selbst);
        // A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK both for a cancel and for
        // a stall; only the Stillstand flag lets the caller tell them apart.
        if (d->Auftrag->Abbrechen && d->Auftrag->Abbrechen->load())
            return 1;
        // curl may report negative or zero totals before it knows them; both are passed on as 0.
        const auto empfangen = static_cast<std::uint64_t>(jetzt > 0 ? jetzt : 0);
        const auto nun = std::chrono::steady_clock::now();
        if (empfangen == d->Gemeldet) {
            // curl calls at least once a second; its own low-speed check averages over several
            // seconds, this one counts from the last byte.
            if (nun - d->Zuletzt >= d->Auftrag->Stillstandsfrist) {
                d->Stillstand = true;
                return 1;
            }
            return 0;
        }
        d->Gemeldet = empfangen;
        d->Zuletzt = nun;
        // The caller's progress callback runs only when the received count changed, not on every
        // curl tick.
        if (d->Auftrag->Fortschritt)
            d->Auftrag->Fortschritt(empfangen, static_cast<std::uint64_t>(gesamt > 0 ? gesamt : 0));
        return 0;
    }
};

// Owns the easy handle for the whole download and cleans it up on every return; curl_easy_init can
// return null, which JahrgangAbrufen checks before use.
struct Easy {
    CURL* h = curl_easy_init();
    ~Easy() {
        if (h)
            curl_easy_cleanup(h);
    }
};

} // namespace

std::string BedingungenText() {
    return "Die Losungen werden nach den Nutzungsbedingungen des Herausgebers abgegeben: " +
           BedingungenAdresse() +
           "\nWer sie herunterlädt, nimmt diese Bedingungen an; mit „tagesfunke fetch JAHR "
           "--accept-terms“ (im Fenster: „Herunterladen“) werden sie angenommen und die Losungen "
           "geladen.";
}

Abrufergebnis JahrgangAbrufen(const Profilorte& orte, const Abrufauftrag& auftrag) {
    Herausgeberdatei datei = HerausgeberLesen(orte);
    // A settings file that cannot be read ends the fetch before anything else, including the
    // terms.
    if (!datei)
        return Fehlschlag(Abruffehler::Einstellung, datei.Beschreibung);
    Herausgeberangaben& angaben = datei.Angaben;

    // The terms come first: nothing is asked of the publisher before they were accepted.
    if (!angaben.BedingungenAkzeptiert()) {
        if (!auftrag.BedingungenAnnehmen)
            return Abrufergebnis0{Abruffehler::BedingungenOffen, 0, BedingungenText()};
        // The caller's Heute wins when given; the acceptance and the terms address are saved
        // before any request, so they stay recorded even if the download then fails.
        angaben.BedingungenAngenommen = auftrag.Heute.empty() ? HeuteLokal() : auftrag.Heute;
        angaben.BedingungenAdresse = BedingungenAdresse();
        if (const Herausgeberergebnis e = HerausgeberSpeichern(orte, angaben); !e)
            return Fehlschlag(Abruffehler::Einstellung, e.Beschreibung, false);
    }

    Abrufergebnis ergebnis;
    ergebnis.Adresse = Abrufadresse(angaben, auftrag.Jahr);
    const std::string host = HostVon(ergebnis.Adresse);
    const std::string jahr = std::to_string(auftrag.Jahr);
    // Wraps every failure after this point so it still reports the address tried and whatever
    // import result exists at that moment.
    auto mit = [&ergebnis](Abrufergebnis e) {
        e.Adresse = ergebnis.Adresse;
        e.Import = ergebnis.Import;
        return e;
    };

    Download d;
    d.Auftrag = &auftrag;
    Easy easy;
    if (!easy.h)
        return mit(Fehlschlag(Abruffehler::Verbindung, "Das Herunterladen kann nicht beginnen."));
    CURL* h = easy.h;
    const std::string kennung = "tagesfunke/" + std::string(kVersion);
    curl_easy_setopt(h, CURLOPT_URL, ergebnis.Adresse.c_str());
    // Both the first request and every redirect are limited to https; a redirect to http makes
    // curl fail with CURLE_UNSUPPORTED_PROTOCOL, reported as Umleitung below.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kHoechsteUmleitungen);
    curl_easy_setopt(h, CURLOPT_USERAGENT, kennung.c_str());
    // Keeps curl from using signals for its time-outs, which matters when the fetch runs on a
    // worker thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!angaben.Zertifizierungsstelle.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, angaben.Zertifizierungsstelle.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(auftrag.Verbindungsfrist.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(auftrag.Gesamtfrist.count()));
    // Lets curl refuse early when the server announces a larger size (CURLE_FILESIZE_EXCEEDED); a
    // body without an announced size is caught by Schreiben instead.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(kImportHoechstgroesse));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Download::Schreiben);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &d);
    // Progress callbacks are off in curl by default; without this line neither the cancel flag nor
    // the stall check would ever be consulted.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Download::Fortschritt);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &d);
    // The proxy comes from the environment (https_proxy, no_proxy), as curl reads it.

    const CURLcode code = curl_easy_perform(h);
    // The answers are read even after a failed transfer; a figure curl never received stays 0.
    // CONNECTCODE is the proxy's answer to the tunnel request, and the total time is in
    // microseconds.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    long proxystatus = 0;
    curl_easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &proxystatus);
    const char* art = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &art);
    curl_off_t dauer = 0;
    curl_easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &dauer);

    const std::string beim = "beim Herunterladen der Losungen " + jahr;
    Fehlerumstand umstand;
    umstand.Host = host;
    umstand.Taetigkeit = beim;
    if (code != CURLE_OK) {
        switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            // Stall and cancel share the curl code; a stall is a time-out naming the stall time, a
            // cancel a plain sentence without the manual way.
            if (d.Stillstand) {
                umstand.Frist = static_cast<long>(auftrag.Stillstandsfrist.count());
                return mit(Fehlschlag(Abruffehler::Zeitueberschreitung,
                                      Fehlersatz(Uebertragungsfehler::Zeitueberschreitung, umstand)));
            }
            return mit(Fehlschlag(Abruffehler::Abgebrochen,
                                  "Das Herunterladen der Losungen " + jahr + " wurde abgebrochen.",
                                  false));
        // Both size cases leave the switch with ZuGross set, skip the block below and end in the
        // size message after it.
        case CURLE_FILESIZE_EXCEEDED:
            d.ZuGross = true;
            break;
        case CURLE_WRITE_ERROR:
            if (d.ZuGross)
                break;
            return mit(Fehlschlag(Abruffehler::Verbindung, "Der Download kann nicht gespeichert "
                                                           "werden (zu wenig Arbeitsspeicher)."));
        case CURLE_UNSUPPORTED_PROTOCOL:
            return mit(Fehlschlag(Abruffehler::Umleitung,
                                  host + " leitet " + beim +
                                      " auf eine unverschlüsselte Adresse um; die Losungen werden "
                                      "nur über https geladen."));
        case CURLE_TOO_MANY_REDIRECTS:
            return mit(Fehlschlag(Abruffehler::Umleitung,
                                  host + " leitet " + beim + " mehr als " +
                                      std::to_string(kHoechsteUmleitungen) + "-mal weiter."));
        case CURLE_COULDNT_RESOLVE_PROXY:
            return mit(Fehlschlag(Abruffehler::Proxy,
                                  "Der Proxy-Server (https_proxy) ist unbekannt: sein Name lässt "
                                  "sich nicht auflösen. Prüfen Sie die Angaben https_proxy und "
                                  "no_proxy."));
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return mit(Fehlschlag(
                Abruffehler::Zertifikat,
                Fehlersatz(Uebertragungsfehler::Zertifikat, umstand) + " Sein Zertifikat lässt sich " +
                    (angaben.Zertifizierungsstelle.empty()
                         ? std::string("mit den Zertifizierungsstellen des Systems")
                         : "mit der Zertifizierungsstelle " +
                               Angefuehrt(angaben.Zertifizierungsstelle) +
                               " aus Herausgeber.conf") +
                    " nicht bestätigen; ohne gültiges Zertifikat wird nichts geladen."));
        default:
            break;
        }
        // The proxy checks come before the general classification so that a refused tunnel or an
        // unreachable proxy is not blamed on the publisher's host.
        if (!d.ZuGross) {
            // A proxy that refuses the tunnel, or one that cannot be reached.
            if (proxystatus != 0 && (proxystatus < 200 || proxystatus >= 300))
                return mit(Fehlschlag(Abruffehler::Proxy,
                                      "Der Proxy-Server (https_proxy) lehnt die Verbindung zu " +
                                          host + " ab (Antwort " + std::to_string(proxystatus) +
                                          "). Prüfen Sie die Angaben https_proxy und no_proxy."));
            if (code == CURLE_COULDNT_CONNECT && ProxyFuer(host))
                return mit(Fehlschlag(Abruffehler::Proxy,
                                      "Der Proxy-Server (https_proxy) nimmt keine Verbindung "
                                      "an. Prüfen Sie die Angaben https_proxy und no_proxy."));
            const Uebertragungsfehler art0 = HttpEinordnen(code, status);
            if (art0 == Uebertragungsfehler::Zeitueberschreitung) {
                // A time-out after at least Gesamtfrist seconds (scaled to microseconds to match
                // dauer) is the overall limit; any shorter one is taken to be the connect limit.
                // Example: Gesamtfrist 120 s and dauer 120000000 µs gives the overall-limit
                // sentence.
                if (dauer >= static_cast<curl_off_t>(auftrag.Gesamtfrist.count()) * 1000000)
                    return mit(Fehlschlag(Abruffehler::Zeitueberschreitung,
                                          "Das Herunterladen der Losungen " + jahr +
                                              " dauert länger als " +
                                              std::to_string(auftrag.Gesamtfrist.count()) +
                                              " s und wurde beendet."));
                umstand.Frist = static_cast<long>(auftrag.Verbindungsfrist.count());
                return mit(Fehlschlag(Abruffehler::Zeitueberschreitung,
                                      Fehlersatz(art0, umstand)));
            }
            if (art0 == Uebertragungsfehler::Adresse || art0 == Uebertragungsfehler::Verbindung ||
                art0 == Uebertragungsfehler::Unterbrochen)
                return mit(Fehlschlag(Abruffehler::Verbindung, Fehlersatz(art0, umstand)));
            return mit(Fehlschlag(Abruffehler::Verbindung,
                                  "Die Verbindung zu " + host + " ist " + beim +
                                      " gescheitert: " + Anzeigbar(curl_easy_strerror(code)) +
                                      "."));
        }
    }
    // Shifting by 20 turns the byte limit into whole MB for the sentence.
    if (d.ZuGross)
        return mit(Fehlschlag(Abruffehler::ZuGross,
                              "Die Datei unter " + Anzeigbar(ergebnis.Adresse) +
                                  " ist größer als " +
                                  std::to_string(kImportHoechstgroesse >> 20) +
                                  " MB; so groß ist kein Jahrgang der Losungen. "
                                  "Sie wurde nicht geladen."));
    // Without CURLOPT_FAILONERROR curl reports CURLE_OK for HTTP errors, so the status is judged
    // here: 404 and 410 mean the year is not published yet, any other status outside 200–299 is a
    // server fault.
    if (status == 404 || status == 410)
        return mit(Fehlschlag(Abruffehler::NichtBereit,
                              "Die Losungen " + jahr + " stehen beim Herausgeber noch nicht bereit."));
    if (status < 200 || status >= 300)
        return mit(Fehlschlag(Abruffehler::Server, host + " antwortet " + beim + " mit dem Status " +
                                                       std::to_string(status) + "."));
    // The content type may be missing (null); a web page is caught before the bytes are handed to
    // the import.
    if (IstWebseite(d.Inhalt, art ? std::string_view(art) : std::string_view()))
        return mit(Fehlschlag(Abruffehler::KeinZip,
                              "Unter " + Anzeigbar(ergebnis.Adresse) +
                                  " liegt eine Webseite, keine ZIP-Datei mit den Losungen; "
                                  "vielleicht hat der Herausgeber die Adresse geändert."));

    // The import result is kept in ergebnis before the check, so the failure returned through mit
    // still carries its details.
    ergebnis.Import = LosungenAusBytesImportieren(d.Inhalt, auftrag.Systemordner, {}, auftrag.Jahr);
    if (!ergebnis.Import)
        return mit(Fehlschlag(Abruffehler::Import,
                              "Die heruntergeladene Datei wird nicht übernommen: " +
                                  ergebnis.Import.Beschreibung));
    return ergebnis;
}

} // namespace tf::publish
