// nimbarra-trailers CATALOGUE DIRECTORY: makes every trailer clip the
// catalogue lists into DIRECTORY as NAME.mp4 (run by the build).
#include "Catalogue.h"
#include "SceneArt.h"
#include "TrailerMaker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using nimbarra::service::Catalogue;
using nimbarra::service::CatalogueVideo;
using nimbarra::service::TrailerMaker;
using nimbarra::service::TrailerDescription;

// Loads a catalogue and makes one MP4 for each video in it, sharing the work among at most four
// threads. The threads claim videos through an atomic index, build a description from the video
// and its game, and hand it to TrailerMaker. The videos are only read while the threads run; the
// failure text is written under a lock and read after the workers have joined.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nimbarra-trailers CATALOGUE DIRECTORY\n");
        return 2;
    }
    Catalogue catalogue;
    std::string error;
    if (!catalogue.load(argv[1], error)) {
        std::fprintf(stderr, "nimbarra-trailers: %s\n", error.c_str());
        return 1;
    }
    const std::string directory = argv[2];
    std::error_code fileError;
    std::filesystem::create_directories(directory, fileError);
    if (fileError) {
        std::fprintf(stderr, "nimbarra-trailers: cannot create %s\n", directory.c_str());
        return 1;
    }

    const std::vector<CatalogueVideo>& videos = catalogue.videos();
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    // Each clip takes a second or so; a few at a time.
    auto work = [&] {
        // next++ yields the old value, so no two threads get the same video, and a thread ends
        // when its claim is past the last one.
        for (size_t i = next++; i < videos.size(); i = next++) {
            const CatalogueVideo& video = videos[i];
            TrailerDescription description;
            const nimbarra::service::CatalogueGame* game = catalogue.game(video.gameId);
            description.title = game->name;
            // The scene of the game's poster and cover, so the clip opens on
            // the picture the tile showed before it.
            const int kind = game->gameType;
            const uint32_t sceneSeed = nimbarra::service::sceneSeed(game->gameId);
            const std::string name = game->name;
            // The callback holds its own copies of what it paints with. Setting it also makes
            // TrailerMaker move a camera over this picture instead of drawing its moving shapes.
            description.paintStill = [kind, sceneSeed, name](stage::RenderContext& context, float w, float h) {
                picturepack::Painter painter(context);
                nimbarra::service::paintScene(painter, w, h, kind, sceneSeed, name);
            };
            description.width = video.width;
            description.height = video.height;
            description.seconds = video.seconds;
            // The game id read as a decimal number, so a game gets the same drifting lights on
            // every run. An id that does not start with a number gives 0.
            description.seed = uint32_t(std::strtoul(video.gameId.c_str(), nullptr, 10));
            std::string reason;
            if (!TrailerMaker::write(description, directory + "/" + video.name + ".mp4", reason)) {
                std::lock_guard<std::mutex> guard(failureLock);
                failure = video.name + ": " + reason;
                // Puts the index past the last video: the other threads finish the clip they are
                // on and claim no more. If one of those fails too, its text replaces this one.
                next = videos.size();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the outer max turns that into
    // one thread.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    // Counts from 1 because the main thread works as well: for four threads, three are started.
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (!failure.empty()) {
        std::fprintf(stderr, "nimbarra-trailers: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%zu trailers made into %s\n", videos.size(), directory.c_str());
    return 0;
}
