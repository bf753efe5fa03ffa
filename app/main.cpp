// Program start: the application, the main window, the message loop.
#include <QApplication>

#include "app/TForm1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  facetwell::TForm1 form1;
  form1.show();
  return application.exec();
}
