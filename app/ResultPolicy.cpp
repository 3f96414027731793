#include "app/ResultPolicy.h"

ResultPolicy ResultPolicy::of(ProjectResult::Kind kind)
{
    using Kind = ProjectResult::Kind;
    ResultPolicy policy;
    switch (kind) {
    case Kind::Nothing:
    // Scene centre and radius events have no receiver in the window.
    case Kind::SceneCentre:
    case Kind::SceneRadius:
        policy.handedOver = false;
        break;
    case Kind::OwnFrame:
        // They come as fast as a stream sends them and hold their pictures:
        // the first may decide the home, the frame panel shows the newest.
        policy.coalescing = Coalescing::FirstAndNewest;
        policy.framePanel = true;
        break;
    case Kind::FrameTaken:
    // A live project's frame gets its marker when the run takes it to map
    // it, as an image project's frames get theirs when it is shown.
    case Kind::EngineFrame:
        policy.visualizer = ToVisualizer::UpdateFrame;
        break;
    case Kind::CurrentFrame:
    case Kind::Mosaic:
        policy.coalescing = Coalescing::NewestWins;
        policy.visualizer = ToVisualizer::Handle;
        break;
    case Kind::Map:
        policy.coalescing = Coalescing::NewestWins;
        policy.visualizer = ToVisualizer::SetMap;
        break;
    case Kind::Command:
    case Kind::Other:
        policy.unhandled = true;
        break;
    }
    return policy;
}
