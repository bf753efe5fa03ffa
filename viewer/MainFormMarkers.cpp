// The handler chain's part of what the level says beside its geometry in
// the picture: View › Show's markers in the scene shown, and "3D textured"
// stepping the animated texture ranges.
#include "render/TextureSteps.h"
#include "scene/Markers.h"
#include "viewer/MainForm.h"

namespace facetwell {

// Any old markers go before new ones are added, so calling this again never doubles them; the
// scene is then flattened again because the picture draws from the flattened copy.
void MainForm::ShowMarkers() {
  const bool had = std::any_of(state_.scene.nodes.begin(), state_.scene.nodes.end(),
                               [](const SceneNode& n) { return n.kind == NodeKind::kMarker; });
  if (!had && !markers_.Any()) return;
  RemoveMarkers(state_.scene);
  // Taking markers away can shorten the node list. A selection of -1 casts to a huge size_t, fails
  // the test too and simply stays -1.
  if (static_cast<size_t>(selection_) >= state_.scene.nodes.size()) selection_ = -1;
  state_.picture.Invalidate();
  try {
    if (markers_.Any()) {
      // Entry 4 is room 3, while entry 0, the whole level, passes -1.
      AddMarkers(state_.scene, Rooms(), Logic(), markers_, sceneEntry_ > 0 ? sceneEntry_ - 1 : -1);
    }
  } catch (const RunError&) {
    // Markers added before the error are taken out again, so scene and flattened copy still agree
    // when it is rethrown.
    RemoveMarkers(state_.scene);
    state_.flat = Flatten(state_.scene, {alternates_});
    throw;
  }
  state_.flat = Flatten(state_.scene, {alternates_});
}

void MainForm::SetShownMarkers(const MarkerChoice& choice) {
  markers_ = choice;
  if (!SceneShown()) return;
  std::optional<RunError> problem;
  try {
    ShowMarkers();
  } catch (const RunError& error) {
    problem = error;
  }
  DrawCurrentView();
  if (problem) Raise(*problem);
}

void MainForm::SetAnimateTextures(bool on) {
  animateTextures_ = on;
  textureStep_ = 0;
  if (AnythingShown() && controls_.ViewMode() == ViewMode::kTextured) DrawCurrentView();
}

void MainForm::StepTextures() {
  if (!animateTextures_) return;
  ++textureStep_;
  if (AnythingShown() && controls_.ViewMode() == ViewMode::kTextured) RedrawQuietly();
}

// Logic is read only for "3D textured" while animating, and its error passes to the caller.
std::vector<uint16_t> MainForm::TextureSteps(ViewMode mode) {
  if (!animateTextures_ || mode != ViewMode::kTextured) return {};
  return TextureStepMap(Logic().animatedTextures, textureStep_);
}

}  // namespace facetwell
