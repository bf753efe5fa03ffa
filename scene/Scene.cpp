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
  }
  return "node";
}

int32_t Scene::Add(SceneNode node) {
  if (node.parent >= 0 && static_cast<size_t>(node.parent) < nodes.size()) {
    node.placement = Compose(nodes[static_cast<size_t>(node.parent)].placement, node.local);
  } else {
    node.parent = -1;
    node.placement = node.local;
  }
  nodes.push_back(std::move(node));
  return static_cast<int32_t>(nodes.size()) - 1;
}

}  // namespace facetwell
