// Every key and mouse action of the main window in one sheet, for Help ›
// Keys and the README: one table, so that the two always agree (a test sees
// that the README holds the sheet as KeySheetMarkdown writes it).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace facetwell {

struct KeyRow {
  std::string_view keys;    // "W A S D"
  std::string_view action;  // what they do
};

struct KeySection {
  std::string_view title;  // "The picture"
  std::span<const KeyRow> rows;
};

// The sheet's sections in order: the picture, the lists and fields, the windows.
std::span<const KeySection> KeySheet();

// The sheet as Markdown: each section a line "**TITLE**", a blank line, and
// a table of two columns ("keys", "what they do"), the sections separated
// by blank lines.
std::string KeySheetMarkdown();
// The sheet as the rich text of Help › Keys: a heading and a table per section.
std::string KeySheetHtml();

}  // namespace facetwell
