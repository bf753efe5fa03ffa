// What the viewer does at start beyond showing its window.
#pragma once

#include <QStringList>

namespace facetwell {

class TForm1;

// With a level named on the command line (`facetwell LEVEL`), opens it as
// File/Open does once the event loop runs. `arguments` are the program's
// arguments, the program name first.
void OpenFromCommandLine(TForm1& form, const QStringList& arguments);

}  // namespace facetwell
