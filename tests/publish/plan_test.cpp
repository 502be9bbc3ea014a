// The planner: which file goes up, in which phase, what is removed, which folders are made.
#include <gtest/gtest.h>

#include "core/generator/dateinamen.h"
#include "core/publish/plan.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

// Two different 64-character digests; files carrying kShaA and kShaB count as different content.
const std::string kShaA(64, 'a');
const std::string kShaB(64, 'b');

// Builds a local file of size 10 with digest kShaA unless told otherwise. A folder starting with
// "modern/" makes it Modern, any other non-empty folder Klassisch. A file in the root keeps the
// default Art.
LokaleDatei Lokal(std::string ordner, std::string name, std::uint64_t groesse = 10,
                  const std::string& sha = kShaA) {
    LokaleDatei d;
    d.Ordner = std::move(ordner);
    d.Name = std::move(name);
    d.Groesse = groesse;
    d.Sha256 = sha;
    if (!d.Ordner.empty())
        d.Art = d.Ordner.rfind("modern/", 0) == 0 ? Ausgabe::Modern : Ausgabe::Klassisch;
    return d;
}

// The local files with the folders of a run; "2026" and "modern/2026" are editions' years.
Bestand Lokalbestand(std::vector<LokaleDatei> dateien, std::vector<std::string> ordner) {
    Bestand b;
    b.Dateien = std::move(dateien);
    for (const std::string& o : ordner) {
        // Only "2026" and "modern/2026" become edition parts; "" and "modern" stay plain folders
        // in Ordner, which later decides where stale files are looked for.
        if (o == "2026")
            b.Teile.push_back({o, Ausgabe::Klassisch, 2026});
        else if (o == "modern/2026")
            b.Teile.push_back({o, Ausgabe::Modern, 2026});
    }
    b.Ordner = std::move(ordner);
    return b;
}

// A listing marked Vorhanden, which tells the planner the remote folder exists; a default
// Auflistung{} is how the tests give a folder that is not there.
Auflistung Liste(std::vector<Ferneintrag> eintraege) {
    Auflistung l;
    l.Vorhanden = true;
    l.Eintraege = std::move(eintraege);
    return l;
}

// The record of a previous upload, keyed by remote path such as "2026/0101.html".
Stand Vermerk(std::map<std::string, Standeintrag, std::less<>> dateien) {
    Stand s;
    s.Ziel = "sftp://u@h:22/www";
    s.Dateien = std::move(dateien);
    return s;
}

// A remote entry is given as name, size, whether it is a folder and optionally a time; a record
// entry as size, digest and optionally a time.
struct Entscheidung {
    const char* name;
    std::vector<Ferneintrag> fern; // the listing of "2026"
    std::map<std::string, Standeintrag, std::less<>> stand;
    bool hoch;
};

// A file goes up if the server lacks it, holds another size or a folder of that name, or if the
// record is missing or differs in size or digest. A time difference counts only when both the
// server and the record give a time; if either side lacks one, the time is not compared.
const Entscheidung kEntscheidungen[] = {
    {"FehltAufDemServer", {}, {{"2026/0101.html", {10, kShaA}}}, true},
    {"AndereGroesseAufDemServer", {{"0101.html", 11, false}}, {{"2026/0101.html", {10, kShaA}}},
     true},
    {"OhneVermerk", {{"0101.html", 10, false}}, {}, true},
    {"VermerkMitAnderemInhalt", {{"0101.html", 10, false}}, {{"2026/0101.html", {10, kShaB}}},
     true},
    {"VermerkMitAndererGroesse", {{"0101.html", 10, false}}, {{"2026/0101.html", {12, kShaA}}},
     true},
    {"OrdnerGleichenNamens", {{"0101.html", 10, true}}, {{"2026/0101.html", {10, kShaA}}}, true},
    {"Unveraendert", {{"0101.html", 10, false}}, {{"2026/0101.html", {10, kShaA}}}, false},
    {"AndereZeitAufDemServer", {{"0101.html", 10, false, 200}},
     {{"2026/0101.html", {10, kShaA, 100, {}}}}, true},
    {"GleicheZeitAufDemServer", {{"0101.html", 10, false, 100}},
     {{"2026/0101.html", {10, kShaA, 100, {}}}}, false},
    {"ServerNenntKeineZeit", {{"0101.html", 10, false}}, {{"2026/0101.html", {10, kShaA, 100, {}}}},
     false},
    {"VermerkOhneZeit", {{"0101.html", 10, false, 200}}, {{"2026/0101.html", {10, kShaA}}}, false},
};

class Dateientscheidung : public ::testing::TestWithParam<Entscheidung> {};

TEST_P(Dateientscheidung, LaedtHochWasFehltInDerGroesseAbweichtOderVomStandAbweicht) {
    const Entscheidung& e = GetParam();
    // The root lists "2026" as a folder and "2026" lists the case's entries, so no folder has to
    // be made.
    const Fernlisten listen{{"", Liste({{"2026", 0, true}})}, {"2026", Liste(e.fern)}};
    const Plan p = Planen(Lokalbestand({Lokal("2026", "0101.html")}, {"2026"}), listen,
                          Vermerk(e.stand));
    // An upload counts one file and its 10 bytes; otherwise the file is counted as unchanged.
    EXPECT_EQ(p.Dateien, e.hoch ? 1u : 0u);
    EXPECT_EQ(p.Unveraendert, e.hoch ? 0u : 1u);
    EXPECT_EQ(p.Bytes, e.hoch ? 10u : 0u);
    EXPECT_TRUE(p.AnzulegendeOrdner.empty());
}

INSTANTIATE_TEST_SUITE_P(Faelle, Dateientscheidung, ::testing::ValuesIn(kEntscheidungen),
                         tf::test::NachName());

struct PhasenFall {
    const char* ordner;
    const char* name;
    Phase phase;
};

// The edition matters: classic kalender.html is an overview while modern kalender.html is a page,
// and modern index.html is an overview while classic index.html is a page. Only the root
// heute.html is Einstieg.
const PhasenFall kPhasenfaelle[] = {
    {"2026", "xgnext001.gif", Phase::Ressourcen},
    {"2026", "xdruckformat.gif", Phase::Ressourcen},
    {"2026", "framesetnachladen.js", Phase::Ressourcen},
    {"2026", "0101.html", Phase::Seiten},
    {"2026", "d0101.html", Phase::Seiten},
    {"2026", "eigene.html", Phase::Seiten},
    {"2026", "kalender.html", Phase::Uebersichten},
    {"2026", "index.html", Phase::Seiten},
    {"modern/2026", "stil.css", Phase::Ressourcen},
    {"modern/2026", "losung.js", Phase::Ressourcen},
    {"modern/2026", "losungen-2026.json", Phase::Ressourcen},
    {"modern/2026", "losungen-2026.ics", Phase::Ressourcen},
    {"modern/2026", "0101.html", Phase::Seiten},
    {"modern/2026", "index.html", Phase::Uebersichten},
    {"modern/2026", "heute.html", Phase::Uebersichten},
    {"modern/2026", "kalender.html", Phase::Seiten},
    {"", "heute.html", Phase::Einstieg},
};

TEST(Phasen, BilderUndSkripteZuerstDannSeitenDannDieSeitenMitVerweisenDaraufUndHeuteZuletzt) {
    for (const PhasenFall& f : kPhasenfaelle)
        EXPECT_EQ(PhaseVon(Lokal(f.ordner, f.name)), f.phase) << f.ordner << "/" << f.name;
}

TEST(Planen, LeererServerBekommtJedenOrdnerElternZuerstUndJedeDateiInIhrerPhase) {
    const std::vector<LokaleDatei> d = {
        Lokal("", "heute.html"),           Lokal("2026", "0101.html"),
        Lokal("2026", "kalender.html"),    Lokal("2026", "xgnext001.gif"),
        Lokal("modern/2026", "0101.html"), Lokal("modern/2026", "heute.html"),
        Lokal("modern/2026", "stil.css")};
    // Only the root is given, and it is absent, so every folder must be made, the root included.
    const Fernlisten listen{{"", Auflistung{}}};
    const Plan p = Planen(Lokalbestand(d, {"", "2026", "modern", "modern/2026"}), listen, Stand{});
    // Parents come before children, so each folder exists before anything is made inside it.
    EXPECT_EQ(p.AnzulegendeOrdner,
              (std::vector<std::string>{"", "2026", "modern", "modern/2026"}));
    using V = std::vector<std::size_t>;
    // Hochladen is indexed by phase: resources, pages, overviews, entry. Each phase holds indices
    // into the local file list in their order: gif 3 and css 6, then the two day pages 1 and 4,
    // then classic kalender 2 and modern heute 5, then the root heute 0.
    EXPECT_EQ(p.Hochladen[0], (V{3, 6}));
    EXPECT_EQ(p.Hochladen[1], (V{1, 4}));
    EXPECT_EQ(p.Hochladen[2], (V{2, 5}));
    EXPECT_EQ(p.Hochladen[3], (V{0}));
    EXPECT_EQ(p.Dateien, 7u);
    // Seven files of 10 bytes each.
    EXPECT_EQ(p.Bytes, 70u);
    EXPECT_TRUE(p.Veraltet.empty());
    EXPECT_TRUE(p.Reste.empty());
}

// Joins folder and name into a remote path; a root entry comes out as the bare name, as restHeute
// shows below.
std::vector<std::string> Pfade(const std::vector<Entfernauftrag>& a) {
    std::vector<std::string> r;
    for (const Entfernauftrag& e : a)
        r.push_back(FernerPfad(e.Ordner, e.Name));
    return r;
}

// The server holds, beside the local edition, stale files of ours, files of others and
// leftovers of an interrupted upload, in published folders and in a year not published.
TEST(Planen, FindetVeralteteEigeneDateienNurInVeroeffentlichtenJahrenUndImmerDieReste) {
    // Only the root heute.html, classic 0101 and kalender, and modern 0101 are local, so generated
    // names beyond these on the server are candidates for removal.
    const std::vector<LokaleDatei> d = {Lokal("", "heute.html"), Lokal("2026", "0101.html"),
                                        Lokal("2026", "kalender.html"),
                                        Lokal("modern/2026", "0101.html")};
    // The name an interrupted upload of that file leaves on the server.
    const std::string rest = Hochladename("0101.html");
    const std::string restHeute = Hochladename("heute.html");
    const Fernlisten listen{
        {"", Liste({{"heute.html", 10, false},
                    {"index.html", 5, false},
                    {"0101.html", 5, false},
                    {restHeute, 3, false},
                    {"2026", 0, true},
                    {"2025", 0, true},
                    {"modern", 0, true}})},
        {"2026", Liste({{"0101.html", 10, false},
                        {"kalender.html", 10, false},
                        {"0102.html", 10, false},
                        {"d0101.html", 10, false},
                        {"xgnext009.gif", 10, false},
                        {"framesetnachladenx.js", 10, false},
                        {"0230.html", 10, false},
                        {"1301.html", 10, false},
                        {"notizen.html", 10, false},
                        {"d0101.htm", 10, false},
                        {rest, 4, false},
                        {"bilder", 0, true}})},
        {"modern", Liste({{"2026", 0, true}, {"stil.css", 3, false}})},
        {"modern/2026", Liste({{"0101.html", 10, false},
                               {"0102.html", 10, false},
                               {"index.html", 10, false},
                               {"losungen-2026.ics", 10, false},
                               {"losungen-2025.json", 10, false},
                               {"kalender.html", 10, false}})},
    };
    const Plan p = Planen(Lokalbestand(d, {"", "2026", "modern", "modern/2026"}), listen, Stand{});
    // Stale files are looked for only in the edition folders. Names that are not generated are
    // kept: 1301.html, notizen.html, d0101.htm, losungen-2025.json and the folder bilder. The
    // root's index.html and 0101.html are kept, as are modern/stil.css and the unlisted 2025. The
    // expected list is in path order, not listing order.
    EXPECT_EQ(Pfade(p.Veraltet),
              (std::vector<std::string>{"2026/0102.html", "2026/0230.html", "2026/d0101.html",
                                        "2026/framesetnachladenx.js", "2026/xgnext009.gif",
                                        "modern/2026/0102.html", "modern/2026/index.html",
                                        "modern/2026/losungen-2026.ics"}));
    // Leftovers are found in the root as well as in an edition folder.
    EXPECT_EQ(Pfade(p.Reste), (std::vector<std::string>{restHeute, "2026/" + rest}));
}

// Whether a name is one a run writes into a folder of that edition for the year 2026.
TEST(ErzeugteDateien, SindDieNamenDieEinLaufInSeinenOrdnerSchreibt) {
    struct Fall {
        Ausgabe ordner;
        const char* name;
        bool unser;
    };
    const Fall faelle[] = {
        {Ausgabe::Klassisch, "0101.html", true},
        {Ausgabe::Klassisch, "1231.html", true},
        {Ausgabe::Klassisch, "d0229.html", true},
        {Ausgabe::Klassisch, "kalender.html", true},
        {Ausgabe::Klassisch, "xgoup001.gif", true},
        {Ausgabe::Klassisch, "framesetnachladen.js", true},
        {Ausgabe::Klassisch, "0001.html", false},
        {Ausgabe::Klassisch, "0132.html", false},
        {Ausgabe::Klassisch, "x0101.html", false},
        {Ausgabe::Klassisch, "index.html", false},
        {Ausgabe::Klassisch, "heute.html", false},
        {Ausgabe::Klassisch, "stil.css", false},
        {Ausgabe::Modern, "0101.html", true},
        {Ausgabe::Modern, "d0101.html", false},
        {Ausgabe::Modern, "index.html", true},
        {Ausgabe::Modern, "heute.html", true},
        {Ausgabe::Modern, "stil.css", true},
        {Ausgabe::Modern, "losung.js", true},
        {Ausgabe::Modern, "losungen-2026.json", true},
        {Ausgabe::Modern, "losungen-2027.json", false},
        {Ausgabe::Modern, "kalender.html", false},
    };
    // The name is printed with each failure, because the loop runs every case inside one test.
    for (const Fall& f : faelle)
        EXPECT_EQ(IstErzeugteDatei(f.ordner, f.name, 2026), f.unser) << f.name;
}

} // namespace
} // namespace tf::publish
