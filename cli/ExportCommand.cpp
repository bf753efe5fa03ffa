#include "cli/ExportCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "export/SceneExport.h"
#include "level/Animations.h"
#include "level/Objects.h"
#include "mesh/MeshSelection.h"
#include "scene/SceneBuild.h"
#include "viewer/MainForm.h"

namespace facetwell {

namespace {

namespace fs = std::filesystem;

// "mesh-0042" and the like: the number in four digits at least.
std::string FileStem(const char* kind, uint32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04u", number);
  return std::string(kind) + "-" + digits;
}

class Exporter {
 public:
  Exporter(const LevelData& level, LevelTextures& textures, const ExportRequest& request,
           std::ostream& out, std::ostream& err)
      : level_(level),
        textures_(textures),
        force_(request.force),
        skipEmpty_(request.all),
        scale_(request.scale),
        out_(out),
        err_(err) {}

  int status() const { return status_; }

  // Writes mesh `index`; false when the export must stop.
  bool Mesh(int index, const std::string& path) {
    what_ = Cat("mesh ", index);
    CurrentMesh mesh;
    try {
      DecodeMesh(index, level_, mesh, nullptr);
    } catch (const RunError& error) {
      return Report(path, error);
    }
    named_.clear();
    return Write(path, SceneOfMesh(mesh, index), MeshExportName(level_.fileName, index), nullptr,
                 std::nullopt);
  }

  // Writes an object: the parts assembled, a model with its undamaged
  // animations (without them when they cannot be read), what it lacks said
  // as the window's export says it; false when the export must stop.
  bool Object(const LevelObjects& objects, const ObjectEntry& entry, const std::string& path,
              std::optional<AnimationTick> tick = std::nullopt) {
    what_ = entry.Name();
    named_ = entry.known ? Cat(" \"", entry.known->name, "\"") : "";
    std::optional<ModelAnimations> animations;
    std::optional<RunError> unread;  // the animations, or the pose asked for
    auto readAnimations = [&] {
      if (entry.kind != ObjectKind::kModel) return;
      try {
        animations = ReadAnimations(level_, objects, entry);
      } catch (const RunError& error) {
        unread = error;
      }
    };
    // Posed, the animations come first: they give the pose.
    std::optional<ObjectPose> pose;
    if (tick) {
      readAnimations();
      if (animations) {
        pose = PoseAt(*animations, *tick);
        if (!pose) unread = *animations->Find(tick->animation)->damage;
      }
    }
    const Scene scene = SceneOfObject(objects, entry, level_, pose ? &*pose : nullptr);
    if (!tick) readAnimations();
    // A damaged part comes first, as the window says it.
    return Write(path, scene, entry.Title(), animations ? &*animations : nullptr,
                 scene.error ? scene.error : unread);
  }

  // Reports an error that ends the export.
  void Fail(const RunError& error) {
    err_ << "facetwell-cli: " << error.what() << '\n';
    status_ = 1;
  }

  // Says, after the files, how many more met each problem already reported.
  void ReportRepeats() {
    for (const auto& [message, more] : repeats_) {
      if (more > 0) {
        err_ << "facetwell-cli: … and " << more << (more == 1 ? " more file: " : " more files: ")
             << message << '\n';
      }
    }
    repeats_.clear();
  }

  // Whether the last Mesh or Object wrote its file, or left it out for having no faces.
  bool written() const { return written_; }
  bool leftEmpty() const { return leftEmpty_; }

 private:
  ExportSource Source() { return {level_, textures_, scale_}; }

  // Reports an error of one file; the export goes on. A problem many files
  // meet (one bad page that every mesh's faces name) is said once with its
  // file, and counted for ReportRepeats.
  bool Report(const std::string& path, const RunError& error) {
    return Report(error, Cat(path, ": ", error.what()));
  }
  // The same with `message`, the words that tell `cause` of its file.
  bool Report(const RunError& cause, const std::string& message) {
    status_ = 1;
    const auto [seen, first] = repeats_.try_emplace(cause.what(), 0);
    if (!first) {
      ++seen->second;
      return true;
    }
    err_ << "facetwell-cli: " << message << '\n';
    return true;
  }

  // Writes `scene`; `lacking` is what it lacks of the thing asked for.
  bool Write(const std::string& path, const Scene& scene, const std::string& name,
             const ModelAnimations* animations, const std::optional<RunError>& lacking) {
    written_ = false;
    leftEmpty_ = false;
    std::error_code ignored;
    if (!force_ && fs::exists(path, ignored)) {
      Fail(FileError(Cat(path, " exists; --force replaces it")));
      return false;
    }
    try {
      CheckWritable(scene);
    } catch (const RunError& error) {
      return Report(path, error);
    }
    if (!HasFaces(scene) && skipEmpty_) {
      err_ << "facetwell-cli: " << what_ << " has no faces: not written\n";
      leftEmpty_ = true;
      return true;
    }
    std::optional<MissingTextures> problem;
    try {
      problem = ExportScene(scene, name, Source(), animations, path);
    } catch (const RunError& error) {
      Fail(error);  // the textures or the file cannot be had: nor can any later file's
      return false;
    }
    out_ << path << named_ << '\n';
    written_ = true;
    // Files that meet one problem are counted by its cause.
    const std::optional<RunError> lacks = lacking ? lacking : AnimationsLeftOut(path, animations);
    if (const auto without = WrittenWithout(path, lacks, problem ? &problem->message : nullptr)) {
      Report(lacks ? *lacks : problem->cause, without->what());
    }
    return true;
  }

  const LevelData& level_;
  LevelTextures& textures_;
  bool force_;
  bool skipEmpty_;  // in a folder of every mesh and object, one without faces is left out
  double scale_;
  std::ostream& out_;
  std::ostream& err_;
  std::string what_;   // "mesh 3", "model 7": what is being written
  std::string named_;  // its name in quotes after its path (` "Wolf"`), or nothing
  bool written_ = false;
  bool leftEmpty_ = false;
  int status_ = 0;
  std::map<std::string, int> repeats_;  // each problem reported → how many more files met it
};

}  // namespace

int RunExport(const LevelData& level, int meshes, LevelTextures& textures,
              const ExportRequest& request, std::ostream& out, std::ostream& err) {
  Exporter exporter(level, textures, request, out, err);
  // A folder made for an export that fails before its first file is removed again.
  std::optional<MadeFolders> made;
  auto finish = [&] {
    exporter.ReportRepeats();
    if (made && exporter.status() != 0) made->Discard();
    return exporter.status();
  };
  try {
    if (!request.all) {
      if (!request.modelId && !request.staticId) {
        if (request.index < 0 || request.index >= meshes) {
          throw RangeError(Cat("the level lists ", meshes, " meshes (0 to ", meshes - 1,
                               "); there is no mesh ", request.index));
        }
        exporter.Mesh(request.index, request.output);
        return finish();
      }
      const LevelObjects objects = ReadObjects(level);
      const ObjectKind kind = request.modelId ? ObjectKind::kModel : ObjectKind::kStatic;
      const uint32_t id = request.modelId ? *request.modelId : *request.staticId;
      const ObjectEntry* entry = FindObject(objects, kind, id);
      if (entry == nullptr) {
        throw RangeError(Cat("the level has no ", kind == ObjectKind::kModel ? "model" : "static",
                             " ", id, kind == ObjectKind::kModel ? " with a mesh" : ""));
      }
      exporter.Object(objects, *entry, request.output, request.tick);
      return finish();
    }

    const fs::path folder = request.output;
    made.emplace(folder);
    // Mesh pointers that lead to one record: the mesh is written once, for
    // the first of them.
    std::map<int32_t, std::vector<int>> sharing;
    for (int i = 0; i < meshes; ++i) {
      sharing[level.MeshPointerTable[static_cast<size_t>(i)]].push_back(i);
    }
    for (int i = 0; i < meshes; ++i) {
      const std::vector<int>& same = sharing[level.MeshPointerTable[static_cast<size_t>(i)]];
      if (same.front() != i) continue;
      const std::string name = FileStem("mesh", static_cast<uint32_t>(i)) + ".glb";
      if (!exporter.Mesh(i, (folder / name).string())) return finish();
      if (same.size() > 1 && exporter.written()) {
        out << "meshes ";
        for (size_t k = 0; k < same.size(); ++k) out << (k == 0 ? "" : ", ") << same[k];
        out << " are the same mesh: " << name << '\n';
      }
      if (exporter.leftEmpty()) {
        for (size_t k = 1; k < same.size(); ++k) {
          err << "facetwell-cli: mesh " << same[k] << " has no faces: not written\n";
        }
      }
    }
    const LevelObjects objects = ReadObjects(level);
    std::set<std::string> names;
    for (size_t i = 0; i < objects.list.size(); ++i) {
      const ObjectEntry& entry = objects.list[i];
      std::string stem = FileStem(entry.kind == ObjectKind::kModel ? "model" : "static", entry.id);
      // Two objects of one ID (no real level has them) get files of their own.
      if (!names.insert(stem).second) stem += "-" + std::to_string(i);
      if (!exporter.Object(objects, entry, (folder / (stem + ".glb")).string())) return finish();
    }
  } catch (const RunError& error) {
    exporter.Fail(error);
  }
  return finish();
}

}  // namespace facetwell
