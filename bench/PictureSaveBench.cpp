// A 3840 × 2160 picture of the textured view, as `render --size 3840x2160`
// draws it: one redraw, then the picture saved as PNG (into memory, so that
// the disk stays out of the figure), at the level pictures are saved at and,
// for comparison, at the PNG writer's default level.
#include <benchmark/benchmark.h>
#include <QBuffer>

#include "bench/BenchInputs.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "paint/PictureFile.h"
#include "render/Geometry.h"
#include "render/TexturedView.h"

namespace facetwell::bench {
namespace {

int32_t NoLocator(const std::string&, int32_t) { return 0; }

// The 500-face relief near enough to fill the picture's width, as a level
// fills it.
struct LargePicture {
  LargePicture()
      : read(ReadLevel("textured.tr2", std::make_shared<MemoryOrigin>(TexturedLevel()), NoLocator)),
        mesh(ShapeOfMesh(MeshOf(ReliefRecord(500)), 0)),
        geometry(GeometryOf(mesh)),
        canvas([this] { return shape; }) {
    textures.Load(read.level, TextureIndices(geometry));
  }
  void Draw() {
    DrawTextured({geometry, read.level.LevelPalette, textures}, settings, shape, faces, canvas);
  }

  LevelRead read;
  MeshShape mesh;  // what the geometry refers to
  Geometry geometry;
  LevelTextures textures;
  ShapeBounds shape{0, 48, 3840, 2160};
  ViewSettings settings{0, 0, 0, 60};
  PictureCanvas canvas;
  FaceList faces;
};

void BM_DrawLargePicture(benchmark::State& state) {
  LargePicture picture;
  for (auto _ : state) {
    picture.Draw();
    benchmark::DoNotOptimize(picture.canvas.Picture().constBits());
  }
  state.counters["faces_painted"] = picture.faces.count();
}
BENCHMARK(BM_DrawLargePicture)->Name("LargePicture/draw")->Unit(benchmark::kMillisecond);

// The picture saved as pictures are saved (fast = 1), or as QImage::save
// saves it by default (fast = 0), the PNG file made in memory.
void BM_SaveLargePicture(benchmark::State& state) {
  LargePicture picture;
  picture.Draw();
  const QImage& image = picture.canvas.Picture();
  qint64 bytes = 0;
  for (auto _ : state) {
    if (state.range(0) != 0) {
      bytes = PicturePng(image).size();
    } else {
      QBuffer file;
      file.open(QIODevice::WriteOnly);
      if (!image.save(&file, "PNG")) state.SkipWithError("the picture was not written");
      bytes = file.size();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveLargePicture)
    ->Name("LargePicture/save")
    ->ArgName("fast")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
