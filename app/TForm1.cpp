#include "app/TForm1.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <algorithm>
#include <new>
#include <optional>

#include "app/BrowserWindow.h"
#include "app/InterfaceFont.h"
#include "app/TexturesWindow.h"
#include "base/Errors.h"
#include "export/ExportModel.h"
#include "render/Scale.h"
#include "render/View3D.h"
#include "render/ViewMode.h"

namespace facetwell {

// Flying: the turn of one pixel dragged (degrees) and the move of one step
// of the wheel (the flight of an eighth of a second).
constexpr double kFlightDragTurn = 0.25;
constexpr double kFlightWheelSeconds = 0.125;

// The lines of the info list as the mesh selection made them; each becomes a
// QString only when the list shows it (a few rows at a time), not all of them
// (over 9,000 for a mesh at capacity) on every selection.
class TForm1::InfoLinesModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount({}) ||
        // The tooltip is the whole line, however narrow the list.
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)) {
      return {};
    }
    return QString::fromStdString(lines_[static_cast<size_t>(index.row())]);
  }
  void SetLines(std::vector<std::string> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
  }
  QStringList Lines() const {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines_.size()));
    for (const std::string& line : lines_) list.append(QString::fromStdString(line));
    return list;
  }

 private:
  std::vector<std::string> lines_;
};

namespace {

constexpr int kShapeTop = 48;

// Across the control band, right of the info list: the grip, the captions'
// column and the two columns of counts, with the least width each keeps.
constexpr int kUsualGap = 112, kColumnGap = 40, kMargin = 4, kGrip = 7;
constexpr int kListMinimum = 96, kCaptionMinimum = 120;
// What the band keeps right of the info list's left edge at its narrowest:
// room for counts of six digits and a sign.
constexpr int kNarrowestBeside = kListMinimum + kGrip + kCaptionMinimum + kMargin + 96;

// An angle moved by `degrees`, wrapped into 0 to 359.
int32_t TurnAngle(int32_t angle, int degrees) {
  const int64_t turned = (int64_t{angle} + degrees) % 360;
  return static_cast<int32_t>(turned < 0 ? turned + 360 : turned);
}

// Sets a spin edit without its change signal; returns whether its text changed.
bool SetQuietly(SpinEdit* spin, int32_t value) {
  const QSignalBlocker blocker(spin);
  const QString before = spin->text();
  spin->setValue(value);
  return spin->text() != before;
}

QStringList ToQStringList(std::span<const std::string> lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(QString::fromStdString(line));
  return list;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

CaptionLabel* MakeCaption(QWidget* parent, const char* caption, int left, int top) {
  auto* label = new CaptionLabel(QString::fromLatin1(caption), parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QComboBox* MakeComboBox(QWidget* parent, QRect geometry) {
  auto* box = new QComboBox(parent);
  box->setGeometry(geometry);
  box->setEnabled(false);
  return box;
}

}  // namespace

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()),
      form_(*this) {
  CreateControls();
  ConnectHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  // The controls outlive this part of the window while it is torn down; a
  // focus change then (the scale box finishing its edit) must not reach the handlers.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TForm1::CreateControls() {
  setWindowTitle(QStringLiteral("Facetwell! beta 3"));
  UseInterfaceFont(*this);

  CreateMenus();
  CreateObjectList();
  CreateAnimationControls();
  CreateClientArea();
  QWidget* const band = controlBand;

  ComboBox1 = MakeComboBox(band, {0, 0, 153, 21});
  ComboBox3 = MakeComboBox(band, {160, 0, 81, 21});
  ComboBox3->addItems(
      {QStringLiteral("3 sides"), QStringLiteral("3D view"), QStringLiteral("3D textured")});
  Button1 = new QPushButton(QStringLiteral("0,0,0"), band);
  Button1->setGeometry(244, 0, 41, 25);
  Button1->setEnabled(false);
  Button1->hide();

  ListBox2 = new QListView(band);
  ListBox2->setGeometry(288, 0, 209, 41);
  ListBox2->setUniformItemSizes(true);
  ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  infoModel_ = new InfoLinesModel(this);
  ListBox2->setModel(infoModel_);
  // The grip at the list's right edge widens it; LayoutCountLabels places both.
  infoGrip = new ColumnGrip(band);
  infoGrip->setGeometry(497, 0, 7, 41);

  Label3 = MakeCaption(band, "Filename", 504, 0);
  label1 = MakeCaption(band, "Meshdata", 504, 16);
  label2 = MakeCaption(band, "Meshpointer", 504, 32);
  Label4 = MakeLabel(band, "vertex", 616, 0);
  Label5 = MakeLabel(band, "normal", 616, 16);
  Label6 = MakeLabel(band, "rect1", 616, 32);
  Label7 = MakeLabel(band, "tri1", 656, 0);
  Label8 = MakeLabel(band, "rect2", 656, 16);
  Label9 = MakeLabel(band, "tri2", 656, 32);

  Label4->setToolTip(QStringLiteral("Vertices of the mesh"));
  Label5->setToolTip(QStringLiteral("Normals of the mesh (negative: lights, one per vertex)"));
  Label6->setToolTip(QStringLiteral("Textured quadrilaterals (rect1)"));
  Label7->setToolTip(QStringLiteral("Textured triangles (tri1)"));
  Label8->setToolTip(QStringLiteral("Coloured quadrilaterals (rect2)"));
  Label9->setToolTip(QStringLiteral("Coloured triangles (tri2)"));

  ComboBox2 = MakeComboBox(band, {0, 24, 81, 21});
  ComboBox2->setEditable(true);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  ComboBox2->setCompleter(nullptr);
  for (const ScaleEntry& entry : ScaleEntries()) {
    ComboBox2->addItem(
        QString::fromLatin1(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
  }
  {
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QStringLiteral("ComboBox2"));
  }

  // The angle fields leave room for the zoom between them and the distance.
  SpinEdit1 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit1->setGeometry(0, 24, 50, 22);
  SpinEdit2 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit2->setGeometry(52, 24, 50, 22);
  SpinEdit3 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit3->setGeometry(104, 24, 50, 22);
  zoomField = new SpinEdit(1, 1000, 10, 100, band);
  zoomField->setGeometry(158, 24, 54, 22);
  zoomField->setToolTip(QStringLiteral("Zoom in percent (Ctrl+wheel)"));
  SpinEdit4 = new SpinEdit(0, kLargestDistance, 10, 200, band);
  SpinEdit4->setGeometry(216, 24, 65, 22);
  SpinEdit4->setToolTip(QStringLiteral("Distance (wheel)"));
  for (SpinEdit* spin : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, zoomField}) {
    spin->setEnabled(false);
    spin->hide();
  }

  Shape1->SetBounds({0, kShapeTop, 689, 309});
  Shape1->canvas().RepaintShape();

  setTabOrder(ComboBox1, ListBox2);
  setTabOrder(ListBox2, ComboBox2);
  setTabOrder(ComboBox2, SpinEdit1);
  setTabOrder(SpinEdit1, SpinEdit2);
  setTabOrder(SpinEdit2, SpinEdit3);
  setTabOrder(SpinEdit3, ComboBox3);
  setTabOrder(ComboBox3, Button1);
  setTabOrder(Button1, SpinEdit4);
  setTabOrder(SpinEdit4, zoomField);

  LayoutViewBox();
  setAcceptDrops(true);
  PlaceOnScreen();
  client_->installEventFilter(this);
  controlBand->installEventFilter(this);
  ComboBox1->installEventFilter(this);
}

void TForm1::ConnectHandlers() {
  connect(me1p1, &QAction::triggered, this, [this] { Guard([this] { me1p1Click(); }); });
  connect(me1p2, &QAction::triggered, this, [this] { Guard([this] { me1p2Click(); }); });
  connect(savePictureAction, &QAction::triggered, this,
          [this] { Guard([this] { SavePictureClick(); }); });
  connect(exportAction, &QAction::triggered, this, [this] { Guard([this] { ExportClick(); }); });
  connect(ComboBox1, &QComboBox::activated, this, [this] { Guard([this] { ComboBox1Change(); }); });
  connect(ComboBox3, &QComboBox::activated, this, [this] { Guard([this] { ComboBox3Change(); }); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { Guard([this] { ComboBox2Change(); }); });
  connect(ComboBox2->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitScaleText(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
  connect(SpinEdit1, &SpinEdit::changed, this, [this] { Guard([this] { SpinEdit1Change(); }); });
  connect(SpinEdit2, &SpinEdit::changed, this, [this] { Guard([this] { SpinEdit2Change(); }); });
  connect(SpinEdit3, &SpinEdit::changed, this, [this] { Guard([this] { SpinEdit3Change(); }); });
  connect(SpinEdit4, &SpinEdit::changed, this, [this] { Guard([this] { SpinEdit4Change(); }); });
  connect(Shape1, &DrawingArea::dragged, this,
          [this](QPoint movement) { Guard([&] { Shape1Drag(movement); }); });
  connect(Shape1, &DrawingArea::wheelTurned, this,
          [this](int steps) { Guard([&] { Shape1Wheel(steps); }); });
  connect(infoGrip, &ColumnGrip::draggedTo, this, [this](int left) {
    infoWidth_ = left - ListBox2->x();
    LayoutCountLabels();
  });
  connect(zoomField, &SpinEdit::changed, this, [this] { Guard([this] { ZoomFieldChange(); }); });
  connect(Shape1, &DrawingArea::panned, this,
          [this](QPoint movement) { Guard([&] { Shape1Pan(movement); }); });
  connect(Shape1, &DrawingArea::zoomWheelTurned, this,
          [this](int steps) { Guard([&] { Shape1ZoomWheel(steps); }); });
  connect(Shape1, &DrawingArea::devicePixelRatioChanged, this,
          [this] { Guard([this] { form_.RedrawQuietly(); }); });
  ConnectViewerCommands();
}

void TForm1::UpdateFileActions() {
  const bool pictured = form_.AnythingShown();
  savePictureAction->setEnabled(pictured);
  exportAction->setEnabled(pictured);
  fitAction->setEnabled(pictured);
  UpdateLevelActions();
}

void TForm1::ShowError(const QString& message) { dialogs_->ShowError(this, message); }

void TForm1::OpenFile(const QString& fileName) {
  Guard([&] { OpenLevelFile(fileName); });
}

// ---- Handlers -------------------------------------------------------------

void TForm1::me1p2Click() { close(); }

void TForm1::me1p1Click() {
  const QString fileName = dialogs_->OpenFileName(
      this, OpenFolder(),
      QStringLiteral("Level files (*.phd *.tub *.tr2 *.tr4 *.trc);;All files (*)"));
  if (fileName.isEmpty()) return;
  OpenLevelFile(fileName);
}

void TForm1::FormCreate() {
  form_.state().level.MeshDataAllocated = false;
  ComboBox2->setCurrentIndex(0);
  ComboBox3->setCurrentIndex(0);
}

void TForm1::FormClose() { form_.FreeMeshData(); }

void TForm1::ComboBox1Change() { form_.ShowSelectedMesh(); }

void TForm1::FormResize() {
  // The drawing area starts below the control band and the splitter's handle
  // (48 at the band's first height) and reaches the bottom of the client area.
  const int top = controlBand->height() + splitter->handleWidth();
  const ShapeBounds bounds{0, top, client_->width(), client_->height() - top};
  if (bounds == Shape1->Bounds()) return;
  Shape1->SetBounds(bounds);
  form_.RedrawQuietly();
}

void TForm1::ComboBox3Change() {
  if (ViewMode() == facetwell::ViewMode::kThreeSides) {
    for (QWidget* control : std::initializer_list<QWidget*>{SpinEdit1, SpinEdit2, SpinEdit3,
                                                            SpinEdit4, zoomField, Button1}) {
      control->hide();
    }
    ComboBox2->show();
    QCoreApplication::processEvents();
    form_.DrawThreeSides();
  }
  if (UsesViewControls(ViewMode())) {
    ComboBox2->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{SpinEdit1, SpinEdit2, SpinEdit3,
                                                            SpinEdit4, zoomField, Button1}) {
      control->show();
    }
    QCoreApplication::processEvents();
    form_.Draw3D();
  }
}

void TForm1::Button1Click() {
  // The centre goes back where the choice or the last fit put it; the
  // angles' own change handlers draw, or this one when only the centre moved.
  const bool centred = form_.CentreAgain();
  const bool turned = AngleX() != 0 || AngleY() != 0 || AngleZ() != 0;
  if (centred && !turned) form_.DrawCurrentView();
  SpinEdit1->setValue(0);
  SpinEdit2->setValue(0);
  SpinEdit3->setValue(0);
  QCoreApplication::processEvents();
}

void TForm1::SpinEdit1Change() { form_.Draw3D(); }
void TForm1::SpinEdit4Change() { form_.Draw3D(); }
void TForm1::SpinEdit3Change() { form_.Draw3D(); }
void TForm1::SpinEdit2Change() { form_.Draw3D(); }
void TForm1::ZoomFieldChange() { form_.Draw3D(); }
void TForm1::ComboBox2Change() { form_.DrawThreeSides(); }

QString TForm1::SuggestedFileName(const QString& suffix) const {
  const QFileInfo level(Label3->text());
  const QString shown =
      form_.ObjectShown()
          ? QString::fromStdString(form_.state().scene.name).remove(QLatin1Char(' '))
      : form_.SceneShown()
          ? QString::fromStdString(form_.state().scene.name).remove(QLatin1Char(' '))
          : QStringLiteral("mesh%1").arg(ComboBox1->currentIndex());
  return level.dir().filePath(
      QStringLiteral("%1-%2.%3").arg(level.completeBaseName(), shown, suffix));
}

void TForm1::SavePictureClick() {
  const QString fileName =
      dialogs_->SaveFileName(this, QStringLiteral("Save picture"), SuggestedFileName("png"),
                             QStringLiteral("PNG image (*.png)"));
  if (fileName.isEmpty()) return;
  Shape1->SavePicture(fileName);
}

void TForm1::ExportClick() {
  const Dialogs::ExportChoice choice = dialogs_->ExportFileName(
      this, SuggestedFileName("glb"),
      QStringLiteral("Binary glTF (*.glb);;Wavefront OBJ with MTL and PNG files (*.obj)"));
  if (choice.fileName.isEmpty()) return;
  const std::optional<double> scale = ScaleOfText(choice.scale.toStdString());
  if (!scale) {
    throw RangeError(Cat("the scale \"", choice.scale.toStdString(),
                         "\" is no number above 0 (such as 0.5 or 1/1024)"));
  }
  const QString name = QFileInfo(SuggestedFileName("glb")).completeBaseName();
  form_.ExportShown(choice.fileName.toStdString(), name.toStdString(), *scale);
}

void TForm1::Shape1Drag(QPoint movement) {
  if (form_.Flying() && UsesViewControls(ViewMode())) {
    form_.TurnFlight(movement.x() * kFlightDragTurn, movement.y() * kFlightDragTurn);
    return;
  }
  if (!UsesViewControls(ViewMode()) || !SpinEdit1->isEnabled()) return;
  // Both angles change quietly, then the 3D view is drawn once.
  bool changed = false;
  if (movement.y() != 0) {
    changed |= SetQuietly(SpinEdit1, TurnAngle(SpinEdit1->value(), movement.y()));
  }
  if (movement.x() != 0) {
    changed |= SetQuietly(SpinEdit2, TurnAngle(SpinEdit2->value(), -movement.x()));
  }
  if (changed) SpinEdit1Change();
}

void TForm1::Shape1Wheel(int steps) {
  if (form_.Flying() && UsesViewControls(ViewMode())) {
    form_.Fly(steps * kFlightWheelSeconds * form_.FlightSpeed(), 0, 0);
    return;
  }
  if (UsesViewControls(ViewMode()) && SpinEdit4->isEnabled()) {
    // Redraws through SpinEdit4's own change handler when the value changes.
    SpinEdit4->setValue(SpinEdit4->SteppedValue(-steps));
  } else if (UsesScale(ViewMode()) && ComboBox2->isEnabled()) {
    const int current = ComboBox2->currentIndex();
    const int next = SteppedScaleIndex(current, steps);
    if (next == current) return;
    ComboBox2->setCurrentIndex(next);
    ComboBox2Change();
  }
}

void TForm1::Shape1Pan(QPoint movement) {
  if (!SpinEdit1->isEnabled() || (!form_.MeshShown() && !form_.ObjectShown())) return;
  form_.PanView(movement.x(), movement.y());
}

void TForm1::Shape1ZoomWheel(int steps) {
  if (UsesViewControls(ViewMode()) && zoomField->isEnabled()) {
    // Redraws through the zoom field's own change handler when the value changes.
    zoomField->setValue(zoomField->SteppedValue(steps));
  } else {
    Shape1Wheel(steps);
  }
}

void TForm1::MeshListPage(int pages) {
  if (!ComboBox1->isEnabled() || ComboBox1->count() == 0) return;
  const int current = ComboBox1->currentIndex();
  const int next =
      std::clamp(current + pages * ComboBox1->maxVisibleItems(), 0, ComboBox1->count() - 1);
  if (next == current) return;
  ComboBox1->setCurrentIndex(next);
  ComboBox1Change();
}

void TForm1::CommitScaleText() {
  const int current = ComboBox2->currentIndex();
  const std::optional<int> named = ScaleIndexOfText(ComboBox2->currentText().toStdString());
  const int chosen = named.value_or(current);
  {
    // The box shows the entry's own text ("1:5" for a typed "5").
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->setCurrentIndex(chosen);
    ComboBox2->setEditText(chosen < 0 ? QString() : ComboBox2->itemText(chosen));
  }
  if (chosen != current) Guard([this] { ComboBox2Change(); });
}

// ---- Window events --------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  if (browser_ != nullptr) browser_->close();
  if (textures_ != nullptr) textures_->close();
  FormClose();
  QMainWindow::closeEvent(event);
}

namespace {

// The local file a drag carries, when it carries exactly one.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString fileName = DroppedFile(event->mimeData());
  if (fileName.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(fileName);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Flying: the movement keys over the drawing area move the eye while held.
  if (watched == Shape1 && form_.Flying() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    if (FlightKey(static_cast<QKeyEvent*>(event))) return true;
  }
  if (watched == client_ && event->type() == QEvent::Resize) FormResize();
  if (watched == controlBand && event->type() == QEvent::Resize) {
    LayoutPanel();
    LayoutCountLabels();
    FormResize();
  }
  // The list steps one mesh on the arrow keys by itself, and only one on
  // Page Up and Page Down too: those go a page.
  if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
      Guard([&] { MeshListPage(key->key() == Qt::Key_PageDown ? 1 : -1); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- What the handlers see of the window ----------------------------------

void TForm1::SetCaption(QLabel* label, const QString& caption) {
  if (auto* whole = dynamic_cast<CaptionLabel*>(label)) {
    whole->SetWholeText(caption);
  } else {
    label->setText(caption);
  }
  label->adjustSize();
  LayoutCountLabels();
}

void TForm1::LayoutCountLabels() {
  // From left to right: the info list (as wide as its grip left it), the grip,
  // the three captions, then the two columns of counts. The counts stand 112
  // and 152 pixels right of the captions unless a long caption reaches them;
  // then they move right as far as the band allows. As the band narrows, the
  // captions give way down to 120 pixels (showing what their width holds),
  // then the list down to 96; the counts stay whole.
  int first = 0;
  for (const QLabel* label : {Label4, Label5, Label6}) first = std::max(first, label->width());
  int second = 0;
  for (const QLabel* label : {Label7, Label8, Label9}) second = std::max(second, label->width());
  const int countsWidth = std::max(kColumnGap, first + kMargin) + second;
  int captionsWidth = 0;
  for (const CaptionLabel* label : {Label3, label1, label2}) {
    captionsWidth = std::max(captionsWidth, label->WholeWidth());
  }

  const int band = controlBand->width();
  const int listLeft = ListBox2->x();
  const int listRoom = band - listLeft - kGrip - kCaptionMinimum - kMargin - countsWidth;
  const int listWidth = std::max(kListMinimum, std::min(infoWidth_, listRoom));
  ListBox2->resize(listWidth, ListBox2->height());
  infoGrip->setGeometry(listLeft + listWidth, 0, kGrip, ListBox2->height());
  const int captionsLeft = listLeft + listWidth + kGrip;
  const int captionRoom = band - captionsLeft - kMargin - countsWidth;
  const int captionWidth = std::min(captionsWidth, std::max(kCaptionMinimum, captionRoom));
  for (CaptionLabel* label : {Label3, label1, label2}) {
    label->move(captionsLeft, label->y());
    label->resize(std::min(label->WholeWidth(), captionWidth), label->height());
  }
  const int left = std::max(captionsLeft + kUsualGap, captionsLeft + captionWidth + kMargin);
  const int right = left + std::max(kColumnGap, first + kMargin);
  Label4->move(left, 0);
  Label5->move(left, 16);
  Label6->move(left, 32);
  Label7->move(right, 0);
  Label8->move(right, 16);
  Label9->move(right, 32);
}

void TForm1::LayoutViewBox() {
  // The box shows "3D textured" whole; "0,0,0" and the info list keep their
  // places unless it needs more room.
  constexpr int kGap = 3;
  ComboBox3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int width = std::max(81, ComboBox3->sizeHint().width());
  ComboBox3->resize(width, ComboBox3->height());
  Button1->move(std::max(244, ComboBox3->geometry().right() + 1 + kGap), Button1->y());
  const int listLeft = std::max(288, Button1->geometry().right() + 1 + kGap);
  ListBox2->move(listLeft, ListBox2->y());
  // The window goes no narrower than keeps the counts whole.
  controlBand->setMinimumWidth(listLeft + kNarrowestBeside);
  LayoutCountLabels();
}

void TForm1::ClearMeshList() { ComboBox1->clear(); }

void TForm1::SetViewControlsEnabled(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{ComboBox1, ComboBox2, ComboBox3, SpinEdit1, SpinEdit2,
                                       SpinEdit3, SpinEdit4, zoomField, Button1}) {
    control->setEnabled(enabled);
  }
}

void TForm1::ShowMeshDataSize(const std::string& caption) {
  SetCaption(label1, QString::fromStdString(caption));
}

void TForm1::ShowPointerCount(const std::string& caption) {
  SetCaption(label2, QString::fromStdString(caption));
}

void TForm1::ShowFileName(const std::string& caption) {
  SetCaption(Label3, QString::fromStdString(caption));
  UpdateTitle(Label3->text());
}

void TForm1::AddMeshItems(std::span<const std::string> items) {
  // Adding to an empty list would select its first item; the selection stays as it was.
  const int selected = ComboBox1->currentIndex();
  ComboBox1->addItems(ToQStringList(items));
  ComboBox1->setCurrentIndex(selected);
}

void TForm1::SelectFirstMesh() {
  if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TForm1::SetInfoLines(std::vector<std::string> lines) {
  infoModel_->SetLines(std::move(lines));
  ListBox2->scrollToTop();  // each mesh's listing starts at its first line
}

void TForm1::SetCountLabel(int section, int32_t count) {
  QLabel* const labels[] = {Label4, Label5, Label6, Label7, Label8, Label9};
  SetCaption(labels[section], QString::number(count));
}

int TForm1::SelectedMeshItem() const { return ComboBox1->currentIndex(); }
bool TForm1::MeshListEnabled() const { return ComboBox1->isEnabled(); }
facetwell::ViewMode TForm1::ViewMode() const {
  // The view-mode box's entries, in its order.
  switch (ComboBox3->currentIndex()) {
    case 0:
      return facetwell::ViewMode::kThreeSides;
    case 1:
      return facetwell::ViewMode::k3D;
    case 2:
      return facetwell::ViewMode::kTextured;
    default:
      return facetwell::ViewMode::kNone;
  }
}
int TForm1::ScaleIndex() const { return ComboBox2->currentIndex(); }

int32_t TForm1::AngleX() const { return SpinEdit1->value(); }
int32_t TForm1::AngleY() const { return SpinEdit2->value(); }
int32_t TForm1::AngleZ() const { return SpinEdit3->value(); }
int32_t TForm1::Distance() const { return SpinEdit4->value(); }
int32_t TForm1::Zoom() const { return zoomField->value(); }

ShapeBounds TForm1::Shape() const { return Shape1->Bounds(); }
Canvas& TForm1::Surface() { return Shape1->canvas(); }

QStringList TForm1::InfoLines() const { return infoModel_->Lines(); }

}  // namespace facetwell
