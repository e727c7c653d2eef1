// The typed tree and its XML form, as docs/settings-file.md describes it.
#include <gtest/gtest.h>

#include "settings/PrefsTree.h"

namespace vorlix {
namespace {

// Checks the exact text: two spaces of indent per level, each value inside its own key element,
// and keys in the order they were first set.
TEST(PrefsTree, WritesTheDocumentedForm) {
    auto root = PrefsObject::NewDictionary();
    root->SetObjectForKey("LocalDir", PrefsObject::NewString("RAM:"));
    root->SetObjectForKey("ProxyPort", PrefsObject::NewInteger(21));
    auto sites = PrefsObject::NewArray();
    auto site = PrefsObject::NewDictionary();
    site->SetObjectForKey("SiteName", PrefsObject::NewString("Aminet"));
    sites->Add(std::move(site));
    root->SetObjectForKey("SiteList", std::move(sites));
    // Setting a key that already exists keeps its place: LocalDir stays first in the output but
    // now holds "Work:".
    root->SetObjectForKey("LocalDir", PrefsObject::NewString("Work:"));  // replaces in place

    EXPECT_EQ(PrefsToXml(*root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<vorlix-settings version=\"1\">\n"
              "  <dict>\n"
              "    <key name=\"LocalDir\">\n"
              "      <string>Work:</string>\n"
              "    </key>\n"
              "    <key name=\"ProxyPort\">\n"
              "      <integer>21</integer>\n"
              "    </key>\n"
              "    <key name=\"SiteList\">\n"
              "      <array>\n"
              "        <dict>\n"
              "          <key name=\"SiteName\">\n"
              "            <string>Aminet</string>\n"
              "          </key>\n"
              "        </dict>\n"
              "      </array>\n"
              "    </key>\n"
              "  </dict>\n"
              "</vorlix-settings>\n");
}

// A round trip through the extremes: both ends of the 32-bit range, an empty string, an empty
// array and a key full of XML specials.
TEST(PrefsTree, ReadsWhatItWrites) {
    auto root = PrefsObject::NewDictionary();
    root->SetObjectForKey("min", PrefsObject::NewInteger(INT32_MIN));
    root->SetObjectForKey("max", PrefsObject::NewInteger(INT32_MAX));
    root->SetObjectForKey("empty", PrefsObject::NewString(""));
    root->SetObjectForKey("list", PrefsObject::NewArray());
    // The key holds <, &, " and > and a newline; all of them must be escaped on writing and
    // restored on parsing.
    root->SetObjectForKey("strange key <&\">\n", PrefsObject::NewString("v"));
    const std::string xml = PrefsToXml(*root);
    auto back = ParsePrefsXml(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IntegerForKey("min", 0), INT32_MIN);
    EXPECT_EQ(back->IntegerForKey("max", 0), INT32_MAX);
    EXPECT_EQ(back->StringForKey("empty", std::nullopt), "");
    ASSERT_NE(back->ObjectForKey("list"), nullptr);
    EXPECT_EQ(back->ObjectForKey("list")->GetType(), PrefsObject::Type::Array);
    EXPECT_EQ(back->StringForKey("strange key <&\">\n", std::nullopt), "v");
    // Writing the parsed tree again gives identical text, so the form is stable over repeated
    // round trips.
    EXPECT_EQ(PrefsToXml(*back), xml);
}

TEST(PrefsTree, NestingIsLimited) {
    // Builds a document with `arrays` arrays nested inside the root dictionary's single key.
    const auto nested = [](int arrays) {
        std::string text = "<vorlix-settings><dict><key name=\"k\">";
        for (int i = 0; i < arrays; ++i) text += "<array>";
        for (int i = 0; i < arrays; ++i) text += "</array>";
        return text + "</key></dict></vorlix-settings>";
    };
    // The root dictionary is level 1.
    EXPECT_TRUE(ParsePrefsXml(nested(kPrefsMaxDepth - 1)));
    // With kPrefsMaxDepth arrays the innermost one is level kPrefsMaxDepth + 1, one past the
    // limit, so parsing fails.
    EXPECT_FALSE(ParsePrefsXml(nested(kPrefsMaxDepth)));
    // Nesting far beyond the limit must be refused as well, not just the first level past it.
    EXPECT_FALSE(ParsePrefsXml(nested(100000)));
}

}  // namespace
}  // namespace vorlix
