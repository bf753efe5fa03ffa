// Program start: the application, the main window, then the question dialog
// (hidden until a title file needs it), then the message loop. A level named
// on the command line (facetwell [LEVEL]) is opened once the window shows.
#include <QApplication>

#include "app/Startup.h"
#include "app/TForm1.h"
#include "app/TForm2.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  facetwell::TForm1 form1;
  facetwell::TForm2 form2;
  form1.form().SetTitleQuestion(&form2);
  form1.show();
  facetwell::OpenFromCommandLine(form1, QApplication::arguments());
  return application.exec();
}
