// The program's state and the handler chain of the main window, free of any
// widget: File/Open, the mesh and object selections and the drawing routines.
// The window (TForm1) and the command-line tool drive the same chain.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ByteSource.h"
#include "level/LevelData.h"
#include "level/LevelLogic.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/PaletteLocator.h"
#include "level/Rooms.h"
#include "level/Textures.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"
#include "render/FaceList.h"
#include "render/FlyCamera.h"
#include "render/Picking.h"
#include "render/View3D.h"
#include "render/ViewMode.h"
#include "scene/Flatten.h"
#include "scene/Markers.h"
#include "scene/Scene.h"
#include "viewer/AnimationPlayer.h"
#include "viewer/FormControls.h"
#include "viewer/LevelTree.h"
#include "viewer/Picking.h"

namespace facetwell {

// Where framing would put the view: the centre of the box of what is shown
// (both modes), the scale box's entry in "3 sides", the zoom and distance in
// the 3D modes; nothing when there is nothing to frame.
struct ViewFit {
  std::optional<ObjectVertex> centre;
  std::optional<int> scaleIndex;
  std::optional<int32_t> zoom;
  std::optional<int32_t> distance;
};

// Whether a selection frames what it shows: always, or as View › "Fit each
// mesh" says.
enum class Framing : uint8_t { kAsSet, kFit };

// What the main window keeps for the whole run; all zero at start.
struct ProgramState {
  LevelData level;
  CurrentMesh mesh;
  FaceList faces;
  // The textures of `level` read so far by the textured view; dropped when
  // another level is shown.
  LevelTextures textures;
  // The level's objects, read when it is shown (empty when they cannot be
  // read).
  LevelObjects objects;
  // The meshes the objects shown so far were assembled from, decoded once
  // per level (a model played decodes its meshes on its first tick).
  AssemblyCache assembly;
  // The level's rooms and items, read once per level when first needed (Rooms).
  std::optional<LevelRooms> rooms;
  // What the level says beside its geometry, read once per level when
  // first needed (Logic).
  std::optional<LevelLogic> logic;
  // The scene of the object, the room or the whole level last chosen from
  // the object list (a model in the pose shown), and what the picture draws
  // of it: the scene flattened, `flat.object` its parts, vertices and faces.
  Scene scene;
  FlatScene flat;
  // What the last picture recorded of itself: which face or sprite drew each
  // pixel and how its pixels map back to the level (MainForm::PickAt).
  PictureRecord picture;
};

// The object list's entries after the objects: "whole level", then one per
// room, "room R" ("room R: damaged" for a room whose data is damaged).
std::vector<std::string> RoomItems(const LevelRooms& rooms);

// The name under which an export writes mesh `index` of the level
// `levelFile`: the level's name without its extension, then "-mesh" and the
// index ("LEVEL1-mesh12"), as the window suggests its file.
std::string MeshExportName(const std::string& levelFile, int index);

// A file name in the form the PHD/TUB table expects it: directories separated
// by backslashes, as the open dialog of the original platform returns them.
std::string TableFileName(const std::string& fileName);

class MainForm {
 public:
  explicit MainForm(FormControls& controls) : controls_(controls) {}

  ProgramState& state() { return state_; }
  const ProgramState& state() const { return state_; }
  // The question dialog for the title file; none answers "from the full version".
  void SetTitleQuestion(TitleQuestion* question) { question_ = question; }

  // File/Open once the dialog has returned `fileName`: reads the level whole
  // first, and only a complete read changes what is shown (ShowLevel), after
  // which the object list is filled (ShowObjects) and the first mesh is
  // selected (ShowSelectedMesh), framed when framing each mesh or when an
  // object, a room or the whole level was shown (FramingOfFirstMesh). A read
  // that fails, or a file of an unknown version, raises its error with
  // nothing changed. A level whose first mesh fails to decode has opened:
  // the error is raised after the level is shown. Objects that cannot be
  // read leave the object list empty with a note saying why; they raise
  // nothing.
  void OpenLevel(const std::string& fileName);
  // The same with the bytes from `origin` in place of the file's.
  void OpenLevel(const std::string& fileName, const std::shared_ptr<const ByteOrigin>& origin);
  // Reads a level as File/Open does, without showing anything.
  LevelRead ReadLevel(const std::string& fileName, const std::shared_ptr<const ByteOrigin>& origin);
  // Shows what a read gave, as far as it came: the file's name, the captions,
  // the mesh list and the view controls (enabled for a known version). The
  // level data of a known version becomes the program's; a complete read
  // selects its first mesh. Runs no mesh selection.
  void ShowLevel(LevelRead&& read);

  // Reads the objects of the level shown and fills the object list with
  // them. Never raises: when they cannot be read the list stays empty, its
  // note says why and the error is given back; a level whose bytes end at
  // its mesh pointers has no objects and no error.
  std::optional<RunError> ShowObjects();
  // The rooms of the level shown, read on the first call after it was shown
  // and kept for the next. Raises what ReadRooms raises (then nothing is kept).
  const LevelRooms& Rooms();
  // The logic of the level shown (sectors, floor data, triggers, lights,
  // cameras, sounds, items' fields), read on the first call after it was
  // shown and kept for the next. Raises what Rooms and ReadLevelLogic raise
  // (then nothing is kept).
  const LevelLogic& Logic();

  // The mesh selection: decode, list, frame when framing each mesh is on
  // or `framing` asks for it (else the view centre goes to the model's
  // origin), then draw in the current ViewMode. Clears the object list's
  // selection.
  void ShowSelectedMesh(Framing framing = Framing::kAsSet);
  // The object selection: assembles the object chosen in the object list,
  // lists its parts (a line each and its mesh's listing) under its name when
  // the catalogue knows it ("model 7: Wolf (Entity)"), shows its totals
  // in the count labels, frames it when framing each mesh is on or
  // `framing` asks for it (else the view centre goes back to the model's
  // origin), and draws it in the current ViewMode with the same controls. An
  // object whose assembly stopped at a damaged part is shown with the parts
  // before it, then the assembly's error is raised. Raises the range error
  // for no object selected. A model's animations are read and its first chosen:
  // the model is shown at that animation's first tick (in its rest pose when
  // that animation is damaged); animations that cannot be read leave none,
  // their error raised once the model is shown.
  void ShowSelectedObject(Framing framing = Framing::kAsSet);
  // The animations of the model shown, and the tick the picture shows; empty
  // while a mesh, a static mesh or nothing is shown.
  const AnimationPlayer& Animations() const { return player_; }
  AnimationPlayer& Animations() { return player_; }
  // Shows the model at the tick the player is at, without framing, and puts
  // the animation's record, the tick and its parts' angles at the head of the
  // info list. A damaged animation stops playing and shows the rest pose,
  // then its error (naming the model, the animation and the value) is raised.
  void ShowAnimationFrame();
  // The entries after the objects: index 0 of them is the whole level, index
  // 1 + R room R. Builds it, lists its record (a room: its place, counts and
  // instances, each static mesh named when the catalogue knows it, "instance
  // 0: static 191 (Plant 1) at ..."; the whole level: its counts and the items
  // left out), shows
  // its totals in the count labels, frames it when framing each mesh is on
  // and draws it. A damaged room is drawn as far as it was read and its
  // message is raised; a room whose static mesh failed raises that error.
  void ShowSelectedRoom(int entry);
  // View › "Alternate rooms": the whole level shows each alternate room in
  // place of its original (off: the originals). Redraws a whole level shown.
  void SetShowAlternates(bool on);
  bool ShowAlternates() const { return alternates_; }
  // View › "Level light": "3D textured" shades rooms and placed meshes with
  // the level's own light (on at start) or the light at the eye. Redraws.
  void SetLevelLight(bool on);
  bool LevelLight() const { return levelLight_; }
  // View › Show: the markers the room or the whole level shows
  // (scene/Markers.h: trigger sectors, lights, cameras and sinks, sound
  // sources, flyby paths, portals), none at start. The scene shown gets
  // them from the level's logic (Logic) and is drawn again; every room or
  // whole level shown later has them. The logic's error is raised once the
  // scene is shown without them.
  void SetShownMarkers(const MarkerChoice& choice);
  const MarkerChoice& ShownMarkers() const { return markers_; }
  // View › "Animate textures": "3D textured" shows the animated texture
  // ranges (LevelLogic::animatedTextures) at the step StepTextures has
  // reached, each step moving every range one place along (TextureSteps.h);
  // off at start, and off each face shows its own texture. StepTextures
  // redraws "3D textured" quietly (RedrawQuietly); it does nothing while
  // off.
  void SetAnimateTextures(bool on);
  bool AnimateTextures() const { return animateTextures_; }
  void StepTextures();
  int64_t TextureStep() const { return textureStep_; }
  // Flying through the whole level: while it is shown, the 3D modes see it
  // from the flying camera (not the angles and distance of the controls),
  // which its first showing and FrameLevel frame from above at
  // three-quarters. Fly moves the eye (level units along the look, across
  // it and up) and TurnFlight turns it (degrees); both redraw. They do
  // nothing unless the whole level is shown.
  // (A room flies too when SetFlyInRooms says so.)
  bool Flying() const { return SceneShown() && (sceneEntry_ == 0 || flyInRooms_); }
  const FlyCamera& Camera() const { return camera_; }
  // How fast the eye flies through the level shown (FlightSpeed), level
  // units per second.
  double FlightSpeed() const { return flightSpeed_; }
  void FrameLevel();
  void Fly(double forward, double right, double up);
  void TurnFlight(double yaw, double pitch);
  // Shows `posed` (the scene of the object chosen from the object list, in
  // another pose) in its place: frames it when framing each mesh is on and
  // draws it in the current ViewMode. An object whose assembly stopped at a
  // damaged part is drawn with the parts before it, then its error is raised.
  void ShowObjectPose(Scene posed);
  // The centre of the box of the whole CurrentMesh, or the object shown (in
  // the 3D modes as FitView3D moves it), the scale of "3 sides" and the zoom
  // and distance of the 3D modes (at the current angles, FitView3D) at which
  // it fits the drawing area; nothing
  // unless a mesh or an object is shown, has faces and the area can hold it.
  // Raises nothing.
  ViewFit FitView() const;
  // Sets the view centre (and the centre CentreAgain goes back to) and,
  // quietly, the controls to FitView; whether any of them changed. Draws
  // nothing.
  bool ApplyFit();
  // The view mode has changed: when it moved between "3 sides" and the 3D
  // modes since the last fit (the one centres the box, the others the
  // picture in perspective), an object, a room or the whole level shown,
  // and a mesh while framing each mesh, is framed for it again (ApplyFit);
  // whether anything changed. A mesh keeps the controls as they are
  // otherwise. Draws nothing; the whole level's flying camera stays where
  // it is.
  bool KeepFramed();
  // The model point drawn at the middle of the area in every mode, which the
  // 3D view turns about; the origin at start.
  const ObjectVertex& ViewCentre() const { return centre_; }
  void SetViewCentre(const ObjectVertex& centre) { centre_ = centre; }
  // "0,0,0": puts the view centre back where the last choice or fit put it
  // (the model's origin for a choice that did not fit); whether it moved.
  // Draws nothing.
  bool CentreAgain();
  // A pan by (across, down) pixels in the current ViewMode: the view centre
  // moves so that the picture follows, in "3 sides" along x and y at the
  // scale, in the 3D modes across the screen at the depth of the centre. Then
  // draws. Nothing without a scale (in "3 sides") or in no mode.
  void PanView(int across, int down);
  // Framing each mesh: every mesh selection sets the controls to FitView
  // (quietly) before it draws. Off at start.
  void SetFitEachMesh(bool on) { fitEachMesh_ = on; }
  bool FitEachMesh() const { return fitEachMesh_; }
  // Choosing an object (a model, a static mesh, the player) turns the view
  // to face its front at three-quarters, as its thumbnail shows it
  // (ThumbnailView); on at start. Meshes keep the angles they are given.
  void SetTurnChosenObjects(bool on) { turnChosenObjects_ = on; }
  // The three-side view.
  void DrawThreeSides();
  // The 3D view in the 3D mode, the textured view in "3D textured" (only
  // repaints the drawing area in the others). The textured view first reads
  // the object textures and pages the picture uses that are not read yet; when
  // the level's file cannot be read again (it vanished or changed its size)
  // the picture is the 3D view's and the file error is raised.
  void Draw3D();
  // Draws the current ViewMode's picture: the drawing routine of that mode.
  void DrawCurrentView();
  // Draws the current ViewMode's picture again, once a drawing routine has
  // run since start (after the drawing area changed size). Errors are swallowed:
  // the user saw them when they first arose.
  void RedrawQuietly();
  // The window is closing: frees the mesh data.
  void FreeMeshData() { state_.level.FreeMeshData(); }
  // Whether the CurrentMesh holds a mesh of the open level that the mesh
  // selection decoded to its end: what the picture shows and an export writes.
  bool MeshShown() const { return shown_ == Shown::kMesh; }
  // Whether the picture shows the object last chosen from the object list.
  bool ObjectShown() const { return shown_ == Shown::kObject; }
  // Whether the picture shows a room or the whole level.
  bool SceneShown() const { return shown_ == Shown::kScene; }
  // Whether anything is pictured: a mesh, an object, a room or the whole level.
  bool AnythingShown() const { return shown_ != Shown::kNothing; }
  // Counts the levels ShowLevel has made the program's: 0 before the first,
  // one more with each (a window beside the main one follows it by this).
  uint64_t LevelSerial() const { return levelSerial_; }

  // Pointing at the picture, for the window's hover and click. What the last
  // picture shows at pixel (x, y) of the drawing area (from its top left
  // corner), looked up in what that picture recorded when it was drawn:
  // nothing is drawn again. Nothing (Picked::hit false) for the background,
  // outside the area and while no picture of what is shown has been drawn.
  // PickedDescription gives the window's words for it. Raises nothing.
  Picked PickAt(int32_t x, int32_t y) const;
  // The node of the scene shown that the pictures outline from the next
  // redraw on (a click's Picked::selects: an item with its model, a static
  // mesh instance, a room's own faces, a sprite, a part of the object shown,
  // the mesh), -1 for none. Showing another mesh, object, room or level
  // clears it; a model's other poses keep it. Draws nothing.
  void SetSelection(int32_t node) { selection_ = node; }
  int32_t Selection() const { return selection_; }

  // Export...: writes the scene of what is shown (a mesh named `name` in the
  // file; an object with its parts, in the pose shown, and a model's
  // animations; a room; the whole level, every room and item of it) as
  // ExportScene writes it: binary glTF or, for a path ending ".obj", OBJ with
  // its MTL and PNG files. Raises the range error for a mesh the export
  // cannot write and the file error for a file that cannot be written or
  // textures that cannot be read; once the files are written, WrittenWithout's
  // one message when they hold less than asked for: what the picture's
  // showing said it lacks (a damaged room, a part or an instance that cannot
  // be built, animations that cannot be read), else why textured faces are
  // written white. Every position is multiplied by `scale`.
  void ExportShown(const std::string& path, const std::string& name, double scale = 1);

  // ---- Finding the way (MainFormPlaces.cpp) --------------------------------
  // A room is flown through as the whole level is (the window's way); off,
  // the 3D modes turn a room by the controls' angles (the command line's
  // way, and at start).
  void SetFlyInRooms(bool on) { flyInRooms_ = on; }
  // What the picture shows as a thing of the level: the mesh, the object
  // list's entry, the room or the whole level; none while nothing is shown.
  std::optional<LevelThing> ShownThing() const;
  // What the status bar says of the picture: what it shows ("mesh 12",
  // "model 7: Wolf", "room 3", "the whole level"), and while flying in a 3D
  // mode where the eye is ("the whole level; eye at X Y Z, heading H°, in
  // room R", EyeText); "" while nothing is shown.
  std::string PictureText() const;
  // The room that holds the flying eye (RoomOfPoint); none outside every
  // room and when not flying.
  std::optional<int32_t> EyeRoom() const;
  // Shows `thing` as the Level panel's click does: a mesh framed (as the
  // browser's choice), a model, a static mesh, a room or the whole level as
  // their lists choose them, an item or a static instance as GoTo goes to
  // it. Raises what those raise.
  void ShowThing(const LevelThing& thing);
  // Go › Room... and Go › Item...: the picture stays while it shows the whole
  // level or the room that holds `thing`, else the whole level is shown;
  // then the view frames `thing` (PositionsOf): the flying eye from above at
  // three-quarters (FrameFromAbove), "3 sides" centred on it at the scale
  // that fits it, and draws. Home then goes back there. A mesh, a model and a
  // static mesh are shown as ShowThing shows them. Raises what showing the
  // whole level raises once the view is there.
  void GoTo(const LevelThing& thing);
  // The logic panels' way to a light, a camera or a sound source: as GoTo
  // goes to an item standing at (x, y, z) in room `room` (-1: the room that
  // holds the point), framing a sector around it.
  void GoToPoint(int32_t x, int32_t y, int32_t z, int32_t room);
  // Home: the view back where the last choice, GoTo or Fit put it (the
  // flying eye, the view centre, the scale, angles, distance and zoom), then
  // draws. Nothing while nothing is shown.
  void GoHome();
  // Keeps the view as it is now as the place Home goes back to.
  void RememberHome();
  // The object list's entry of the whole level; room R's is one more and R.
  size_t LevelEntry() const { return roomItemsStart_; }

 private:
  // The 3D view's angles, distance and zoom, as the controls hold them, and the view centre.
  ViewSettings CurrentViewSettings() const;
  // Calls `use` with the geometry shown: the object, or the mesh the
  // selection last decoded.
  template <class Use>
  auto WithShownGeometry(Use&& use) const;
  // Draws what is shown in `mode` with the controls' scale, angles and distance.
  void DrawShown(ViewMode mode);

  // The scene of the model chosen from the object list at the player's tick
  // (in its rest pose for none or a damaged animation).
  Scene SceneOfShown();
  // Makes `scene` the one shown and flattens it as the view options say.
  void Show(Scene scene);
  // The info list of an animated model: its name, the animation's lines,
  // then the object's listing with its part lines at the tick shown.
  void ListAnimationFrame();

  FormControls& controls_;
  ProgramState state_;
  AnimationPlayer player_;
  size_t shownEntry_ = 0;  // the object list's entry shown, while an object is
  // The object's listing as chosen, and where each part's line lies in it;
  // above it, the object's name when the catalogue knows it.
  std::vector<std::string> objectLines_;
  std::vector<size_t> partLines_;
  std::vector<std::string> objectTitle_;
  TitleQuestion* question_ = nullptr;
  // Frames what was just chosen when asked or when framing each mesh; else
  // centres the view on the model's origin.
  void FrameChoice(Framing framing);
  // How the first mesh of a level opened is framed: fitted when an object, a
  // room or the whole level is shown, whose controls would show it as a
  // dot; else as framing each mesh says.
  Framing FramingOfFirstMesh() const;
  ViewMode framedMode_ = ViewMode::kNone;  // the view mode of the last fit
  ObjectVertex centre_{};
  ObjectVertex homeCentre_{};  // where CentreAgain puts the centre

  enum class Shown : uint8_t { kNothing, kMesh, kObject, kScene };
  void BuildScene(int entry);
  // The whole level's lines of the info list: what it shows and leaves out.
  void ListLevel();
  bool drawn_ = false;  // a drawing routine has run
  Shown shown_ = Shown::kNothing;
  bool fitEachMesh_ = false;
  bool turnChosenObjects_ = true;
  uint64_t levelSerial_ = 0;
  bool alternates_ = false;
  size_t roomItemsStart_ = 0;  // the object list entry of the whole level
  bool levelLight_ = true;
  int sceneEntry_ = -1;  // the room entry shown (0: the whole level)
  FlyCamera camera_;
  double flightSpeed_ = 1024;
  int32_t selection_ = -1;  // the node outlined, -1 for none
  MarkerChoice markers_;
  bool animateTextures_ = false;
  int64_t textureStep_ = 0;
  // Gives the scene shown the markers chosen (taking away those it had) and
  // flattens it again; raises the logic's error with the scene left without.
  void ShowMarkers();
  // Draw settings' texture steps: the ranges at the step reached while
  // animating "3D textured"; else none.
  std::vector<uint16_t> TextureSteps(ViewMode mode);
  // What the picture shown lacks, as its showing said it (a damaged room,
  // the sections behind a cut file's mesh pointers, a part or an instance
  // that cannot be built, animations that cannot be read); an export of it
  // lacks the same.
  std::optional<RunError> lacking_;
  // The outline of the selection over the geometry shown.
  Outline SelectionOutline(const Geometry& geometry) const;
  // Where Home puts the view back (RememberHome), and whether rooms fly.
  struct ViewHome {
    FlyCamera camera;
    ObjectVertex centre{};
    int scaleIndex = 0;
    std::array<int32_t, 3> angles{};
    int32_t distance = 0;
    int32_t zoom = 0;
  };
  std::optional<ViewHome> home_;
  bool flyInRooms_ = false;
  // Whether the picture shows the whole level, or the room that holds `thing`.
  bool PictureHolds(const LevelThing& thing);
  // GoTo's way there: the whole level shown unless the picture holds
  // `holder`, then the view framing what `positionsOf` gives.
  void GoToPositions(const LevelThing& holder,
                     const std::function<std::vector<ObjectVertex>()>& positionsOf);
};

}  // namespace facetwell
