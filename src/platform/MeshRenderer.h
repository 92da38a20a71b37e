#pragma once
// A renderer of a rigid mesh.
#include "platform/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(false) {}
};

}  // namespace engine
