// The pictures a part of the interface was built with the last time, by a
// key of the caller's choosing (a screen's id, a home page tab, an answer to
// a request): a build seen before has them decoded on other threads while it
// runs, and takes each one as it comes instead of decoding them one after the
// other on this thread. What a build shows does not change, only where its
// pictures are decoded. The most recent few hundred builds are remembered.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <string>

namespace stage {

class BuildPictures {
public:
    // Runs `steps`, with the pictures the last build under `key` asked for
    // decoded meanwhile, and remembers the ones this build asks for.
    static void build(const std::string& key, const std::function<void()>& steps);
    // Forgets every build (tests).
    static void forget();
};

}  // namespace stage
