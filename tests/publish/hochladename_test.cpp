// The temporary names of uploads: what they look like, and which remote names count as
// leftovers of ours.
#include <gtest/gtest.h>

#include "core/publish/gegenstelle.h"

namespace tf::publish {
namespace {

TEST(Hochladename, BeginntMitDemNamenUndNieMitEinemPunkt) {
    const std::string name = Hochladename("0101.html");
    EXPECT_TRUE(name.starts_with("0101.html.tfpub-")) << name;
    EXPECT_EQ(name.size(), std::string("0101.html.tfpub-").size() + 8);
    EXPECT_TRUE(IstHochladename(name));
    EXPECT_NE(Hochladename("0101.html"), name);
}

TEST(Hochladename, ErkenntAuchDieAlteFormMitPunkt) {
    const struct {
        const char* name;
        bool unser;
    } faelle[] = {
        {"0101.html.tfpub-AbCd1234", true},
        {".0101.html.tfpub-AbCd1234", true}, // earlier versions
        {"x.tfpub-00000000", true},
        {".x.tfpub-00000000", true},
        {"0101.html", false},
        {".htaccess", false},
        {".tfpub-AbCd1234", false},          // no name before the mark
        {"tfpub-AbCd1234", false},
        {"0101.html.tfpub-AbCd123", false},  // seven characters
        {"0101.html.tfpub-AbCd12-4", false}, // not a letter or digit
        {"0101.html.tfpub-AbCd12345", false},
        {"0101.html-tfpub-AbCd1234", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(IstHochladename(f.name), f.unser) << f.name;
}

} // namespace
} // namespace tf::publish
