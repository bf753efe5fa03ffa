// Small meshes for the drawing tests, filled straight into a CurrentMesh the
// way a decode leaves it, and the same mesh as a record for level files.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mesh/CurrentMesh.h"
#include "render/FaceList.h"
#include "tools/LevelBuilder.h"

namespace facetwell::testing {

// Puts a vertex into the next slot and returns its index.
inline int16_t AddVertex(CurrentMesh& mesh, int16_t x, int16_t y, int16_t z) {
  const int16_t index = mesh.vertexCount++;
  mesh.vertices[static_cast<size_t>(index)] = {x, y, z};
  return index;
}

// Puts a face of `kind` into the next slot of its list: four corner indices
// for rect1 and rect2, three for tri1 and tri2.
inline void AddFace(CurrentMesh& mesh, FaceKind kind, std::initializer_list<int16_t> corners,
                    int16_t surface = 0) {
  const int16_t* c = corners.begin();
  if (kind == kRect1 || kind == kRect2) {
    int16_t& count = kind == kRect1 ? mesh.rect1Count : mesh.rect2Count;
    auto& list = kind == kRect1 ? mesh.rect1 : mesh.rect2;
    list[static_cast<size_t>(++count)] = {c[0], c[1], c[2], c[3], surface};
  } else {
    int16_t& count = kind == kTri1 ? mesh.tri1Count : mesh.tri2Count;
    auto& list = kind == kTri1 ? mesh.tri1 : mesh.tri2;
    list[static_cast<size_t>(++count)] = {c[0], c[1], c[2], surface};
  }
}

// The mesh record that decodes into `mesh` (valid counts only).
inline build::Record RecordOf(const CurrentMesh& mesh) {
  build::Record record;
  auto word = [](int16_t value) { return static_cast<uint16_t>(value); };
  for (int i = 0; i < mesh.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    record.vertices.push_back({v.x, v.y, v.z});
  }
  auto quads = [&](const FaceSlots<QuadFace>& list, int16_t count, auto& out) {
    for (int k = 1; k <= count; ++k) {
      const QuadFace& f = list[static_cast<size_t>(k)];
      out.push_back({word(f.vertice1), word(f.vertice2), word(f.vertice3), word(f.vertice4),
                     word(f.surface)});
    }
  };
  auto tris = [&](const FaceSlots<TriFace>& list, int16_t count, auto& out) {
    for (int k = 1; k <= count; ++k) {
      const TriFace& f = list[static_cast<size_t>(k)];
      out.push_back({word(f.vertice1), word(f.vertice2), word(f.vertice3), word(f.surface)});
    }
  };
  quads(mesh.rect1, mesh.rect1Count, record.rect1);
  tris(mesh.tri1, mesh.tri1Count, record.tri1);
  quads(mesh.rect2, mesh.rect2Count, record.rect2);
  tris(mesh.tri2, mesh.tri2Count, record.tri2);
  return record;
}

}  // namespace facetwell::testing
