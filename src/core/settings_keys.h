// Every value the program keeps between runs: its section, key and default on read.
// The store itself is SettingsStore (settings_store.h).
//
// Window measures are twips (1/1440 inch). Number values are kept as text in one
// form for every locale, "5997.9" (settings_number.h).
#pragma once

#include <QString>

namespace turnavi::settings {

// A text value with a fixed default.
struct TextKey {
  const char16_t* section;
  const char16_t* key;
  const char16_t* defaultValue;
};

// What a number value's default is measured from.
enum class DefaultBasis {
  Fixed,         // `factor` is the default itself
  ScreenWidth,   // factor × the screen width in twips
  ScreenHeight,  // factor × the screen height in twips
  MainWidth,     // factor × the main window width just read from MainWidth
};

// A number value whose default is `factor` × its basis (or `factor` itself).
struct NumberKey {
  const char16_t* section;
  const char16_t* key;
  DefaultBasis basis;
  double factor;

  // The default for this key given the measure its basis names (ignored for Fixed).
  double defaultFor(double basisValue) const { return basis == DefaultBasis::Fixed ? factor : factor * basisValue; }
};

// Application name of every value below but the tip-of-the-day flag, whose
// application name is the executable's file name without extension.
inline constexpr const char16_t* kApplicationName = u"Turnavi";

// Main window geometry; written on close unless the window is minimised.
inline constexpr NumberKey kMainWidth{u"DeskTop", u"MainWidth", DefaultBasis::ScreenWidth, 0.7};
inline constexpr NumberKey kMainHeight{u"DeskTop", u"MainHeight", DefaultBasis::ScreenHeight, 0.7};
inline constexpr NumberKey kMainTop{u"DeskTop", u"MainTop", DefaultBasis::Fixed, 0};
inline constexpr NumberKey kMainLeft{u"DeskTop", u"MainLeft", DefaultBasis::Fixed, 0};
// Left edge of the vertical splitter.
inline constexpr NumberKey kBarLeft{u"DeskTop", u"Barleft", DefaultBasis::MainWidth, 0.3};

// Widths of the result list's columns "Başlık", "Adres", "Motor".
inline constexpr NumberKey kColumn1{u"Results", u"column1", DefaultBasis::Fixed, 3000};
inline constexpr NumberKey kColumn2{u"Results", u"column2", DefaultBasis::Fixed, 3000};
inline constexpr NumberKey kColumn3{u"Results", u"column3", DefaultBasis::Fixed, 1500};
// The result list's merged view: "1" on, anything else off.
inline constexpr TextKey kMergedView{u"Results", u"Merged", u"0"};

// Proxy values of the options dialog: "On" or "Off", host and port as typed. They are
// stored and shown but no channel uses them.
inline constexpr TextKey kProxyOn{u"Proxy", u"ProxyOn", u"off"};
inline constexpr TextKey kHttpHost{u"Proxy", u"HttpHost", u""};
inline constexpr TextKey kHttpPort{u"Proxy", u"HttpPort", u""};

// The 17-digit user id, made once on first use (user_identity.h).
inline constexpr TextKey kUserId{u"User", u"Userid", u""};

// Names of the checked search engines, a delimited list (lists_tags.h).
inline constexpr TextKey kEngines{u"Search", u"Engines", u""};
// The queries searched lately, newest first, as a JSON array of texts (search/search_history.h).
inline constexpr TextKey kSearchHistory{u"Search", u"History", u""};
// "1": searches are remembered in the history; "0": none is kept.
inline constexpr TextKey kKeepSearchHistory{u"Search", u"KeepHistory", u"1"};
// Names of the engines from the user's own engine folder that may read files of the
// program's data folder with ReadTextFile, a delimited list; none by default. The
// built-in engines always may.
inline constexpr TextKey kFileAccessEngines{u"Search", u"FileAccessEngines", u""};

// Favourite columnist ids and newspaper ids, delimited lists.
inline constexpr TextKey kFavoriteAuthors{u"Data", u"FavoriteAuthers", u""};
inline constexpr TextKey kFavoriteSources{u"Data", u"FavoriteSorces", u""};

// Where the newspapers directory comes from: "server" (the directory document at
// DirectoryUrl) or "feeds" (built from the feeds of the feed list). Empty or anything
// else: "server" in development mode, "feeds" otherwise (directory/directory_source.h).
inline constexpr TextKey kDirectorySource{u"Data", u"DirectorySource", u""};
// The feed list (OPML) the directory is built from: a file or an http(s) address.
// Empty: the shipped feeds.opml in the program's data folder (in development mode the
// test server's sample list).
inline constexpr TextKey kFeedList{u"Data", u"FeedList", u""};
// Hours between the newspapers directory's downloads in the background while the
// program runs, "1" to "24"; "0" (or anything else) downloads only when asked.
inline constexpr TextKey kDirectoryRefreshHours{u"Data", u"DirectoryRefreshHours", u"0"};

// "0" or "1": whether the tip-of-the-day dialog shows at start-up. Kept under the
// executable's name (SettingsStore::forExecutable), not under kApplicationName.
inline constexpr TextKey kShowTipsAtStartup{u"Options", u"Show Tips at Startup", u"1"};

}  // namespace turnavi::settings
