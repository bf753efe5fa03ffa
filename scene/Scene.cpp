/*
 * Places nodes as they are appended and works out where a shape's vertices stand when they follow
 * parts other than their own node. Scene::Add composes a node's placement once from its parent's,
 * PlacementOfVertex picks the placement a vertex obeys, and WithFollowersInPlace uses that to bake
 * such vertices into their node's own frame in a copy of the scene.
 */
#include "scene/Scene.h"

namespace facetwell {

std::string_view NodeKindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::kMesh:
      return "mesh";
    case NodeKind::kPart:
      return "part";
    case NodeKind::kRoom:
      return "room";
    case NodeKind::kAlternateRoom:
      return "alternate room";
    case NodeKind::kStaticInstance:
      return "static instance";
    case NodeKind::kItem:
      return "item";
    case NodeKind::kSprite:
      return "sprite";
    case NodeKind::kJoint:
      return "joint";
    case NodeKind::kHair:
      return "hair";
    case NodeKind::kMarker:
      return "marker";
  }
  return "node";
}

int32_t Scene::Add(SceneNode node) {
  // The parent must be in the list already, its placement final; any other number makes the node a
  // root.
  if (node.parent >= 0 && static_cast<size_t>(node.parent) < nodes.size()) {
    node.placement = Compose(nodes[static_cast<size_t>(node.parent)].placement, node.local);
  } else {
    node.parent = -1;
    node.placement = node.local;
  }
  nodes.push_back(std::move(node));
  return static_cast<int32_t>(nodes.size()) - 1;
}

const PartMatrix& PlacementOfVertex(const Scene& scene, const SceneNode& node, size_t v) {
  const SceneShape& shape = scene.shapes[static_cast<size_t>(node.shape)];
  // Returns a reference into the scene or the node, which WithFollowersInPlace tells apart by
  // address. With firstPart 20, a vertex following part 3 takes node 23's placement.
  if (v >= shape.follows.size() || shape.follows[v] < 0 || node.firstPart < 0) {
    return node.placement;
  }
  const size_t part = static_cast<size_t>(node.firstPart) + static_cast<size_t>(shape.follows[v]);
  return part < scene.nodes.size() ? scene.nodes[part].placement : node.placement;
}

Scene WithFollowersInPlace(const Scene& scene) {
  Scene out = scene;
  for (SceneNode& node : out.nodes) {
    if (node.shape < 0 || static_cast<size_t>(node.shape) >= scene.shapes.size() ||
        scene.shapes[static_cast<size_t>(node.shape)].follows.empty()) {
      continue;
    }
    SceneShape own = scene.shapes[static_cast<size_t>(node.shape)];
    const PartMatrix back = InversePlacement(node.placement);
    for (size_t v = 0; v < own.vertices.size(); ++v) {
      const PartMatrix& from = PlacementOfVertex(scene, node, v);
      if (&from == &node.placement) continue;
      // Placed where its part puts it, then taken back into the node's frame.
      const ObjectVertex& p = own.vertices[v];
      std::array<double, 3> placed{};
      for (size_t r = 0; r < 3; ++r) {
        placed[r] = from[r][0] * p.x + from[r][1] * p.y + from[r][2] * p.z + from[r][3];
      }
      std::array<double, 3> local{};
      for (size_t r = 0; r < 3; ++r) {
        local[r] =
            back[r][0] * placed[0] + back[r][1] * placed[1] + back[r][2] * placed[2] + back[r][3];
      }
      own.vertices[v] = {static_cast<float>(local[0]), static_cast<float>(local[1]),
                         static_cast<float>(local[2])};
    }
    // Positions now lie in the node's own frame, so following must end or they would be placed by
    // the part again. The copy is appended, as other nodes may draw the original shape.
    own.follows.clear();
    out.shapes.push_back(std::move(own));
    node.shape = static_cast<int32_t>(out.shapes.size()) - 1;
  }
  return out;
}

}  // namespace facetwell
