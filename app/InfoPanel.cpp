#include "app/InfoPanel.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <algorithm>

#include "app/ControlBand.h"

namespace facetwell {

// The lines of the info list as the mesh selection made them; each becomes a
// QString only when the list shows it (a few rows at a time), not all of them
// (over 9,000 for a mesh at capacity) on every selection.
class InfoPanel::LinesModel : public QAbstractListModel {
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

// The info list's usual place and height, and its height's margin below it in the band.
constexpr int kListLeft = 288;
constexpr int kListHeight = 41;
constexpr int kListMarginBelow = 5;
// Across the band, right of the info list: the grip, the captions' column
// and the two columns of counts, with the least width each keeps.
constexpr int kUsualGap = 112, kColumnGap = 40, kMargin = 4, kGrip = 7;
constexpr int kListMinimum = 96, kCaptionMinimum = 120;
// The space between the controls left of the list and the list.
constexpr int kGapBefore = 3;
// What the band keeps right of the info list's left edge at its narrowest:
// room for counts of six digits and a sign.
constexpr int kNarrowestBeside = kListMinimum + kGrip + kCaptionMinimum + kMargin + 96;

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

}  // namespace

InfoPanel::InfoPanel(QWidget* band) : band_(band) {
  ListBox2 = new QListView(band);
  ListBox2->setGeometry(kListLeft, 0, 209, kListHeight);
  ListBox2->setUniformItemSizes(true);
  ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_ = new LinesModel(ListBox2);
  ListBox2->setModel(model_);
  // The grip at the list's right edge widens it; LayOut places both.
  infoGrip = new ColumnGrip(band);
  infoGrip->setGeometry(497, 0, kGrip, kListHeight);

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

  connect(infoGrip, &ColumnGrip::draggedTo, this, [this](int left) {
    infoWidth_ = left - ListBox2->x();
    LayOut();
  });
}

void InfoPanel::SetFileName(const QString& caption) { SetCaption(Label3, caption); }
QString InfoPanel::FileName() const { return Label3->text(); }
void InfoPanel::SetMeshDataSize(const QString& caption) { SetCaption(label1, caption); }
void InfoPanel::SetPointerCount(const QString& caption) { SetCaption(label2, caption); }

void InfoPanel::SetCount(int section, int32_t count) {
  QLabel* const labels[] = {Label4, Label5, Label6, Label7, Label8, Label9};
  SetCaption(labels[section], QString::number(count));
}

void InfoPanel::SetLines(std::vector<std::string> lines) {
  model_->SetLines(std::move(lines));
  ListBox2->scrollToTop();  // each mesh's listing starts at its first line
}

QStringList InfoPanel::Lines() const { return model_->Lines(); }

QAbstractItemModel* InfoPanel::LineSource() const { return model_; }

void InfoPanel::SetMeshCaptionsShown(bool shown) {
  label1->setVisible(shown);
  label2->setVisible(shown);
}

void InfoPanel::PlaceRightOf(int right) {
  ListBox2->move(std::max(kListLeft, right + kGapBefore), ListBox2->y());
}

int InfoPanel::NarrowestBand() const { return ListBox2->x() + kNarrowestBeside; }

void InfoPanel::FitBand() {
  // The info list keeps its usual five pixels below it as the band grows.
  ListBox2->resize(ListBox2->width(), band_->height() - kListMarginBelow);
  LayOut();
}

QWidget* InfoPanel::SetTabOrderAfter(QWidget* previous) {
  QWidget::setTabOrder(previous, ListBox2);
  return ListBox2;
}

void InfoPanel::SetCaption(QLabel* label, const QString& caption) {
  if (auto* whole = dynamic_cast<CaptionLabel*>(label)) {
    whole->SetWholeText(caption);
  } else {
    label->setText(caption);
  }
  label->adjustSize();
  LayOut();
}

void InfoPanel::LayOut() {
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

  const int band = band_->width();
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

}  // namespace facetwell
