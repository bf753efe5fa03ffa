#include "app/Startup.h"

#include <QFileInfo>
#include <QTimer>

#include "app/TForm1.h"

namespace facetwell {

void OpenFromCommandLine(TForm1& form, const QStringList& arguments) {
  if (arguments.size() < 2) return;
  // The open dialog gives a full name; so does the command line, made absolute.
  const QString level = QFileInfo(arguments.at(1)).absoluteFilePath();
  QTimer::singleShot(0, &form, [&form, level] { form.OpenFile(level); });
}

}  // namespace facetwell
