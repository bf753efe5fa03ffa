// Program start: the command line, the application, the main window, then
// the question dialog (hidden until a title file needs it), then the message
// loop. A level named on the command line (facetwell [LEVEL]) is opened once
// the window shows.
#include <QApplication>
#include <iostream>

#include "app/Startup.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

int main(int argc, char* argv[]) {
  // --help and --version answer before there is an application: no window
  // opens, and no display is needed.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (const facetwell::StartArguments early = facetwell::ReadStartArguments(arguments);
      early.exitStatus == 0) {
    std::cout << early.text;
    return 0;
  }
  QApplication application(argc, argv);
  // The application has taken Qt's own options out of the arguments by now.
  const facetwell::StartArguments start = facetwell::ReadStartArguments(QApplication::arguments());
  if (start.exitStatus) {
    (*start.exitStatus == 0 ? std::cout : std::cerr) << start.text;
    return *start.exitStatus;
  }
  facetwell::TForm1 form1;
  facetwell::TForm2 form2;
  form1.form().SetTitleQuestion(&form2);
  form1.show();
  facetwell::OpenFromCommandLine(form1, QApplication::arguments());
  return application.exec();
}
