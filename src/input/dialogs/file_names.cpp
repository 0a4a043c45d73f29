/*
 * Supplies the file chooser's name handling: host names turned to CP932, wildcard patterns matched
 * character by character in Shift JIS, folder listings sorted with folders before files, a default
 * extension added to typed names, and quoted lists of names parsed. Matching and sorting both fold
 * only single-byte capitals, so double-byte characters compare byte for byte.
 */
#include "input/dialogs/file_names.h"

#include <algorithm>

#include "core/sjis.h"
#include "platform/files/folder_listing.h"
#include "platform/text_codec.h"

namespace {

// Byte offset of the last path separator, stepping over double-byte characters whose second
// byte is a backslash; npos without one.
std::size_t LastSeparator(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size(); pos += SjisCharWidth(text, pos)) {
    if (text[pos] == '\\') last = pos;
  }
  return last;
}

// Lowers ASCII capitals only; every other byte passes unchanged.
unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// One character of `text` at `pos` against one of the pattern.
bool SameChar(std::string_view text, std::size_t pos, std::size_t width, std::string_view pattern, std::size_t at,
              std::size_t patternWidth) {
  // Characters of different widths never match; single bytes compare without case, double bytes
  // exactly.
  if (width != patternWidth) return false;
  if (width == 1) return Fold(static_cast<unsigned char>(text[pos])) == Fold(static_cast<unsigned char>(pattern[at]));
  return text.substr(pos, width) == pattern.substr(at, patternWidth);
}

// Wildcard match by characters: the classic backtracking of the last '*'.
bool MatchOne(std::string_view text, std::string_view pattern) {
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    const std::size_t tw = SjisCharWidth(text, t);
    if (p < pattern.size()) {
      const std::size_t pw = SjisCharWidth(pattern, p);
      // A '*' records where it stood and first matches nothing; a '?' takes one whole character,
      // whether one byte or two.
      if (pattern[p] == '*') {
        starP = p++;
        starT = t;
        continue;
      }
      if (pattern[p] == '?' || SameChar(text, t, tw, pattern, p, pw)) {
        t += tw;
        p += pw;
        continue;
      }
    }
    // On a mismatch the last '*' swallows one more character and matching resumes after it; with
    // no '*' there is nothing to retry. Matching *.dat against Save.DAT first tries '*' as empty,
    // then grows it until .DAT is left.
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    starT += SjisCharWidth(text, starT);
    t = starT;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string Folded(const std::string& name) {
  std::string folded = name;
  for (std::size_t pos = 0; pos < folded.size();) {
    const std::size_t width = SjisCharWidth(folded, pos);
    if (width == 1) folded[pos] = static_cast<char>(Fold(static_cast<unsigned char>(folded[pos])));
    pos += width;
  }
  return folded;
}

}  // namespace

// nullopt when the host name has no CP932 form; ListChooserFolder then leaves the entry out.
std::optional<std::string> ChooserName(std::string_view hostName) { return platform::HostTextToCp932(hostName); }

// Patterns are separated by ';' and trimmed of spaces, so "*.dat; *.sav" holds two; empty ones are
// skipped, and an empty list matches nothing.
bool MatchesPatterns(std::string_view cp932Name, std::string_view patterns) {
  std::size_t start = 0;
  while (start <= patterns.size()) {
    const std::size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string_view pattern = patterns.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    if (!pattern.empty() && MatchOne(cp932Name, pattern)) return true;
    start = end + 1;
  }
  return false;
}

std::vector<ChooserEntry> ListChooserFolder(const std::string& hostFolder, std::string_view patterns, bool atRoot) {
  std::vector<ChooserEntry> folders, files;
  for (const platform::FolderEntry& entry : platform::ListFolder(hostFolder)) {
    const std::optional<std::string> name = ChooserName(entry.name);
    // Entries without a CP932 name are skipped, and folders are listed whatever the patterns.
    if (!name) continue;
    if (entry.folder) folders.push_back(ChooserEntry{*name, entry.name, true});
    else if (MatchesPatterns(*name, patterns)) files.push_back(ChooserEntry{*name, entry.name, false});
  }
  const auto byName = [](const ChooserEntry& a, const ChooserEntry& b) {
    const std::string fa = Folded(a.name), fb = Folded(b.name);
    // Case-insensitive order, with raw bytes breaking ties, so A.dat sorts before a.dat and the
    // order is always the same.
    return fa != fb ? fa < fb : a.name < b.name;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  std::vector<ChooserEntry> listing;
  // The ".." row comes first, then folders, then files.
  if (!atRoot) listing.push_back(ChooserEntry{"..", "..", true});
  listing.insert(listing.end(), folders.begin(), folders.end());
  listing.insert(listing.end(), files.begin(), files.end());
  return listing;
}

std::string WithDefaultExtension(const std::string& cp932Name, std::string_view defaultExtension) {
  // The name's own extension: a '.' in its last component.
  const std::size_t slash = LastSeparator(cp932Name);
  const std::size_t dot = cp932Name.rfind('.');
  // A '.' after the last backslash, even at the very end, counts as an extension already given.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return cp932Name;
  std::string_view extension = defaultExtension.substr(0, defaultExtension.find(';'));
  // The extension is the first ';' entry cut at any '*': "dat;sav" turns save1 into save1.dat,
  // while a value starting with '*' gives none and leaves the name as typed.
  extension = extension.substr(0, extension.find('*'));
  if (extension.empty()) return cp932Name;
  return cp932Name + "." + std::string(extension);
}

std::optional<std::vector<std::string>> QuotedNames(std::string_view cp932Text) {
  std::vector<std::string> names;
  bool inside = false;
  std::string name;
  for (std::size_t pos = 0; pos < cp932Text.size();) {
    const std::size_t width = SjisCharWidth(cp932Text, pos);
    // Only one-byte characters are tested as quotes or spaces.
    const bool quote = width == 1 && cp932Text[pos] == '"';
    if (quote) {
      // Empty quotes add no name.
      if (inside && !name.empty()) names.push_back(name);
      name.clear();
      inside = !inside;
    } else if (inside) {
      name.append(cp932Text.substr(pos, width));
    } else if (!(width == 1 && cp932Text[pos] == ' ')) {
      return std::nullopt;  // a name outside quotes: one plain name, not a list
    }
    pos += width;
  }
  // An unclosed quote, or no names at all, means the text is no list: "a.dat" in quotes gives one
  // name, while a.dat bare gives none.
  if (inside || names.empty()) return std::nullopt;
  return names;
}
