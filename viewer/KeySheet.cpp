/*
 * Holds the key sheet as constant tables and writes it out as Markdown or as rich text. Both
 * writers walk the same sections and rows in table order, so a row added or changed here appears
 * in both. They differ in how they treat the text: Markdown takes it as it stands, while rich text
 * passes it through Escaped first.
 */
#include "viewer/KeySheet.h"

#include <array>

#include "base/Errors.h"

namespace facetwell {

namespace {

// The array's size is deduced from its rows, so adding one needs no count. A row's text goes
// unescaped into a Markdown table, where a vertical bar would split the cell.
constexpr std::array kPicture{
    KeyRow{"Pointing", "names what is under the pointer, in the status bar and a tooltip"},
    KeyRow{"Click",
           "selects what is under the pointer: outlined in the picture, chosen in the Level "
           "panel, listed in the Info panel; on the background, nothing"},
    KeyRow{"Double-click, Enter", "frames the selection and flies to it"},
    KeyRow{"Drag", R"("3D view" and "3D textured": turns what is shown; flying: turns the eye)"},
    KeyRow{"Shift+drag, middle-button drag", "moves the view with the mouse"},
    KeyRow{"Wheel",
           "the 3D modes: nearer or farther; flying: forward or back, by a share of the room's "
           "or the level's size; \"3 sides\": the next larger or smaller scale"},
    KeyRow{"Ctrl+wheel", "the 3D modes: the zoom; \"3 sides\": the scale"},
    KeyRow{"W A S D, arrows", "flying (the whole level, a room): forward, left, back, right"},
    KeyRow{"Arrows", "a mesh or an object in the 3D modes: turns it by 5 degrees"},
    KeyRow{"+ and -", "as a notch of the wheel"},
    KeyRow{"F", "Fit: frames what is shown (flying: from above at three-quarters)"},
    KeyRow{"Home", "back to where the last choice, Go or Fit put the view"},
    KeyRow{"Space", "plays or pauses the animation"},
    KeyRow{", and .", "the animation one frame back, one frame on"},
};

// The backticks in these rows are Markdown code marks; Escaped drops them for the rich text.
constexpr std::array kLists{
    KeyRow{"A choice (a click, Enter)",
           "a list, box or field shows what was chosen, and the picture takes the keyboard"},
    KeyRow{"Typing in a field",
           "the field takes the keys while it is typed in, but a number field leaves F, Space, "
           "`,` and `.` to the picture; the picture's other keys reach it from the lists, boxes "
           "and buttons"},
    KeyRow{"Up, Down", "the mesh list: the previous or next mesh"},
    KeyRow{"Page Up, Page Down", "the mesh list: ten meshes back or on"},
    KeyRow{"Home, End", "the mesh list: the first or last mesh"},
    KeyRow{"Click, Enter",
           "the Level panel: shows the entry; an item or a static mesh placed in a "
           "room is flown to"},
    KeyRow{"Typing in the search box",
           "the Level panel: narrows the tree by name, ID or room; Enter shows the first match"},
    KeyRow{"Click",
           "the logic panels: selects the item or room of a row or a link, as a click "
           "in the picture does; a light, a camera, a sound source or a trigger's "
           "sector is flown to"},
    KeyRow{"Double-click, Enter", "the logic panels: flies to the row's or the link's thing"},
    KeyRow{"Click on the sector map", "the Rooms panel: lists the sector's functions"},
};

constexpr std::array kWindows{
    KeyRow{"Ctrl+O", "File › Open"},
    KeyRow{"Ctrl+Shift+S", "File › Save picture..."},
    KeyRow{"Ctrl+E", "File › Export..."},
    KeyRow{"Ctrl+Page Down, Ctrl+Page Up", "File › Next level, Previous level"},
    KeyRow{"Ctrl+Q", "File › Exit"},
    KeyRow{"Ctrl+G", "Go › Item..."},
    KeyRow{"F3",
           "View › Browser; in it a click or Enter shows a cell, Ctrl+wheel sizes the "
           "cells, Escape closes it"},
    KeyRow{"F4", "View › Textures"},
    KeyRow{"F1", "Help › Keys: this sheet"},
    KeyRow{"Alt+F, Alt+V, Alt+G, Alt+H", "the menus"},
};

// Sections hold spans over the arrays above, not copies, so those arrays must have static lifetime
// as they do here.
constexpr std::array kSections{
    KeySection{"The picture", kPicture},
    KeySection{"The lists and fields", kLists},
    KeySection{"The windows", kWindows},
};

// `text` with the characters rich text gives a meaning escaped.
std::string Escaped(std::string_view text) {
  std::string escaped;
  // A single pass over the input means the ampersand of an escape just written is not escaped
  // again. Quotes pass unchanged, which suits text placed between tags but not inside an attribute
  // value.
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '`':
        break;  // Markdown's code marks
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The span looks into constant data, so callers may keep it for the whole run.
std::span<const KeySection> KeySheet() { return kSections; }

std::string KeySheetMarkdown() {
  std::string text;
  for (const KeySection& section : kSections) {
    // The last row already ended its line, so one more newline makes the blank line between
    // sections; the first section gets none.
    if (!text.empty()) text += "\n";
    // The blank line after the title and the row of dashes are what make Markdown read the lines
    // that follow as a table.
    text += Cat("**", section.title, "**\n\n| keys | what they do |\n|---|---|\n");
    for (const KeyRow& row : section.rows) text += Cat("| ", row.keys, " | ", row.action, " |\n");
  }
  return text;
}

std::string KeySheetHtml() {
  std::string html;
  for (const KeySection& section : kSections) {
    // The title and cells are escaped one by one, before they are joined to the tags, which must
    // stay unescaped.
    html += Cat("<h3>", Escaped(section.title), R"(</h3><table cellspacing="0" cellpadding="3">)");
    for (const KeyRow& row : section.rows) {
      html +=
          Cat("<tr><td><b>", Escaped(row.keys), "</b></td><td>", Escaped(row.action), "</td></tr>");
    }
    html += "</table>";
  }
  return html;
}

}  // namespace facetwell
