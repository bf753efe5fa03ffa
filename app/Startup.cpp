#include "app/Startup.h"

#include <QTimer>

#include "app/TForm1.h"

namespace facetwell {

void OpenFromCommandLine(TForm1& form, const QStringList& arguments) {
  if (arguments.size() < 2) return;
  const QString level = arguments.at(1);
  QTimer::singleShot(0, &form, [&form, level] { form.OpenFile(level); });
}

}  // namespace facetwell
