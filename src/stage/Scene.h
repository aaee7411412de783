// The root of a screen's node tree: full design size, origin bottom left.
#pragma once

#include "stage/Node.h"

namespace stage {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace stage
