#pragma once
// How the window treats each kind of result: whether it reaches the GUI
// thread at all, how a stalled GUI thread coalesces it, whether the frame
// panel shows it and what the visualizer is given. Written here once; the
// hand-over and the dispatch only follow it.

#include "project/project/ProjectResult.h"

struct ResultPolicy {
    enum class Coalescing {
        AllPass,         // every one is delivered, in order
        NewestWins,      // a newer one replaces the one waiting
        FirstAndNewest,  // the first waiting keeps its place, the newest replaces any later
    };
    enum class ToVisualizer { Nothing, UpdateFrame, Handle, SetMap };

    // False: dropped where it comes in, on the delivering thread.
    bool handedOver = true;
    Coalescing coalescing = Coalescing::AllPass;
    // A frame of the project's own: the frame panel takes its picture when
    // it arrives and shows it on the GUI thread, and the first may decide
    // the home.
    bool framePanel = false;
    ToVisualizer visualizer = ToVisualizer::Nothing;
    // The window has no place for it: a status message names its type.
    bool unhandled = false;

    static ResultPolicy of(ProjectResult::Kind kind);
};
