// The window's animation controls, headless: the list filled for a model
// with animations and hidden for a mesh; "." showing the next tick's
// picture; Space playing over simulated time into the chained animation, or
// looping on the one chosen; a damaged animation's one message over the rest
// pose; choosing a mesh stops playing; Export writes the animations.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <iterator>

#include "mesh/ModelPose.h"
#include "scene/SceneBuild.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/WindowTest.h"

namespace facetwell::testing {
namespace {

class AnimationWindowTest : public WindowTest {
 protected:
  // Opens the animated TR2 level (changed by `change`) and chooses model 0.
  template <typename Change>
  void OpenModel(Change change) {
    Open(AnimatedLevelBytes(AnimatedVersions()[1], change), "animated.tr2");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
    form->ChooseObject(0);
  }
  void OpenModel() {
    OpenModel([](AnimatedTail&) {});
  }

  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Ui(form).animationList->count(); ++i)
      items.append(Ui(form).animationList->itemText(i));
    return items;
  }
  // Where the window is: the list's animation and the frame label.
  void ExpectShown(int item, const char* frame) {
    EXPECT_EQ(Ui(form).animationList->currentIndex(), item);
    EXPECT_EQ(Ui(form).frameLabel->text(), QString::fromLatin1(frame));
  }
  // The picture of model 0 posed at `at`, drawn by the handler chain in the window's place.
  QImage PictureOf(AnimationTick at) {
    const ProgramState& state = form->state();
    const ModelAnimations model =
        ReadAnimations(state.level, state.objects, state.objects.list.at(0));
    const std::optional<ObjectPose> pose = PoseAt(model, at);
    EXPECT_TRUE(pose);
    form->form().ShowObjectPose(
        SceneOfObject(state.objects, state.objects.list.at(0), state.level, &*pose));
    return Picture().copy();
  }
};

TEST_F(AnimationWindowTest, AModelListsItsAnimationsAndAMeshHidesThem) {
  OpenModel();
  EXPECT_FALSE(Ui(form).animationBar->isHidden());
  EXPECT_EQ(Items(), (QStringList{"animation 0: 4 frames", "animation 1: 6 frames"}));
  ExpectShown(0, "frame 0");
  EXPECT_EQ(Ui(form).frameSlider->minimum(), 0);
  EXPECT_EQ(Ui(form).frameSlider->maximum(), 3);
  EXPECT_EQ(Ui(form).playAction->text(), "Play");
  EXPECT_EQ(InfoLines().at(0), "model 0: Player (Entity)");
  EXPECT_EQ(InfoLines().at(1), "animation 0: frames 0-3, rate 2, next 1 at 20");
  // Another animation from the list, at its first tick.
  QTest::keyClick(Ui(form).animationList, Qt::Key_Down);
  ExpectShown(1, "frame 4");
  EXPECT_EQ(Ui(form).frameSlider->maximum(), 9);
  // A mesh: no animation controls.
  form->ChooseMesh(0);
  EXPECT_TRUE(Ui(form).animationBar->isHidden());
  EXPECT_EQ(Ui(form).animationList->count(), 0);
  EXPECT_FALSE(Ui(form).playAction->isEnabled());
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

// The markers are lines without area, which only "3 sides" draws.
TEST_F(AnimationWindowTest, PeriodShowsTheNextTicksPictureAndCommaTheOneBefore) {
  OpenModel();
  const QImage first = Picture().copy();
  QTest::keyClick(form.get(), Qt::Key_Period);
  QTest::keyClick(form.get(), Qt::Key_Period);
  ExpectShown(0, "frame 2");
  EXPECT_EQ(Ui(form).frameSlider->value(), 2);
  const QImage stepped = Picture().copy();
  EXPECT_NE(stepped, first);
  EXPECT_EQ(stepped, PictureOf({0, 2}));
  QTest::keyClick(form.get(), Qt::Key_Comma);
  ExpectShown(0, "frame 1");
  EXPECT_EQ(Picture(), PictureOf({0, 1}));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(AnimationWindowTest, PlayingFollowsTheChainOrLoopsOverSimulatedTime) {
  OpenModel();
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(Ui(form).playAction->text(), "Pause");
  EXPECT_TRUE(Ui(form).playTimer->isActive());
  // 4 ticks: past animation 0's last into animation 1 at its next tick (20, so its last, 9).
  form->AdvanceAnimation(134);
  ExpectShown(1, "frame 9");
  EXPECT_EQ(Ui(form).frameSlider->maximum(), 9);
  form->AdvanceAnimation(167);  // and back to animation 0 at tick 2
  ExpectShown(0, "frame 2");
  // Looping stays on the animation chosen.
  Ui(form).loopBox->click();
  form->AdvanceAnimation(234);  // 7 ticks since Space: 3, then 0 again
  ExpectShown(0, "frame 0");
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(Ui(form).playAction->text(), "Play");
  EXPECT_FALSE(Ui(form).playTimer->isActive());
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(AnimationWindowTest, ADamagedAnimationGivesOneMessageAndTheRestPose) {
  OpenModel([](AnimatedTail& t) { t.animations[1].rate = 0; });
  EXPECT_EQ(Items(), (QStringList{"animation 0: 4 frames", "animation 1: damaged"}));
  const QImage rest = Picture().copy();  // tick 0 of animation 0, its rest pose
  QTest::keyClick(form.get(), Qt::Key_Period);
  ASSERT_NE(Picture(), rest);
  QTest::keyClick(Ui(form).animationList, Qt::Key_Down);
  ASSERT_EQ(dialogs.errors.size(), 1);
  const std::string message = dialogs.errors.front().toStdString();
  for (const char* fact : {"model 0", "animation 1", "rate is 0"}) {
    EXPECT_NE(message.find(fact), std::string::npos) << fact << " in " << message;
  }
  EXPECT_EQ(Picture(), rest);
  EXPECT_FALSE(Ui(form).frameSlider->isEnabled());
  // Play on it plays nothing.
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_FALSE(Ui(form).playTimer->isActive());
}

TEST_F(AnimationWindowTest, ChoosingAMeshOrAnotherLevelStopsPlaying) {
  OpenModel();
  QTest::keyClick(form.get(), Qt::Key_Space);
  ASSERT_TRUE(Ui(form).playTimer->isActive());
  form->ChooseMesh(1);
  EXPECT_FALSE(Ui(form).playTimer->isActive());
  EXPECT_FALSE(form->form().Animations().Playing());
  EXPECT_TRUE(Ui(form).animationBar->isHidden());

  form->ChooseObject(0);
  QTest::keyClick(form.get(), Qt::Key_Space);
  ASSERT_TRUE(Ui(form).playTimer->isActive());
  OpenModel();  // the level again: its model is chosen anew, paused
  EXPECT_FALSE(Ui(form).playTimer->isActive());
  ExpectShown(0, "frame 0");
}

TEST_F(AnimationWindowTest, ExportWritesTheModelsAnimationsIntoItsGltfOnly) {
  OpenModel([](AnimatedTail& t) { t.animations[1].rate = 0; });
  QTest::keyClick(form.get(), Qt::Key_Period);
  const std::string glb = (dir.path() / "model.glb").string();
  const std::string obj = (dir.path() / "model.obj").string();
  for (const std::string& path : {glb, obj}) {
    dialogs.saveNames = {QString::fromStdString(path)};
    Ui(form).exportAction->trigger();
  }
  // The glTF file leaves the damaged animation out and the window says so,
  // once; the OBJ file holds no animations and says nothing.
  ASSERT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join("\n").toStdString();
  const std::string said = dialogs.errors.front().toStdString();
  EXPECT_NE(said.find(glb + " is written, but without what cannot be read: "), std::string::npos)
      << said;
  EXPECT_NE(said.find("animation 1: its rate is 0; the file holds its 1 other animation"),
            std::string::npos)
      << said;
  // The file's JSON names each animation written after its model: the
  // damaged one is left out.
  std::ifstream in(glb, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find(" animation 0\""), std::string::npos);
  EXPECT_EQ(bytes.find(" animation 1\""), std::string::npos);
  EXPECT_NE(bytes.find("\"animations\""), std::string::npos);
  std::ifstream objIn(obj);
  const std::string text((std::istreambuf_iterator<char>(objIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("animation"), std::string::npos);
}

}  // namespace
}  // namespace facetwell::testing
