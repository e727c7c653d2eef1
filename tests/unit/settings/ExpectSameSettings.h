/*
 * Compares two Settings records field by field, each with its own non-fatal EXPECT_EQ, so one
 * failing round trip reports every field that differs instead of stopping at the first. The
 * trusted certificate list is flattened to text by TrustedCertificatesText and compared in one
 * step. A field that has no line in ExpectSameSettings is not compared at all.
 */
#pragma once
// Every field of two settings records compared, each reported on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Settings.h"

namespace vorlix::test {

// "host port fingerprint" lines, in order: one comparison that shows all.
inline std::string TrustedCertificatesText(const std::vector<TrustedServerCertificate>& list) {
    // Each entry becomes one line in list order: an entry with host "h", port 21 and fingerprint
    // "ab" gives "h 21 ab\n". The same entries in a different order therefore compare as
    // different, and an empty list gives "".
    std::string text;
    for (const TrustedServerCertificate& entry : list)
        text += entry.host + " " + std::to_string(entry.port) + " " + entry.fingerprint + "\n";
    return text;
}

inline void ExpectSameSettings(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.LocalDir, b.LocalDir);
    EXPECT_EQ(a.AnonymousPW, b.AnonymousPW);
    EXPECT_EQ(a.LoginName, b.LoginName);
    EXPECT_EQ(a.DefaultSite, b.DefaultSite);
    EXPECT_EQ(a.ProxyServer, b.ProxyServer);
    EXPECT_EQ(a.ViewCommand, b.ViewCommand);
    EXPECT_EQ(a.HideADTPattern, b.HideADTPattern);
    EXPECT_EQ(a.LogFile, b.LogFile);
    EXPECT_EQ(a.Showdotfiles, b.Showdotfiles);
    EXPECT_EQ(a.ProxyPort, b.ProxyPort);
    EXPECT_EQ(a.DefaultProxy, b.DefaultProxy);
    EXPECT_EQ(a.IgnoreCase, b.IgnoreCase);
    EXPECT_EQ(a.Cookie, b.Cookie);
    EXPECT_EQ(a.CacheSize, b.CacheSize);
    EXPECT_EQ(a.ShowAllADTFiles, b.ShowAllADTFiles);
    EXPECT_EQ(a.PreserveAminetDir, b.PreserveAminetDir);
    EXPECT_EQ(a.DeleteFiles, b.DeleteFiles);
    EXPECT_EQ(a.DisplayBeep, b.DisplayBeep);
    EXPECT_EQ(a.ShowMOTD, b.ShowMOTD);
    EXPECT_EQ(a.GetReadme, b.GetReadme);
    EXPECT_EQ(a.ToolBar, b.ToolBar);
    EXPECT_EQ(a.ToolBarText, b.ToolBarText);
    EXPECT_EQ(a.UseDefaultFonts, b.UseDefaultFonts);
    EXPECT_EQ(a.OpenOnDefaultScreen, b.OpenOnDefaultScreen);
    EXPECT_EQ(a.Log, b.Log);
    EXPECT_EQ(a.LogLines, b.LogLines);
    EXPECT_EQ(a.SavePrefsSilently, b.SavePrefsSilently);
    EXPECT_EQ(a.BufferSize, b.BufferSize);
    EXPECT_EQ(a.SortMode, b.SortMode);
    EXPECT_EQ(a.LastAminetDate, b.LastAminetDate);
    EXPECT_EQ(a.LastAMOTD, b.LastAMOTD);
    EXPECT_EQ(a.LeftEdge, b.LeftEdge);
    EXPECT_EQ(a.TopEdge, b.TopEdge);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.SLLeftEdge, b.SLLeftEdge);
    EXPECT_EQ(a.SLTopEdge, b.SLTopEdge);
    EXPECT_EQ(a.SLWidth, b.SLWidth);
    EXPECT_EQ(a.SLHeight, b.SLHeight);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.ListFontName, b.ListFontName);
    EXPECT_EQ(a.ListFontSize, b.ListFontSize);
    EXPECT_EQ(a.PubScreen, b.PubScreen);
    EXPECT_EQ(a.PassiveMode, b.PassiveMode);
    EXPECT_EQ(a.MaxListingEntries, b.MaxListingEntries);
    // Comparing the lists as text makes a mismatch print both whole lists instead of only
    // reporting that they differ.
    EXPECT_EQ(TrustedCertificatesText(a.TrustedCertificates), TrustedCertificatesText(b.TrustedCertificates));
}

}  // namespace vorlix::test
